#pragma once
// The game's real screen scenes ("start", "main", "end") over the built
// pictures and fonts, with stub scenes for every level, the indexes and the
// other-apps screen: a stub holds one object named "opened:" + its scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/data/LEVELS.h"
#include "game/framework/menus/MenuUI.h"
#include "game/framework/touch/TouchObject.h"
#include "tests/game/framework/RootFixture.h"

namespace screens_test {

class ScreensWorld {
 public:
  static constexpr double kDt = 1.0 / 32;

  ScreensWorld() {
    game::TouchObject::ResetForTests();
    game::MenuUI::ResetForTests();
    std::vector<std::string> stubs{"index", "index-puzzle", "index-tetris", "index-memory", "other-apps"};
    for (const auto& level : game::LEVELS::levels()) stubs.push_back(level.visual);
    for (const auto& scene : stubs)
      stubDir.write("scenes/" + scene + ".json", shell_test::stubScene(scene));
    // The stubs come first: they stand in for the real indexes and levels.
    tw = std::make_unique<testing_support::TestWorld>(std::vector<std::filesystem::path>{
        stubDir.path(), PROJECT_SOURCE_DIR "/content", PROJECT_BINARY_DIR "/content"});
  }
  ~ScreensWorld() {
    tw.reset();
    game::TouchObject::ResetForTests();
    game::MenuUI::ResetForTests();
  }

  engine::World& world() { return tw->world(); }
  void step(int frames = 1) { tw->step(frames, kDt); }
  void run(double seconds) { step(static_cast<int>(seconds / kDt + 0.5)); }
  std::vector<std::string> opened() { return shell_test::openedScenes(world()); }
  // Steps until a stub scene has opened (at most `seconds`).
  std::vector<std::string> runUntilOpened(double seconds = 4) {
    for (double t = 0; t < seconds && opened().empty(); t += kDt) step();
    return opened();
  }
  // A tap on the named object's touchable, as the touch controller reports it.
  void tap(const std::string& name) {
    engine::Object* obj = world().find(name);
    ASSERT_NE(obj, nullptr) << name;
    auto* touch = obj->getComponent<game::TouchObject>();
    ASSERT_NE(touch, nullptr) << name << " has no touchable";
    touch->activateOnTap();
  }
  // "name field=value" of every analytics event so far.
  std::vector<std::string> events() const {
    std::vector<std::string> out;
    for (const auto& e : state.analytics->events) out.push_back(e.name + " " + e.field + "=" + e.value);
    return out;
  }
  int countEvents(const std::string& text) const {
    const auto all = events();
    return static_cast<int>(std::count(all.begin(), all.end(), text));
  }
  int countEventsNamed(const std::string& name) const {
    int n = 0;
    for (const auto& e : state.analytics->events) n += e.name == name;
    return n;
  }

  shell_test::ShellState state;
  testing_support::TempDir stubDir;
  std::unique_ptr<testing_support::TestWorld> tw;
};

}  // namespace screens_test
