// Select the right items on its demo scene: the toy tapped in every row wins
// by time once, a wrong choice at zero keeps the counter at zero, taps while
// a choice plays out count nothing, and the timer fails a slow player.
#include <nlohmann/json.hpp>

#include "game/framework/progress/ProgressBar.h"
#include "game/games/tap_throw/GameSelectFrom.h"
#include "tests/game/games/tap_throw/TapChooseFixture.h"

namespace {

using engine::Object;
using game::GameSelectFrom;

class SelectFromTest : public testing_support::TapChooseFixture {
 protected:
  // The cell holding a right (or a wrong) item this round.
  Object* cellWith(GameSelectFrom* g, bool right) {
    for (const auto& h : g->cells) {
      if (h->children().empty()) continue;
      const bool isRight = GameSelectFrom::getIndex(g->itemsCorrect, h->children().front()) >= 0;
      if (isRight == right) return h.get();
    }
    return nullptr;
  }
  bool nextRound(GameSelectFrom* g) { return stepUntil([&] { return g->roundOpen || g->HasEnded(); }, 3); }
};

TEST_F(SelectFromTest, TheToyTappedInEveryRowWinsByTimeOnce) {
  GameSelectFrom* g = play<GameSelectFrom>("demo-select-from");
  ASSERT_TRUE(g);
  ASSERT_EQ(g->cells.size(), 4u);
  for (int round = 1; round <= g->maxCount; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(nextRound(g));
    int right = 0, filled = 0;
    for (const auto& h : g->cells)
      if (!h->children().empty()) {
        ++filled;
        right += GameSelectFrom::getIndex(g->itemsCorrect, h->children().front()) >= 0;
      }
    EXPECT_EQ(filled, 4);
    EXPECT_EQ(right, 1);
    Object* cell = cellWith(g, true);
    tapNear(cell, round % 2 ? 1.f : -1.f, 1);
    EXPECT_EQ(g->count, round);
    // While the choice plays out, other cells take no taps.
    tapNear(cellWith(g, false));
    EXPECT_EQ(g->count, round);
  }
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 3));
  seconds(4);
  const auto* win = lastMenu("MENU-WIN");
  ASSERT_TRUE(win);
  EXPECT_EQ(win->stars, 3);
  EXPECT_EQ(eventCount("LevelComplete"), 2) << "the level is won once";
  EXPECT_EQ(g->progress->GetCount(), g->maxCount);
}

TEST_F(SelectFromTest, AWrongChoiceTakesOneAwayButNotBelowZero) {
  GameSelectFrom* g = play<GameSelectFrom>("demo-select-from");
  ASSERT_TRUE(g);
  ASSERT_TRUE(nextRound(g));
  tapNear(cellWith(g, false));
  EXPECT_EQ(g->count, 0);
  ASSERT_TRUE(nextRound(g));
  tapNear(cellWith(g, true));
  ASSERT_TRUE(nextRound(g));
  tapNear(cellWith(g, true));
  EXPECT_EQ(g->count, 2);
  ASSERT_TRUE(nextRound(g));
  tapNear(cellWith(g, false), -1, -1);
  EXPECT_EQ(g->count, 1);
}

TEST_F(SelectFromTest, TheTimerFailsASlowPlayer) {
  GameSelectFrom* g = play<GameSelectFrom>("demo-select-from");
  ASSERT_TRUE(g);
  wait(g->timeCopper + 0.5);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  ASSERT_TRUE(g->roundOpen);
  tapNear(cellWith(g, true));
  EXPECT_EQ(g->count, 0) << "no choice after the end";
}

TEST_F(SelectFromTest, TooFewWrongItemsLeaveTheGameInert) {
  nlohmann::json doc = nlohmann::json::parse(sceneText("demo-select-from"));
  for (auto& child : doc["objects"][2]["children"])
    if (child["name"] == "items-wrong") child["children"] = nlohmann::json::array({child["children"][0]});
  content.write("scenes/demo-select-from.json", doc.dump());
  newWorld();
  GameSelectFrom* g = play<GameSelectFrom>("demo-select-from");
  ASSERT_TRUE(g);
  seconds(0.5);
  EXPECT_FALSE(g->roundOpen);
  for (const auto& h : g->cells) EXPECT_TRUE(h->children().empty());
  tapNear(g->cells[0].get());
  EXPECT_EQ(g->count, 0);
}

}  // namespace
