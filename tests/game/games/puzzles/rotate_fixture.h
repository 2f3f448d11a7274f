#pragma once
// Play-throughs of the rotating tiles, the sliding tiles and the shifted
// strips in the test world: the real level scenes over the real content, with
// stand-ins first in the content roots (a heads-up display that records what
// it is told, empty level menus, a help hand without its clip, and small test
// scenes), a fresh shell and account for each test, and one finger scripted
// frame by frame in world units (the scenes' camera shows one unit a pixel,
// the screen centre at the world origin).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/device/AnalyticsBackend.h"
#include "game/framework/Game.h"
#include "game/framework/HeadsUpDisplay.h"
#include "game/framework/ObjBase.h"
#include "tests/support/TestWorld.h"

namespace story_puzzle_test {

class StoryTestDisplay : public game::ObjBase, public game::HeadsUpDisplay {
 public:
  int stars = -1;
  int circleMax = -1, circleValue = -1;
  std::string circleText;
  void SetStars(int s) override { stars = s; }
  void SetProgressCircle(int valMax, int val, const std::string& text) override {
    circleMax = valMax;
    circleValue = val;
    circleText = text;
  }
  void InitStars(float, float, float, float) override {}
  void onPause() override {}
};

class StoryPuzzleFixture : public ::testing::Test {
 public:
  static constexpr double kDt = 1.0 / 64;

 protected:
  void SetUp() override;
  void TearDown() override;

  // A new world over the content (seeded); the account and the data folder stay.
  void newWorld(uint32_t seed = 1);
  // Forgets every result: the save file goes and the account is read anew.
  void freshAccount();
  engine::World& world() { return tw->world(); }
  void step(int frames = 1) { tw->step(frames, kDt); }
  void seconds(double s);
  // Long waits in coarse steps.
  void wait(double s);
  bool stepUntil(const std::function<bool()>& done, double limit = 10);
  double now() { return world().time(); }

  // Opens a scene as the router does (its level current, when it has one) and returns its game.
  template <class G>
  G* open(const std::string& scene) {
    openScene(scene);
    return dynamic_cast<G*>(game::Game::currGame.get());
  }
  // Opens the scene and steps until its level runs (the intro's start sent).
  template <class G>
  G* play(const std::string& scene) {
    G* g = open<G>(scene);
    if (g) startLevel(g);
    return g;
  }
  void startLevel(game::Game* g);

  // One finger in world units.
  void tap(engine::Vec2 p);
  void drag(engine::Vec2 from, engine::Vec2 to, int steps = 4);
  void press(engine::Vec2 p);
  void moveTo(engine::Vec2 p);
  void release();

  StoryTestDisplay* display(game::Game* g) {
    return g ? dynamic_cast<StoryTestDisplay*>(g->interFace.get()) : nullptr;
  }
  // Level menus opened, by name ("MENU-WIN", "MENU-FAIL").
  std::vector<game::LevelMenuContent> menus;
  const game::LevelMenuContent* lastMenu(const std::string& name) const;

  testing_support::TempDir dir;      // the data folder
  testing_support::TempDir content;  // the stand-ins
  std::shared_ptr<engine::device::MemoryAnalyticsBackend> analytics;
  std::unique_ptr<testing_support::TestWorld> tw;

 private:
  void openScene(const std::string& scene);
};

// World position of an object as a point on the screen plane.
engine::Vec2 at(engine::Object* o);

}  // namespace story_puzzle_test
