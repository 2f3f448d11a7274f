// The progress indicator variants: each one's drawing rule, and the race markers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Canvas.h"
#include "game/data/DataHooks.h"
#include "game/framework/sprites/ObjectText.h"
#include "game/framework/progress/ProgressBarAnalog.h"
#include "game/framework/progress/ProgressBarAssembled.h"
#include "game/framework/progress/ProgressBarAssembledOne.h"
#include "game/framework/progress/ProgressBarCircle.h"
#include "game/framework/progress/ProgressBarCollector.h"
#include "game/framework/progress/ProgressBarItems.h"
#include "game/framework/progress/ProgressBarScale.h"
#include "game/framework/progress/ProgressBarSlider.h"
#include "game/framework/progress/ProgressBarSliderLine.h"
#include "game/framework/progress/ProgressBarTags.h"
#include "game/framework/progress/ProgressFishki.h"
#include "game/framework/progress/ProgressTimer.h"
#include "tests/game/framework/progress_fixture.h"

namespace progress_test {
namespace {

using engine::Object;

// A sprite child whose alpha can be read back.
std::string picture(const std::string& name) {
  // The name is spliced into the JSON without escaping, so it must hold no quotes or backslashes.
  return R"({"name": ")" + name + R"(", "components": [{"type": "MeshRenderer", "material": "interface"},
             {"type": "SpriteTextureMap2D", "pictureName": "star-full.png"}]})";
}

class ProgressVariantsTest : public ProgressFixture {};

// The arrow turns from 45 down to -45 degrees as the share grows: 5 of 10 gives 45 - 90 * 0.5 = 0.
// At 10 of 10 it reaches -45, which reads back as 315, and a count of 20 stays there because the
// share is clamped.
TEST_F(ProgressVariantsTest, AnalogArrowTurnsBetweenItsAngles) {
  struct Case {
    float count;
    float worldAngle;
  };
  // Defaults -45..45: counter-clockwise at 0, drawn orientation at half, clockwise at the maximum.
  for (const Case c : {Case{0, 45}, Case{5, 0}, Case{10, 315}, Case{20, 315}}) {
    SCOPED_TRACE(c.count);
    auto* bar = make<game::ProgressBarAnalog>(R"({"objects": [{"name": "dial",
        "components": [{"type": "ProgressBarAnalog"}],
        "children": [{"name": "face", "children": [{"name": "arrow"}]}]}]})");
    step();
    bar->Init(10, c.count);
    ASSERT_TRUE(bar->arrow);
    EXPECT_EQ(bar->arrow->name(), "arrow");
    float z = bar->arrow->eulerAngles().z;
    // An angle of 0 may read back as just under 360 through rounding. Without this shift such a
    // value would fail the comparison with 0; 315 is left as it is.
    if (z > 359.99f) z -= 360;
    EXPECT_NEAR(z, c.worldAngle, 1e-3);
    world().destroy(&bar->object());
  }
}

