// A jigsaw word drawn as a bitmap text on its piece: it rides the piece while
// it is dragged, drawn over the piece below and under what lies nearer, and
// takes the colours of its place.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/input/Input.h"
#include "game/behaviours/ObjectDrag.h"
#include "engine/render/Display.h"
#include "game/framework/sprites/ObjectText.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"
#include "game/games/puzzles/GamePuzzle.h"
#include "game/games/puzzles/GamePuzzle_Info.h"
#include "tests/game/games/puzzles/PictureFixture.h"

namespace puzzle_test {
namespace {

using game::GamePuzzle;

// Two pieces of different pictures, swapped by the shuffle; the first carries
// the word "cat" on a child. A cover nearer the viewer than a lifted piece
// hides the right half of the first piece's home.
const char* kWorldWord = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100],
   "components": [{"type": "Camera", "orthographicSize": 384}]},
  {"name": "cover", "position": [-70, 0, -20],
   "components": [{"type": "MeshRenderer", "material": "puzzle"},
                  {"type": "SpriteTextureMap2D", "pictureName": "piece-back.png"}]},
  {"name": "game", "components": [{"type": "GamePuzzle", "interfaceOn": false}],
   "children": [
     {"name": "PUZZLE", "children": [
       {"name": "piece-1", "position": [-150, 0, 0],
        "components": [{"type": "MeshRenderer", "material": "puzzle"},
                       {"type": "SpriteTextureMap2D", "pictureName": "piece-back.png"},
                       {"type": "BoxCollider", "size": [160, 160, 1]},
                       {"type": "GamePuzzle_Info", "worldText": "word-1"}],
        "children": [{"name": "word", "id": "word-1",
                      "components": [{"type": "ObjectText", "text": "cat", "textRus": "cat", "size": 60,
                                      "valign": "MIDDLE"}]}]},
       {"name": "piece-2", "position": [150, 0, 0],
        "components": [{"type": "MeshRenderer", "material": "puzzle"},
                       {"type": "SpriteTextureMap2D", "pictureName": "button-finish.png"},
                       {"type": "BoxCollider", "size": [160, 160, 1]}]}]}]}
]})";

class JigsawWorldWord : public PictureFixture {
 protected:
  engine::Display& display() { return world().service<engine::Display>(); }
  // Pixels of the frame in a world rectangle (one unit a pixel, origin at the centre).
  int count(float x0, float x1, float y0, float y1, const std::function<bool(engine::Color)>& match) {
    int n = 0;
    for (int y = int(384 - y1); y < int(384 - y0); ++y)
      for (int x = int(x0 + 512); x < int(x1 + 512); ++x) n += match(display().pixel(x, y));
    return n;
  }
  static bool red(engine::Color c) { return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f; }
  engine::Color at(float x, float y) { return display().pixel(int(x + 512), int(384 - y)); }
  void shot(const std::string& name) {
    const std::filesystem::path folder = PROJECT_BINARY_DIR "/test-screens";
    std::filesystem::create_directories(folder);
    display().saveScreenshot((folder / name).string());
  }
};

TEST_F(JigsawWorldWord, TheWordRidesItsDraggedPieceAtItsDepthAndChangesColour) {
  ASSERT_TRUE(display().open({.headless = true}));
  tw->load(kWorldWord);
  auto* g = dynamic_cast<GamePuzzle*>(game::Game::currGame.get());
  ASSERT_TRUE(g && g->items.size() == 2u);
  engine::Object* piece1 = &g->items[0]->object();
  auto* info = piece1->getComponent<game::GamePuzzle_Info>();
  ASSERT_TRUE(info && info->worldText);
  ASSERT_TRUE(stepUntil([&] { return g->started; }, 3));
  tap({0, 330});  // lets the help hand go

  // Shuffled away from its home, the word shows in the incorrect colour.
  ASSERT_NEAR(piece1->position().x, 150, 1) << "two pieces always end up swapped";
  EXPECT_EQ(info->worldText->color(), info->colorIncorrect);
  EXPECT_EQ(info->colorCorrect(), engine::Color(1, 1, 1, 1)) << "the text's own colour";
  const engine::Color pieceOwn = at(100, -60);  // the first piece's picture
  const engine::Color underneath = at(-150, -60);  // the second piece's
  ASSERT_FALSE(pieceOwn == underneath);
  EXPECT_GT(count(100, 200, -30, 30, red), 50);

  // Held over the other piece: lifted toward the viewer, its word with it.
  auto& input = world().service<engine::Input>();
  input.fingerDown(0, {150 + 512, 384});
  step(2);
  for (int i = 1; i <= 6; ++i) {
    input.fingerMove(0, {150 - 50.0f * float(i) + 512, 384});
    step();
  }
  step(2);
  ASSERT_NEAR(piece1->position().x, -150, 1);
  shot("jigsaw-word-dragged.png");
  EXPECT_EQ(at(-200, -60), pieceOwn) << "the held piece lies over the other";
  EXPECT_GT(count(-200, -152, -30, 30, red), 20) << "its word over both pieces";
  EXPECT_EQ(count(-148, -100, -30, 30, red), 0) << "and under the nearer cover";

  // Dropped on its home: the pieces swap and the word takes its own colour again.
  input.fingerUp(0);
  step(4);
  ASSERT_TRUE(stepUntil([&] { return g->finish; }, 2));
  EXPECT_EQ(info->worldText->color(), info->colorCorrect());
  shot("jigsaw-word-home.png");
  EXPECT_EQ(count(-200, -152, -30, 30, red), 0);
  // The finish has begun to fade the pieces out; the word stays in sight.
  EXPECT_GT(count(-200, -152, -30, 30, [](engine::Color c) { return c.r > 0.7f && c.g > 0.7f && c.b > 0.7f; }), 20)
      << "the word is white on its piece";
}

// A word whose text is set again after it was coloured keeps its colour.
TEST_F(JigsawWorldWord, AWorldTextKeepsItsColourWhenItIsDrawnAgain) {
  tw->load(R"({"objects": [{"name": "word", "components": [{"type": "ObjectText", "text": "cat", "textRus": "cat"}]}]})");
  step();
  auto* text = world().find("word")->getComponent<game::ObjectText>();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->color(), engine::Color(1, 1, 1, 1));
  text->setColor({0, 1, 0, 1});
  text->Text("dog");
  EXPECT_EQ(text->color(), engine::Color(0, 1, 0, 1));
  text->setColor({1, 0, 0, 1});
  text->setAlpha(0.5f);
  EXPECT_EQ(text->color(), engine::Color(1, 0, 0, 0.5f));
  engine::Object* glyphs = text->textObject.get();
  ASSERT_TRUE(glyphs && glyphs->children().size() == 3u);
  for (engine::Object* glyph : glyphs->children())
    EXPECT_EQ(glyph->getComponent<game::SpriteTextureMap2D>()->color(), engine::Color(1, 0, 0, 0.5f));
}

}  // namespace
}  // namespace puzzle_test
