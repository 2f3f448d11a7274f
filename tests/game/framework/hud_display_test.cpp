// The heads-up display on its real template: binding, star pictures, the
// circle's operations and the star dots.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/framework/menus/Interface.h"
#include "game/framework/sprites/ObjectText.h"
#include "game/framework/touch/TouchObject.h"
#include "tests/game/framework/progress_fixture.h"

namespace progress_test {
namespace {

using engine::Vec3;
using game::Interface;

// Every test works on a display freshly made from the "INTERFACE" template. The world owns it, so
// hud is a plain pointer that is never deleted here. A failed assertion in SetUp keeps the test
// body from running on a null hud.
class HudDisplayTest : public ProgressFixture {
 protected:
  void SetUp() override {
    engine::Object* o = world().instantiate("INTERFACE");
    ASSERT_NE(o, nullptr);
    hud = o->getComponent<Interface>();
    ASSERT_NE(hud, nullptr);
  }
  void TearDown() override { game::TouchObject::ResetForTests(); }

  float fill() const { return hud->progressCircle->circle->fillAmount; }
  std::string text() const { return hud->progressCircle->txt->text; }
  // An unbound star reads as "none", so it shows up as a mismatch in the comparison instead of a
  // null access.
  std::vector<std::string> stars() const {
    std::vector<std::string> out;
    for (auto& s : hud->sprStars) out.push_back(s ? s->getPictureName() : "none");
    return out;
  }

