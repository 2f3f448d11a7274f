// The base progress bar: the row of on/off copies, counting, the timed
// count-up, cross marks and their placeholders, prototype discovery.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/framework/progress/ProgressBar.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"
#include "tests/game/framework/progress_fixture.h"

namespace progress_test {
namespace {

using game::ProgressBar;
using Looks = std::vector<std::string>;

// An off item at x 0 and an on item at x 40: a step of (40, 0, 0).
std::string barScene(const std::string& settings) {
  // The settings are pasted right after the type name, so they must be empty or start with a
  // comma.
  return R"({"objects": [{"name": "bar", "components": [{"type": "ProgressBar")" + settings +
         R"(}], "children": [{"name": "item-off", "position": [0, 0, 0]},
                             {"name": "item-on", "position": [40, 0, 0], "scale": [2, 2, 1]}]}]})";
}

class ProgressBarTest : public ProgressFixture {
 protected:
  // The frame stepped here lets the bar find its prototypes and become ready. Without it, Init
  // would only store its values and the items would stay empty.
  ProgressBar* readyBar(const std::string& settings = "") {
    ProgressBar* bar = make<ProgressBar>(barScene(settings));
    step();
    return bar;
  }
};

TEST_F(ProgressBarTest, RowFollowsAlignmentCountAndInversion) {
  struct Case {
    const char* align;
    bool inverted;
    float count;
    std::vector<float> x;
    Looks looks;
  };
  // Positions are listed in item order. Five items at a step of 40 span 160, so CENTER starts at
  // -80, and RIGHT puts item 0 at 160 and runs down to 0.
  const Case cases[] = {
      {"LEFT", false, 2, {0, 40, 80, 120, 160}, {"on", "on", "off", "off", "off"}},
      {"CENTER", false, 2, {-80, -40, 0, 40, 80}, {"on", "on", "off", "off", "off"}},
      {"RIGHT", false, 2, {160, 120, 80, 40, 0}, {"on", "on", "off", "off", "off"}},
      {"LEFT", true, 2, {0, 40, 80, 120, 160}, {"off", "off", "on", "on", "on"}},
      // A fraction turns an item on only once it is fully reached.
      {"LEFT", false, 2.5f, {0, 40, 80, 120, 160}, {"on", "on", "off", "off", "off"}},
      {"LEFT", false, 5, {0, 40, 80, 120, 160}, {"on", "on", "on", "on", "on"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.align) + (c.inverted ? " inverted" : "") + " count " + std::to_string(c.count));
    ProgressBar* bar = readyBar(std::string(R"(, "align": ")") + c.align + R"(", "invertedScale": )" +
                                (c.inverted ? "true" : "false"));
    ASSERT_TRUE(bar && bar->ready);
    bar->Init(5, c.count);  // drawn at once on a ready bar
    EXPECT_EQ(xs(*bar), c.x);
    EXPECT_EQ(looks(*bar), c.looks);
    for (const auto& item : bar->items) {
      ASSERT_TRUE(item);
      EXPECT_EQ(item->parent(), &bar->object());
      // The prototypes are hidden once found, so a copy has to be active in its own right.
      EXPECT_TRUE(item->activeSelf());
      // The copy keeps its prototype's scale.
      const bool on = item->name() == "item-on";
      EXPECT_FLOAT_EQ(item->localScale().x, on ? 2.0f : 1.0f);
    }
    // Every case loads another object named "bar" into the same world, so the old one goes first
    // to keep lookups by name unambiguous.
    bar->object().world().destroy(&bar->object());
  }
}

TEST_F(ProgressBarTest, PrototypesAreFoundByNameStepAndHidden) {
  // Two names end in "-on" to show that the first child wins, and the configured step of 1 must
  // give way to the measured one.
  ProgressBar* bar = make<ProgressBar>(R"({"objects": [{"name": "bar",
      "components": [{"type": "ProgressBar", "dv": [1, 1, 1]}],
      "children": [{"name": "x-on", "position": [10, 50, 2]}, {"name": "x-off", "position": [40, 20, 0]},
                   {"name": "second-on", "position": [0, 0, 0]}]}]})");
  step();
  ASSERT_TRUE(bar->protoOn && bar->protoOff);
  EXPECT_EQ(bar->protoOn->name(), "x-on");
  EXPECT_EQ(bar->protoOff->name(), "x-off");
  // The absolute difference of the two places.
  EXPECT_EQ(bar->dv, (engine::Vec3{30, 30, 2}));
  EXPECT_FALSE(bar->protoOn->activeSelf());
  EXPECT_FALSE(bar->protoOff->activeSelf());
  EXPECT_TRUE(bar->ready);
}

