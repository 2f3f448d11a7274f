// The memory pieces on their level scenes, played by an oracle that reads
// which pieces the round holds and taps them (or, for a mistake, another).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/data/ACCOUNT.h"
#include "game/games/puzzles/GamePuzzleFind.h"
#include "game/games/puzzles/GamePuzzleFind_Item.h"
#include "game/games/puzzles/PicturePuzzle.h"
#include "tests/game/games/puzzles/PictureFixture.h"

namespace puzzle_test {
namespace {

using game::ACCOUNT;
using game::GamePuzzleFind;
using game::GamePuzzleFind_Item;

// The live piece of that id; null when it was found and removed.
GamePuzzleFind_Item* pieceOf(GamePuzzleFind* g, int64_t id) {
  // Matches by id and not by pointer, so a test that saved the id can still ask about a piece
  // after it was removed.
  for (GamePuzzleFind_Item* item : g->liveItems())
    if (item->instanceId() == id) return item;
  return nullptr;
}

engine::Vec2 xy(engine::Vec3 v) { return {v.x, v.y}; }

class MemoryTest : public PictureFixture {
 protected:
  // False when the limit of 8 runs out before the round opens for answers, so callers can stop or
  // assert on it.
  bool waitForRound(GamePuzzleFind* g) {
    return stepUntil([&] { return g->roundStarted; }, 8);
  }
  void tapItem(GamePuzzleFind_Item* item) { tap(xy(item->object().position())); }
  // Taps the item and lets its flip end.
  void answer(GamePuzzleFind_Item* item) {
    tapItem(item);
    // Half a second outlasts the flip, so the tests can read isOpen and failCount straight after
    // an answer.
    seconds(0.5);
  }
  // The first live piece outside the current round. It is null when the round holds all the pieces
  // left, so a mistake can only be played while others remain, not in the last round.
  GamePuzzleFind_Item* wrongItem(GamePuzzleFind* g) {
    for (GamePuzzleFind_Item* item : g->liveItems())
      if (!item->active) return item;
    return nullptr;
  }
  // Plays to the end: `mistakes` wrong taps first (one a round), then the right pieces.
  void playThrough(GamePuzzleFind* g, int mistakes) {
    // The cap of 20 keeps a game that never finishes from hanging the test. It leaves ample room:
    // twelve pieces at three a round take four passes, and each mistake adds one.
    for (int round = 0; round < 20 && g->started; ++round) {
      if (!waitForRound(g)) break;
      if (mistakes > 0) {
        // A mistake closes the round and the same pieces are shown again, so the loop has to wait
        // for the new start before it taps anything else.
        --mistakes;
        answer(wrongItem(g));
        continue;
      }
      for (GamePuzzleFind_Item* item : g->activeItems()) answer(item);
    }
  }
};

// ---- Play-throughs ------------------------------------------------------------------

TEST_F(MemoryTest, MistakesDecideTheStarsAndTheThirdFailsTheLevel) {
  struct Case {
    int mistakes;
    int stars;
    const char* result;  // in the default language; none for the fail
  };
  // The cases share one account, and their order matters: the three wins come first, so the fail
  // at the end is the first in a row and the best result is already stored.
  for (const Case& c :
       {Case{0, 3, "ошибки: нет"}, Case{1, 2, "ошибки: 1"}, Case{2, 1, "ошибки: 2"}, Case{3, 0, nullptr}}) {
    SCOPED_TRACE(c.mistakes);
    newWorld();
    // Without this the win menus of the earlier cases would still be found in the last one, where
    // no win may appear.
    menus.clear();
    GamePuzzleFind* g = play<GamePuzzleFind>("scene-memory-2");
    ASSERT_TRUE(g);
    testing_support::RecordingDisplay* hud = display(g);
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->dots, (std::vector<float>{3, 2, 1, 0}));
    EXPECT_EQ(hud->circleValue, 3);
    ASSERT_EQ(g->items.size(), 12u);

    playThrough(g, c.mistakes);
    EXPECT_EQ(g->failCount, c.mistakes);
    // The circle starts at 3 and loses one for each mistake: after two it shows 1, after three it
    // shows 0 and the level is lost.
    EXPECT_EQ(hud->circleValue, 3 - c.mistakes) << "the circle shows the mistakes still allowed";
    if (c.result) {
      // An empty index list means that no piece is left to ask for, so the play ended by finding
      // them all and not by a fail.
      ASSERT_TRUE(g->itemsIndexList.empty());
      ASSERT_FALSE(g->started);
      engine::Object* button = g->findWithNameDeep("button-finish");
      ASSERT_TRUE(button && button->activeInHierarchy());
      tap(xy(button->position()));
      seconds(1.1);
      const auto* win = lastMenu("MENU-WIN");
      ASSERT_TRUE(win);
      EXPECT_EQ(win->stars, c.stars);
      EXPECT_EQ(win->result.value_or(""), c.result);
    } else {
      seconds(0.5);
      EXPECT_TRUE(menuOpened("MENU-FAIL"));
      EXPECT_FALSE(menuOpened("MENU-WIN"));
      EXPECT_EQ(ACCOUNT::GetFailsInRow("scene-memory-2"), 1);
    }
  }
  // The first case earned 3 stars. The poorer wins and the fail after it must not lower the stored
  // result.
  EXPECT_EQ(ACCOUNT::GetStars("scene-memory-2"), 3);
}

TEST_F(MemoryTest, PiecesThatDoNotFillTheLastRoundMakeASmallerOne) {
  // scene-memory-3: 16 pieces, 3 a round.
  GamePuzzleFind* g = play<GamePuzzleFind>("scene-memory-3");
  ASSERT_TRUE(g);
  ASSERT_EQ(g->items.size(), 16u);
  std::vector<int> rounds;
  for (int round = 0; round < 10 && g->started; ++round) {
    ASSERT_TRUE(waitForRound(g));
    // The size is read before the answers, because the taps on these pieces end the round.
    rounds.push_back(static_cast<int>(g->activeItems().size()));
    for (GamePuzzleFind_Item* item : g->activeItems()) answer(item);
  }
  // Five full rounds use 15 of the 16 pieces, which leaves one for the sixth.
  EXPECT_EQ(rounds, (std::vector<int>{3, 3, 3, 3, 3, 1}));
  EXPECT_EQ(g->failCount, 0);
  tap(xy(g->findWithNameDeep("button-finish")->position()));
  seconds(1.1);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
}

TEST_F(MemoryTest, AStrayTapAsTheRoundEndsCountsForNothingAndPlayGoesOn) {
  GamePuzzleFind* g = play<GamePuzzleFind>("scene-memory-2");
  ASSERT_TRUE(g);
  ASSERT_TRUE(waitForRound(g));
  std::vector<GamePuzzleFind_Item*> round = g->activeItems();
  answer(round[0]);
  // Two of the three pieces are answered in full, so the next right tap completes the round.
  answer(round[1]);
  // The last piece and a wrong one flip together; the round is found before the wrong flip ends.
  GamePuzzleFind_Item* stray = wrongItem(g);
  tapItem(round[2]);
  tapItem(stray);
  // Long enough for both flips to end, so a mistake counted late by the stray piece would show up
  // here.
  seconds(1);
  EXPECT_EQ(g->failCount, 0);
  EXPECT_FALSE(stray->isOpen) << "the unanswered piece closes again";
  // Twelve pieces at three a round make four rounds. The first is done, so these are rounds 2 to
  // 4, and playing them shows that the stray tap did not block the game.
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(waitForRound(g)) << "round " << k + 2;
    for (GamePuzzleFind_Item* item : g->activeItems()) answer(item);
  }
  EXPECT_TRUE(g->itemsIndexList.empty());
  EXPECT_FALSE(g->started);
}

