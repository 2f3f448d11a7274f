// Peeling treats: downward strokes peel the orange, the egg and the banana,
// each sliding in after the last, and the last piece wins; a stroke the wrong
// way does nothing; a stroke fades a piece by its length.
#include <string>

#include "engine/core/Object.h"
#include "engine/physics/Colliders.h"
#include "game/framework/root/ObjBase.h"
#include "game/games/puzzles/GamePeeling.h"
#include "game/games/puzzles/GamePeelingItem.h"
#include "tests/support/PlayFixture.h"

namespace {

using game::GamePeeling;

class PeelingTest : public testing_support::PlayFixture {
 protected:
  // A stroke that starts inside the piece near its top edge and runs `length`
  // along `dir` in small steps.
  void stroke(engine::Object* piece, engine::Vec2 dir, float length) {
    auto* box = piece->getComponent<engine::BoxCollider>();
    const engine::Vec2 from{piece->position().x + box->size.x * 0.2f, piece->position().y + box->size.y * 0.35f};
    press(from);
    const int steps = 10;
    for (int k = 1; k <= steps; ++k) moveTo(from + dir * (length * static_cast<float>(k) / steps));
    release();
  }
  bool waitReady(GamePeeling* g) { return stepUntil([&] { return g->containerReady; }, 3); }
  static engine::Object* firstPiece(GamePeeling* g) {
    for (const auto& h : g->items)
      if (h) return h.get();
    return nullptr;
  }
};

TEST_F(PeelingTest, DownwardStrokesPeelEveryContainerAndTheLastPieceWins) {
  GamePeeling* g = play<GamePeeling>("demo-peeling");
  ASSERT_TRUE(g);
  ASSERT_EQ(g->containers.size(), 3u);
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    ASSERT_TRUE(waitReady(g));
    EXPECT_EQ(g->currContainerN, c);
    EXPECT_NEAR(g->containers[static_cast<size_t>(c)]->position().x, 0, 1);
    // This container's pieces: the next container's replace them once it is bare.
    const std::vector<engine::Handle<engine::Object>> pieces = g->items;
    for (const auto& h : pieces) {
      ASSERT_TRUE(h);
      stroke(h.get(), {0, -1}, 110);
      ASSERT_FALSE(h) << "a full downward stroke left a piece";
    }
    step(2);
  }
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 3));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  EXPECT_LT(g->containers[0]->position().x, -1000) << "the orange slid away left";
}

TEST_F(PeelingTest, AStrokeFadesAPieceByItsLengthAndTheWrongWayDoesNothing) {
  GamePeeling* g = play<GamePeeling>("demo-peeling");
  ASSERT_TRUE(g);
  ASSERT_TRUE(waitReady(g));
  engine::Object* piece = firstPiece(g);
  engine::Handle<engine::Object> h(piece);
  stroke(piece, {1, 0}, 100);  // to the right: outside the window
  EXPECT_FLOAT_EQ(game::ObjBase::GetAlpha(piece), 1);
  // maxDragDist 120: a stroke of 72 leaves 0.4, a second of 24 takes it to 0.2 and it goes.
  stroke(piece, {0, -1}, 72);
  ASSERT_TRUE(h);
  EXPECT_NEAR(game::ObjBase::GetAlpha(piece), 0.4f, 0.02f);
  stroke(piece, {0, -1}, 26);
  EXPECT_FALSE(h);
}

TEST_F(PeelingTest, NothingPeelsBeforeTheFirstContainerHasSlidIn) {
  GamePeeling* g = play<GamePeeling>("demo-peeling");
  ASSERT_TRUE(g);
  ASSERT_FALSE(g->containerReady);
  engine::Object* piece = firstPiece(g);
  ASSERT_TRUE(piece);
  engine::Handle<engine::Object> h(piece);
  stroke(piece, {0, -1}, 110);
  EXPECT_TRUE(h);
}

}  // namespace
