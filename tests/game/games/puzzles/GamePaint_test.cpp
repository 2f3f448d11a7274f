// The painting game on level 2: every area given its own colour wins, a wrong
// colour is taken and can be painted over, the blobs can be dragged right
// after the fade-in (the intro still open) while only the running level is
// won, and empty clip lists play nothing.
#include "game/behaviours/ObjectDrag.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/puzzles/GamePaint.h"
#include "tests/game/games/puzzles/DragGamesOracle.h"

namespace puzzle_test {
namespace {

using game::ACCOUNT;
using game::GamePaint;
using game::GamePaintItem;

// Compares red, green and blue within 0.001 and leaves alpha out, so a difference in opacity alone
// does not make two colours differ: 0.5 and 0.5004 match, 0.5 and 0.502 do not.
bool sameRgb(engine::Color a, engine::Color b) {
  return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
}

// Paints by index into paintItems: the blob `from` is carried onto the area `onto`. An area and
// the blob of its right colour share one entry, so paint(g, i, i) is right and unequal indices
// give the area another entry's blob. Colours are read back through the game's own getters.
class PaintTest : public DragGamesFixture {
 protected:
  void paint(GamePaint* g, size_t from, size_t onto) { drag_oracle::paint(*this, g, from, onto); }
  static engine::Color areaColour(GamePaint* g, size_t i) { return GamePaint::GetMaskColor(g->paintItems[i].colorMask.get()); }
  static engine::Color blobColour(GamePaint* g, size_t i) { return GamePaint::GetPaletteColor(g->paintItems[i].palette.get()); }
};

TEST_F(PaintTest, EveryAreaInItsOwnColourWinsOnTime) {
  GamePaint* g = play<GamePaint>("scene-2");
  ASSERT_TRUE(g && !g->inert());
  ASSERT_EQ(g->paintItems.size(), 4u);
  EXPECT_EQ(g->GetCompleteCount(), 0);
  for (size_t i = 0; i < g->paintItems.size(); ++i) {
    paint(g, i, i);
    EXPECT_TRUE(sameRgb(areaColour(g, i), blobColour(g, i))) << g->paintItems[i].toString();
  }
  EXPECT_EQ(g->GetCompleteCount(), 4);
  EXPECT_FLOAT_EQ(g->progress->currCount, 4);
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 3));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  EXPECT_EQ(ACCOUNT::GetStars("scene-2"), 3);
}

TEST_F(PaintTest, AWrongColourIsTakenAndPaintedOver) {
  GamePaint* g = play<GamePaint>("scene-2");
  ASSERT_TRUE(g);
  paint(g, 0, 0);
  EXPECT_EQ(g->GetCompleteCount(), 1);
  // The area keeps the last colour it was given, so the count falls from 1 to 0 instead of staying
  // at its highest value.
  paint(g, 1, 0);  // the second blob's colour on the first area
  EXPECT_TRUE(sameRgb(areaColour(g, 0), blobColour(g, 1)));
  EXPECT_EQ(g->GetCompleteCount(), 0) << "the area lost its right colour";
  EXPECT_NEAR(game::ObjBase::GetAlpha(&g->paintItems[1].palette->object()), 1, 1e-3) << "the blob is shown again";
  // Starts with area 0, which covers the wrong colour, and uses blob 1 a second time, now on its
  // own area.
  for (size_t i = 0; i < g->paintItems.size(); ++i) paint(g, i, i);
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 3));
}

TEST_F(PaintTest, BlobsDragFromTheFadeInButOnlyTheRunningLevelIsWon) {
  GamePaint* g = open<GamePaint>("scene-2");
  ASSERT_TRUE(g);
  // Only the freeze is over here; the level has not been started, which is what separates painting
  // from winning below.
  ASSERT_TRUE(stepUntil([&] { return !g->frozen; }, 4)) << "the fade-in unfreezes the game";
  for (size_t i = 0; i < g->paintItems.size(); ++i) paint(g, i, i);
  EXPECT_EQ(g->GetCompleteCount(), 4) << "the blobs paint during the intro";
  EXPECT_FALSE(g->HasEnded());
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  // Where the intro has no start button to tap, the start message is sent directly, so the level
  // starts either way.
  if (!tapButton("MENU-INTRO", "button-start")) game::ObjBase::SendMessageUp(game::Game::MENU_MESSAGE_START);
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 4)) << "the finished picture wins once the level runs";
  // Counts every opened win menu, since menuOpened would not tell one win from two.
  int wins = 0;
  for (const auto& m : menus) wins += m.menuName == "MENU-WIN";
  EXPECT_EQ(wins, 1);
}