// ---- When pieces take taps --------------------------------------------------------------

TEST_F(MemoryTest, TapsOutsideAnAskedRoundAreNoMistakes) {
  GamePuzzleFind* g = play<GamePuzzleFind>("scene-memory-2");
  ASSERT_TRUE(g);
  // Taps a wrong piece while no round is open. The count is compared with its value just before
  // the tap, so the check also works after a mistake has been counted.
  auto expectIgnored = [&](const char* phase) {
    SCOPED_TRACE(phase);
    // A failed ASSERT here leaves only the lambda; the test itself goes on with the next phase.
    ASSERT_FALSE(g->roundStarted);
    GamePuzzleFind_Item* wrong = wrongItem(g);
    const int fails = g->failCount;
    tapItem(wrong);
    seconds(0.5);
    EXPECT_EQ(g->failCount, fails);
    EXPECT_FALSE(wrong->isOpen);
  };
  // While the first round is shown.
  step(5);
  expectIgnored("showing");
  ASSERT_TRUE(waitForRound(g));
  // In the pause after a mistake.
  answer(wrongItem(g));
  ASSERT_EQ(g->failCount, 1);
  expectIgnored("after a mistake");
  ASSERT_TRUE(waitForRound(g));
  // Between a found round and the next.
  for (GamePuzzleFind_Item* item : g->activeItems()) answer(item);
  expectIgnored("between rounds");
  ASSERT_TRUE(waitForRound(g));
  // The one deliberate mistake is still the only one: none of the three ignored taps was added to
  // it.
  EXPECT_EQ(g->failCount, 1);
  for (GamePuzzleFind_Item* item : g->liveItems())
    EXPECT_TRUE(game::PicturePuzzle::collidersOn(&item->object())) << "all pieces take taps again";
}

