#pragma once
// Play-throughs of the picture-piece games in the test world: the real level
// scenes over the real content, with test stand-ins first in the content
// roots (a heads-up display that records what it is told, and empty level
// menus), a fresh shell and account for each test, and one finger scripted
// frame by frame in world units (the scenes' camera shows one unit a pixel,
// the screen centre at the world origin).
#include <gtest/gtest.h>

#include <filesystem>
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

namespace puzzle_test {

class PuzzleTestDisplay : public game::ObjBase, public game::HeadsUpDisplay {
 public:
  int stars = -1;
  int circleMax = -1, circleValue = -1;
  std::string circleText;
  std::vector<float> dots;
  void SetStars(int s) override { stars = s; }
  void SetProgressCircle(int valMax, int val, const std::string& text) override {
    circleMax = valMax;
    circleValue = val;
    circleText = text;
  }
  void InitStars(float c, float s, float g, float m) override { dots = {c, s, g, m}; }
  void onPause() override {}
};

// Every process-wide state of the shell back to its start.
void resetShell();

using testing_support::writeSilentWav;

class PictureFixture : public ::testing::Test {
 public:
  static constexpr double kDt = 1.0 / 64;

 protected:
  void SetUp() override;
  void TearDown() override;

  // A new world over the content; the account and the data folder stay.
  void newWorld();
  engine::World& world() { return tw->world(); }
  void step(int frames = 1) { tw->step(frames, kDt); }
  void seconds(double s);
  bool stepUntil(const std::function<bool()>& done, double limit = 10);
  double now() { return world().time(); }

  // Opens a level scene as the router does (its level current) and returns its game.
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

  PuzzleTestDisplay* display(game::Game* g) {
    return g ? dynamic_cast<PuzzleTestDisplay*>(g->interFace.get()) : nullptr;
  }
  // Level menus opened, by name ("MENU-WIN", "MENU-FAIL").
  std::vector<game::LevelMenuContent> menus;
  bool menuOpened(const std::string& name) const;
  const game::LevelMenuContent* lastMenu(const std::string& name) const;

  testing_support::TempDir dir;
  std::shared_ptr<engine::device::MemoryAnalyticsBackend> analytics;
  std::unique_ptr<testing_support::TestWorld> tw;
  std::vector<std::filesystem::path> extraRoots;  // further content roots, first

 private:
  void openScene(const std::string& scene);
};

}  // namespace puzzle_test