// The scene lists the pictures as 2, 10, 1. Sorting the names as text would give 1, 10, 2, so the
// expected order shows that the numbers in the names are compared.
TEST_F(ProgressVariantsTest, AssembledLightsItsChildrenInNumberOrder) {
  const std::string scene = R"({"objects": [{"name": "pics", "components": [{"type": "ProgressBarAssembled"}],
      "children": [)" + picture("pic-2") + "," + picture("pic-10") + "," + picture("pic-1") + "]}]}";
  auto* bar = make<game::ProgressBarAssembled>(scene);
  // Checked before any step: the maximum comes from the three children as soon as the scene is
  // loaded.
  ASSERT_EQ(bar->maxCount, 3);
  std::vector<std::string> order;
  for (auto& item : bar->items) order.push_back(item->name());
  EXPECT_EQ(order, (std::vector<std::string>{"pic-1", "pic-2", "pic-10"}));
  // SetCount leaves the drawing to the next frame, hence the step before the alphas are read.
  // Redraw and Init further down draw at once and need none.
  bar->SetCount(2);
  step();
  auto alphas = [&] {
    std::vector<float> out;
    for (auto& item : bar->items) out.push_back(game::ObjBase::GetAlpha(item.get()));
    return out;
  };
  // A count of 2 lights indexes 0 and 1 with alpha 1 and dims index 2 to 0.3. The inverted scale
  // swaps the two looks around the same border.
  EXPECT_EQ(alphas(), (std::vector<float>{1, 1, 0.3f}));
  bar->invertedScale = true;
  bar->Redraw();
  EXPECT_EQ(alphas(), (std::vector<float>{0.3f, 0.3f, 1}));
  // A crossed item keeps its look; Init with another maximum deletes no scene picture.
  bar->invertedScale = false;
  // The inverted draw left item 0 at 0.3. Count 3 would light it, so its staying at 0.3 shows that
  // the redraw passes over crossed items, while items 1 and 2 go to 1.
  bar->SetCross(0);
  bar->Init(5, 3);
  EXPECT_EQ(alphas(), (std::vector<float>{0.3f, 1, 1}));
  for (auto& item : bar->items) EXPECT_TRUE(item);
}

// Unlike the plain assembled bar, which lights everything below the count, this one lights a
// single item. The count is one-based here: 2 lights index 1, and 0 lights nothing.
TEST_F(ProgressVariantsTest, AssembledOneHighlightsTheItemOfTheCount) {
  const std::string scene = R"({"objects": [{"name": "pics", "components": [{"type": "ProgressBarAssembledOne"}],
      "children": [)" + picture("p-1") + "," + picture("p-2") + "," + picture("p-3") + "]}]}";
  auto* bar = make<game::ProgressBarAssembledOne>(scene);
  step();
  ASSERT_EQ(bar->maxCount, 3);
  auto alphas = [&] {
    std::vector<float> out;
    for (auto& item : bar->items) out.push_back(game::ObjBase::GetAlpha(item.get()));
    return out;
  };
  bar->SetCount(0);
  step();
  EXPECT_EQ(alphas(), (std::vector<float>{0.3f, 0.3f, 0.3f}));
  bar->SetCount(2);
  step();
  EXPECT_EQ(alphas(), (std::vector<float>{0.3f, 1, 0.3f}));
}

TEST_F(ProgressVariantsTest, AssembledOneMakesTheHighlightPulse) {
  // The pulse is looked up in the registry by its type name, so a renamed or unregistered type
  // stops the test here instead of showing up later as a scale that never moves.
  ASSERT_TRUE(engine::TypeRegistry::instance().find(game::ProgressBarAssembledOne::kPulseType));
  const std::string scene = R"({"objects": [{"name": "pics", "components": [{"type": "ProgressBarAssembledOne"}],
      "children": [)" + picture("p-1") + "," + picture("p-2") + "]}]}";
  auto* bar = make<game::ProgressBarAssembledOne>(scene);
  step();
  bar->SetCount(1);
  // 32 frames of 1/64 second are exactly half a second.
  step(32);
  Object* lit = bar->items[0].get();
  EXPECT_LT(lit->localScale().x, 0.99f) << "shrinks towards 0.9 half a second in";
  // The small margin allows for float rounding at the low end of the pulse. The item that is not
  // highlighted must keep a scale of 1.
  EXPECT_GE(lit->localScale().x, 0.9f - 1e-4f);
  EXPECT_FLOAT_EQ(bar->items[1]->localScale().x, 1);
}

