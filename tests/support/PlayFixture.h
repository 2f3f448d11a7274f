#pragma once
// The play fixture every mini-game test builds on: a world over the content
// roots (test stand-ins first, then the real content), a seeded random
// source, the fixed physics step, a fresh shell and account for each test,
// and a player's hands:
//
//   G* g = play<GameX>("scene-x");      // opened as the router does, intro's start tapped
//   tap({0, 120}); drag(a, b); swipe(a, b, 0.2);   // one finger, world units
//   holdKey(engine::Key::Left, 0.5); holdButton({-300, -300}, 1.0); tilt({0.3f, -0.9f, 0});
//   seconds(2); stepUntil([&] { return g->HasEnded(); });
//   lastMenu("MENU-WIN")->stars; display(g)->stars; analytics->events; trace("ball")
//
// The scenes' camera shows one unit a pixel with the screen centre at the
// world origin, so world units map to screen pixels by (x + 512, y + 384).
// A family's fixture derives from this and adds only its oracles.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/device/AnalyticsBackend.h"
#include "engine/input/Input.h"
#include "game/framework/root/Game.h"
#include "game/framework/menus/HeadsUpDisplay.h"
#include "game/framework/root/ObjBase.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

// A heads-up display that records what it is told ("RecordingDisplay" in a
// scene or the INTERFACE template of the stand-ins).
class RecordingDisplay : public game::ObjBase, public game::HeadsUpDisplay {
 public:
  int stars = -1;
  int starsCalls = 0;
  int circleMax = -1, circleValue = -1;
  std::string circleText;
  std::vector<float> dots;  // InitStars(copper, silver, gold, max)
  int pauseCalls = 0;

  void SetStars(int s) override {
    stars = s;
    ++starsCalls;
  }
  void SetProgressCircle(int valMax, int val, const std::string& text) override {
    circleMax = valMax;
    circleValue = val;
    circleText = text;
  }
  void InitStars(float c, float s, float g, float m) override { dots = {c, s, g, m}; }
  void onPause() override { ++pauseCalls; }
};

// World position of an object on the screen plane.
engine::Vec2 at(engine::Object* o);

class PlayFixture : public ::testing::Test {
 public:
  static constexpr double kDt = 1.0 / 64;  // a step that keeps every time exact

 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  // Everything below is public, so that the oracles of the games (free
  // functions in the families' *Oracle.h headers) can play with these hands.

  // A new world over the content; the account and the data folder stay.
  void newWorld(uint32_t seed = 1);
  // Forgets every result: the save file goes and the account is read anew.
  void freshAccount();
  // Worlds made after it show the content pack's heads-up display (its buttons,
  // stars and clock) in place of the recording stand-in.
  void useRealDisplay();
  engine::World& world() { return tw->world(); }
  engine::Input& input() { return world().service<engine::Input>(); }
  // The fixture's hands and waits go by the world clock, as a player's do; the
  // level clock stands still while a pause holds the level.
  double now() { return world().worldTime(); }
  double levelTime() { return world().time(); }

  // ---- Time ----
  void step(int frames = 1);
  void seconds(double s);
  // Long waits in coarse steps of 0.25 s.
  void wait(double s);
  // Steps until `done` holds; false after `limit` seconds without it.
  bool stepUntil(const std::function<bool()>& done, double limit = 10);

  // ---- Levels and scenes ----
  // Opens a scene as the router does (the level whose id is the scene current,
  // none for a demo scene) and returns its game.
  template <class G>
  G* open(const std::string& scene) {
    openScene(scene);
    return dynamic_cast<G*>(game::Game::currGame.get());
  }
  // Opens the scene and starts its level as the player does: waits for the
  // fade-in, then taps the intro's start button (sends its message when the
  // stand-in intro has no button).
  template <class G>
  G* play(const std::string& scene) {
    G* g = open<G>(scene);
    if (g) startLevel(g);
    return g;
  }
  void startLevel(game::Game* g);
  // Taps the named button of the open menu (its object named `menuName`) at a
  // point inside its picture near the edge; false when there is no such button.
  bool tapButton(const std::string& menuName, const std::string& buttonName);

  // ---- Hands, in world units ----
  void press(engine::Vec2 p, int finger = 0);
  void moveTo(engine::Vec2 p, int finger = 0);
  void release(int finger = 0);
  void tap(engine::Vec2 p);
  void drag(engine::Vec2 from, engine::Vec2 to, int steps = 4);
  // A quick stroke over `seconds`.
  void swipe(engine::Vec2 from, engine::Vec2 to, double seconds = 0.1);
  // A finger held on a point (a held button) or a key held, for `seconds`.
  void holdButton(engine::Vec2 p, double seconds);
  void holdKey(engine::Key key, double seconds);
  // The accelerometer in units of gravity; tiltOff() ends it.
  void tilt(engine::Vec3 g);
  void tiltOff();

  // ---- What the player sees ----
  RecordingDisplay* display(game::Game* g) {
    return g ? dynamic_cast<RecordingDisplay*>(g->interFace.get()) : nullptr;
  }
  // Level menus opened, in order ("MENU-INTRO", "MENU-WIN", "MENU-FAIL").
  std::vector<game::LevelMenuContent> menus;
  bool menuOpened(const std::string& name) const { return lastMenu(name) != nullptr; }
  const game::LevelMenuContent* lastMenu(const std::string& name) const;
  // Analytics events sent, by name.
  int eventCount(const std::string& name) const;

  // ---- Trace ----
  // Every frame from now on records the world position of the named objects.
  void traceObjects(const std::vector<std::string>& names);
  const std::vector<engine::Vec3>& trace(const std::string& name) { return traces_[name]; }

  uint32_t firstSeed = 1;      // the random seed of the first world (set before SetUp)
  bool putMenusAway = false;   // level menus recorded and deleted at once (the test stands in for them)
  TempDir dir;      // the data folder
  TempDir content;  // stand-ins written by the test, first of the content roots
  std::vector<std::filesystem::path> extraRoots;  // further content roots, after the stand-ins
  std::shared_ptr<engine::device::MemoryAnalyticsBackend> analytics;
  std::unique_ptr<TestWorld> tw;

 private:
  void openScene(const std::string& scene);
  std::vector<std::string> traced_;
  std::map<std::string, std::vector<engine::Vec3>> traces_;
};

}  // namespace testing_support
