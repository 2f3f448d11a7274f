// The team run on its demo scene: each runner jumps on its own button as a
// hurdle comes and the race is won; left alone the runners are bumped until
// the level fails; a jump asked outside the race makes that runner jump and run
// on, counting nothing.
#include "game/games/paths/GameRunTeam.h"

#include <cmath>

#include "engine/core/Object.h"
#include "game/games/paths/GameRunTeam_Runner.h"
#include "tests/game/games/paths/RunJumpFixture.h"

namespace {

using game::GameRunTeam;
using State = game::GameRunTeam_Runner::State;

class RunTeamTest : public testing_support::RunJumpFixture {
 protected:
  static constexpr const char* kButtons[2] = {"button-1", "button-2"};
  // The oracle: a finger holds a runner's own button while a hurdle is near
  // it, and is lifted otherwise.
  void jumpHurdles(GameRunTeam* g, bool held[2]) {
    for (int i = 0; i < 2; ++i) {
      const float x = g->runners[static_cast<size_t>(i)]->object().position().x;
      bool near = false;
      for (const auto& h : g->obstacles)
        if (engine::Object* o = h.get()) near = near || std::abs(o->position().x - x) < 90;
      const engine::Vec2 p = nearEdge(g->findWithNameDeep(kButtons[i]));
      if (near && !held[i]) input().fingerDown(i, {p.x + 512, p.y + 384});
      if (!near && held[i]) input().fingerUp(i);
      held[i] = near;
    }
  }
};

TEST_F(RunTeamTest, BothRunnersJumpingOnTheirOwnButtonsWinTheRace) {
  GameRunTeam* g = play<GameRunTeam>("demo-run-team");
  ASSERT_TRUE(g && g->Playable());
  ASSERT_EQ(g->runners.size(), 2u);
  bool held[2] = {false, false};
  int jumped[2] = {0, 0};
  State last[2] = {State::RUN, State::RUN};
  ASSERT_TRUE(stepUntil(
      [&] {
        jumpHurdles(g, held);
        for (int i = 0; i < 2; ++i) {
          const State s = g->runners[static_cast<size_t>(i)]->state;
          jumped[i] += s == State::JUMP && last[i] != State::JUMP;
          last[i] = s;
        }
        return g->HasEnded();
      },
      g->raceTime + 1));
  EXPECT_EQ(g->failCount, 0);
  EXPECT_GT(jumped[0], 3);
  EXPECT_GT(jumped[1], 3);
  const bool heldAtEnd[2] = {held[0], held[1]};
  for (int i = 0; i < 2; ++i)
    if (held[i]) input().fingerUp(i);
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  // After the end a runner stands until its button makes it jump and run on; nothing counts any more.
  int idle = -1;
  for (int i = 0; i < 2; ++i) {
    if (heldAtEnd[i]) continue;
    EXPECT_EQ(g->runners[static_cast<size_t>(i)]->state, State::UNKNOWN) << "runners stand after the end";
    idle = i;
  }
  ASSERT_GE(idle, 0);
  // The win menu stands in front of the buttons: the request is what a button would send.
  const size_t shown = menus.size();
  game::GameRunTeam_Runner* r = g->runners[static_cast<size_t>(idle)].get();
  idle == 0 ? g->onJump1() : g->onJump2();
  step();
  EXPECT_EQ(r->state, State::JUMP);
  ASSERT_TRUE(stepUntil([&] { return r->state == State::RUN; }, 2));
  seconds(3);
  EXPECT_EQ(g->failCount, 0);
  EXPECT_EQ(menus.size(), shown);
}

TEST_F(RunTeamTest, RunnersLeftAloneAreBumpedUntilTheLevelFails) {
  GameRunTeam* g = play<GameRunTeam>("demo-run-team");
  ASSERT_TRUE(g);
  bool bumped[2] = {false, false};
  ASSERT_TRUE(stepUntil(
      [&] {
        for (int i = 0; i < 2; ++i) bumped[i] = bumped[i] || g->runners[static_cast<size_t>(i)]->state == State::BUMP;
        return g->HasEnded();
      },
      g->raceTime));
  EXPECT_TRUE(bumped[0] && bumped[1]);
  EXPECT_GE(g->failCount, g->failCountMax);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  // The hurdles under way stop where they are.
  std::vector<float> xs;
  for (const auto& h : g->obstacles) xs.push_back(h->position().x);
  seconds(1);
  for (size_t i = 0; i < xs.size() && i < g->obstacles.size(); ++i)
    EXPECT_FLOAT_EQ(g->obstacles[i]->position().x, xs[i]);
  // A key after the fail makes that runner jump, and its bumps count no more.
  const int fails = g->failCount;
  holdKey(engine::Key::Left, 0.1);
  EXPECT_EQ(g->runners[0]->state, State::JUMP);
  EXPECT_EQ(g->runners[1]->state, State::UNKNOWN);
  seconds(3);
  EXPECT_EQ(g->failCount, fails);
}

TEST_F(RunTeamTest, AJumpAskedBeforeTheStartMakesThatRunnerJumpAndRunOn) {
  GameRunTeam* g = open<GameRunTeam>("demo-run-team");
  ASSERT_TRUE(g);
  seconds(1.5);
  // The intro stands in front of the buttons: the request is what a button would send.
  g->onJump1();
  step();
  EXPECT_EQ(g->runners[0]->state, State::JUMP);
  EXPECT_EQ(g->runners[1]->state, State::UNKNOWN);
  ASSERT_TRUE(stepUntil([&] { return g->runners[0]->state == State::RUN; }, 2));
  startLevel(g);
  EXPECT_EQ(g->runners[0]->state, State::RUN);
  EXPECT_EQ(g->runners[1]->state, State::RUN);
  EXPECT_EQ(g->failCount, 0);
  holdButton(nearEdge(g->findWithNameDeep("button-2")), 0.1);
  EXPECT_EQ(g->runners[1]->state, State::JUMP);
  EXPECT_EQ(g->runners[0]->state, State::RUN);
}

TEST_F(RunTeamTest, OneRunnerMissingLeavesTheRaceStill) {
  content.write("scenes/team-one-runner.json", R"({"objects": [
 {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100],
  "components": [{"type": "Camera", "orthographicSize": 384}, {"type": "Camera2D"}]},
 {"name": "team-game", "components": [
   {"type": "GameRunTeam", "runnerNames": ["beaver", "penguin"], "obstacleProtos": ["hurdle"], "raceTime": 2},
   {"type": "DemoLevel", "id": "team-one-runner", "timeGold": 0, "timeSilver": 0, "timeCooper": 0}],
  "children": [
   {"name": "hurdle", "id": "hurdle", "tag": "OBSTACLE", "active": false, "components": [{"type": "BoxCollider", "size": [60, 100, 10]}]},
   {"name": "beaver", "components": [{"type": "ObjectAnimationPlayer", "clips": ["team-runner-run"]}]}]}
]})");
  GameRunTeam* g = play<GameRunTeam>("team-one-runner");
  ASSERT_TRUE(g);
  EXPECT_FALSE(g->Playable());
  EXPECT_EQ(tw->logs().count("no runner \"penguin\""), 1);
  EXPECT_EQ(tw->logs().count("fewer than two runners"), 1);
  seconds(3);
  EXPECT_TRUE(g->obstacles.empty());
  EXPECT_FALSE(g->HasEnded());
}

}  // namespace
