// The swap jigsaw levels 4 (the poem, its fragments riding their pieces) and
// 11A (the sweet sea), played to their wins; the poem is read aloud word by
// word in home order before the win, each word shown lit while it is read and
// staying where its piece lay.
#include <algorithm>
#include <vector>

#include "engine/core/Object.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/sprites/ObjectText.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"
#include "game/games/puzzles/GamePuzzle.h"
#include "game/games/puzzles/GamePuzzle_Info.h"
#include "tests/game/games/puzzles/JigsawOracle.h"
#include "tests/game/games/puzzles/PictureFixture.h"

namespace puzzle_test {
namespace {

using game::GamePuzzle;

class StoryJigsawTest : public WithJigsawOracle<PictureFixture> {
 protected:
  // The colour a word's letters are drawn in (its first glyph's).
  static engine::Color shown(const game::ObjectText& word) {
    std::vector<const engine::Object*> open{&word.object()};
    while (!open.empty()) {
      const engine::Object* o = open.back();
      open.pop_back();
      if (auto* glyph = o->getComponent<game::SpriteTextureMap2D>()) return glyph->color();
      for (const engine::Object* c : o->children()) open.push_back(c);
    }
    return {};
  }
};

TEST_F(StoryJigsawTest, TheSweetSeaIsAssembledAndWon) {
  GamePuzzle* g = play<GamePuzzle>("scene-11A");
  ASSERT_TRUE(g);
  ASSERT_TRUE(stepUntil([&] { return !g->items.empty(); }, 2));
  EXPECT_EQ(g->items.size(), 9u);
  solve(g);
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 6));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  EXPECT_EQ(game::ACCOUNT::GetStars("scene-11A"), 3);
}

TEST_F(StoryJigsawTest, ThePoemIsReadWordByWordInHomeOrderBeforeTheWin) {
  GamePuzzle* g = play<GamePuzzle>("scene-4");
  ASSERT_TRUE(g);
  ASSERT_TRUE(stepUntil([&] { return !g->items.empty(); }, 2));
  ASSERT_EQ(g->items.size(), 8u);
  std::vector<game::GamePuzzle_Info*> words;
  for (const auto& piece : g->items) {
    auto* info = piece->object().getComponent<game::GamePuzzle_Info>();
    ASSERT_TRUE(info && info->worldText) << piece->object().name();
    words.push_back(info);
  }
  EXPECT_EQ(words[0]->word(), "Ягодка,");
  ASSERT_GT(g->GetTotalInfoAudioLength(), 0.5) << "every fragment has its spoken clip";
  solve(g);
  ASSERT_TRUE(g->finish);
  // Which word is drawn in the ready colour, frame by frame, until the win.
  std::vector<size_t> order;
  ASSERT_TRUE(stepUntil([&] {
    for (size_t k = 0; k < words.size(); ++k)
      if (shown(*words[k]->worldText) == words[k]->colorReady && std::find(order.begin(), order.end(), k) == order.end())
        order.push_back(k);
    return menuOpened("MENU-WIN");
  }, 20));
  EXPECT_EQ(order, (std::vector<size_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(game::ACCOUNT::GetStars("scene-4"), 3);
  // The words stay in sight where their pieces lie while the whole shows.
  std::vector<engine::Vec3> homes;
  for (const auto& piece : g->items) homes.push_back(piece->object().position());
  for (size_t k = 0; k < words.size(); ++k) {
    const engine::Vec3 p = words[k]->worldText->object().position();
    EXPECT_NEAR(p.x, homes[k].x, 0.5f) << k;
    EXPECT_NEAR(p.y, homes[k].y, 0.5f) << k;
    EXPECT_GT(shown(*words[k]->worldText).a, 0.9f) << k;
  }
}

}  // namespace
}  // namespace puzzle_test
