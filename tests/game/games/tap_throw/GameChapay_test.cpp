// The flick game on its demo scene: the rival pieces knocked off for a win,
// the own pieces flicked into a border for a fail, short drags that flick
// nothing, and a piece knocked off the board while it is being aimed.
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Object.h"
#include "game/games/tap_throw/GameChapay.h"
#include "game/games/tap_throw/GameChapay_Item.h"
#include "tests/support/PlayFixture.h"

namespace {

using engine::Vec2;
using game::GameChapay;
using testing_support::at;

class ChapayTest : public testing_support::PlayFixture {
 protected:
  static engine::Object* pieceOf(const engine::Handle<game::GameChapay_Item>& h) {
    return h.get() ? &h->object() : nullptr;
  }
  // Drags back from the piece by `back` (world units) and lets go.
  void flick(engine::Object* piece, Vec2 back) {
    const Vec2 from = at(piece);
    press(from);
    step(2);
    for (int i = 1; i <= 4; ++i) moveTo(from + back * (i / 4.0f));
    release();
  }
  // Waits until the flicked piece has stopped or left and the board is still.
  void settle(GameChapay* g) {
    stepUntil([&] { return g->throwItemIndex < 0; }, 5);
    seconds(0.5);
  }
  // The oracle: for each rival piece left, the nearest own piece is flicked
  // straight at it at full strength.
  bool knockAllOff(GameChapay* g, int tries) {
    for (int n = 0; n < tries && !g->HasEnded(); ++n) {
      engine::Object* rival = nullptr;
      for (const auto& h : g->itemsEnemy)
        if ((rival = pieceOf(h))) break;
      engine::Object* mine = nullptr;
      float best = 1e9f;
      for (const auto& h : g->itemsMy)
        if (engine::Object* p = pieceOf(h); p && (at(p) - at(rival)).length() < best) {
          best = (at(p) - at(rival)).length();
          mine = p;
        }
      if (!rival || !mine) return false;
      const Vec2 gap = at(rival) - at(mine);
      const Vec2 towards = gap * (1 / gap.length());
      flick(mine, towards * -g->maxDragDist);
      settle(g);
    }
    return g->HasEnded();
  }
};

TEST_F(ChapayTest, KnockingTheRivalPiecesOffWinsWithThreeStars) {
  GameChapay* g = play<GameChapay>("demo-chapay");
  ASSERT_TRUE(g);
  ASSERT_EQ(g->itemsMy.size(), 3u);
  ASSERT_EQ(g->itemsEnemy.size(), 3u);
  ASSERT_TRUE(knockAllOff(g, 8)) << "rivals left " << GameChapay::getItemsCount(g->itemsEnemy);
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_FALSE(menuOpened("MENU-FAIL"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, g->currStars());
  EXPECT_EQ(GameChapay::getItemsCount(g->itemsEnemy), 0);
  EXPECT_EQ(eventCount("LevelComplete"), 2);
}

TEST_F(ChapayTest, SendingTheLastOwnPieceIntoABorderFails) {
  GameChapay* g = play<GameChapay>("demo-chapay");
  ASSERT_TRUE(g);
  const int expectedStars[] = {2, 1, 0};
  for (int lost = 1; lost <= 3; ++lost) {
    SCOPED_TRACE(lost);
    engine::Object* mine = nullptr;
    for (const auto& h : g->itemsMy)
      if ((mine = pieceOf(h))) break;
    ASSERT_TRUE(mine);
    flick(mine, {0, 150});  // pulled up: flicked down into the near border
    settle(g);
    EXPECT_EQ(GameChapay::getItemsCount(g->itemsMy), 3 - lost);
    EXPECT_EQ(g->currStars(), expectedStars[lost - 1]);
    EXPECT_EQ(display(g)->circleValue, 3 - lost);
  }
  seconds(1.2);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  EXPECT_EQ(eventCount("StartFailed"), 2);
}

TEST_F(ChapayTest, ShortDragFlicksNothingAndTheLineFollowsTheDrag) {
  GameChapay* g = play<GameChapay>("demo-chapay");
  ASSERT_TRUE(g);
  engine::Object* mine = pieceOf(g->itemsMy[1]);
  const Vec2 home = at(mine);
  flick(mine, {0, -40});
  seconds(1);
  EXPECT_LT((at(mine) - home).length(), 0.5f) << "a drag of 40 units flicked";
  EXPECT_EQ(g->currItemIndex, -1);
  EXPECT_EQ(g->throwItemIndex, -1);

  // Held at a full drag: the line shows, its last dot at 9/10 of its length.
  press(home);
  step(2);  // the aim begins where the finger is then
  for (int i = 1; i <= 4; ++i) moveTo(home + Vec2{0, -g->maxDragDist * i / 4.0f});
  step();
  engine::Object* line = g->trace.get();
  ASSERT_TRUE(line && line->activeInHierarchy());
  const auto& dots = line->children();
  ASSERT_EQ(dots.size(), 10u);
  EXPECT_NEAR(dots.back()->localPosition().x, g->maxTraceLenght * 0.9f, 0.01);
  // Pulled down, the line points up.
  const engine::Vec3 tip = dots.back()->position();
  EXPECT_NEAR(tip.x, home.x, 0.5);
  EXPECT_GT(tip.y, home.y + g->maxTraceLenght * 0.8f);
  release();
  EXPECT_FALSE(line->activeInHierarchy());
}

TEST_F(ChapayTest, APieceKnockedOffWhileAimedEndsTheAim) {
  // Two own pieces in a row and one rival far away: the back piece knocks
  // the front one towards the border, and the player grabs the front one.
  std::ifstream in(PROJECT_SOURCE_DIR "/content/scenes/demo-chapay.json");
  std::stringstream ss;
  ss << in.rdbuf();
  std::string scene = ss.str();
  auto move = [&](const std::string& name, const std::string& to) {
    const size_t at = scene.find("\"name\": \"" + name + "\"");
    ASSERT_NE(at, std::string::npos);
    const size_t p = scene.find("\"position\"", at);
    const size_t end = scene.find(']', p);
    scene.replace(p, end + 1 - p, "\"position\": " + to);
  };
  move("my-1", "[0, -250, 0]");
  move("my-2", "[0, -150, 0]");
  move("my-3", "[-250, 0, 0]");
  move("enemy-1", "[250, 250, 0]");
  move("enemy-2", "[250, 100, 0]");
  move("enemy-3", "[250, -50, 0]");
  content.write("scenes/demo-chapay.json", scene);
  newWorld();

  GameChapay* g = play<GameChapay>("demo-chapay");
  ASSERT_TRUE(g);
  engine::Object* back = pieceOf(g->itemsMy[0]);
  engine::Handle<engine::Object> front(pieceOf(g->itemsMy[1]));
  flick(back, {0, -100});  // 700 units a second up into the front piece
  ASSERT_TRUE(stepUntil([&] { return g->throwItemIndex < 0; }, 2)) << "the back piece never stopped";
  ASSERT_TRUE(front) << "knocked off before the player could grab it";
  press(at(front.get()));
  ASSERT_EQ(g->currItemIndex, 1) << "the moving front piece was not picked";
  ASSERT_TRUE(stepUntil([&] { return !front; }, 3)) << "the front piece never reached the border";
  step();
  EXPECT_EQ(g->currItemIndex, -1);
  EXPECT_FALSE(g->trace->activeInHierarchy());
  release();
  EXPECT_EQ(GameChapay::getItemsCount(g->itemsMy), 2);
  EXPECT_FALSE(g->HasEnded());
  // The next aim works as before.
  flick(pieceOf(g->itemsMy[2]), {0, -100});
  EXPECT_EQ(g->throwItemIndex, 2);
}

TEST_F(ChapayTest, SamePlayTwiceGivesTheSameFrames) {
  std::vector<engine::Vec3> first;
  for (int run = 0; run < 2; ++run) {
    newWorld(3);
    game::Game::SetCurrLevel(nullptr);
    GameChapay* g = play<GameChapay>("demo-chapay");
    ASSERT_TRUE(g);
    traceObjects({"my-2", "enemy-2"});
    knockAllOff(g, 2);
    if (run == 0) first = trace("enemy-2");
    else EXPECT_EQ(trace("enemy-2"), first);
  }
  EXPECT_GT(first.size(), 50u);
}

}  // namespace
