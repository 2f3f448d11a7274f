#pragma once
// A small wiring scene: the shell's state cleared, the "Root" object with its
// router, a main camera over the 1024 by 768 screen (one world unit a pixel,
// the screen centre at the world origin), boxes with colliders under the root,
// a listener that records every broadcast message, silent sound clips of set
// lengths, and fingers scripted frame by frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/Game.h"
#include "game/framework/ObjBase.h"
#include "game/framework/PUBLIC.h"
#include "game/framework/ROOT.h"
#include "game/framework/SoundManager.h"
#include "game/framework/TouchObject.h"
#include "game/framework/TouchObjectController.h"
#include "game/services/Analytics.h"
#include "engine/device/AnalyticsBackend.h"
#include "engine/io/DataDir.h"
#include "game/framework/ShellReset.h"
#include "tests/support/TestWorld.h"

namespace wiring_test {

// Every message the root broadcasts, in order.
class MessageLog : public game::ObjBase {
 public:
  std::vector<std::string> got;
  std::vector<double> when;  // game time of each message
  void CatchMessage(const std::string& m) override {
    got.push_back(m);
    when.push_back(world().time());
  }
  void clear() {
    got.clear();
    when.clear();
  }
  double timeOf(const std::string& m, int nth = 0) const {
    for (size_t i = 0; i < got.size(); ++i)
      if (got[i] == m && nth-- == 0) return when[i];
    return -1;
  }
  int count(const std::string& m) const {
    int n = 0;
    for (const auto& g : got) n += g == m;
    return n;
  }
};

inline void resetShell() { game::ResetShellForTests(); }

using testing_support::writeSilentWav;

// The test's own content: silent clips "sounds/w-half" (0.5 s) and "sounds/w-one" (1 s).
struct WiringContent {
  WiringContent() {
    writeSilentWav(dir.path() / "sounds/w-half.wav", 0.5);
    writeSilentWav(dir.path() / "sounds/w-one.wav", 1.0);
  }
  testing_support::TempDir dir;
};

class WiringFixture : public ::testing::Test {
 public:
  static constexpr double kFrame = 1.0 / 16;  // exact in binary

  WiringFixture()
      : tw({PROJECT_SOURCE_DIR "/content", content.dir.path()}) {}

  void SetUp() override {
    engine::io::setDataDir(data.path());
    engine::device::setAnalyticsBackend(analytics);
    resetShell();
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
    resetShell();
    engine::device::setAnalyticsBackend(nullptr);
    engine::io::setDataDir({});
  }

  // An object under the root at (x, y) with a 100 by 100 box collider.
  engine::Object* box(const std::string& name, float x = 0, float y = 0) {
    engine::Object* o = tw->createObject(name, root);
    o->setLocalPosition({x, y, 0});
    o->addComponent<engine::BoxCollider>()->size = {100, 100, 10};
    return o;
  }
  engine::Object* plain(const std::string& name) { return tw->createObject(name, root); }

  engine::Input& input() { return tw->service<engine::Input>(); }
  static engine::Vec2 screen(float x, float y) { return {x + 512, y + 384}; }
  void frames(int n = 1) { tw.step(n, kFrame); }
  void runFor(double seconds) { tw.step(static_cast<int>(seconds / kFrame + 0.5), kFrame); }
  // A quick tap at a world point, with a frame either side.
  void tap(float x, float y) {
    input().fingerDown(0, screen(x, y));
    frames(1);
    input().fingerUp(0);
    frames(2);
  }
  void down(float x, float y) { input().fingerDown(0, screen(x, y)); }
  void move(float x, float y) { input().fingerMove(0, screen(x, y)); }
  void up() { input().fingerUp(0); }
  double now() { return tw->time(); }
  bool logged(const std::string& part) { return tw.logs().contains(part); }

  WiringContent content;
  testing_support::TempDir data;
  std::shared_ptr<engine::device::MemoryAnalyticsBackend> analytics =
      std::make_shared<engine::device::MemoryAnalyticsBackend>();
  testing_support::TestWorld tw;
  engine::Object* root = nullptr;
  MessageLog* log = nullptr;
};

}  // namespace wiring_test
