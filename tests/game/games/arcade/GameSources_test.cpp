// The leak game on level 8: leaks left alone flood the room and fail it,
// a player who taps every open leak keeps it dry and wins, a child who taps
// each leak once as it opens, a little late, gets three stars, the result is the
// share let in, and a scene without capacities or depth range stays safe.
#include <cmath>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/physics/Colliders.h"
#include "game/data/ACCOUNT.h"
#include "game/games/arcade/GameSources.h"
#include "game/games/arcade/ItemSource.h"
#include "game/games/arcade/ItemWalker.h"
#include "tests/game/games/arcade/SourcesOracle.h"
#include "tests/support/PlayFixture.h"

namespace {

using game::GameSources;
using game::ItemSource;
using nlohmann::json;

class SourcesTest : public testing_support::PlayFixture {
 protected:
  static engine::Vec2 onLeak(ItemSource& s) { return sources_oracle::onLeak(s); }
  void mendAll(GameSources* g) { mender.mendAll(*this, g); }
  sources_oracle::Mender mender;
  static json scene8() {
    std::ifstream in(PROJECT_SOURCE_DIR "/content/scenes/scene-8.json");
    return json::parse(in);
  }
  static json& gameOf(json& scene) { return scene["objects"][1]; }
};

TEST_F(SourcesTest, LeaksLeftAloneFloodTheRoomAndFail) {
  GameSources* g = play<GameSources>("scene-8");
  ASSERT_TRUE(g);
  ASSERT_FALSE(g->inert);
  float lastRate = 0;
  ASSERT_TRUE(stepUntil(
      [&] {
        if (!g->HasEnded()) lastRate = g->FillRate();
        return g->HasEnded();
      },
      60));
  // Lost in the frame the share let in passed one half, not later.
  EXPECT_GT(g->FillRate(), 0.5f);
  EXPECT_LE(lastRate, 0.5f + 0.002f) << "one frame's filling past the half";
  EXPECT_LT(g->elapsedTime(), g->gameTime);
  ASSERT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  EXPECT_EQ(game::ACCOUNT::GetFailsInRow("scene-8"), 1);
  EXPECT_EQ(game::ACCOUNT::GetStars("scene-8"), 0);
  // After the end a tap sends nobody and nothing ends twice.
  ItemSource& first = *g->sources.front();
  tap(onLeak(first));
  seconds(2);
  EXPECT_TRUE(g->busyList.empty());
  EXPECT_EQ(eventCount("StartFailed"), 2) << "one pair (id and index)";
}

TEST_F(SourcesTest, TappingEveryOpenLeakKeepsTheRoomDryAndWins) {
  GameSources* g = play<GameSources>("scene-8");
  ASSERT_TRUE(g);
  int sentOut = 0;
  std::map<ItemSource*, bool> everOpen;
  ASSERT_TRUE(stepUntil(
      [&] {
        for (const auto& s : g->sources) everOpen[s.get()] |= s->IsOpen();
        const size_t before = g->busyList.size();
        mendAll(g);
        if (g->busyList.size() > before) ++sentOut;
        return g->HasEnded();
      },
      70));
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN")) << "kept " << 1 - g->FillRate() << " after " << g->elapsedTime() << " s, "
                                      << sentOut << " workers sent";
  EXPECT_GT(sentOut, 5);
  const float kept = 1 - g->FillRate();
  EXPECT_GE(kept, 0.7f);
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  // The result is the share let in: the missed text, a space and the percent.
  const std::string text = *lastMenu("MENU-WIN")->result;
  EXPECT_EQ(text, "пропущено " + std::to_string(std::lrint(g->FillRate() * 100)) + "%");
  EXPECT_EQ(game::ACCOUNT::GetStars("scene-8"), 3);
  EXPECT_EQ(game::ACCOUNT::GetFailsInRow("scene-8"), 0);
  // Every leak is shut at the win and none opens later.
  seconds(5);
  for (const auto& s : g->sources) EXPECT_FALSE(s->IsOpen()) << s->object().name();
  // A patch on every leak that was mended, none on a crack that never opened.
  for (const auto& s : g->sources)
    EXPECT_EQ(s->closed.get()->activeSelf(), everOpen[s.get()]) << s->object().name();
}

TEST_F(SourcesTest, CracksThatNeverOpenedShowNoPatch) {
  GameSources* g = play<GameSources>("scene-8");
  ASSERT_TRUE(g);
  seconds(0.5);
  int open = 0;
  for (const auto& s : g->sources) {
    open += s->IsOpen();
    EXPECT_FALSE(s->closed.get()->activeSelf()) << s->object().name() << ": a patch before any mending";
  }
  EXPECT_EQ(open, 1) << "the first leak opens at the start";
}

TEST_F(SourcesTest, AChildTappingEachLeakOnceAsItOpensGetsThreeStars) {
  // Whatever the draw of the leaks.
  for (uint32_t seed : {1u, 2u, 3u}) {
    newWorld(seed);
    menus.clear();
    GameSources* g = play<GameSources>("scene-8");
    ASSERT_TRUE(g);
    // A leak that opens is tapped once, after a child's moment; a tap while both
    // workers are out is simply lost, and that leak is tapped again a while later.
    constexpr double kReaction = 1.2, kRetry = 3;
    std::map<ItemSource*, double> due;
    std::map<ItemSource*, bool> wasOpen;
    int taps = 0;
    ASSERT_TRUE(stepUntil(
        [&] {
          for (const auto& src : g->sources) {
            ItemSource* s = src.get();
            if (s->IsOpen() && !wasOpen[s]) due[s] = now() + kReaction;
            if (!s->IsOpen()) due.erase(s);
            wasOpen[s] = s->IsOpen();
          }
          for (auto& [s, at] : due)
            if (now() >= at) {
              tap(onLeak(*s));
              ++taps;
              at = now() + kRetry;
              return g->HasEnded();
            }
          step();
          return g->HasEnded();
        },
        70));
    seconds(1.2);
    ASSERT_TRUE(menuOpened("MENU-WIN")) << "kept " << 1 - g->FillRate() << " with " << taps << " taps";
    EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3) << "kept " << 1 - g->FillRate() << " with " << taps << " taps";
  }
}