TEST_F(ProgressBarTest, WithoutPrototypesNothingIsDrawnAndTheStepStays) {
  ProgressBar* bar = make<ProgressBar>(R"({"objects": [{"name": "bar",
      "components": [{"type": "ProgressBar", "dv": [7, 0, 0], "maxCount": 3, "currCount": 1}]}]})");
  step();
  EXPECT_EQ(bar->dv, (engine::Vec3{7, 0, 0}));
  // The row still gets a slot for each of its three items, but with nothing to copy the slots stay
  // empty.
  EXPECT_EQ(looks(*bar), (Looks{"-", "-", "-"}));
  EXPECT_TRUE(bar->object().children().empty());
}

TEST_F(ProgressBarTest, ChangesBeforeTheFirstFrameAreDrawnThenLaterOnesInTheNextFrame) {
  ProgressBar* bar = make<ProgressBar>(barScene(R"(, "align": "LEFT")"));
  // No frame has run since loading, so these three calls only change the stored count: 0, then 1,
  // then 2. The first drawing shows the final 2.
  bar->Init(3, 0);
  bar->SetCount(1);
  bar->AddCount();
  EXPECT_TRUE(bar->items.empty());  // only stored before the first frame
  step();
  EXPECT_EQ(looks(*bar), (Looks{"on", "on", "off"}));

  bar->SetCount(3);
  // On a ready bar SetCount only raises this flag, and the next frame does the drawing. Init
  // differs: it draws at once.
  EXPECT_TRUE(bar->doRedraw);
  EXPECT_EQ(looks(*bar), (Looks{"on", "on", "off"}));
  step();
  EXPECT_FALSE(bar->doRedraw);
  EXPECT_EQ(looks(*bar), (Looks{"on", "on", "on"}));
  EXPECT_FLOAT_EQ(bar->GetCount(), 3);
}

TEST_F(ProgressBarTest, CountingSteps) {
  struct Case {
    const char* what;
    float start;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*op)(ProgressBar&);
    float want;
  };
  // An unset count of -1 is treated as 0 before adding, so the result is 1 and not 0. Going down
  // stops at 0: 0.5 gives 0, not -0.5.
  const Case cases[] = {
      {"AddCount on an unset count", -1, [](ProgressBar& b) { b.AddCount(); }, 1},
      {"AddCount", 2, [](ProgressBar& b) { b.AddCount(); }, 3},
      {"DecCount at 0", 0, [](ProgressBar& b) { b.DecCount(); }, 0},
      {"DecCount below 1", 0.5f, [](ProgressBar& b) { b.DecCount(); }, 0},
      {"DecCount", 3, [](ProgressBar& b) { b.DecCount(); }, 2},
      {"Reset", 4, [](ProgressBar& b) { b.Reset(); }, 0},
      {"Init below 1 keeps the count", 4, [](ProgressBar& b) { b.Init(0, 1); }, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgressBar* bar = readyBar();
    bar->Init(5, c.start);
    c.op(*bar);
    // Read without stepping a frame, because the count changes at once even where the drawing
    // waits.
    EXPECT_FLOAT_EQ(bar->GetCount(), c.want);
    // Matters most for Init(0, 1), which must leave the maximum alone as well as the count.
    EXPECT_EQ(bar->maxCount, 5);
    bar->object().world().destroy(&bar->object());
  }
}

