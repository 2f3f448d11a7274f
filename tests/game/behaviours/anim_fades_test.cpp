// Fades, blinks and hide-unhide.
#include <cmath>
#include <string>

#include "engine/anim/ValueAnimations.h"
#include "engine/physics/Colliders.h"
#include "game/behaviours/ObjectFades.h"
#include "tests/game/behaviours/anim_fixture.h"

namespace {

using anim_test::AnimFixture;

class AnimFadeTest : public AnimFixture {
 protected:
  // Steps for `s` seconds and counts the separate times the alpha touches `low`.
  int dips(engine::Object* o, double s, float low) {
    int n = 0;
    bool in = false;
    // Stepping by 1/64 keeps t exact. For s = 1.3 the loop runs 84 frames, since 83/64 is still
    // below 1.3.
    for (double t = 0; t < s; t += kFrame) {
      frames();
      const float a = alphaOf(o);
      EXPECT_FALSE(std::isnan(a));
      // The small margin absorbs rounding: with low = 0.25, an alpha up to 0.2501 counts as
      // touching.
      const bool now = a <= low + 1e-4f;
      // Counts on entry, so an alpha that stays low for several frames is one dip, and it must
      // rise again before the next one counts.
      if (now && !in) ++n;
      in = now;
    }
    return n;
  }
};

TEST_F(AnimFadeTest, BlinkRunsItsCountAndEndsAtTheTopOnTheObjectOrItsRenderers) {
  struct Case {
    const char* name;
    int renderedChildren;  // 0: the object itself is tinted
  };
  for (const Case& c : {Case{"own renderer", 0}, Case{"three child renderers", 3}}) {
    SCOPED_TRACE(c.name);
    engine::Object* o = object(c.name, c.renderedChildren == 0);
    for (int i = 0; i < c.renderedChildren; ++i) object("petal" + std::to_string(i), true, o);
    // One child stands for its siblings while the dips are counted; the loop at the end checks
    // that each of them came back to full alpha.
    engine::Object* probe = c.renderedChildren ? o->children().front() : o;
    auto* b = o->addComponent<game::ObjectBlink>();
    b->alphaMin = 0.25f;
    frames(1);
    EXPECT_FLOAT_EQ(b->alphaMax, 1);
    b->onTapAction();
    EXPECT_TRUE(b->started);
    b->onTapAction();  // a tap while blinking changes nothing
    // Three dips are six fades, three down and three up. The 1.3 seconds leave room for a surplus
    // one to show.
    EXPECT_EQ(dips(probe, 1.3, 0.25f), 3);
    EXPECT_FALSE(b->started);
    EXPECT_EQ(b->count, 0);
    for (engine::Object* r : c.renderedChildren ? o->children() : std::vector<engine::Object*>{o})
      EXPECT_FLOAT_EQ(alphaOf(r), 1);
    EXPECT_FALSE(engine::anim::of(o).isRunning(probe));  // no seventh fade
  }
}

TEST_F(AnimFadeTest, BlinkStartedInCodeBeforeItsFirstFrameAndWithZeroSettings) {
  // A runner adds the blink in code and starts it at once.
  auto* b = make<game::ObjectBlink>("runner");
  b->blinkTime = 0.5f;
  b->alphaMin = 0.5f;
  b->ignoreTap = true;
  // No frame has run since the component was added, so the blink has to work without any set-up
  // done on a first frame. The tap that follows must not change the count of three dips.
  b->StartBlink();
  b->onTapAction();
  EXPECT_EQ(dips(&b->object(), 0.7, 0.5f), 3);
  EXPECT_FALSE(b->started);
  EXPECT_FLOAT_EQ(alphaOf(&b->object()), 1);

  // The first pair has no duration, the second no blinks. Either way the blink must end within 12
  // frames, about 0.19 seconds, at full alpha and without a division by zero leaving NaN behind.
  for (auto [time, count] : {std::pair{0.0f, 3}, std::pair{1.0f, 0}}) {
    SCOPED_TRACE(count);
    auto* z = make<game::ObjectBlink>("zero");
    z->blinkTime = time;
    z->blinkCount = count;
    frames(1);
    z->StartBlink();
    frames(12);
    EXPECT_FALSE(z->started);
    EXPECT_FALSE(std::isnan(alphaOf(&z->object())));
    EXPECT_FLOAT_EQ(alphaOf(&z->object()), 1);
  }
}

TEST_F(AnimFadeTest, SineFadeCycles) {
  struct Case {
    const char* name;
    bool oneWay, fadeUpFirst;
    double checkAt;
    float alphaAt;
    float endAlpha;
    const char* message;
  };
  // The halfway alphas follow a sine: rising gives sin(45°) = 0.7071, falling gives 1 - 0.7071 =
  // 0.2929. The two-way case is checked at its lowest point, after one second.
  const Case cases[] = {
      {"two-way from the top", false, false, 1.0, 0, 1, "message:rise"},
      {"one way up", true, true, 0.5, 0.7071f, 1, "message:rise"},
      {"one way down", true, false, 0.5, 0.2929f, 0, "message:fall"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The event list belongs to the fixture and outlives a case, so the messages of the case
    // before are dropped first.
    events.clear();
    auto* f = make<game::ObjectFade>(c.name);
    f->oneWay = c.oneWay;
    f->fadeUpFirst = c.fadeUpFirst;
    f->messageRiseFinish = "rise";
    f->messageFadeFinish = "fall";
    frames(1);
    if (c.fadeUpFirst) {
      EXPECT_FLOAT_EQ(alphaOf(&f->object()), 0);
    }
    f->onTapAction();
    seconds(c.checkAt);
    EXPECT_NEAR(alphaOf(&f->object()), c.alphaAt, 0.03);
    f->onTapAction();  // ignored while running
    // Brings each case to 2.2 seconds in total, enough for a two-way fade of one second down and
    // one second up.
    seconds(2.2 - c.checkAt);
    EXPECT_TRUE(f->stop);
    EXPECT_FLOAT_EQ(alphaOf(&f->object()), c.endAlpha);
    // One message per start: the two-way fade reports its final rise and says nothing at the
    // bottom, and the second tap adds no further message.
    EXPECT_EQ(events, std::vector<std::string>{c.message});
  }
}

TEST_F(AnimFadeTest, SineFadeColliderThresholdAndZeroTime) {
  auto* f = make<game::ObjectFade>("gate");
  auto* box = f->object().addComponent<engine::BoxCollider>();
  f->minColliderAplpha = 0.5f;
  f->fadeTime = 0.5f;
  f->Go();
  bool sawOff = false;
  // 70 frames are about 1.09 seconds, which covers half a second down and half a second up.
  for (int i = 0; i < 70; ++i) {
    frames();
    const float a = alphaOf(&f->object());
    // The collider has to agree with the alpha at the end of the same frame, not one frame late.
    EXPECT_EQ(box->enabled(), a >= 0.5f) << a;
    sawOff = sawOff || !box->enabled();
  }
  // Guards the loop above: had the alpha stayed at the top, the comparison would have held without
  // the threshold being crossed.
  EXPECT_TRUE(sawOff);
  EXPECT_TRUE(box->enabled());

  auto* z = make<game::ObjectFade>("instant");
  z->fadeTime = 0;
  // Looping with no duration is the hard case: each cycle is over at once, yet the frame must
  // still end and leave the object visible.
  z->loop = true;
  z->Go();
  frames(3);
  EXPECT_FLOAT_EQ(alphaOf(&z->object()), 1);
}

TEST_F(AnimFadeTest, TweenRunsOneCycleAndCountsEachStepOnceEvenWhenShort) {
  struct Case {
    const char* name;
    float fadeTime;
    int children;  // renderers below an untinted object
  };
  for (const Case& c : {Case{"defaults", 1, 0}, Case{"three renderers", 1, 3},
                        Case{"shorter than a frame", 0.01f, 3}, Case{"zero time", 0, 0}}) {
    SCOPED_TRACE(c.name);
    // The count of "stop fade" at the end is per case, so earlier log lines must go.
    tw.logs().clear();
    engine::Object* o = object(c.name, c.children == 0);
    for (int i = 0; i < c.children; ++i) object("petal" + std::to_string(i), true, o);
    engine::Object* probe = c.children ? o->children().front() : o;
    auto* f = o->addComponent<game::ObjectFadeTween>();
    f->fadeTime = c.fadeTime;
    f->startOnAwake = true;
    frames(1);
    EXPECT_TRUE(f->started);
    float lowest = 1;
    // The span grows with the fade time: 2.3 seconds for a fade of 1, about 0.12 for 0.01, and 0.1
    // for zero, so even the instant fade gets several frames to finish.
    for (double t = 0; t < 2.2 * c.fadeTime + 0.1; t += kFrame) {
      frames();
      lowest = std::min(lowest, alphaOf(probe));
      // Multiples of 1/64 hit 0.5 exactly. By then 34 frames have run, about 0.53 seconds counting
      // the one before the loop, hence the wide tolerance.
      if (c.fadeTime >= 1 && std::fabs(t - 0.5) < 1e-9) {
        EXPECT_NEAR(alphaOf(probe), 0.5, 0.07);
      }
    }
    if (c.fadeTime >= 1) {
      EXPECT_FLOAT_EQ(lowest, 0);  // shorter fades pass 0 between frame ends
    }
    // A stalled tween would still be started.
    EXPECT_FALSE(f->started);
    EXPECT_FLOAT_EQ(alphaOf(probe), 1);
    // One line for the whole cycle, even with three renderers fading together.
    EXPECT_EQ(tw.logs().count("stop fade"), 1);
  }
}

TEST_F(AnimFadeTest, TweenStopsOnItsMessageAndIgnoresTheFadeUnderWay) {
  auto* f = make<game::ObjectFadeTween>("tween");
  f->messageToStart = "go";
  f->messageToStop = "halt";
  f->loop = true;
  frames(1);
  f->CatchMessage("go");
  // Half of the one-second fade down has passed, so the stop message arrives in the middle of it.
  seconds(0.5);
  f->CatchMessage("halt");
  seconds(1.0);
  EXPECT_FALSE(f->started);
  EXPECT_NEAR(alphaOf(&f->object()), 0, 1e-6);  // the running fade ran to its end
  seconds(1.0);
  EXPECT_NEAR(alphaOf(&f->object()), 0, 1e-6);  // and started nothing
}

TEST_F(AnimFadeTest, HideUnhideStartsHiddenAppearsOnScheduleAndSlidesInItsParentsSpace) {
  // The parent stands away from the origin: the slide must stay in its space.
  engine::Object* holder = object("holder", false);
  // If the slide worked in world coordinates, this offset would turn up in the local positions
  // checked below.
  holder->setLocalPosition({300, 200, 0});
  engine::Object* o = object("mole", true, holder);
  o->setLocalPosition({10, 0, 0});
  auto* h = o->addComponent<game::ObjectHideUnhide>();
  h->hideVector = {0, -50, 0};
  h->startOnAwake = true;
  frames(1);
  EXPECT_FLOAT_EQ(alphaOf(o), 0);
  // Hidden means moved as well as transparent: the y of 0 is shifted by the -50 of the hide
  // vector.
  EXPECT_FLOAT_EQ(o->localPosition().y, -50);
  // The first appearance is drawn from 3.5 to 5.5 seconds ahead; the test checks the range and
  // then waits for whatever time was drawn.
  EXPECT_GE(h->nextVisibleTime - tw->time(), 3.5 - 1e-6);
  EXPECT_LE(h->nextVisibleTime - tw->time(), 5.5 + 1e-6);
  const double appear = h->nextVisibleTime;
  // Stops 0.05 seconds short of the appearance, when nothing may show yet. The next wait ends 0.55
  // seconds after it, with the mole fully out.
  seconds(appear - tw->time() - 0.05);
  EXPECT_FLOAT_EQ(alphaOf(o), 0);
  seconds(0.6);
  EXPECT_FLOAT_EQ(alphaOf(o), 1);
  EXPECT_NEAR(o->localPosition().x, 10, 1e-4);
  EXPECT_NEAR(o->localPosition().y, 0, 1e-4);

  // A tap freezes it where it is; the start message resumes the schedule.
  const double hide = h->nextInvisibleTime;
  // Lands 0.2 seconds into the hiding, where the alpha is partway. At either end of the fade, a
  // frozen object would look the same as one that had finished.
  seconds(hide - tw->time() + 0.2);
  const float frozenAlpha = alphaOf(o);
  EXPECT_GT(frozenAlpha, 0.2f);
  EXPECT_LT(frozenAlpha, 0.8f);
  h->onTapAction();
  seconds(1);
  EXPECT_FLOAT_EQ(alphaOf(o), frozenAlpha);
  h->CatchMessage("");  // an empty message never matches
  EXPECT_TRUE(h->stopped);
  h->messageToStart = "wake";
  h->CatchMessage("wake");
  EXPECT_FALSE(h->stopped);
}

}  // namespace
