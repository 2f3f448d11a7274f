#pragma once
// A small drag scene: a main camera over the 1024 by 768 screen (one world unit
// a pixel, the screen centre at the world origin), a parent "board" that
// records the messages climbing to it, and helpers that script one finger
// frame by frame.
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

namespace drag_test {

// Records the messages that climb to its object.
class DragMessageLog : public engine::Component {
 public:
  std::vector<std::string>* events = nullptr;
  void MessageManager(const std::string& message) {
    if (events) events->push_back("message:" + message);
  }
};

// Screen pixel of a world point in this scene.
inline engine::Vec2 screenOf(float worldX, float worldY) { return {worldX + 512, worldY + 384}; }

class DragFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 64;  // exact in binary

  void SetUp() override {
    game::TouchObject::ResetForTests();
    game::ObjBase::ResetForTests();
    engine::Object* cam = tw->createObject("camera");
    cam->setTag("MainCamera");
    cam->setLocalPosition({0, 0, -10});
    cam->addComponent<engine::Camera>();
    board = tw->createObject("board");
    board->addComponent<DragMessageLog>()->events = &events;
  }
  void TearDown() override {
    game::TouchObject::ResetForTests();
    game::ObjBase::ResetForTests();
  }

  // An object under the board at local (x, y) with a 100 by 100 box and a T.
  template <class T>
  T* make(const std::string& name, float x, float y) {
    engine::Object* o = tw->createObject(name, board);
    o->setLocalPosition({x, y, 0});
    o->addComponent<engine::BoxCollider>()->size = {100, 100, 10};
    return o->addComponent<T>();
  }
  // Runs the first frames (the first touchable makes the controller).
  void start() { frames(3); }

  engine::Input& input() { return tw->service<engine::Input>(); }
  void frames(int n = 1) { tw.step(n, kFrame); }
  void seconds(double s) { tw.run(s, kFrame); }

  void down(float wx, float wy) {
    input().fingerDown(0, screenOf(wx, wy));
    frames(3);
  }
  // Moves the finger to a world point in `steps` frames.
  void moveTo(float wx, float wy, int steps = 4) {
    const engine::Vec2 from = last_;
    const engine::Vec2 to = screenOf(wx, wy);
    for (int i = 1; i <= steps; ++i) {
      input().fingerMove(0, from + (to - from) * (float(i) / float(steps)));
      frames();
    }
    frames(2);
  }
  void up() {
    input().fingerUp(0);
    frames();
  }
  void press(float wx, float wy) {
    last_ = screenOf(wx, wy);
    down(wx, wy);
  }
  void drag(float wx, float wy, int steps = 4) {
    moveTo(wx, wy, steps);
    last_ = screenOf(wx, wy);
  }

  testing_support::TestWorld tw;
  engine::Object* board = nullptr;
  std::vector<std::string> events;

 private:
  engine::Vec2 last_;
};

}  // namespace drag_test