  Interface* hud = nullptr;
};

TEST_F(HudDisplayTest, TemplateBindsEveryPart) {
  ASSERT_TRUE(hud->progressCircle);
  EXPECT_EQ(hud->progressCircle->object().name(), "PROGRESS-CIRCLE");
  EXPECT_TRUE(hud->progressCircle->circle) << "the circle's radial image";
  EXPECT_TRUE(hud->progressCircle->txt) << "the circle's text";
  EXPECT_EQ(hud->GetProgressBar(), hud->progressCircle.get());
  for (size_t k = 0; k < 3; ++k) {
    ASSERT_TRUE(hud->starDots[k]);
    // Template names count from 1, the arrays from 0.
    EXPECT_EQ(hud->starDots[k]->name(), "star-dot-" + std::to_string(k + 1));
    ASSERT_TRUE(hud->sprStars[k]);
    EXPECT_EQ(hud->sprStars[k]->object().name(), "star-" + std::to_string(k + 1));
  }
  engine::Object* pause = hud->findWithNameDeep("button-pause");
  ASSERT_NE(pause, nullptr);
  auto* touch = pause->getComponent<game::TouchObject>();
  ASSERT_NE(touch, nullptr);
  // The template's own set-up has already given the button its action; no test code has attached
  // one at this point.
  EXPECT_TRUE(touch->onTapActionExtern);
}

TEST_F(HudDisplayTest, SetStarsShowsFullStarsUpToTheCount) {
  const std::string F = "star-full.png", E = "star-empty.png";
  struct Case {
    int stars;
    std::vector<std::string> want;
  };
  // Counts outside 0 to 3 are part of the contract: -1 looks like 0, and 5 looks like 3.
  const Case cases[] = {{-1, {E, E, E}}, {0, {E, E, E}}, {1, {F, E, E}},
                        {2, {F, F, E}},  {3, {F, F, F}}, {5, {F, F, F}}};
  for (const Case& c : cases) {
    hud->SetStars(c.stars);
    EXPECT_EQ(stars(), c.want) << c.stars;
  }
}

TEST_F(HudDisplayTest, AFailEmptiesTheStarsAndALaterCountLightsNone) {
  const std::string E = "star-empty.png";
  // All three stars are lit first, so the empty pictures afterwards can only come from the fail.
  hud->SetStars(3);
  hud->ShowFailed();
  EXPECT_EQ(stars(), (std::vector<std::string>{E, E, E}));
  // A game that still reports its count after the fail lights nothing.
  hud->SetStars(2);
  EXPECT_EQ(stars(), (std::vector<std::string>{E, E, E}));
}

TEST_F(HudDisplayTest, ProgressCircleOverloads) {
  hud->SetProgressCircle(10, 4);
  EXPECT_EQ(text(), "4");
  // The fill is the share still left, not the share used: 1 - 4/10 = 0.6.
  EXPECT_NEAR(fill(), 0.6f, 1e-6);

  hud->SetProgressCircle(30, 12, "0:12");
  EXPECT_EQ(text(), "0:12");
  EXPECT_NEAR(fill(), 0.6f, 1e-6);

  // The value-only forms keep the maximum and draw in the next frame.
  hud->SetProgressCircle(6);
  // The old text must still stand here, because the new value is drawn only by the step that
  // follows. The maximum stays 30 from the call before, so 6 fills 1 - 6/30 = 0.8, and 3 later
  // fills 0.9.
  EXPECT_EQ(text(), "0:12");
  step();
  EXPECT_EQ(text(), "6");
  EXPECT_NEAR(fill(), 0.8f, 1e-6);
  hud->SetProgressCircle(3, std::string("3 left"));
  step();
  EXPECT_EQ(text(), "3 left");
  EXPECT_NEAR(fill(), 0.9f, 1e-6);
  EXPECT_EQ(hud->progressCircle->maxCount, 30);

  // Through what a screen holds.
  game::HeadsUpDisplay* display = hud;
  // The same call through the base class draws at once, without a step. A value equal to the
  // maximum leaves nothing of the circle.
  display->SetProgressCircle(20, 20);
  EXPECT_EQ(text(), "20");
  EXPECT_NEAR(fill(), 0, 1e-6);
}

TEST_F(HudDisplayTest, InitStarsPutsTheDotsAtTheirShareClockwiseFromTheTop) {
  // Distance and depth are taken from the template before any placing, since InitStars may turn a
  // dot around the centre but must not move it nearer, farther or in depth.
  std::vector<float> radius;
  std::vector<float> depth;
  for (auto& d : hud->starDots) {
    radius.push_back(d->localPosition().xy().length());
    depth.push_back(d->localPosition().z);
  }
  struct Case {
    const char* what;
    float copper, silver, gold, max;
    float angles[3];  // degrees, counter-clockwise from the right
  };
  // The expected angle is 90 - 360 * value / maximum, with copper as the maximum when max is 0.
  // For 30/20/10, silver gives 90 - 240 = -150 and gold 90 - 120 = -30; copper makes a full turn
  // back to 90. With its own maximum of 4, copper 2 lands at -90.
  const Case cases[] = {
      {"time thresholds", 60, 30, 15, 0, {90, -90, 0}},
      {"level 30/20/10", 30, 20, 10, 0, {90, -150, -30}},
      {"mistakes (maximum, 2, 1, 0)", 4, 2, 1, 0, {90, -90, 0}},
      {"own maximum", 2, 1, 0, 4, {-90, 0, 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hud->InitStars(c.copper, c.silver, c.gold, c.max);
    for (size_t k = 0; k < 3; ++k) {
      const Vec3 p = hud->starDots[k]->localPosition();
      const float a = c.angles[k] * engine::kDegToRad;
      EXPECT_NEAR(p.x, radius[k] * std::cos(a), 1e-3) << "dot " << k + 1;
      EXPECT_NEAR(p.y, radius[k] * std::sin(a), 1e-3) << "dot " << k + 1;
      EXPECT_FLOAT_EQ(p.z, depth[k]);
    }
  }
}

TEST_F(HudDisplayTest, InitStarsWithNothingToPlaceLeavesTheDots) {
  // A valid placing comes first, so the later comparison is against positions InitStars has set
  // itself.
  hud->InitStars(60, 30, 15, 0);
  std::vector<Vec3> before;
  for (auto& d : hud->starDots) before.push_back(d->localPosition());
  hud->InitStars(0, 2, 1, 0);  // no scale for the turn
  hud->InitStars(0, 0, 0, 0);
  for (size_t k = 0; k < 3; ++k) {
    const Vec3 p = hud->starDots[k]->localPosition();
    // Dividing by a zero maximum would give an infinite or undefined angle and carry it into the
    // position; this check names that failure apart from a dot that merely moved.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_EQ(p, before[k]);
  }
}

TEST_F(HudDisplayTest, DisplayWithoutDotsOrStarsTakesEveryCall) {
  // Only the component itself is present, with no children, so each call below has to cope with
  // missing dots, stars and circle.
  engine::Object* bare = world().instantiateFromString(
      R"({"object": {"name": "INTERFACE", "components": [{"type": "Interface"}]}})");
  auto* empty = bare->getComponent<Interface>();
  ASSERT_NE(empty, nullptr);
  empty->InitStars(60, 30, 15, 0);
  empty->SetStars(2);
  empty->SetProgressCircle(10, 3);
  empty->SetProgressCircle(4);
  // The value-only form leaves its drawing to the next frame, so a frame must run to exercise that
  // path without a circle.
  step();
  EXPECT_FALSE(empty->progressCircle);
  EXPECT_EQ(empty->GetProgressBar(), nullptr);
}

TEST_F(HudDisplayTest, ButtonWithoutActionIsHidden) {
  engine::Object* pause = hud->findWithNameDeep("button-pause");
  // A null action hides the button object itself, and attaching a real one later must show it
  // again.
  hud->attachButonAction("button-pause", nullptr);
  EXPECT_FALSE(pause->activeSelf());
  int taps = 0;
  hud->attachButonAction("button-pause", [&] { ++taps; });
  EXPECT_TRUE(pause->activeSelf());
  // Taps through the touch component, as the button would; a count of exactly 1 shows the new
  // action is bound once.
  pause->getComponent<game::TouchObject>()->activateOnTap();
  EXPECT_EQ(taps, 1);
  hud->attachButonAction("no-such-button", [&] { ++taps; });  // nothing to bind
}

}  // namespace
}  // namespace progress_test