// Shares one circle scene among the tests below. The names given in "circle" and "txt" have to
// resolve to the child image and the child text; otherwise the fatal check in SetUp keeps the test
// body from running on null pointers.
class CircleTest : public ProgressFixture {
 protected:
  void SetUp() override {
    circle = make<game::ProgressBarCircle>(R"({"objects": [{"name": "PROGRESS-CIRCLE",
        "components": [{"type": "ProgressBarCircle", "circle": "fill", "txt": "text"}],
        "children": [{"name": "ui", "components": [{"type": "Canvas"}], "children": [
                        {"name": "fill", "components": [{"type": "CanvasImage", "fillMethod": "Radial360"}]}]},
                     {"name": "text", "components": [{"type": "ObjectText", "text": "", "textRus": ""}]}]}]})");
    ASSERT_TRUE(circle && circle->circle && circle->txt);
  }
  // The language is a static that outlives the test's world, so it is put back here, or a test
  // that sets it would change the suffixes in later ones.
  void TearDown() override { game::DataHooks::language = game::Language::Unknown; }
  float fill() const { return circle->circle->fillAmount; }
  std::string text() const { return circle->txt->text; }

  game::ProgressBarCircle* circle = nullptr;
};

// The fill is 1 - count / maximum, or count / maximum when inverted: 1 of 10 gives 0.9, and 3 of
// 10 inverted gives 0.3. A full share is drawn as 0.98 instead of 1, and a count past the maximum
// stops at 0.
TEST_F(CircleTest, FillShowsWhatIsLeftAndNeverQuiteEmpties) {
  struct Case {
    int count;
    bool inverted;
    float fill;
  };
  const Case cases[] = {{0, false, 0.98f}, {1, false, 0.9f}, {5, false, 0.5f}, {10, false, 0},
                        {12, false, 0},    {3, true, 0.3f},  {10, true, 0.98f}};
  EXPECT_TRUE(circle->ready) << "ready from its creation";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + (c.inverted ? " inverted" : ""));
    circle->invertedScale = c.inverted;
    // This form of Init draws immediately, so the fill can be read without a step.
    circle->Init(10, c.count, "x");
    EXPECT_NEAR(fill(), c.fill, 1e-6);
  }
}

// 2.5 rounds to 2 and leaves 0.8, where rounding halves up would give 3 and 0.7. 3.5 rounds to 4
// and leaves 0.6, which rules out cutting off the fraction.
TEST_F(CircleTest, RoundsTheCountHalvesToEven) {
  circle->Init(10, 0.0f);
  for (const auto& [count, fill] : std::vector<std::pair<float, float>>{{2.5f, 0.8f}, {3.5f, 0.6f}, {2.6f, 0.7f}}) {
    circle->Redraw(count, false);
    // The loop variable hides the member function of the same name, so the call has to go through
    // this.
    EXPECT_NEAR(this->fill(), fill, 1e-6) << count;
  }
}

TEST_F(CircleTest, InitDrawsAtOnceAndSetCountInTheNextFrame) {
  circle->Init(30, 12, "0:12");
  EXPECT_EQ(text(), "0:12");
  // 12 of 30 leaves 1 - 0.4 = 0.6.
  EXPECT_NEAR(fill(), 0.6f, 1e-6);
  EXPECT_EQ(circle->maxCount, 30);
  // The text of Init is not kept for later redraws.
  EXPECT_EQ(circle->currStrCount, "");

  circle->SetCount(6, "six", std::nullopt);
  // SetCount has only stored its values so far; the text and the fill change together in the step
  // that follows.
  EXPECT_EQ(text(), "0:12");
  step();
  EXPECT_EQ(text(), "six");
  EXPECT_NEAR(fill(), 0.8f, 1e-6);
  EXPECT_EQ(circle->maxCount, 30);

  // A maximum below 1 is ignored: drawn with the old maximum, nothing stored.
  circle->Init(0, 3, "three");
  EXPECT_EQ(text(), "three");
  // The share is taken from the kept maximum: 1 - 3 / 30 = 0.9. The stored count stays at 6, so
  // this draw and GetCount disagree on purpose.
  EXPECT_NEAR(fill(), 0.9f, 1e-6);
  EXPECT_EQ(circle->maxCount, 30);
  EXPECT_FLOAT_EQ(circle->GetCount(), 6);
}