TEST_F(PaintTest, EmptyClipListsPlayNothing) {
  GamePaint* g = open<GamePaint>("scene-2");
  ASSERT_TRUE(g);
  // Emptied before the start, so the whole running level plays with no clips to choose from.
  g->onOkAudios.clear();
  g->onWrongAudios.clear();
  startLevel(g);
  // A wrong colour first, then the right one on the same area, so both outcomes are met with empty
  // lists.
  paint(g, 1, 0);
  paint(g, 0, 0);
  EXPECT_EQ(g->GetCompleteCount(), 1);
}

}  // namespace
}  // namespace puzzle_test

namespace puzzle_test {
namespace {

// One area and its blob, and an OK button that ends the level.
const char* kWithOkButton = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100],
   "components": [{"type": "Camera", "orthographicSize": 384}]},
  {"name": "game", "components": [{"type": "GamePaint", "interfaceOn": false, "buttonOk": "ok",
                                   "paintItems": [{"colorMask": "area", "palette": "blob"}]}],
   "children": [
     {"name": "area", "position": [0, 100, 10],
      "components": [{"type": "SpriteRenderer", "picture": "drag-games/paint-hat.png", "color": [1, 1, 1, 1]},
                     {"type": "BoxCollider", "size": [150, 100, 2]}]},
     {"name": "blob", "position": [0, -200, 0],
      "components": [{"type": "BoxCollider", "size": [100, 100, 2]}, {"type": "ObjectDrag"}],
      "children": [{"name": "paint", "components": [{"type": "SpriteRenderer", "picture": "drag-games/paint-blob.png",
                                                     "color": [1, 0, 0, 1]}]}]},
     {"name": "ok", "position": [300, -300, 0],
      "components": [{"type": "BoxCollider", "size": [100, 100, 2]}, {"type": "TouchObject"}]}]}
]})";

TEST_F(PaintTest, WithAnOkButtonTheWinWaitsForItsTapAndCountsTheTimeUntilThen) {
  tw->load(kWithOkButton);
  auto* g = dynamic_cast<GamePaint*>(game::Game::currGame.get());
  ASSERT_TRUE(g && !g->inert());
  ASSERT_TRUE(stepUntil([&] { return g->started; }, 3));
  engine::Object* ok = g->findWithNameDeep("ok");
  EXPECT_FALSE(ok->activeSelf()) << "hidden until the picture is complete";
  // The area starts white and the blob's paint is red, so the picture is incomplete until this
  // drop.
  carry(&g->paintItems[0].palette->object(), at(g->paintItems[0].colorMask.get()));
  seconds(0.5);
  // A finished picture and an ended level are separate states here: the first shows the button,
  // and only its tap brings the second.
  EXPECT_TRUE(g->IsFinished());
  EXPECT_TRUE(ok->activeSelf());
  EXPECT_FALSE(g->HasEnded());
  seconds(2);
  // Off the button's centre but inside its 100 by 100 box, which reaches 50 each way.
  tap({at(ok).x - 40, at(ok).y + 35});
  step(2);
  EXPECT_TRUE(g->HasEnded());
  EXPECT_FALSE(ok->activeSelf());
  // The waits alone add up to 0.5 + 2 = 2.5 s, and 2.4 leaves a small margin. A clock stopped when
  // the picture was completed would lack the 2 s spent before the tap.
  EXPECT_GT(g->elapsedTime(), 2.4);
}

}  // namespace
}  // namespace puzzle_test