TEST_F(SourcesTest, TappedLeakSendsTheNearestWorkerWhoShutsItAndGoesIdle) {
  GameSources* g = play<GameSources>("scene-8");
  ASSERT_TRUE(g);
  ItemSource* open = nullptr;
  for (const auto& s : g->sources)
    if (s->IsOpen()) open = s.get();
  ASSERT_TRUE(open);
  // Two taps with two free workers: both go, the nearer first.
  tap(onLeak(*open));
  ASSERT_EQ(g->busyList.size(), 1u);
  game::ItemWalker* first = g->busyList.front().get();
  // Measured as the worker sets off, one tap's frames after it was sent.
  float nearest = 1e9f;
  for (const auto& w : g->walkers)
    nearest = std::min(nearest, std::hypot(w->object().position().x - open->place->position().x,
                                           w->object().position().y - open->place->position().y));
  const float firstDist = std::hypot(first->object().position().x - open->place->position().x,
                                     first->object().position().y - open->place->position().y);
  EXPECT_FLOAT_EQ(firstDist, nearest);
  tap(onLeak(*open));
  EXPECT_EQ(g->busyList.size(), 2u);
  ASSERT_TRUE(stepUntil([&] { return !open->IsOpen(); }, 5));
  const float letIn = open->time;
  EXPECT_GT(letIn, 0);
  EXPECT_LT(letIn, open->maxTime);
  // What it let in stays let in; the workers come back to idle by themselves.
  ASSERT_TRUE(stepUntil([&] { return g->busyList.empty(); }, 5));
  seconds(1.5);
  EXPECT_FLOAT_EQ(open->time, letIn);
  EXPECT_EQ(first->animator()->state(), "idle");
}

TEST_F(SourcesTest, StarsAndCircleFollowTheKeptShare) {
  GameSources* g = open<GameSources>("scene-8");
  ASSERT_TRUE(g);
  const int n = static_cast<int>(g->sources.size());
  struct Case {
    float meanFill;
    int stars;
  } cases[] = {{0, 3}, {0.3f, 3}, {0.35f, 2}, {0.4f, 2}, {0.45f, 1}, {0.5f, 1}, {0.55f, 0}, {1, 0}};
  for (const Case& c : cases) {
    for (const auto& s : g->sources) s->time = c.meanFill * s->maxTime;
    EXPECT_EQ(g->currStars(), c.stars) << "mean fill " << c.meanFill;
  }
  EXPECT_EQ(g->CalcProgress(static_cast<float>(n)), 100);
  EXPECT_EQ(g->CalcProgress(0.5f * n), 0);
  EXPECT_EQ(display(g)->circleText, "100%");
  ASSERT_EQ(display(g)->dots.size(), 4u);
  EXPECT_FLOAT_EQ(display(g)->dots[1], -20);
  EXPECT_FLOAT_EQ(display(g)->dots[2], -40);
}

TEST_F(SourcesTest, ScenesThatWouldDivideByZeroStaySafe) {
  struct Case {
    const char* what;
    void (*edit)(json& game);
    bool inert;
  } cases[] = {
      {"every leak at one height", [](json& gm) {
         for (json& c : gm["children"])
           if (c["name"].get<std::string>().rfind("leak-", 0) == 0 && c.contains("components"))
             c["position"][1] = 100;
       }, false},
      {"a single leak", [](json& gm) { gm["components"][0]["sources"] = json::array({"leak-2"}); }, false},
      {"a leak without capacity", [](json& gm) {
         for (json& c : gm["children"])
           if (c["name"] == "leak-3") c["components"][3]["maxTime"] = 0;
       }, true},
      {"no workers", [](json& gm) { gm["components"][0]["walkers"] = json::array(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    newWorld();
    json scene = scene8();
    c.edit(gameOf(scene));
    content.write("scenes/scene-8.json", scene.dump());
    GameSources* g = play<GameSources>("scene-8");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->inert, c.inert);
    if (!c.inert) {
      for (const auto& w : g->walkers) EXPECT_FLOAT_EQ(w->object().position().z, g->zNear);
    }
    seconds(3);
    EXPECT_FALSE(g->HasEnded()) << "ended on its first seconds";
    EXPECT_TRUE(std::isfinite(g->FillRate()));
  }
}

}  // namespace
