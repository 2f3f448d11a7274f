/*
 * Checks the components that react to finger slides: a door, two slide triggers, a gesture hint
 * and an object that follows the finger. Swipes are played frame by frame through the fixture, and
 * results are read from the component, its object and the messages that climb to the board. The
 * door needs a swipe that begins on it, while the others react to the finger anywhere on the
 * screen. Frame counts matter, because some of these components act again in each frame the finger
 * stays down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Colliders.h"
#include "game/behaviours/FingerSlideActions.h"
#include "tests/game/behaviours/drag_fixture.h"

namespace drag_test {
namespace {

using engine::Vec3;

class DragSlideTest : public DragFixture {
 protected:
  // Any touchable makes the touch controller the screen-wide components read.
  void SetUp() override {
    // The base set-up comes first because make() needs its board. The pad covers x 350 to 450 and
    // y 250 to 350, away from the swipes below.
    DragFixture::SetUp();
    make<game::TouchObject>("pad", 400, 300);
  }
  // A straight swipe from (x0, y0) of `length` units at `degrees`.
  void swipe(float x0, float y0, float degrees, float length, int steps = 4) {
    // Angles run counterclockwise from the x axis: 90 degrees and length 100 from (0, 0) end at
    // (0, 100).
    const float r = degrees * engine::kDegToRad;
    press(x0, y0);
    drag(x0 + std::cos(r) * length, y0 + std::sin(r) * length, steps);
    up();
    frames(2);
  }
  int messages(const std::string& m) const {
    int n = 0;
    for (const auto& e : events) n += e == "message:" + m;
    return n;
  }
};

TEST_F(DragSlideTest, DoorOpensOnlyForASwipeInItsDirection) {
  // With the door's direction at 90, swipes at 50 and 130 degrees are both 40 off and open it,
  // while 40 degrees is 50 off and does not. Length is tried on both sides of 100: 99 fails, 100.5
  // opens. The opposite direction, -90, never opens it.
  struct Case {
    float degrees, length;
    bool opens;
  } cases[] = {
      {90, 100.5f, true},  {50, 110, true},  // d = 40
      {40, 110, false},                   // d = 50
      {90, 99, false},  {-90, 150, false}, {130, 110, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.degrees << " deg, " << c.length);
    events.clear();
    auto* door = make<game::ObjectDoor>("door", 0, 0);
    door->slideDirection = 90;
    door->onSlideMessage = "OPEN";
    door->scaleTo = {0.2f, 1, 1};
    door->openTime = 0.25f;
    start();
    swipe(0, 0, c.degrees, c.length);
    // Outlasts the 0.25 s opening, so the scale is compared at its final value.
    seconds(0.4);
    EXPECT_EQ(door->IsOpen(), c.opens);
    EXPECT_EQ(messages("OPEN"), c.opens ? 1 : 0);
    EXPECT_EQ(door->object().getComponent<engine::Collider>()->enabled(), !c.opens);
    EXPECT_NEAR(door->object().localScale().x, c.opens ? 0.2f : 1.0f, 1e-4);
    if (c.opens) {  // the door reacts no more
      swipe(0, 0, 90, 150);
      EXPECT_EQ(messages("OPEN"), 1);
    }
    tw->destroy(&door->object());
  }
}

// The first swipe has the right direction and enough length, but runs along y = -200 while the
// door covers -50 to 50, so only its starting place can rule it out.
TEST_F(DragSlideTest, DoorIgnoresASwipeThatBeganElsewhereAndOpensAtOnceWithZeroTime) {
  auto* door = make<game::ObjectDoor>("door", 0, 0);
  door->slideDirection = 0;
  door->onSlideMessage = "OPEN";
  door->openTime = 0;
  door->scaleTo = {0, 0, 1};
  start();
  swipe(-200, -200, 0, 300);  // never touches the door
  EXPECT_FALSE(door->IsOpen());
  swipe(0, 0, 0, 150);
  frames(2);
  EXPECT_TRUE(door->IsOpen());
  EXPECT_EQ(door->object().localScale(), Vec3(0, 0, 1));
}

TEST_F(DragSlideTest, SlideMessageDirectionsAndOnce) {
  // Unlike the door, this component accepts the opposite direction too: -100 against 90 differs by
  // 190, which counts as 10. The limit lies between 30 degrees, which sends, and 60, which does
  // not.
  struct Case {
    float slideDirection, degrees;
    bool sends;
  } cases[] = {
      {90, 90, true}, {90, -100, true},  // e = 190 - 180 = 10
      {90, 0, false}, {0, 30, true}, {0, 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.slideDirection << " vs " << c.degrees);
    events.clear();
    auto* s = make<game::ObjectOnSlideMessage>("slide", 300, -300);
    s->slideDirection = c.slideDirection;
    s->onSlideMessage = "SLID";
    start();
    swipe(-100, 0, c.degrees, 150);
    EXPECT_EQ(messages("SLID"), c.sends ? 1 : 0);
    swipe(-100, 0, c.degrees, 150);  // activateOnce: silent after the first
    EXPECT_EQ(messages("SLID"), c.sends ? 1 : 0);
    tw->destroy(&s->object());
  }
}

TEST_F(DragSlideTest, SlideMessageLengthGrowsWhileTheFingerRests) {
  auto* s = make<game::ObjectOnSlideMessage>("slide", 300, -300);
  s->slideDirection = 90;
  s->onSlideMessage = "SLID";
  s->activateOnce = false;
  start();
  press(0, 0);
  // Moves the finger directly, since drag() would run frames of its own before the count begins.
  // The sums are then 20, 40, 60, 80 and 100, and the fifth sends.
  input().fingerMove(0, screenOf(0, 20));
  int framesUntil = 0;
  while (messages("SLID") == 0 && framesUntil < 20) {
    frames();
    ++framesUntil;
  }
  // 20 units are added in each frame spent there: the fifth frame sends.
  EXPECT_EQ(framesUntil, 5);
  EXPECT_EQ(messages("SLID"), 1);
  frames(5);  // a new measurement from the resting point: it does not move, so no more
  EXPECT_EQ(messages("SLID"), 1);
}

TEST_F(DragSlideTest, SlideActionAxesRepeatsAndDestroy) {
  auto* a = make<game::ObjectOnSlideAction>("slider", 300, -300);
  a->slideSize = {100, 0};
  a->onSlideMessage = "SWIPE";
  int calls = 0;
  a->onSlideAction = [&] { ++calls; };
  start();
  // A slideSize of 0 in y switches that axis off, so even 300 units upward do not trigger the
  // action.
  swipe(0, -200, 90, 300);  // vertical: never
  EXPECT_EQ(calls, 0);
  press(0, 0);
  drag(-120, 0);
  frames(3);
  EXPECT_GT(calls, 2);  // every frame the finger stays that far
  EXPECT_EQ(messages("SWIPE"), calls);
  up();

  calls = 0;
  a->onSlideDestroy = true;
  a->onSlideAction = [&] {
    ++calls;
    tw->destroy(tw.find("pad"));  // a callback that deletes another object is fine
  };
  // The four steps reach 37.5, 75, 112.5 and 150, so the finger is past 100 for several frames. A
  // single call shows that destroying the slider ends the repeats.
  swipe(0, 0, 0, 150);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(tw.find("slider"), nullptr);
}

TEST_F(DragSlideTest, SlideActionCallbackDeletingItsOwnObject) {
  auto* a = make<game::ObjectOnSlideAction>("slider", 300, -300);
  a->onSlideDestroy = true;
  int calls = 0;
  a->onSlideAction = [&] {
    ++calls;
    // The object is destroyed here and again through onSlideDestroy, so the component has to cope
    // with its object already being on its way out after the callback.
    tw->destroy(tw.find("slider"));
  };
  start();
  swipe(0, 0, 0, 150);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(tw.find("slider"), nullptr);
}

TEST_F(DragSlideTest, HelperMoveHidesOnlyForItsGesture) {
  // Distance counts from the press point, not from the turning point: going to -80 and back to 50
  // covers 130 units rightward but ends only 50 from the start, so the hint stays. Ending at 100
  // hides it.
  struct Case {
    game::HelperMove::MoveDir dir;
    std::vector<Vec3> path;
    bool hides;
  } cases[] = {
      {game::HelperMove::MoveDir::LeftToRight, {{-80, 0, 0}, {50, 0, 0}}, false},
      {game::HelperMove::MoveDir::LeftToRight, {{-80, 0, 0}, {100, 0, 0}}, true},
      {game::HelperMove::MoveDir::RightToLeft, {{100, 0, 0}}, false},
      {game::HelperMove::MoveDir::Vertical, {{0, -120, 0}}, true},
      {game::HelperMove::MoveDir::Horizontal, {{0, 150, 0}}, false},
      {game::HelperMove::MoveDir::DownToTop, {{0, 110, 0}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.dir));
    engine::Object* o = tw->createObject("hint");
    auto* h = o->addComponent<game::HelperMove>();
    h->moveDir = c.dir;
    start();
    press(0, 0);
    for (const Vec3& p : c.path) drag(p.x, p.y);
    EXPECT_EQ(h->IsHided(), c.hides);
    up();
    // Hiding takes time: IsHided() is already true above, and the object is gone only after this
    // wait.
    seconds(0.7);
    EXPECT_EQ(tw.find("hint") == nullptr, c.hides);
    // A hint that stayed must be removed, or the next case's search by name would find it.
    if (engine::Object* left = tw.find("hint")) tw->destroy(left);
  }
}

TEST_F(DragSlideTest, FollowFingerWaitsForItsMessageAndGlidesHome) {
  engine::Object* o = tw->createObject("follower", board);
  o->setLocalPosition({100, 100, 5});
  auto* f = o->addComponent<game::ObjectFollowFinger>();
  f->startOnAwake = false;
  f->messageToStart = "GO";
  start();
  press(0, 0);
  drag(-50, 20);
  EXPECT_EQ(o->localPosition(), Vec3(100, 100, 5));
  up();

  f->CatchMessage("OTHER");
  EXPECT_FALSE(f->IsStarted());
  f->CatchMessage("GO");
  press(0, 0);
  drag(-50, 20);
  // The follower takes the finger's x and y but keeps its own depth of 5. The board is at the
  // origin, so local and world positions agree.
  EXPECT_NEAR(o->localPosition().x, -50, 1e-3);
  EXPECT_NEAR(o->localPosition().y, 20, 1e-3);
  EXPECT_EQ(o->localPosition().z, 5);
  up();
  seconds(0.3);
  EXPECT_GT(o->localPosition().x, -50);  // on its way home
  seconds(1);
  // After the release it ends exactly where it was placed, not merely near it.
  EXPECT_EQ(o->localPosition(), Vec3(100, 100, 5));
}

}  // namespace
}  // namespace drag_test
