// Skating to the named points of the demo rink: pushed to each named point it
// wins with three stars, left idle it fails after five time-outs; the task is
// written in Russian in either language, no point is named twice in a row,
// pushes count only while a round runs, and the skater vanishes at a reached
// point and slides on afterwards with its old speed.
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/behaviours/ObjectInfo.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/sprites/ObjectText.h"
#include "game/games/arcade/GameSkatingPoints.h"
#include "tests/game/games/arcade/RinkOracle.h"

namespace {

using game::GameSkatingPoints;

class SkatingPointsTest : public testing_support::RinkFixture {
 protected:
  bool skateToEachPoint(GameSkatingPoints* g, double limit, std::vector<int>* targets = nullptr) {
    int last = -2;
    return skateWhile(
        g, [&] { return !g->HasEnded(); },
        [&] {
          if (!g->roundStarted || !g->targetPoint()) return g->player->object().position();
          if (targets && g->currPointIndex != last) targets->push_back(g->currPointIndex);
          last = g->currPointIndex;
          return g->targetPoint()->position();
        },
        limit);
  }
  std::string task(GameSkatingPoints* g) { return g->txtTask->text; }
};

TEST_F(SkatingPointsTest, SkaterPushedToEachNamedPointWinsWithThreeStars) {
  GameSkatingPoints* g = play<GameSkatingPoints>("demo-skating-points");
  ASSERT_TRUE(g);
  std::vector<int> targets;
  ASSERT_TRUE(skateToEachPoint(g, 80, &targets)) << "rounds " << g->count << ", mistakes " << g->failCount;
  EXPECT_EQ(g->count, g->maxCount);
  EXPECT_EQ(g->failCount, 0);
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  ASSERT_EQ(targets.size(), static_cast<size_t>(g->maxCount));
  for (size_t i = 1; i < targets.size(); ++i) EXPECT_NE(targets[i], targets[i - 1]) << "the same point twice";
}

TEST_F(SkatingPointsTest, IdleSkaterFailsAfterFiveTimeOuts) {
  GameSkatingPoints* g = play<GameSkatingPoints>("demo-skating-points");
  ASSERT_TRUE(g);
  wait(50);
  EXPECT_EQ(g->failCount, g->maxFailCount);
  ASSERT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_EQ(task(g), GameSkatingPoints::kNoTask);
  wait(12);
  EXPECT_EQ(g->failCount, g->maxFailCount);
}

TEST_F(SkatingPointsTest, TaskIsTheRussianNameInEitherLanguage) {
  for (const auto lang : {game::Language::English, game::Language::Russian}) {
    newWorld();
    GameSkatingPoints* g = open<GameSkatingPoints>("demo-skating-points");
    ASSERT_TRUE(g);
    game::PUBLIC::language = lang;
    startLevel(g);
    ASSERT_TRUE(stepUntil([&] { return g->roundStarted; }, 3));
    auto* info = g->targetPoint()->getComponent<game::ObjectInfo>();
    EXPECT_EQ(task(g), info->txt_rus) << static_cast<int>(lang);
    EXPECT_EQ(&info->getAudio(), lang == game::Language::Russian ? &info->audio_rus : &info->audio_eng);
  }
}

TEST_F(SkatingPointsTest, PushesCountOnlyInARoundAndTheSkaterComesBackWithItsSpeed) {
  GameSkatingPoints* g = play<GameSkatingPoints>("demo-skating-points");
  ASSERT_TRUE(g);
  // Between the start and the first round a push does nothing.
  tapArrow(g, "button-up");
  EXPECT_LT(g->player->velocity().length(), 1);
  ASSERT_TRUE(skateWhile(
      g, [&] { return g->count == 0; },
      [&] { return g->targetPoint() ? g->targetPoint()->position() : g->player->object().position(); }, 20));
  const engine::Vec3 kept = g->playerSpeed;
  EXPECT_GT(kept.length(), 1);
  // Vanished and still: a push does nothing.
  step(2);
  tapArrow(g, "button-left");
  EXPECT_LT(g->player->velocity().length(), 1);
  EXPECT_FALSE(g->roundStarted);
  ASSERT_TRUE(stepUntil([&] { return g->player->velocity().length() > 1; }, 4));
  EXPECT_NEAR(g->player->velocity().x, kept.x, 1);
  EXPECT_NEAR(g->player->velocity().y, kept.y, 1);
}

}  // namespace
