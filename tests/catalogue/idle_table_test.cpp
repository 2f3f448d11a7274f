// Children who do not play win nothing, or not everything:
// - one who taps the intro's start and then nothing: every scene of the
//   catalogue left alone for 90 s of play, or until it ends, has no win menu
//   and no stars (a game that ends only by the child's doing simply runs on;
//   a fail is fine);
// - one who makes a single move in a runner (one tap of one of its buttons,
//   or one drag of the runner to a side) and then nothing: no three stars;
// - one who taps random points of the screen every 0.3 s: no three stars,
//   but in the scenes whose game is tapping everything there is.
//
// Ninety seconds of every game at the frame rate is too slow under the
// sanitizers; that build leaves this table out.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define IDLE_TABLE_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define IDLE_TABLE_SANITIZED 1
#endif

#ifndef IDLE_TABLE_SANITIZED
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <tuple>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/data/ACCOUNT.h"
#include "game/games/paths/GameRace.h"
#include "game/games/paths/RunRoad.h"
#include "tests/catalogue/SceneGames.h"
#include "tests/support/PlayFixture.h"
#include "tests/support/SceneCatalogue.h"

namespace testing_support {
namespace {

constexpr double kIdleSeconds = 90;

class IdleHands : public PlayFixture {
 protected:
  // The shuffle bags draw from the process-wide source: seeded too, each row plays the same in any order.
  void SetUp() override {
    PlayFixture::SetUp();
    engine::Random::global().seed(firstSeed);
  }
  // Frame by frame, as a device runs it (coarser steps would let a runner pass
  // through the items it would have met), until the level ends or 90 s pass;
  // `hand` may act before each frame. Then an ending under way (a win delay, a
  // menu coming in) shows itself.
  void playOut(const engine::Handle<game::Game>& g, const std::function<void(double played)>& hand = {}) {
    const double start = now(), end = start + kIdleSeconds;
    while (now() < end && g && !g->HasEnded()) {
      if (hand) hand(now() - start);
      step();
    }
    seconds(2);
  }
  int winStars() const {
    const auto* win = lastMenu("MENU-WIN");
    return win ? win->stars : 0;
  }
};

class CatalogueIdle : public IdleHands, public ::testing::WithParamInterface<std::string> {};

TEST_P(CatalogueIdle, NoWinForAChildWhoDoesNothing) {
  const std::string scene = GetParam();
  engine::Handle<game::Game> g(play<game::Game>(scene));
  ASSERT_TRUE(g) << scene << " has no game";
  playOut(g);
  EXPECT_FALSE(menuOpened("MENU-WIN")) << scene << " was won with " << winStars() << " stars after " << now()
                                       << " s of nothing";
  EXPECT_EQ(eventCount("LevelComplete"), 0) << scene;
  EXPECT_EQ(game::ACCOUNT::GetStars(scene), 0) << scene;
}

INSTANTIATE_TEST_SUITE_P(Scenes, CatalogueIdle, ::testing::ValuesIn(gameSceneNames()),
                         [](const auto& info) { return paramName(info.param); });

// ---- One move and then nothing, in every runner ----------------------------------------

constexpr double kMoveAt = 2;  // seconds into the run
const char* const kDragLeft = "drag-left";
const char* const kDragRight = "drag-right";

using OneMove = std::tuple<std::string, std::string>;  // scene, a button's name or a drag

std::vector<OneMove> oneMoves() {
  std::vector<OneMove> out;
  for (const std::string& scene : scenesPlaying(runnerClasses())) {
    for (const std::string& button : sceneObjectsNamed(scene, "button-")) out.emplace_back(scene, button);
    out.emplace_back(scene, kDragLeft);
    out.emplace_back(scene, kDragRight);
  }
  return out;
}

class RunnerOneMove : public IdleHands, public ::testing::WithParamInterface<OneMove> {
 protected:
  // What a finger leads in a drag: the road's walker, the racer, else the screen's middle.
  engine::Vec2 runnerAt(game::Game* g) {
    if (auto* road = dynamic_cast<game::RunRoad*>(g))
      if (engine::Object* w = road->walkerObject()) return at(w);
    if (auto* race = dynamic_cast<game::GameRace*>(g))
      if (engine::Object* r = race->racer.get()) return at(r);
    return {0, 0};
  }
};

TEST_P(RunnerOneMove, WinsNoThreeStars) {
  const auto& [scene, move] = GetParam();
  engine::Handle<game::Game> g(play<game::Game>(scene));
  ASSERT_TRUE(g) << scene << " has no game";
  bool moved = false;
  playOut(g, [&](double played) {
    if (moved || played < kMoveAt) return;
    moved = true;
    if (move == kDragLeft || move == kDragRight) {
      const engine::Vec2 from = runnerAt(g.get());
      drag(from, {move == kDragLeft ? -480.0f : 480.0f, from.y}, 16);
      return;
    }
    engine::Object* button = g->findWithNameDeep(move);
    ASSERT_NE(button, nullptr) << move;
    tap(at(button));
  });
  EXPECT_TRUE(moved) << scene << " ended before the move";
  EXPECT_LT(winStars(), 3) << scene << " was won with three stars by " << move << " and then nothing";
}

INSTANTIATE_TEST_SUITE_P(Runners, RunnerOneMove, ::testing::ValuesIn(oneMoves()), [](const auto& info) {
  return paramName(std::get<0>(info.param) + "-" + std::get<1>(info.param));
});

// ---- Random taps every 0.3 s -------------------------------------------------------------

constexpr double kTapEvery = 0.3;
const uint32_t kTapSeeds[] = {1, 2, 3};
// Where tapping the things on screen is the game itself: a child who taps
// everywhere is playing it.
const std::set<std::string> kTappingIsTheGame = {
    "demo-quest",  // errands in a picture: each thing tapped is an errand done
};

using RandomHand = std::tuple<std::string, uint32_t>;  // scene, seed

std::vector<RandomHand> randomHands() {
  std::vector<RandomHand> out;
  for (const std::string& scene : gameSceneNames())
    if (scene != "video")  // its movie is not in the content yet
      for (uint32_t seed : kTapSeeds)
        out.emplace_back(scene, seed);
  return out;
}

class RandomTaps : public IdleHands, public ::testing::WithParamInterface<RandomHand> {};

TEST_P(RandomTaps, WinNoThreeStars) {
  const auto& [scene, seed] = GetParam();
  newWorld(seed);
  engine::Random::global().seed(seed);
  freshAccount();
  engine::Handle<game::Game> g(play<game::Game>(scene));
  ASSERT_TRUE(g) << scene << " has no game";
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> x(-510, 510), y(-382, 382);
  double nextTap = 0;
  playOut(g, [&](double played) {
    if (played < nextTap) return;
    nextTap = played + kTapEvery;
    tap({x(rng), y(rng)});
  });
  if (kTappingIsTheGame.count(scene)) return;
  EXPECT_LT(winStars(), 3) << scene << " was won with three stars by random taps after " << now() << " s";
}

INSTANTIATE_TEST_SUITE_P(Scenes, RandomTaps, ::testing::ValuesIn(randomHands()), [](const auto& info) {
  return paramName(std::get<0>(info.param) + "-seed" + std::to_string(std::get<1>(info.param)));
});

}  // namespace
}  // namespace testing_support
#endif