// The suffix is chosen by the language at drawing time and is added to the count text. Both
// suffixes are filled in with different words, so a wrong choice would show.
TEST_F(CircleTest, SuffixFollowsTheLanguageAndTheBaseSlotWritesTheNumber) {
  game::DataHooks::language = game::Language::Russian;
  circle->Init(10, 1, "1");
  game::StringLocalized suffix;
  suffix.en = " steps";
  suffix.ru = " шагов";
  circle->SetCount(4, "4", suffix);
  step();
  EXPECT_EQ(text(), "4 шагов");
  EXPECT_EQ(circle->txt->textRus, "4 шагов");

  // The capture has to exist before Init, since the line it looks for is logged during that call.
  engine::log::Capture logs;
  circle->Init(10, 7.0f);  // the base's form draws through the slot with the count as text
  EXPECT_TRUE(logs.contains("--- 7"));
  // The suffix given to SetCount is kept and joins later draws, although this call passes none;
  // the count text itself is new.
  EXPECT_EQ(text(), "7 шагов");
}

TEST_F(ProgressVariantsTest, CollectorStacksCopiesHigherAndNearer) {
  // The stack and the apple stand at different places, so copies at local x 0 prove that they are
  // placed relative to the bar and not left where the apple is.
  auto* bar = make<game::ProgressBarCollector>(R"({"objects": [
      {"name": "stack", "position": [100, 50, 0], "components": [{"type": "ProgressBarCollector"}],
       "children": [{"name": "leftover"}]},
      {"name": "apple", "position": [-300, 0, 0]}]})");
  Object* apple = world().find("apple");
  step();
  EXPECT_TRUE(bar->object().children().empty()) << "the first frame clears the stack";
  EXPECT_FLOAT_EQ(bar->GetCount(), 0);
  for (int i = 0; i < 3; ++i) bar->AddCount(apple);
  ASSERT_EQ(bar->items.size(), 3u);
  // The maximum grows along with the count, as a stack has no fixed size.
  EXPECT_EQ(bar->maxCount, 3);
  EXPECT_FLOAT_EQ(bar->GetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    Object* copy = bar->items[static_cast<size_t>(i)].get();
    EXPECT_EQ(copy->parent(), &bar->object());
    EXPECT_NEAR(copy->localPosition().x, 0, 1e-4);
    // Each copy sits 30 higher and 0.1 lower in z than the one before, so the third is at y 60 and
    // z -0.2.
    EXPECT_NEAR(copy->localPosition().y, 30.0f * static_cast<float>(i), 1e-4);
    EXPECT_NEAR(copy->localPosition().z, -0.1f * static_cast<float>(i), 1e-6);
  }
  EXPECT_EQ(apple->parent(), nullptr) << "the thing itself stays where it is";

  // An addition at a crossed index is skipped.
  bar->SetCross(4);
  bar->AddCount(apple);
  EXPECT_EQ(bar->items.size(), 3u);
  EXPECT_FLOAT_EQ(bar->GetCount(), 3);

  bar->Reset();
  EXPECT_TRUE(bar->object().children().empty());
  EXPECT_TRUE(bar->items.empty());
  EXPECT_FLOAT_EQ(bar->GetCount(), 0);
  // Without a thing to copy nothing is stacked.
  bar->AddCount();
  EXPECT_TRUE(bar->items.empty());
}

TEST_F(ProgressVariantsTest, ItemsSwitchChildrenInProportion) {
  auto* bar = make<game::ProgressBarItems>(R"({"objects": [{"name": "lamps",
      "components": [{"type": "ProgressBarItems"}],
      "children": [{"name": "a"}, {"name": "b"}, {"name": "c"}, {"name": "d"}]}]})");
  step();
  auto on = [&] {
    std::vector<bool> out;
    for (auto& item : bar->items) out.push_back(item->activeSelf());
    return out;
  };
  bar->Init(8, 3);  // c = 1.5
  // Four children at 3 of 8 give 3 * 4 / 8 = 1.5. Indexes 0 and 1 lie below 1.5 and are on, so a
  // partly reached item counts as on. The inverted scale gives the exact opposite.
  EXPECT_EQ(on(), (std::vector<bool>{true, true, false, false}));
  bar->invertedScale = true;
  bar->Redraw();
  EXPECT_EQ(on(), (std::vector<bool>{false, false, true, true}));
  bar->invertedScale = false;
  bar->Init(4, 4);  // another maximum: everything off first, then drawn again
  EXPECT_EQ(on(), (std::vector<bool>{true, true, true, true}));
}

