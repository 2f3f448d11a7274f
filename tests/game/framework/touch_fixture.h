#pragma once
// A small touch scene: a main camera over the 1024 by 768 screen (one world
// unit a pixel, the screen centre at the world origin) and box colliders with a
// recording touchable on each, plus helpers that script input frame by frame.
//
//   a: x -150..-50   b: x -50..50   (both y -50..50); right of b is empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/touch/TouchObject.h"
#include "game/framework/touch/TouchObjectController.h"
#include "tests/support/TestWorld.h"

namespace touch_test {

// Counts every hook the dispatch calls.
class RecordingTouch : public game::TouchObject {
 public:
  int touches = 0, taps = 0, slides = 0, globalSlides = 0, globalTouches = 0, globalTaps = 0, updates = 0;
  engine::Vec2 lastSlide;
  std::vector<std::string> order;  // tap-time events in order

  void onTouchAction() override { ++touches; }
  void onTapAction() override {
    ++taps;
    order.push_back("onTapAction");
  }
  void onSlideAction(engine::Vec2 d) override {
    ++slides;
    lastSlide = d;
  }
  void onGlobalSlideAction(engine::Vec2) override { ++globalSlides; }
  void onGlobalTouchAction() override { ++globalTouches; }
  void OnGlobalTapAction() override { ++globalTaps; }
  void Update_This() override { ++updates; }
};

// Points compared to a thousandth of a unit (camera conversions round).
inline ::testing::AssertionResult near(engine::Vec2 got, engine::Vec2 want) {
  if ((got - want).length() < 1e-3f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ") is not (" << want.x << ", " << want.y
                                       << ")";
}

// Screen pixel of a world point in this scene.
inline engine::Vec2 screenOf(float worldX, float worldY) { return {worldX + 512, worldY + 384}; }

class TouchFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 16;  // exact in binary, so press times are too

  void SetUp() override {
    game::TouchObject::ResetForTests();
    game::ObjBase::ResetForTests();
    camera = makeCamera();
    a = makeBox("a", -100);
    b = makeBox("b", 0);
    frames(2);  // the first touchable makes the controller; it runs from the next frame
    ASSERT_NE(controller(), nullptr);
  }
  void TearDown() override {
    game::TouchObject::ResetForTests();
    game::ObjBase::ResetForTests();
  }

  engine::Object* makeCamera() {
    engine::Object* cam = tw->createObject("camera");
    cam->setTag("MainCamera");
    cam->setLocalPosition({0, 0, -10});
    cam->addComponent<engine::Camera>();
    return cam;
  }
  RecordingTouch* makeBox(const std::string& name, float x) {
    engine::Object* o = tw->createObject(name);
    o->setLocalPosition({x, 0, 0});
    o->addComponent<engine::BoxCollider>()->size = {100, 100, 10};
    return o->addComponent<RecordingTouch>();
  }

  engine::Input& input() { return tw->service<engine::Input>(); }
  game::TouchObjectController* controller() { return game::TouchObject::controller(); }
  static int64_t idOf(const RecordingTouch* t) { return t->instanceId(); }
  void frames(int n = 1, double dt = kFrame) { tw.step(n, dt); }

  testing_support::TestWorld tw;
  engine::Object* camera = nullptr;
  RecordingTouch* a = nullptr;
  RecordingTouch* b = nullptr;
};

}  // namespace touch_test
