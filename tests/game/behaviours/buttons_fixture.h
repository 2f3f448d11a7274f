#pragma once
// A world for the interface behaviours: the shell's state cleared, the "Root"
// object with its router, a main camera over the screen (one world unit a
// pixel at 768 pixels of height, the screen centre at the world origin), the
// templates and clips of the test content ("states-*", "buttons-*",
// "sliders-*"), silent clips "sounds/w-half" and "sounds/w-one", a data
// folder of the test's own for "account.save", a listener of every broadcast,
// and fingers scripted frame by frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "game/data/ACCOUNT.h"
#include "tests/game/behaviours/wiring_fixture.h"

namespace ui_test {

using wiring_test::MessageLog;

class UiFixture : public ::testing::Test {
 public:
  static constexpr double kFrame = 1.0 / 16;  // exact in binary

  UiFixture()
      : tw({PROJECT_SOURCE_DIR "/content", PROJECT_BINARY_DIR "/content", BEHAVIOUR_TEST_CONTENT_DIR,
            sounds.dir.path()}) {}

  void SetUp() override {
    engine::io::setDataDir(data.path());
    engine::device::setAnalyticsBackend(analytics);
    wiring_test::resetShell();
    game::ObjBase::initROOT(tw.world());
    root = game::ObjBase::Root.get();
    ASSERT_NE(root, nullptr);
    engine::Object* cam = tw->createObject("camera");
    cam->setTag("MainCamera");
    cam->setLocalPosition({0, 0, -10});
    cam->addComponent<engine::Camera>();
    log = tw->createObject("listener", root)->addComponent<MessageLog>();
  }
  void TearDown() override {
    wiring_test::resetShell();
    engine::device::setAnalyticsBackend(nullptr);
    engine::io::setDataDir({});
  }

  // An object under `parent` (the root by default) at (x, y) with a 100 by 100 box collider.
  engine::Object* box(const std::string& name, float x = 0, float y = 0, engine::Object* parent = nullptr) {
    engine::Object* o = plain(name, parent);
    o->setLocalPosition({x, y, 0});
    o->addComponent<engine::BoxCollider>()->size = {100, 100, 10};
    return o;
  }
  engine::Object* plain(const std::string& name, engine::Object* parent = nullptr) {
    return tw->createObject(name, parent ? parent : root);
  }

  // A headless screen of w by h pixels; the camera keeps 768 world units of height.
  void screen(int w, int h) {
    engine::DisplayOptions options;
    options.headless = true;
    options.width = w;
    options.height = h;
    ASSERT_TRUE(tw->service<engine::Display>().open(options));
  }

  engine::Input& input() { return tw->service<engine::Input>(); }
  // World (x, y) as a screen point on the default 1024 by 768 screen.
  static engine::Vec2 at(float x, float y) { return {x + 512, y + 384}; }
  void frames(int n = 1) { tw.step(n, kFrame); }
  void runFor(double seconds) { tw.step(static_cast<int>(seconds / kFrame + 0.5), kFrame); }
  void tap(float x, float y) {
    input().fingerDown(0, at(x, y));
    frames(1);
    input().fingerUp(0);
    frames(2);
  }
  void down(float x, float y) { input().fingerDown(0, at(x, y)); }
  void move(float x, float y) { input().fingerMove(0, at(x, y)); }
  void up() { input().fingerUp(0); }
  double now() { return tw->time(); }
  bool logged(const std::string& part) { return tw.logs().contains(part); }

  // Forgets the account in memory, so the next read loads "account.save" again.
  static void reloadAccount() { game::ACCOUNT::Reset(); }

  wiring_test::WiringContent sounds;
  testing_support::TempDir data;
  std::shared_ptr<engine::device::MemoryAnalyticsBackend> analytics =
      std::make_shared<engine::device::MemoryAnalyticsBackend>();
  testing_support::TestWorld tw;
  engine::Object* root = nullptr;
  MessageLog* log = nullptr;
};

}  // namespace ui_test