TEST_F(ProgressBarTest, TimedAdditionRisesLinearlyAndRedrawsEveryFrame) {
  ProgressBar* bar = readyBar(R"(, "align": "LEFT")");
  bar->Init(5, 0);
  // 3 over 1.5 s is a rate of 2 per second, so the count should be 1.5 after 0.75 s.
  bar->AddCount(3, 1.5f);
  const double start = world().time();
  // Kept only to compare identity: a redraw replaces the copies, so this pointer must not be
  // followed after the next step.
  engine::Object* first = bar->items[0].get();
  step();
  EXPECT_NE(bar->items[0].get(), first) << "the bar redraws while the count runs";
  while (world().time() - start < 0.75 - 1e-9) step();
  EXPECT_NEAR(bar->GetCount(), 1.5f, 1e-4f);
  // At 1.5 only the first item is on; the second needs a full 2.
  EXPECT_EQ(looks(*bar), (Looks{"on", "off", "off", "off", "off"}));
  while (world().time() - start < 1.5 + 1e-9) step();
  EXPECT_FLOAT_EQ(bar->GetCount(), 3);
  // Back at zero once the whole amount has been added, which also ends the redraws checked below.
  EXPECT_EQ(bar->addCountSumm, 0);
  EXPECT_EQ(looks(*bar), (Looks{"on", "on", "on", "off", "off"}));
  // Finished: no more redraws.
  first = bar->items[0].get();
  step(3);
  EXPECT_EQ(bar->items[0].get(), first);
  EXPECT_FLOAT_EQ(bar->GetCount(), 3);
}

TEST_F(ProgressBarTest, ANewTimedAdditionDropsTheRestOfTheOldOne) {
  ProgressBar* bar = readyBar();
  bar->Init(10, 0);
  bar->AddCount(4, 1);
  step(32);  // half a second: 2 added
  EXPECT_NEAR(bar->GetCount(), 2, 1e-4f);
  // Replaces the 2 still to come from the first addition: 2 - 1 = 1. Had the rest been kept, the
  // count would end at 3.
  bar->AddCount(-1, 0.5f);
  // 32 frames cover the half second; the extra 8 show that the count stays put afterwards.
  step(40);
  EXPECT_NEAR(bar->GetCount(), 1, 1e-4f);
}

TEST_F(ProgressBarTest, TimedAdditionWithoutTimeAddsEverythingAtOnce) {
  ProgressBar* bar = readyBar();
  bar->Init(5, 1);
  // With no duration there is no rate to work out, so the next frame adds the full 2 to the 1.
  bar->AddCount(2, 0);
  step();
  EXPECT_FLOAT_EQ(bar->GetCount(), 3);
  EXPECT_EQ(bar->addCountSumm, 0);
  // Started and applied within one clock reading.
  bar->AddCount(1, 0);
  // Called directly so that the clock does not move: elapsed time and duration are both zero, and
  // the addition must still be applied.
  bar->OnFrame();
  EXPECT_FLOAT_EQ(bar->GetCount(), 4);
}

TEST_F(ProgressBarTest, CrossMarkKeepsItsItemThroughRedrawsUntilReset) {
  ProgressBar* bar = readyBar(R"(, "align": "LEFT")");
  bar->Init(3, 0);
  bar->SetCross(1);
  // Marks are stored by item index, so the list grows to index + 1, here 2.
  ASSERT_EQ(bar->itemsCrossed.size(), 2u);
  engine::Object* item1 = bar->items[1].get();
  engine::Object* mark = bar->itemsCrossed[1].get();
  ASSERT_TRUE(item1 && mark);
  // Reset deletes the mark, and only a handle can tell that afterwards.
  engine::Handle<engine::Object> markHandle = mark;
  EXPECT_EQ(mark->parent(), item1);
  // The place is relative to the item, half a unit off its plane along z.
  EXPECT_EQ(mark->localPosition(), (engine::Vec3{0, 0, -0.5f}));
  EXPECT_TRUE(mark->activeSelf());
  // Without a template the mark is the interface atlas's close icon.
  auto* spr = mark->getComponent<game::SpriteTextureMap2D>();
  ASSERT_NE(spr, nullptr);
  EXPECT_EQ(spr->getPictureName(), "icon-close.png");

  bar->SetCount(3);
  step();
  // A crossed item is left out of the redraw: it stays the same object with its old "off" look,
  // although a count of 3 would turn it on.
  EXPECT_EQ(bar->items[1].get(), item1);
  EXPECT_EQ(looks(*bar), (Looks{"on", "off", "on"}));

  bar->Reset();
  EXPECT_FALSE(markHandle) << "the mark is deleted";
  EXPECT_TRUE(bar->itemsCrossed.empty());
  bar->SetCount(2);
  step();
  // With the marks gone, item 1 is redrawn like the others and follows the count again.
  EXPECT_EQ(looks(*bar), (Looks{"on", "on", "off"}));
}

