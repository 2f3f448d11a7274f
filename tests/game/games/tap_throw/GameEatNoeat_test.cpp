// Edible or not on its demo scene: the edible picture tapped each turn wins,
// three wrong taps fail, a turn takes only its first tap (so a win is never
// followed by a fail), and a row of three slots with characters that have no
// "ITEM" object still plays to its win.
#include <functional>

#include <nlohmann/json.hpp>

#include "game/framework/touch/TouchObject.h"
#include "game/games/tap_throw/GameEatNoeat.h"
#include "tests/game/games/tap_throw/TapChooseFixture.h"

namespace {

using game::GameEatNoeat;

class EatNoeatTest : public testing_support::TapChooseFixture {
 protected:
  engine::Object* slot(GameEatNoeat* g, int d) { return &g->items[static_cast<size_t>(d)]->object(); }
  // Waits for the next turn to be dealt and the row to come in.
  bool nextTurn(GameEatNoeat* g) {
    const bool dealt = stepUntil([&] { return g->turnOpen || g->HasEnded(); }, 4);
    seconds(0.4);
    return dealt && !g->HasEnded();
  }
  int wrongSlot(GameEatNoeat* g) {
    for (int d = 0; d < static_cast<int>(g->items.size()); ++d)
      if (d != g->eat_index && slot(g, d)->activeInHierarchy()) return d;
    return -1;
  }
};

TEST_F(EatNoeatTest, EdiblePicksWinWithThreeStarsAndExtraTapsInATurnAreIgnored) {
  GameEatNoeat* g = play<GameEatNoeat>("demo-eat-noeat");
  ASSERT_TRUE(g);
  ASSERT_EQ(g->items.size(), 5u);
  for (int pick = 1; pick <= g->rounds; ++pick) {
    SCOPED_TRACE(pick);
    ASSERT_TRUE(nextTurn(g));
    ASSERT_GE(g->eat_index, 0);
    const int right = g->eat_index;
    tapNear(slot(g, right), pick % 2 ? 1.f : -1.f, -1);
    EXPECT_EQ(g->count, pick);
    // The same slot again and a wrong one: the turn has had its tap.
    tapNear(slot(g, right), 1, 1);
    tapNear(slot(g, wrongSlot(g)));
    EXPECT_EQ(g->count, pick);
    EXPECT_EQ(g->failCount, 0);
  }
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 3));
  seconds(1.1);
  const auto* win = lastMenu("MENU-WIN");
  ASSERT_TRUE(win);
  EXPECT_EQ(win->stars, 3);
  EXPECT_EQ(win->result.value_or(""), "ошибки: нет");
  seconds(3);
  EXPECT_FALSE(menuOpened("MENU-FAIL"));
  EXPECT_EQ(g->failCount, 0);
}

TEST_F(EatNoeatTest, TheThirdWrongTapFailsAndLaterTapsChangeNothing) {
  GameEatNoeat* g = play<GameEatNoeat>("demo-eat-noeat");
  ASSERT_TRUE(g);
  for (int wrong = 1; wrong <= 3; ++wrong) {
    SCOPED_TRACE(wrong);
    ASSERT_TRUE(nextTurn(g));
    tapNear(slot(g, wrongSlot(g)), -1, 1);
    EXPECT_EQ(g->failCount, wrong);
    EXPECT_EQ(display(g)->circleValue, 3 - wrong);
  }
  EXPECT_TRUE(g->HasEnded());
  seconds(0.2);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  seconds(2);
  EXPECT_FALSE(g->turnOpen) << "no turn after the end";
  tapNear(slot(g, 2));
  EXPECT_EQ(g->failCount, 3);
  EXPECT_EQ(g->count, 0);
}

TEST_F(EatNoeatTest, ThreeSlotsAndNoItemObjectsStillPlayToAWin) {
  nlohmann::json doc = nlohmann::json::parse(sceneText("demo-eat-noeat"));
  std::function<void(nlohmann::json&)> edit = [&](nlohmann::json& o) {
    if (o.value("tag", "") == "ITEM") o["tag"] = "FOOD";
    if (!o.contains("children")) return;
    auto& kids = o["children"];
    if (o.value("name", "") == "row") kids = nlohmann::json::array({kids[1], kids[2], kids[3]});
    for (auto& k : kids) edit(k);
  };
  for (auto& o : doc["objects"]) edit(o);
  content.write("scenes/demo-eat-noeat.json", doc.dump());
  newWorld();
  GameEatNoeat* g = play<GameEatNoeat>("demo-eat-noeat");
  ASSERT_TRUE(g);
  ASSERT_EQ(g->items.size(), 3u);
  for (int pick = 1; pick <= g->rounds; ++pick) {
    SCOPED_TRACE(pick);
    ASSERT_TRUE(nextTurn(g));
    ASSERT_GE(g->eat_index, 0) << "the edible picture was left out";
    tapNear(slot(g, g->eat_index));
    EXPECT_EQ(g->count, pick);
  }
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 4));
  seconds(1.1);
  EXPECT_TRUE(menuOpened("MENU-WIN"));
}

}  // namespace
