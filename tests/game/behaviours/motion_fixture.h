#pragma once
// A small motion scene: a main camera over the 1024 by 768 screen (one world
// unit a pixel, the screen centre at the world origin) and a parent "stage"
// that records the messages climbing to it. Frames are 1/16 s, exact in
// binary, so times and positions are exact too.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/root/ROOT.h"
#include "game/framework/touch/TouchObject.h"
#include "tests/support/TestWorld.h"

namespace motion_test {

// Records the messages that climb to its object.
class MotionMessageLog : public engine::Component {
 public:
  std::vector<std::string>* events = nullptr;
  void MessageManager(const std::string& message) {
    if (events) events->push_back(message);
  }
};

inline ::testing::AssertionResult near3(engine::Vec3 got, engine::Vec3 want, float tol = 1e-3f) {
  if (!std::isfinite(got.x) || !std::isfinite(got.y) || !std::isfinite(got.z))
    return ::testing::AssertionFailure() << "not finite: (" << got.x << ", " << got.y << ", " << got.z << ")";
  if ((got - want).length() <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") is not (" << want.x
                                       << ", " << want.y << ", " << want.z << ")";
}

inline bool finite(engine::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

inline int countOf(const std::vector<std::string>& list, const std::string& item) {
  int n = 0;
  for (const auto& s : list) n += s == item ? 1 : 0;
  return n;
}

class MotionFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 16;

  void SetUp() override {
    reset();
    engine::Object* cam = tw->createObject("camera");
    cam->setTag("MainCamera");
    cam->setLocalPosition({0, 0, -10});
    cam->addComponent<engine::Camera>();
    stage = tw->createObject("stage");
    stage->addComponent<MotionMessageLog>()->events = &events;
  }
  void TearDown() override { reset(); }
  static void reset() {
    game::TouchObject::ResetForTests();
    game::ObjBase::ResetForTests();
    game::ROOT::ResetForTests();
  }

  // An object under the stage at local p carrying a T.
  template <class T>
  T* make(const std::string& name, engine::Vec3 p = {}) {
    engine::Object* o = tw->createObject(name, stage);
    o->setLocalPosition(p);
    return o->addComponent<T>();
  }
  engine::Object* place(const std::string& name, engine::Vec3 p, engine::Object* parent = nullptr) {
    engine::Object* o = tw->createObject(name, parent ? parent : stage);
    o->setLocalPosition(p);
    return o;
  }

  void frames(int n = 1) { tw.step(n, kFrame); }
  void seconds(double s) { frames(static_cast<int>(std::lround(s / kFrame))); }

  testing_support::TestWorld tw;
  engine::Object* stage = nullptr;
  std::vector<std::string> events;
};

}  // namespace motion_test
