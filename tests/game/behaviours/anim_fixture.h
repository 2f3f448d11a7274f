#pragma once
// A small world for the animation behaviours: a "board" parent that records
// the messages climbing to it, objects with a colour holder standing in for a
// sprite, and a frame step exact in binary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Tintable.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/touch/TouchObject.h"
#include "tests/support/TestWorld.h"

namespace anim_test {

class MessageLog : public engine::Component {
 public:
  std::vector<std::string>* events = nullptr;
  void MessageManager(const std::string& message) {
    if (events) events->push_back("message:" + message);
  }
};

// A colour holder in place of a sprite's material.
class Tint : public engine::Component, public engine::Tintable {
 public:
  engine::Color value{1, 1, 1, 1};
  engine::Color color() const override { return value; }
  void setColor(engine::Color c) override { value = c; }
};

class AnimFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 64;  // exact in binary

  AnimFixture() : tw({PROJECT_SOURCE_DIR "/content", BEHAVIOUR_TEST_CONTENT_DIR}) {}

  void SetUp() override {
    game::TouchObject::ResetForTests();
    game::ObjBase::ResetForTests();
    board = tw->createObject("board");
    board->addComponent<MessageLog>()->events = &events;
  }
  void TearDown() override {
    game::TouchObject::ResetForTests();
    game::ObjBase::ResetForTests();
  }

  engine::Object* object(const std::string& name, bool tinted = true, engine::Object* parent = nullptr) {
    engine::Object* o = tw->createObject(name, parent ? parent : board);
    if (tinted) o->addComponent<Tint>();
    return o;
  }
  template <class T>
  T* make(const std::string& name, bool tinted = true) {
    return object(name, tinted)->addComponent<T>();
  }
  static float alphaOf(engine::Object* o) { return o->getComponent<Tint>()->value.a; }

  void frames(int n = 1) { tw.step(n, kFrame); }
  void seconds(double s) { tw.run(s, kFrame); }
  int countEvents(const std::string& e) const {
    int n = 0;
    for (const auto& x : events) n += x == e;
    return n;
  }

  testing_support::TestWorld tw;
  engine::Object* board = nullptr;
  std::vector<std::string> events;
};

}  // namespace anim_test
