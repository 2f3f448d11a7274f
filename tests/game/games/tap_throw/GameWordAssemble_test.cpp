// The word game on its demo scene: the oracle's drags swap the patches into
// each word and the last word wins; the timer fails a player who does
// nothing; a word too short to mix counts as solved.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/behaviours/ObjectDrag.h"
#include "game/behaviours/ObjectInfo.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/tap_throw/GameWordAssemble.h"
#include "tests/game/games/tap_throw/TapChooseFixture.h"

namespace {

using engine::Object;
using engine::Vec2;
using game::GameWordAssemble;

class WordAssembleTest : public testing_support::TapChooseFixture {
 protected:
  static std::string letter(GameWordAssemble* g, int k) {
    return g->items[static_cast<size_t>(k)]->object().getComponent<game::ObjectInfo>()->txt_rus;
  }
  // The patches of the word in play have arrived and wait for a finger.
  bool ready(GameWordAssemble* g) {
    return stepUntil([&] {
      if (g->HasEnded()) return true;
      // Each patch's drag has taken its home (in its first frame).
      for (const auto& h : g->items)
        if (!h || !h->object().getComponent<engine::Collider>()->enabled() || h->getBasePosition().x > 1e7f)
          return false;
      return g->currItemIndex < 0 && g->objectWord->localPosition() == g->wordBasePos;
    }, 3) && !g->HasEnded();
  }
  // The k-th letters of the word's patches, as they should read.
  static std::vector<std::string> target(GameWordAssemble* g) {
    std::vector<std::string> out;
    const std::string& t = g->requiredText;
    for (size_t i = 0; i < t.size();) {
      const size_t len = (static_cast<unsigned char>(t[i]) & 0x80) ? 2 : 1;
      out.push_back(t.substr(i, len));
      i += len;
    }
    return out;
  }
  // Drags the patch in slot `from` sideways onto the home of slot `to`.
  void dragSlot(GameWordAssemble* g, int from, int to) {
    Object* patch = &g->items[static_cast<size_t>(from)]->object();
    const float dx = g->items[static_cast<size_t>(to)]->getBasePosition().x - patch->localPosition().x;
    const Vec2 start = nearCorner(patch, 1, -1);
    press(start);
    for (int i = 1; i <= 8; ++i) moveTo(start + Vec2{dx * i / 8.0f, 6.0f * (i % 2)});
    release();
    seconds(0.4);
  }
  // The oracle: slot by slot, the patch with the letter that belongs there is
  // dragged onto it; the slots to its left stay as they are.
  void solveWord(GameWordAssemble* g) {
    const std::vector<std::string> want = target(g);
    for (int k = 0; k < static_cast<int>(want.size()); ++k) {
      if (letter(g, k) == want[static_cast<size_t>(k)]) continue;
      int from = k + 1;
      while (letter(g, from) != want[static_cast<size_t>(k)]) ++from;
      dragSlot(g, from, k);
      ASSERT_EQ(letter(g, k), want[static_cast<size_t>(k)]);
    }
  }
};

TEST_F(WordAssembleTest, TheOraclesSwapsSolveEveryWordAndTheLastOneWins) {
  GameWordAssemble* g = play<GameWordAssemble>("demo-word-assemble");
  ASSERT_TRUE(g);
  const int n = static_cast<int>(g->words.size());
  for (int w = 0; w < n; ++w) {
    SCOPED_TRACE(w);
    ASSERT_TRUE(ready(g));
    EXPECT_EQ(g->progressBar->GetCount(), w + 1);
    EXPECT_NE(g->getCurrText(), g->requiredText) << "the word came in unmixed";
    // Seven letters 70 apart, centred: the glyphs sit at -210 .. 210.
    std::vector<float> xs;
    for (engine::Object* o : g->objectWord->children()) xs.push_back(o->localPosition().x);
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{-210, -140, -70, 0, 70, 140, 210}));
    solveWord(g);
    EXPECT_EQ(g->countRound, w + 1);
  }
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 2));
  seconds(1.1);
  const auto* win = lastMenu("MENU-WIN");
  ASSERT_TRUE(win);
  EXPECT_EQ(win->stars, 3);
  EXPECT_FALSE(menuOpened("MENU-FAIL"));
}

TEST_F(WordAssembleTest, APatchDroppedShortOfAPlaceGoesBackAndTheTimerFails) {
  GameWordAssemble* g = play<GameWordAssemble>("demo-word-assemble");
  ASSERT_TRUE(g);
  ASSERT_TRUE(ready(g));
  const std::string before = g->getCurrText();
  Object* patch = &g->items[0]->object();
  const engine::Vec3 home = patch->localPosition();
  const Vec2 start = nearCorner(patch, -1, 1);
  press(start);
  for (int i = 1; i <= 4; ++i) moveTo(start + Vec2{20.0f * i / 4, -30.0f * i / 4});
  release();
  seconds(0.5);
  EXPECT_EQ(g->getCurrText(), before);
  EXPECT_EQ(patch->localPosition(), home);
  wait(g->timeCopper + 1);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  EXPECT_EQ(g->countRound, 0);
}

TEST_F(WordAssembleTest, AWordTooShortToMixCountsAsSolved) {
  std::string s = sceneText("demo-word-assemble");
  const std::string words = "\"КОНФЕТА\"";
  s.replace(s.find(words), words.size(), "\"КОТ\", \"А      Б\"");
  content.write("scenes/demo-word-assemble.json", s);
  newWorld();
  GameWordAssemble* g = play<GameWordAssemble>("demo-word-assemble");
  ASSERT_TRUE(g);
  ASSERT_TRUE(stepUntil([&] { return g->countRound == 2; }, 4)) << "the short words were not passed";
  ASSERT_TRUE(ready(g));
  EXPECT_EQ(g->progressBar->GetCount(), 3);
  EXPECT_FALSE(g->HasEnded());
}

TEST_F(WordAssembleTest, NoWordsLeaveTheGameInert) {
  std::string s = sceneText("demo-word-assemble");
  const size_t at = s.find("\"words\"");
  ASSERT_NE(at, std::string::npos);
  s.replace(at, s.find(']', at) + 1 - at, "\"words\": []");
  content.write("scenes/demo-word-assemble.json", s);
  newWorld();
  GameWordAssemble* g = play<GameWordAssemble>("demo-word-assemble");
  ASSERT_TRUE(g);
  seconds(1.5);
  EXPECT_TRUE(g->objectWord->children().empty());
  EXPECT_FALSE(g->HasEnded());
}

}  // namespace
