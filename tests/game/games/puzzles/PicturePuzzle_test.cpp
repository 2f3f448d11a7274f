// What the picture-piece games share: the piece generator, the number hints,
// the finish button, the help hand and the mistake-star rule.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Mesh.h"
#include "game/behaviours/ObjectDrag.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/puzzles/GamePuzzle.h"
#include "game/games/puzzles/GamePuzzle_Generator.h"
#include "game/games/puzzles/PicturePuzzle.h"
#include "tests/game/games/puzzles/PictureFixture.h"

namespace puzzle_test {
namespace {

using engine::Object;
using engine::Vec2;

// Builds a two-object scene as JSON. PUZZLE has to stay second with the generator as its first
// component, because the bound test below expects the log path /objects/1/components/0. The
// picture name is pasted in as it is, so it may hold no quotes or backslashes.
std::string generatorScene(const std::string& picture, int columns, int rows, Vec2 size) {
  return R"({"objects": [
    {"name": "picture", "components": [{"type": "MeshRenderer", "material": "puzzle-pictures"},
                                       {"type": "SpriteTextureMap2D", "pictureName": ")" +
         picture + R"("}]},
    {"name": "PUZZLE", "components": [{"type": "GamePuzzle_Generator", "source": "picture", "size": [)" +
         std::to_string(size.x) + "," + std::to_string(size.y) + R"(], "x_count": )" + std::to_string(columns) +
         R"(, "y_count": )" + std::to_string(rows) + R"(}]}
  ]})";
}

// Gives null for a missing object as well as for one without a mesh filter, so callers can look a
// piece up and assert once on the result.
const engine::Mesh* meshOf(Object* o) {
  auto* f = o ? o->getComponent<engine::MeshFilter>() : nullptr;
  return f ? f->sharedMesh() : nullptr;
}

class PictureSetUpTest : public PictureFixture {};

TEST_F(PictureSetUpTest, TheGeneratorCutsAGridInPieceOrder) {
  tw->load(generatorScene("puzzle-1.png", 3, 2, {160, 240}));
  step();
  Object* box = tw->find("PUZZLE");
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->getComponent<game::GamePuzzle_Generator>()->IsReady());
  std::vector<std::string> names;
  for (Object* piece : game::PicturePuzzle::sortedPieces(box)) names.push_back(piece->name());
  // The first number is the column and the second the row: the order runs up one column before it
  // moves to the next.
  EXPECT_EQ(names, (std::vector<std::string>{"item-0-0", "item-0-1", "item-1-0", "item-1-1", "item-2-0", "item-2-1"}));
  // The size is that of one piece, and the grid is centred on its box: column 0 of 3 lies at (0 -
  // 1) * 160 = -160, row 0 of 2 at (0 - 0.5) * 240 = -120. Row 0 is therefore the bottom one.
  EXPECT_EQ(box->find("item-0-0")->localPosition(), (engine::Vec3{-160, -120, 0}));
  EXPECT_EQ(box->find("item-2-1")->localPosition(), (engine::Vec3{160, 120, 0}));
}

TEST_F(PictureSetUpTest, AHugeGridIsHeldToItsBoundAndPlaysOn) {
  // 2,147,483,647 columns once took 22 GB before the game was killed.
  engine::log::Capture logs;
  tw->load(generatorScene("puzzle-1.png", 2147483647, 2, {4, 4}));
  step();
  Object* box = tw->find("PUZZLE");
  ASSERT_TRUE(box);
  // The whole message is matched, path included, and has to be logged exactly once.
  EXPECT_EQ(logs.count("/objects/1/components/0/x_count: 2147483647 is more than 100; held to 100"), 1) << logs.all();
  EXPECT_TRUE(box->getComponent<game::GamePuzzle_Generator>()->IsReady());
  // 100 columns after the bound times the 2 rows asked for.
  EXPECT_EQ(game::PicturePuzzle::sortedPieces(box).size(), 200u);
}

TEST_F(PictureSetUpTest, PiecesTogetherShowTheWholePictureUprightOrTurnedInTheAtlas) {
  // puzzle-1 lies upright in its atlas, puzzle-3 a quarter turn round.
  for (const char* picture : {"puzzle-1.png", "puzzle-3.png"}) {
    SCOPED_TRACE(picture);
    newWorld();
    tw->load(generatorScene(picture, 4, 2, {160, 240}));
    step(2);
    const engine::Mesh* whole = meshOf(tw->find("picture"));
    Object* box = tw->find("PUZZLE");
    ASSERT_TRUE(whole && box);
    // The corner checks below index up to vertex 3, so the count has to hold first.
    ASSERT_EQ(whole->uvs.size(), 4u);
    // Quad corners: bottom left, top left, top right, bottom right.
    struct Corner {
      const char* piece;
      int vertex;
    };
    // In a 4 by 2 grid the outer pieces are columns 0 and 3, rows 0 and 1. Each shares one corner
    // with the whole quad, under the same vertex index. Comparing all four also catches a picture
    // cut as if upright when it is turned, since its texture axes then run the other way round.
    for (const Corner& c :
         {Corner{"item-0-0", 0}, Corner{"item-0-1", 1}, Corner{"item-3-1", 2}, Corner{"item-3-0", 3}}) {
      const engine::Mesh* m = meshOf(box->find(c.piece));
      ASSERT_TRUE(m) << c.piece;
      EXPECT_NEAR(m->uvs[c.vertex].x, whole->uvs[c.vertex].x, 1e-5) << c.piece;
      EXPECT_NEAR(m->uvs[c.vertex].y, whole->uvs[c.vertex].y, 1e-5) << c.piece;
    }
    // Neighbours meet: the top left of the bottom piece is the bottom left of the one above.
    const engine::Mesh* low = meshOf(box->find("item-1-0"));
    const engine::Mesh* high = meshOf(box->find("item-1-1"));
    EXPECT_NEAR(low->uvs[1].x, high->uvs[0].x, 1e-5);
    EXPECT_NEAR(low->uvs[1].y, high->uvs[0].y, 1e-5);
  }
}

TEST_F(PictureSetUpTest, NumberHintsShowOnlyAfterAFailedLevel) {
  struct Case {
    int fails;
    bool shown;
  };
  // Zero and one fail stand on either side of the rule's edge; two shows that the hints stay on
  // with further fails.
  for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, true}}) {
    SCOPED_TRACE(c.fails);
    // The account and the test's directory are cleared before each case, so that fails recorded
    // for one case cannot count in the next.
    game::ACCOUNT::Reset();
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.path());
    // A result of 0 is what counts as a fail here. The level name has to be the one handed to
    // correctParams below, as the fails are looked up by it.
    for (int i = 0; i < c.fails; ++i) game::ACCOUNT::AddResults("scene-puzzle-1", 0);
    newWorld();
    // The number sits at two depths, inside a frame and directly under its piece, so a search of
    // direct children alone would miss the first.
    tw->load(R"({"objects": [{"name": "PUZZLE", "children": [
      {"name": "piece-1", "children": [{"name": "frame", "children": [{"name": "txt-number"}]}]},
      {"name": "piece-2", "children": [{"name": "txt-number"}]}]}]})");
    game::PicturePuzzle::correctParams(tw->find("PUZZLE"), "scene-puzzle-1");
    EXPECT_EQ(tw->find("PUZZLE")->find("piece-1/frame/txt-number")->activeSelf(), c.shown);
    EXPECT_EQ(tw->find("PUZZLE")->find("piece-2/txt-number")->activeSelf(), c.shown);
  }
}