TEST_F(ProgressVariantsTest, ScaleFillerFollowsTheShareAtOnceOrAnimated) {
  auto* bar = make<game::ProgressBarScale>(R"({"objects": [{"name": "bar",
      "components": [{"type": "ProgressBarScale"}],
      "children": [{"name": "filler", "scale": [2, 4, 1]}]}]})");
  // Read before the first step, so the 0 is already in place once the scene is loaded.
  EXPECT_FLOAT_EQ(bar->GetCount(), 0) << "an unset count becomes 0";
  step();
  Object* filler = bar->filler.get();
  ASSERT_NE(filler, nullptr);
  bar->Init(4, 1);
  // The share multiplies the filler's scale from the scene on all three axes: a quarter of (2, 4,
  // 1). Inverted, it is three quarters. These fractions are exact in binary, so plain equality
  // holds.
  EXPECT_EQ(filler->localScale(), (engine::Vec3{0.5f, 1, 0.25f}));
  bar->invertedScale = true;
  bar->Init(4, 1);
  EXPECT_EQ(filler->localScale(), (engine::Vec3{1.5f, 3, 0.75f}));
  // 8 of 4 is held at 1, and the inverted share is then 0. The filler is left at scale 0, which is
  // where the animation below starts.
  bar->Init(4, 8);  // the share is clamped
  EXPECT_EQ(filler->localScale(), (engine::Vec3{0, 0, 0}));

  bar->invertedScale = false;
  bar->scaleTime = 1;
  bar->Init(4, 4);
  step(32);
  // 32 frames are half of the one second, so x is about half of 2. One frame moves it by about
  // 0.03, and the tolerance covers a difference of one frame.
  EXPECT_NEAR(filler->localScale().x, 1, 0.05f) << "half way after half the time";
  // 72 frames in all pass the 64 that the animation takes; the filler must end exactly on its full
  // scale and not overshoot.
  step(40);
  EXPECT_EQ(filler->localScale(), (engine::Vec3{2, 4, 1}));
}

// The pointer moves by (share - 0.5) * 200, so 15 of 10 puts it at 200, past the end of the
// slider. The line scales only x, by the clamped share: 5 of 10 gives 1.5 of its 3. The other axes
// must keep their scene values.
TEST_F(ProgressVariantsTest, SliderAndSliderLine) {
  auto* slider = make<game::ProgressBarSlider>(R"({"objects": [{"name": "slider",
      "components": [{"type": "ProgressBarSlider", "scaleWidth": 200}],
      "children": [{"name": "pointer", "position": [0, 7, 3]}]}]})");
  auto* line = make<game::ProgressBarSliderLine>(R"({"objects": [{"name": "line",
      "components": [{"type": "ProgressBarSliderLine"}],
      "children": [{"name": "filler", "scale": [3, 2, 1]}]}]})");
  step();
  struct Case {
    float count;
    float pointerX;  // not clamped
    float lineX;     // clamped share
  };
  for (const Case c : {Case{0, -100, 0}, Case{5, 0, 1.5f}, Case{10, 100, 3}, Case{15, 200, 3}}) {
    SCOPED_TRACE(c.count);
    slider->Init(10, c.count);
    line->Init(10, c.count);
    EXPECT_EQ(slider->pointer->localPosition(), (engine::Vec3{c.pointerX, 7, 3}));
    EXPECT_EQ(line->filler->localScale(), (engine::Vec3{c.lineX, 2, 1}));
  }
  line->invertedScale = true;
  line->Init(10, 2);
  // 2 of 10 inverted leaves 0.8 of the width, 3 * 0.8 = 2.4.
  EXPECT_NEAR(line->filler->localScale().x, 2.4f, 1e-5);
}

