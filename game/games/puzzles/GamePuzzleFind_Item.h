#pragma once
// A piece of the memory game: covered by its back side, it flips open
// (narrows to nothing, changes face, widens again) and closed. Opening shows
// the picture only on a piece of the current round (`active`); any other
// piece flips but stays covered.
#include <cstdint>
#include <functional>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class GamePuzzleFind_Item : public TouchObject {
 public:
  float timeSwitch = 0.2f;  // each half of a flip
  engine::Handle<engine::Object> objBackSide;
  std::function<void(int64_t)> onOpenAction;
  std::function<void(int64_t)> onCloseAction;
  bool active = false;
  bool isOpen = false;

  void Init(engine::Object* border, engine::Object* back, std::function<void(int64_t)> onOpen,
            std::function<void(int64_t)> onClose);
  void OpenItem();
  void CloseItem();
  // Closes the piece after `delay` seconds.
  void closeItem(float delay);
  void ScaleTo(engine::Vec3 scale, const std::string& completion);
  void onOpenPrepare();
  void onOpenComplete();
  void onClosePrepare();
  void onCloseComplete();
  void onTapAction() override;
};

}  // namespace game