// The button is declared with only a renderer and a picture; the collider and touch component
// asserted below have to come from the game's own set-up. The rest plays the level through to show
// that the button really takes a tap.
TEST_F(PictureSetUpTest, AFinishButtonWithoutColliderIsMadeTappable) {
  tw->load(R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100],
     "components": [{"type": "Camera", "orthographicSize": 384}]},
    {"name": "game", "components": [{"type": "GamePuzzle", "interfaceOn": false, "buttonFinish": "done"}],
     "children": [
       {"name": "PUZZLE", "children": [
         {"name": "piece-1", "position": [-50, 0, 0], "components": [{"type": "BoxCollider", "size": [100, 100, 1]}]},
         {"name": "piece-2", "position": [50, 0, 0], "components": [{"type": "BoxCollider", "size": [100, 100, 1]}]}]},
       {"name": "done", "position": [300, -250, -5],
        "components": [{"type": "MeshRenderer", "material": "puzzle"},
                       {"type": "SpriteTextureMap2D", "pictureName": "button-finish.png"}]}]}
  ]})");
  auto* g = dynamic_cast<game::GamePuzzle*>(game::Game::currGame.get());
  ASSERT_TRUE(g);
  Object* done = tw->find("game")->find("done");
  auto* box = done->getComponent<engine::BoxCollider>();
  ASSERT_TRUE(box);
  ASSERT_TRUE(done->getComponent<game::TouchObject>());
  EXPECT_FALSE(done->activeSelf());
  ASSERT_TRUE(stepUntil([&] { return g->started; }, 3));

  // The pieces stay frozen until this touch. The point is well above them, as they reach only from
  // -50 to 50 in height.
  tap({0, 330});  // the help hand
  // Two pieces have just two arrangements, home and swapped, so one swap finishes a mixed board.
  drag({-50, 0}, {50, 0});
  seconds(0.5);
  ASSERT_TRUE(g->finish);
  EXPECT_TRUE(done->activeSelf());
  EXPECT_GT(box->size.x, 100) << "sized to the picture";
  tap({300, -250});
  // The win menu opens about a second after the win, so a shorter wait would look too early.
  seconds(1.1);
  EXPECT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_FALSE(game::PicturePuzzle::collidersOn(done));
}

