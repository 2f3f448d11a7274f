#pragma once
// Small components the animation tests hang on objects: a colour holder and
// a listener that writes the completion calls it gets into a journal.
#include <string>
#include <vector>

#include "engine/anim/Tintable.h"
#include "engine/core/Component.h"

namespace animtest {

std::vector<std::string>& journal();

class Tint : public engine::Component, public engine::Tintable {
 public:
  engine::Color value;
  engine::Color color() const override { return value; }
  void setColor(engine::Color c) override { value = c; }
};

class Listener : public engine::Component {
 public:
  void Done();
  void DoneWith(engine::Object* o);
  // Starts another zero-time animation from inside a completion.
  void Again();
};

}  // namespace animtest
