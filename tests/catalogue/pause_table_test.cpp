// Every level and demo scene, started through its intro, played 3 s and paused
// through its heads-up display, then left 30 s behind the pause menu: nothing
// of the level moves, counts or ends meanwhile. After the menu's continue
// button the level plays on as the same seed plays it without the pause: the
// same places after the same level time, and the same ending.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/physics/Colliders.h"
#include "game/framework/menus/Interface.h"
#include "tests/support/PlayFixture.h"
#include "tests/support/SceneCatalogue.h"

namespace testing_support {
namespace {

constexpr double kPlayBefore = 3;   // level seconds played before the pause
constexpr double kPaused = 30;      // world seconds behind the pause menu
constexpr double kPlayAfter = 8;    // level seconds compared after the pause

// Where everything of the level stands: every object but those that keep the
// world clock (the display, the menus, the darkness, touches, music), by its
// path of names with the place among namesakes.
using Places = std::map<std::string, std::string>;

// A made sprite's name ends in a running number ("SPR-star.png-17"): left out.
std::string nameOf(const engine::Object* o) {
  const std::string& n = o->name();
  return n.rfind("SPR-", 0) == 0 ? n.substr(0, n.find_last_of('-')) : n;
}

void collect(engine::Object* o, const std::string& path, Places& out) {
  if (o->keepsWorldClockSelf()) return;
  const engine::Vec3 p = o->position();
  char text[96];
  std::snprintf(text, sizeof text, "%.6g %.6g %.6g%s", p.x, p.y, p.z, o->activeSelf() ? "" : " off");
  out[path] = text;
  std::map<std::string, int> seen;
  for (engine::Object* c : o->children()) {
    const std::string n = nameOf(c);
    collect(c, path + "/" + n + "#" + std::to_string(seen[n]++), out);
  }
}

Places places(engine::World& w) {
  Places out;
  std::map<std::string, int> seen;
  for (engine::Object* r : w.roots()) {
    const std::string n = nameOf(r);
    collect(r, n + "#" + std::to_string(seen[n]++), out);
  }
  return out;
}

// The first few places that differ, for the failure message.
std::string differences(const Places& a, const Places& b) {
  std::ostringstream out;
  int shown = 0;
  for (const auto& [path, where] : a) {
    auto it = b.find(path);
    const std::string other = it == b.end() ? "(gone)" : it->second;
    if (other == where) continue;
    if (++shown > 6) break;
    out << "\n  " << path << ": " << where << " -> " << other;
  }
  for (const auto& [path, where] : b)
    if (!a.count(path) && ++shown <= 6) out << "\n  " << path << ": (none) -> " << where;
  return out.str();
}

// What the level has counted and shown: its play state, the stars it would
// give, the level time, the display's circle and stars, the menus opened and
// the analytics events sent.
struct Books {
  bool ended = false, running = false;
  int stars = 0, shownStars = -1;
  double elapsed = 0;
  float circle = -1;
  int circleMax = -1;
  size_t menus = 0, events = 0;
  bool operator==(const Books&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Books& b) {
  return out << "{ended " << b.ended << ", running " << b.running << ", stars " << b.stars << ", shown "
             << b.shownStars << ", elapsed " << b.elapsed << ", circle " << b.circle << "/" << b.circleMax
             << ", menus " << b.menus << ", events " << b.events << "}";
}

class PauseTable : public PlayFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
#ifdef SANITIZED_BUILD
    GTEST_SKIP() << "the whole-catalogue pause table runs in the Debug pass only";
#endif
    PlayFixture::SetUp();
    useRealDisplay();  // with its pause button
    freshRun();
  }

  // A fresh account and world, both random sources seeded alike.
  void freshRun() {
    freshAccount();
    newWorld(firstSeed);
    engine::Random::global().seed(firstSeed);
  }

  Books books(game::Game* g) {
    Books b;
    b.ended = g->HasEnded();
    b.running = g->IsRunning();
    b.stars = g->currStars();
    b.shownStars = g->lastStars;
    b.elapsed = g->elapsedTime();
    if (auto* hud = dynamic_cast<game::Interface*>(g->interFace.get()))
      if (game::ProgressBar* circle = hud->GetProgressBar()) {
        b.circle = circle->currCount;
        b.circleMax = circle->maxCount;
      }
    b.menus = menus.size();
    b.events = analytics->events.size();
    return b;
  }

  // Plays on until the level clock reads `t`.
  void playUntil(double t) {
    while (levelTime() + 1e-9 < t) step();
  }

  // Taps the named button of the named object near its edge, where the
  // camera shows it (a game may have moved the camera with its player).
  bool tapShown(const std::string& holder, const std::string& name) {
    engine::Object* menu = world().find(holder);
    engine::Object* button = menu ? game::ObjBase::findWithNameDeep(menu, name) : nullptr;
    auto* box = button ? button->getComponent<engine::BoxCollider>() : nullptr;
    engine::Object* cam = world().mainCamera();
    if (!box || !cam) return false;
    const engine::Vec3 p = button->position() - cam->position(), s = button->lossyScale();
    tap({p.x + box->size.x * s.x * 0.3f, p.y - box->size.y * s.y * 0.3f});
    return true;
  }
  bool tapContinue() {
    seconds(1);  // the menu comes in
    return tapShown(game::Interface::kPauseMenu, "button-close");
  }