// With a maximum of 0 there is no share to compute. The parts start at values that no drawing rule
// would be likely to produce, so any write to them would show.
TEST_F(ProgressVariantsTest, WithoutAMaximumTheVariantsLeaveTheirPartsAlone) {
  load(R"({"objects": [
      {"name": "dial", "components": [{"type": "ProgressBarAnalog", "maxCount": 0}],
       "children": [{"name": "arrow", "rotation": [0, 0, 10]}]},
      {"name": "slider", "components": [{"type": "ProgressBarSlider", "maxCount": 0}],
       "children": [{"name": "pointer", "position": [5, 0, 0]}]},
      {"name": "scale", "components": [{"type": "ProgressBarScale", "maxCount": 0}],
       "children": [{"name": "filler", "scale": [2, 2, 2]}]},
      {"name": "line", "components": [{"type": "ProgressBarSliderLine", "maxCount": 0}],
       "children": [{"name": "filler", "scale": [3, 1, 1]}]}]})");
  step();
  // The shared base class finds all four variants at once. The new count asks each for a redraw,
  // which the following step carries out.
  for (auto* bar : world().findComponents<game::ProgressBar>()) bar->SetCount(3);
  step();
  EXPECT_NEAR(world().find("arrow")->eulerAngles().z, 10, 1e-3);
  EXPECT_EQ(world().find("slider")->children()[0]->localPosition(), (engine::Vec3{5, 0, 0}));
  EXPECT_EQ(world().find("scale")->children()[0]->localScale(), (engine::Vec3{2, 2, 2}));
  EXPECT_EQ(world().find("line")->children()[0]->localScale(), (engine::Vec3{3, 1, 1}));
}

std::string taggedScene(int n) {
  // The gems lie outside the bar and another object carries a different tag, so the bar can
  // collect the right ones only by their tag.
  std::string children;
  for (int i = n; i >= 1; --i) {  // in reverse, so that the sort shows
    if (!children.empty()) children += ",";
    children += R"({"name": "gem-)" + std::to_string(i) + R"(", "tag": "ITEM"})";
  }
  return R"({"objects": [{"name": "bar", "components": [{"type": "ProgressBarTags"}]},
                         {"name": "other", "tag": "OTHER"},
                         {"name": "gems", "children": [)" + children + "]}]}";
}

TEST_F(ProgressVariantsTest, TagsSwitchTaggedObjectsAndCrossesHideTheirShare) {
  auto* bar = make<game::ProgressBarTags>(taggedScene(10));
  step();
  bar->Init(5, 3);
  ASSERT_EQ(bar->items.size(), 10u);
  EXPECT_EQ(bar->items[0]->name(), "gem-1");
  EXPECT_EQ(bar->items[9]->name(), "gem-10");
  auto onCount = [&] {
    int n = 0;
    for (auto& item : bar->items) n += item->activeSelf() ? 1 : 0;
    return n;
  };
  // Ten objects at 3 of 5 give 6, indexes 0 to 5.
  EXPECT_EQ(onCount(), 6);
  EXPECT_TRUE(bar->items[5]->activeSelf());
  EXPECT_FALSE(bar->items[6]->activeSelf());
  // The index matches no item, yet the cross still counts: one of five steps is worth 10 / 5 = 2
  // objects, so 6 becomes 4. No entry is added to itemsCrossed.
  bar->SetCross(99);
  bar->Redraw();
  EXPECT_EQ(onCount(), 4);
  EXPECT_TRUE(bar->itemsCrossed.empty());
  bar->Reset();  // keeps the crosses
  bar->SetCount(5);
  step();
  // All ten would be on at 5 of 5; the cross kept through Reset still hides two.
  EXPECT_EQ(onCount(), 8);
}