TEST_F(MemoryTest, AMistakeShowsTheWholeRoundAgainWithItsFoundPiece) {
  GamePuzzleFind* g = play<GamePuzzleFind>("scene-memory-2");
  ASSERT_TRUE(g);
  ASSERT_TRUE(waitForRound(g));
  // A copy taken before the mistake. It is compared with the active pieces later, to show that the
  // round comes back with the same pieces in the same order.
  const std::vector<GamePuzzleFind_Item*> round = g->activeItems();
  answer(round[0]);
  EXPECT_TRUE(round[0]->isOpen);
  answer(wrongItem(g));
  EXPECT_FALSE(round[0]->isOpen) << "the found piece closes too";
  // The same round is shown: all of its pieces open together, then close.
  ASSERT_TRUE(stepUntil([&] { return g->roundShowing; }, 2));
  ASSERT_TRUE(stepUntil([&] { return std::all_of(round.begin(), round.end(), [](auto* i) { return i->isOpen; }); }, 2));
  ASSERT_TRUE(waitForRound(g));
  EXPECT_EQ(g->activeItems(), round);
  // The ids are read while the pieces are live, since the pointers must not be followed once the
  // pieces are removed.
  std::vector<int64_t> ids;
  for (GamePuzzleFind_Item* item : round) ids.push_back(item->instanceId());
  for (GamePuzzleFind_Item* item : round) answer(item);
  EXPECT_EQ(g->failCount, 1);
  // Time for the next round to begin, which is when the found pieces go.
  seconds(2.1);
  for (int64_t id : ids) EXPECT_EQ(pieceOf(g, id), nullptr) << "found pieces are removed at the next round";
}

TEST_F(MemoryTest, TheLastRoundWinsAtOnceAndKeepsItsPieces) {
  GamePuzzleFind* g = play<GamePuzzleFind>("scene-memory-1");
  ASSERT_TRUE(g);
  ASSERT_EQ(g->items.size(), 8u);
  // Two pieces a round: three rounds use six of the eight, and the last two are left for the round
  // under test.
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(waitForRound(g));
    for (GamePuzzleFind_Item* item : g->activeItems()) answer(item);
  }
  ASSERT_TRUE(waitForRound(g));
  const std::vector<GamePuzzleFind_Item*> last = g->activeItems();
  // Both are tapped without waiting for a flip to end, and the limit below is short, so a pause
  // like the one between rounds would be noticed.
  tapItem(last[0]);
  tapItem(last[1]);
  ASSERT_TRUE(stepUntil([&] { return !g->started; }, 1));
  engine::Object* button = g->findWithNameDeep("button-finish");
  EXPECT_TRUE(button->activeInHierarchy()) << "no pause before the finish";
  seconds(2.5);
  for (GamePuzzleFind_Item* item : last) EXPECT_TRUE(pieceOf(g, item->instanceId())) << "the last pieces stay";
  // The pieces still exist but have faded out, so staying does not mean staying visible.
  for (GamePuzzleFind_Item* item : last) EXPECT_NEAR(game::ObjBase::GetAlpha(&item->object()), 0, 1e-3);
}

TEST_F(MemoryTest, ATapDuringAFlipDoesNotFlipAgainAndFlipsEndAtFullScale) {
  GamePuzzleFind* g = play<GamePuzzleFind>("scene-memory-2");
  ASSERT_TRUE(g);
  ASSERT_TRUE(waitForRound(g));
  GamePuzzleFind_Item* item = g->activeItems()[0];
  // A scale other than 1 shows that the flip ends at full scale and does not go back to the size
  // it found.
  item->object().setLocalScale({2, 2, 1});
  tapItem(item);
  // Read right after the first tap. A value below the 2 set above proves that the flip was under
  // way when the second tap came.
  const engine::Vec3 halfway = item->object().localScale();
  tapItem(item);
  EXPECT_TRUE(item->isOpen);
  seconds(0.5);
  EXPECT_LT(halfway.x, 2);
  EXPECT_EQ(item->object().localScale(), (engine::Vec3{1, 1, 1}));
  EXPECT_EQ(g->itemsOpenCount, 1) << "one answer for one piece";
  EXPECT_FALSE(item->objBackSide->activeSelf()) << "a piece of the round shows its picture";
}

}  // namespace
}  // namespace puzzle_test
