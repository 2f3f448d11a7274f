// Defence on its demo scene: every mosquito tapped away wins with three
// stars when the time is up; mosquitoes left alone bite the life away; a
// pause books no bites for its span and brings no burst of mosquitoes.
#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "game/games/tap_throw/GameDefence.h"
#include "tests/support/PlayFixture.h"

using testing_support::at;

namespace {

using game::GameDefence;

class DefenceTest : public testing_support::PlayFixture {
 protected:
  // The oracle's finger: the first mosquito on the screen, inside its picture off its middle.
  void tapOne(GameDefence* g) {
    for (const auto& a : g->aliens) {
      engine::Object* o = a.object.get();
      if (!o || a.tapped) continue;
      const engine::Vec3 p = o->position();
      if (std::fabs(p.x) > 470 || std::fabs(p.y) > 340) continue;
      tap({p.x - 35, p.y + 20});
      return;
    }
  }
};

TEST_F(DefenceTest, TappingEveryMosquitoAwayWinsWithThreeStars) {
  GameDefence* g = open<GameDefence>("demo-defence");
  ASSERT_TRUE(g);
  g->gameTime = 12;
  startLevel(g);
  ASSERT_TRUE(stepUntil(
      [&] {
        tapOne(g);
        return g->HasEnded();
      },
      16));
  EXPECT_FLOAT_EQ(g->life, 100);
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  EXPECT_TRUE(g->aliens.empty()) << "the win sends every mosquito away";
}

// A child who taps two spots by the children over and over, one every 0.1 s,
// keeps off the mosquitoes that come by those spots only: the others bite.
TEST_F(DefenceTest, TwoSpotsTappedOverAndOverWinNoThreeStars) {
  // Off each child toward its side of the screen and up, the second child's mirrored.
  const engine::Vec2 offsets[] = {{0, 0}, {0, 60}, {0, 120}, {-30, 60}, {-60, 30}, {-60, 60}, {-90, 90}};
  for (const engine::Vec2& off : offsets) {
    SCOPED_TRACE(std::to_string(off.x) + ", " + std::to_string(off.y));
    newWorld(1);
    menus.clear();
    GameDefence* g = play<GameDefence>("demo-defence");
    ASSERT_TRUE(g);
    ASSERT_EQ(g->persons.size(), 2u);
    const engine::Vec2 spots[2] = {at(&g->persons[0]->object()) + off,
                                   at(&g->persons[1]->object()) + engine::Vec2{-off.x, off.y}};
    int n = 0;
    const double start = now();
    while (!g->HasEnded() && now() < start + g->gameTime + 5) {
      const double next = now() + 0.1;
      tap(spots[n++ % 2]);
      while (now() < next) step();
    }
    seconds(1.2);
    EXPECT_LT(g->life, g->maxPersonsLife) << "bitten nowhere";
    if (const auto* win = lastMenu("MENU-WIN")) {
      EXPECT_LT(win->stars, 3);
    }
  }
}

TEST_F(DefenceTest, MosquitoesLeftAloneBiteTheLifeAway) {
  GameDefence* g = play<GameDefence>("demo-defence");
  ASSERT_TRUE(g);
  ASSERT_TRUE(stepUntil([&] { return g->attackers() > 0; }, 8));
  step();
  EXPECT_FLOAT_EQ(g->life, 100) << "the first frame of a bite costs nothing";
  step(2);
  EXPECT_LT(g->life, 100);
  EXPECT_EQ(g->persons[0]->state(), "alarm");
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 40));
  EXPECT_LE(g->life, 0);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  EXPECT_EQ(display(g)->circleValue, 0);
}

TEST_F(DefenceTest, APauseBooksNoBitesAndNoBurstOfMosquitoes) {
  GameDefence* g = play<GameDefence>("demo-defence");
  ASSERT_TRUE(g);
  ASSERT_TRUE(stepUntil([&] { return g->attackers() > 0; }, 8));
  // Right after a mosquito has come: the next one is a whole interval away.
  const size_t count = g->aliens.size();
  ASSERT_TRUE(stepUntil([&] { return g->aliens.size() > count; }, 4));
  const float lifeBefore = g->life;
  const size_t aliensBefore = g->aliens.size();
  ++game::Game::pauseCount;  // a menu opens
  seconds(8);
  --game::Game::pauseCount;
  step(2);
  EXPECT_NEAR(g->life, lifeBefore, 10 * g->attackers() * 3.0 / 64 + 0.01) << "only the frames after the pause bite";
  EXPECT_EQ(g->aliens.size(), aliensBefore) << "no mosquito comes at once after the pause";
}

}  // namespace