TEST_F(ProgressVariantsTest, TagsShuffledKeepEveryObject) {
  // A fixed seed makes the shuffle repeatable. The order itself is not checked, only that a sorted
  // copy holds each gem once, with none lost or doubled.
  world().random().seed(7);
  auto* bar = make<game::ProgressBarTags>(taggedScene(6));
  bar->random = true;
  step();
  bar->Init(6, 6);
  std::vector<std::string> names;
  for (auto& item : bar->items) names.push_back(item->name());
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"gem-1", "gem-2", "gem-3", "gem-4", "gem-5", "gem-6"}));
  for (auto& item : bar->items) EXPECT_TRUE(item->activeSelf());
}

TEST_F(ProgressVariantsTest, TimerRowSpansThePrototypesWhateverTheMaximum) {
  auto* bar = make<game::ProgressTimer>(R"({"objects": [{"name": "timer",
      "components": [{"type": "ProgressTimer", "align": "LEFT"}],
      "children": [{"name": "t-on", "position": [0, 0, 0]}, {"name": "t-off", "position": [120, 160, 0]}]}]})");
  step();
  bar->Init(4, 1);
  // The spacing is the distance between the two prototypes divided by the maximum. They are 120
  // apart in x and 160 in y, so 200 in all: 200 / 4 = 50, and 200 / 5 = 40 below.
  EXPECT_EQ(xs(*bar), (std::vector<float>{0, 50, 100, 150}));
  bar->Init(5, 1);
  EXPECT_EQ(xs(*bar), (std::vector<float>{0, 40, 80, 120, 160}));
  EXPECT_EQ(looks(*bar), (std::vector<std::string>{"on", "off", "off", "off", "off"}));
}

TEST_F(ProgressVariantsTest, FishkiPlaceMarkersAndEnlargeTheLeader) {
  auto* race = make<game::ProgressFishki>(R"({"objects": [{"name": "race",
      "components": [{"type": "ProgressFishki"}],
      "children": [{"name": "fish-2", "position": [-300, -20, 1]}, {"name": "fish-1", "position": [-300, 20, 1]},
                   {"name": "fish-3", "position": [-300, -60, 1]}]}]})");
  ASSERT_EQ(race->fishki.size(), 3u);
  EXPECT_EQ(race->fishki[0]->name(), "fish-1");
  // The start is the position of the marker with the lowest number, not of the first child in the
  // scene.
  EXPECT_EQ(race->startPos, (engine::Vec3{-300, 20, 1}));
  race->SetValues({50, 100});
  Object* f1 = race->fishki[0].get();
  Object* f2 = race->fishki[1].get();
  Object* f3 = race->fishki[2].get();
  // The track runs from x -300 to 300, so 50 of 100 lands at -300 + 600 * 0.5 = 0. Only x moves;
  // each marker keeps its own y and z.
  EXPECT_EQ(f1->localPosition(), (engine::Vec3{0, 20, 1}));
  EXPECT_EQ(f2->localPosition(), (engine::Vec3{300, -20, 1}));
  EXPECT_EQ(f3->localPosition(), (engine::Vec3{-300, -60, 1})) << "a marker without a value stays";
  EXPECT_FLOAT_EQ(f2->localScale().x, 1);
  EXPECT_FLOAT_EQ(f1->localScale().x, 0.5f);
  EXPECT_FLOAT_EQ(f3->localScale().y, 0.5f);
  // Values are clamped to the track; the first of equals leads.
  race->SetValues({150, 200, -5});
  EXPECT_FLOAT_EQ(f1->localPosition().x, 300);
  EXPECT_FLOAT_EQ(f3->localPosition().x, -300);
  EXPECT_FLOAT_EQ(f1->localScale().x, 1);
  EXPECT_FLOAT_EQ(f2->localScale().x, 0.5f);
  // A track without length keeps every marker at the start.
  race->maxValue = 0;
  race->SetValues({50, 0});
  EXPECT_FLOAT_EQ(f1->localPosition().x, -300);
  EXPECT_FLOAT_EQ(f2->localPosition().x, -300);
}

}  // namespace
}  // namespace progress_test