TEST_F(ProgressBarTest, CrossTemplateIsCopiedAndTwoCrossesGiveTwoMarks) {
  ProgressBar* bar = make<ProgressBar>(R"({"objects": [
      {"name": "cross"},
      {"name": "bar", "components": [{"type": "ProgressBar", "crossProto": "cross"}],
       "children": [{"name": "a-off"}, {"name": "a-on", "position": [10, 0, 0]}]}]})");
  step();
  bar->Init(2, 0);
  bar->SetCross(0);
  bar->SetCross(0);
  engine::Object* item0 = bar->items[0].get();
  int marks = 0;
  // Copies keep the template's name. The second cross on the same item adds a mark instead of
  // replacing the first.
  for (engine::Object* c : item0->children()) marks += c->name() == "cross" ? 1 : 0;
  EXPECT_EQ(marks, 2);
}

TEST_F(ProgressBarTest, CrossBeforeDrawingLeavesAPlaceholderAndTheItemUndrawn) {
  ProgressBar* bar = make<ProgressBar>(barScene(R"(, "align": "LEFT")"));
  bar->Init(3, 3);
  // No items exist before the first frame, so there is nothing to attach a mark to. A parentless
  // placeholder takes the slot instead.
  bar->SetCross(2);
  ASSERT_EQ(bar->itemsCrossed.size(), 3u);
  ASSERT_TRUE(bar->itemsCrossed[2]);
  EXPECT_EQ(bar->itemsCrossed[2]->name(), "CROSS-GHOST");
  EXPECT_EQ(bar->itemsCrossed[2]->parent(), nullptr);
  step();
  // A count of 3 would light all three, but the filled slot makes the drawing pass over item 2.
  EXPECT_EQ(looks(*bar), (Looks{"on", "on", "-"}));
}

TEST_F(ProgressBarTest, NegativeCrossIndexIsIgnored) {
  ProgressBar* bar = readyBar();
  bar->Init(3, 1);
  engine::log::Capture logs;
  bar->SetCross(-1);
  // The index is refused before the list is resized, so no slot appears.
  EXPECT_TRUE(bar->itemsCrossed.empty());
  EXPECT_TRUE(logs.contains("no item -1"));
}

TEST_F(ProgressBarTest, AnotherMaximumClearsCopiesAndMarks) {
  ProgressBar* bar = readyBar(R"(, "align": "LEFT")");
  bar->Init(5, 2);
  bar->SetCross(0);
  // Handles again, since the new maximum destroys both objects.
  engine::Handle<engine::Object> oldItem = bar->items[4].get();
  engine::Handle<engine::Object> oldMark = bar->itemsCrossed[0].get();
  bar->Init(6, 0);
  EXPECT_FALSE(oldItem);
  EXPECT_FALSE(oldMark);
  EXPECT_TRUE(bar->itemsCrossed.empty());
  EXPECT_EQ(looks(*bar), Looks(6, "off"));
  EXPECT_EQ(xs(*bar), (std::vector<float>{0, 40, 80, 120, 160, 200}));
  // The two prototypes and six copies.
  EXPECT_EQ(bar->object().children().size(), 8u);
}

}  // namespace
}  // namespace progress_test
