#pragma once
// Hands the sledge rider's contacts to its game: every contact begin and
// every contact-stay step as an enter, every contact end as an exit.
#include <functional>

#include "engine/core/Component.h"

namespace game {

class GameBobsley_Rider : public engine::Component {
 public:
  std::function<void(const engine::Contact&)> onEnter;
  std::function<void(const engine::Contact&)> onExit;

  void OnContactBegin(const engine::Contact& c) override {
    if (onEnter) onEnter(c);
  }
  void OnContactStay(const engine::Contact& c) override {
    if (onEnter) onEnter(c);
  }
  void OnContactEnd(const engine::Contact& c) override {
    if (onExit) onExit(c);
  }
};

}  // namespace game