TEST_F(PictureSetUpTest, TheHelpHandLetsThePiecesGoTheFrameAfterItIsTouched) {
  auto* g = play<game::GamePuzzle>("scene-puzzle-2");
  ASSERT_TRUE(g);
  Object* help = g->findWithNameDeep("HELP-PUZZLE");
  ASSERT_TRUE(help);
  // The help object is destroyed later in the test. The handle turns false then, while the raw
  // pointer must no longer be used.
  engine::Handle<Object> helpHandle(help);
  Object* shown = &g->items[0]->object();
  EXPECT_EQ(shown->parent(), help) << "the first piece moves with the hand";
  // Read while the piece still hangs under the hand, to be compared with its place once it is back
  // in the container.
  const engine::Vec3 home = g->items[0]->getBasePosition();
  Object* finger = help->find("finger-pic");
  ASSERT_TRUE(finger);
  // A smaller z is nearer to the camera.
  EXPECT_LT(finger->position().z, shown->position().z) << "the finger is drawn over the piece";
  // Waiting alone must not free the pieces: after a second without a touch they are all still
  // frozen and without colliders.
  seconds(1);
  for (auto& h : g->items) {
    EXPECT_TRUE(h->frozen);
    EXPECT_FALSE(game::PicturePuzzle::collidersOn(&h->object()));
  }

  auto& input = world().service<engine::Input>();
  // The finger is pressed and held instead of tapped, so the frames between touch and release can
  // be checked one by one. The point is in screen units: with the middle at (512, 384) it is the
  // spot the test above taps as (0, 330).
  input.fingerDown(0, {512, 384 + 330});
  // Stops on the very frame in which the piece changes parent. The next check depends on that, as
  // one more step would already have released the others.
  ASSERT_TRUE(stepUntil([&] { return shown->parent() == g->container(); }, 1)) << "the touch puts the piece back";
  EXPECT_TRUE(g->items[1]->frozen) << "released only in the next frame";
  step();
  EXPECT_FALSE(helpHandle);
  for (auto& h : g->items) {
    EXPECT_FALSE(h->frozen);
    EXPECT_TRUE(game::PicturePuzzle::collidersOn(&h->object()));
  }
  EXPECT_EQ(shown->localPosition(), home);
  // The pieces are free while the finger is still down. Holding it for some frames and then
  // lifting it must not count as a drag, so the first piece's base position has to stay as it was.
  step(5);
  input.fingerUp(0);
  step(4);
  EXPECT_EQ(g->items[0]->getBasePosition(), home);
}

}  // namespace
}  // namespace puzzle_test
