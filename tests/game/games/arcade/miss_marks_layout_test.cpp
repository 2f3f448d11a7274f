// The miss marks of the games that cross out a step of their row: every step
// crossed at once, the marks lie side by side without overlapping, on their
// bar, on the screen and clear of the pause button and of the rink's frame.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/arcade/GameCraftDive.h"
#include "game/games/arcade/GameSkating.h"
#include "game/games/arcade/GameSkatingPoints.h"
#include "tests/support/DrawnBounds.h"
#include "tests/support/PlayFixture.h"

namespace {

using testing_support::drawn;
using testing_support::Rect;

// The rink's blue frame reaches this far beyond its walls (the backdrop's picture).
constexpr float kRinkFrame = 16;

class MissMarksTest : public testing_support::PlayFixture {
 protected:
  game::ProgressBar* bar(const std::string& scene) {
    if (scene == "demo-craft-dive") {
      auto* g = play<game::GameCraftDive>(scene);
      return g ? g->progress.get() : nullptr;
    }
    if (scene == "demo-skating") {
      auto* g = play<game::GameSkating>(scene);
      return g ? g->progress.get() : nullptr;
    }
    auto* g = play<game::GameSkatingPoints>(scene);
    return g ? g->progress.get() : nullptr;
  }
  // The rink inside its frame, from the walls' colliders; empty without a rink.
  Rect rink() {
    Rect r;
    for (const char* wall : {"wall-left", "wall-right", "wall-top", "wall-bottom"})
      if (engine::Object* w = game::ObjBase::findWithNameDeep(&game::Game::currGame->object(), wall))
        r.add(w->position().x, w->position().y);
    if (r.empty()) return r;
    r.x0 -= kRinkFrame, r.y0 -= kRinkFrame, r.x1 += kRinkFrame, r.y1 += kRinkFrame;
    return r;
  }
};

TEST_F(MissMarksTest, MarksLieSideBySideOnTheirBarClearOfTheDisplayAndTheRink) {
  for (const std::string scene : {"demo-craft-dive", "demo-skating", "demo-skating-points"}) {
    SCOPED_TRACE(scene);
    newWorld();
    game::ProgressBar* b = bar(scene);
    ASSERT_TRUE(b);
    step(2);
    ASSERT_GE(b->maxCount, 2);
    for (int i = 0; i < b->maxCount; ++i) b->SetCross(i);
    step(2);
    Rect row;  // the bar's items
    for (const auto& item : b->items) {
      ASSERT_TRUE(item);
      const Rect r = drawn(item.get());
      row.add(r.x0, r.y0), row.add(r.x1, r.y1);
    }
    const Rect pause = drawn(game::ObjBase::findWithNameDeep(&game::Game::currGame->object(), "button-pause"));
    const Rect ice = rink();
    std::vector<Rect> marks;
    for (int i = 0; i < b->maxCount; ++i) {
      SCOPED_TRACE(i);
      ASSERT_TRUE(b->itemsCrossed[static_cast<size_t>(i)]);
      const Rect m = drawn(b->itemsCrossed[static_cast<size_t>(i)].get());
      ASSERT_FALSE(m.empty());
      EXPECT_TRUE(m.x0 >= row.x0 - 0.5f && m.x1 <= row.x1 + 0.5f && m.y0 >= row.y0 - 0.5f && m.y1 <= row.y1 + 0.5f)
          << "mark " << m.text() << " off its bar " << row.text();
      EXPECT_TRUE(m.x0 >= -512 && m.x1 <= 512 && m.y0 >= -384 && m.y1 <= 384) << "off the screen: " << m.text();
      EXPECT_FALSE(m.overlaps(pause)) << m.text() << " on the pause button " << pause.text();
      EXPECT_FALSE(m.overlaps(ice)) << m.text() << " on the rink " << ice.text();
      for (const Rect& o : marks) EXPECT_FALSE(m.overlaps(o)) << m.text() << " on " << o.text();
      marks.push_back(m);
    }
  }
}

}  // namespace