  // The level's ending as the menus tell it.
  std::string ending() {
    const game::LevelMenuContent* win = lastMenu("MENU-WIN");
    if (win) return "win, " + std::to_string(win->stars) + " stars";
    return menuOpened("MENU-FAIL") ? "fail" : "none yet";
  }
};

TEST_P(PauseTable, HoldsTheLevelAndPlaysOnAsWithoutThePause) {
  const std::string scene = GetParam();
  engine::Handle<game::Game> g(play<game::Game>(scene));
  ASSERT_TRUE(g) << scene << " has no game";
  seconds(kPlayBefore);
  ASSERT_TRUE(g) << scene << " closed by itself";
  ASSERT_TRUE(g->IsRunning()) << scene << " ended before the pause: pause it sooner in this table";

  // What the pause button does.
  ASSERT_TRUE(g->interFace) << scene << " has no heads-up display";
  g->interFace->onPause();
  step();
  ASSERT_TRUE(g->HoldsLevel()) << scene << ": the pause menu did not hold the level";
  step();  // the first held frame
  const double pausedAt = levelTime();
  const Places before = places(world());
  const Books counted = books(g.get());

  wait(kPaused);
  ASSERT_TRUE(g) << scene << " closed behind the pause menu";
  EXPECT_EQ(levelTime(), pausedAt) << scene << ": the level clock ran behind the pause menu";
  const Places held = places(world());
  EXPECT_TRUE(held == before) << scene << ": moved behind the pause menu" << differences(before, held);
  EXPECT_EQ(books(g.get()), counted) << scene << ": counted behind the pause menu";
  EXPECT_FALSE(menuOpened("MENU-WIN") || menuOpened("MENU-FAIL")) << scene << " ended behind the pause menu";

  ASSERT_TRUE(tapContinue()) << scene << ": no continue button";
  ASSERT_TRUE(stepUntil([&] { return !g || !g->HoldsLevel(); }, 5)) << scene << ": the pause menu did not close";
  playUntil(pausedAt + kPlayAfter);
  const Places pausedRun = places(world());
  const std::string pausedEnding = ending();

  // The same seed on a fresh account, without the pause.
  freshRun();
  engine::Handle<game::Game> again(play<game::Game>(scene));
  ASSERT_TRUE(again);
  playUntil(pausedAt + kPlayAfter);
  const Places plainRun = places(world());
  EXPECT_TRUE(pausedRun == plainRun) << scene << ": after the pause the level went on otherwise"
                                     << differences(plainRun, pausedRun);
  EXPECT_EQ(pausedEnding, ending()) << scene;
}

// The display's own pause button, tapped near its edge through the touch path
// as the first touch of play, opens the pause menu, whatever the level has
// spread over the screen meanwhile (the picture puzzles' help hand lies in
// front of the display until the first touch); the menu holds the level the
// same way, and its continue button lets it go on.
class PauseButton : public PauseTable {};

TEST_P(PauseButton, FirstTapOpensThePauseMenuThatHoldsTheLevelTillContinue) {
  const std::string scene = GetParam();
  engine::Handle<game::Game> g(play<game::Game>(scene));
  ASSERT_TRUE(g);
  seconds(1);  // a moment after the start, no touch yet
  ASSERT_TRUE(g && g->IsRunning()) << scene;
  const engine::Handle<engine::Object> help(g->findWithNameDeep("HELP-PUZZLE"));
  const bool helped = help.get() != nullptr;
  ASSERT_TRUE(tapShown("INTERFACE", "button-pause")) << scene << ": no pause button";
  ASSERT_TRUE(stepUntil([&] { return world().levelHeld(); }, 1)) << scene << ": the pause button held nothing";
  auto* hud = dynamic_cast<game::Interface*>(g->interFace.get());
  ASSERT_TRUE(hud && hud->isPauseOpen()) << scene << ": no pause menu after the first tap";
  const double pausedAt = levelTime();
  const Places before = places(world());
  const Books counted = books(g.get());
  wait(10);
  const Places held = places(world());
  EXPECT_TRUE(held == before) << scene << ": moved behind the pause menu" << differences(before, held);
  EXPECT_EQ(books(g.get()), counted) << scene;
  ASSERT_TRUE(tapContinue()) << scene;
  ASSERT_TRUE(stepUntil([&] { return !world().levelHeld(); }, 5)) << scene << ": the pause menu did not close";
  seconds(1);
  EXPECT_GT(levelTime(), pausedAt + 0.9) << scene << ": the level did not go on";
  if (!helped) return;
  // The help hand waited through the pause; the first touch of the level itself takes it away.
  EXPECT_TRUE(help) << scene << ": the help hand went with the pause button's tap";
  tap({0, 0});
  EXPECT_FALSE(help) << scene << ": the help hand stayed after the first touch";
}

INSTANTIATE_TEST_SUITE_P(Scenes, PauseButton, ::testing::ValuesIn(gameSceneNames()),
                         [](const auto& info) { return paramName(info.param); });

INSTANTIATE_TEST_SUITE_P(Scenes, PauseTable, ::testing::ValuesIn(gameSceneNames()),
                         [](const auto& info) { return paramName(info.param); });

}  // namespace
}  // namespace testing_support
