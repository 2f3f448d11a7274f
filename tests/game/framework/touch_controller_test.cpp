/*
 * Plays scripted finger and mouse input over two touchable boxes and checks which objects the
 * touch controller reports as touched, slid or tapped, and how the touchables respond. The tests
 * share one pattern: queue input, step the world with frames(), then read the controller or the
 * counters on a and b. A table covers the tap rules for hold time, travel, release point and
 * blocking. The remaining tests cover the finger limit, a lost camera, slides, touch points, a
 * destroyed controller and overlays.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/framework/touch_fixture.h"

namespace touch_test {
namespace {

using engine::Vec2;
using game::TouchObject;

constexpr float kDpi = 96;
// Converts at kDpi whatever dpi a case sets: inches(0.25f) is 24 pixels and inches(0.15f) is 14.4.
constexpr float inches(float in) { return in * kDpi; }

// Screen points: a is x 362..462, b 462..562, nothing right of 562 (y 334..434).
constexpr Vec2 kInA{412, 384};
// 7 pixels inside a's right side at 462, so a release 14.4 pixels further on, at 469.4, lies over
// b.
constexpr Vec2 kNearAEdge{455, 384};
// 7 pixels inside b's right side at 562; the same 14.4 pixels end at 569.4, over empty space.
constexpr Vec2 kNearBEdge{555, 384};

// Locked and Frozen must stop the touchable. FrozenNotFreezable freezes it too, but with its
// freezable flag off, and must change nothing.
enum class Block { None, Locked, Frozen, FrozenNotFreezable };

struct TapCase {
  const char* name;
  bool mouse;
  float dpi;
  Vec2 press;
  std::vector<Vec2> moves;  // one frame each, between press and release
  Vec2 release;
  double hold;              // seconds from the press frame to the release frame
  Block block;
  // What the controller reports, not what the touchable does: the locked and frozen cases still
  // say "a" here although a must not act on the tap.
  const char* tapped;       // "a", "b" or "" (none)
  // Has no effect when tapped is "", because the expected text is then empty in all three frames.
  int tapFrame;             // frames after the release frame in which the controller reports it
};

// The rows bracket each limit: 0.4375 s taps and 0.5 s does not, 14.4 pixels of travel tap and 24
// do not. 0.4375 is 7/16, exact in binary, so rounding cannot push it over the limit. A finger
// lifted off the pressed object is reported one frame late, while a mouse released the same way is
// reported in the release frame itself.
const TapCase kTapCases[] = {
    {"finger_lifted_after_0_3s_taps", false, kDpi, kInA, {}, kInA, 0.3, Block::None, "a", 0},
    {"finger_lifted_after_0_5s_does_not", false, kDpi, kInA, {}, kInA, 0.5, Block::None, "", 0},
    {"finger_just_under_0_5s_taps", false, kDpi, kInA, {}, kInA, 0.4375, Block::None, "a", 0},
    {"travel_of_0_25_inch_cancels", false, kDpi, {380, 384}, {{380 + inches(0.125f), 384}},
     {380 + inches(0.25f), 384}, 0.25, Block::None, "", 0},
    {"travel_of_0_15_inch_taps", false, kDpi, {380, 384}, {{380 + inches(0.075f), 384}},
     {380 + inches(0.15f), 384}, 0.25, Block::None, "a", 0},
    {"finger_lifted_over_empty_space_taps_in_next_touchless_frame", false, kDpi, kNearBEdge, {},
     {kNearBEdge.x + inches(0.15f), 384}, 0.25, Block::None, "b", 1},
    {"finger_lifted_over_another_object_taps_the_pressed_one_later", false, kDpi, kNearAEdge, {},
     {kNearAEdge.x + inches(0.15f), 384}, 0.25, Block::None, "a", 1},
    {"mouse_released_over_another_object_taps_the_pressed_one", true, kDpi, kNearAEdge, {},
     {kNearAEdge.x + inches(0.15f), 384}, 0.25, Block::None, "a", 0},
    {"mouse_held_0_5s_does_not_tap", true, kDpi, kInA, {}, kInA, 0.5, Block::None, "", 0},
    {"mouse_travel_of_0_25_inch_cancels", true, kDpi, {380, 384}, {}, {380 + inches(0.25f), 384}, 0.25,
     Block::None, "", 0},
    {"dpi_of_0_uses_the_fallback_and_still_taps", false, 0, kInA, {{kInA.x + 5, 384}}, {kInA.x + 10, 384}, 0.25,
     Block::None, "a", 0},
    {"touch_lock_blocks_the_touchable", false, kDpi, kInA, {}, kInA, 0.25, Block::Locked, "a", 0},
    {"freezing_blocks_a_freezable_touchable", false, kDpi, kInA, {}, kInA, 0.25, Block::Frozen, "a", 0},
    {"freezing_leaves_a_non_freezable_touchable_alone", false, kDpi, kInA, {}, kInA, 0.25,
     Block::FrozenNotFreezable, "a", 0},
};

class TouchTaps : public TouchFixture, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TouchTaps, ScriptedFrames) {
  const TapCase& c = GetParam();
  input().setDpi(c.dpi);
  switch (c.block) {
    case Block::None: break;
    case Block::Locked: TouchObject::Lock(); break;
    // Falls through so that this case is frozen exactly like the next one and differs in the flag
    // alone.
    case Block::FrozenNotFreezable: a->freezable = false; [[fallthrough]];
    case Block::Frozen: a->freeze(); break;
  }
  // Read once the block is in place, so any growth of a blocked touchable's count comes from a
  // frame run under the block.
  const int updatesBefore = a->updates;
  int callbacks = 0;
  a->onTapActionExtern = [&] { ++callbacks; };

  if (c.mouse) input().mouseDown(c.press);
  else input().fingerDown(0, c.press);
  frames();
  // The hold is shared evenly by the move frames and the release frame: 0.25 s with one move gives
  // two frames of 0.125 s, with none a single frame of 0.25 s.
  const double step = c.hold / static_cast<double>(c.moves.size() + 1);
  for (Vec2 m : c.moves) {
    if (c.mouse) input().mouseMove(m);
    else input().fingerMove(0, m);
    frames(1, step);
  }
  if (c.mouse) input().mouseUp(c.release);
  else input().fingerUp(0, c.release);
  frames(1, step);

  // What the controller reports in the release frame and the two after it.
  std::vector<std::string> reported;
  // Reads before stepping, so entry 0 belongs to the release frame and entry 1 to the frame after
  // it. Looking at all three also catches a tap that is reported twice.
  for (int f = 0; f < 3; ++f) {
    std::string r;
    if (controller()->isTapID(idOf(a))) r += "a";
    if (controller()->isTapID(idOf(b))) r += "b";
    reported.push_back(r);
    frames();
  }
  std::vector<std::string> expected(3);
  expected[static_cast<size_t>(c.tapFrame)] = c.tapped;
  EXPECT_EQ(reported, expected);

  // What the touchables did with it.
  const bool blocked = c.block == Block::Locked || c.block == Block::Frozen;
  // Made a std::string so that the comparisons below compare text, not pointers.
  const std::string tapped = c.tapped;
  EXPECT_EQ(a->taps, tapped == "a" && !blocked ? 1 : 0);
  EXPECT_EQ(callbacks, a->taps);
  EXPECT_EQ(b->taps, tapped == "b" ? 1 : 0);
  if (blocked) {
    EXPECT_EQ(a->updates, updatesBefore);  // not even Update_This runs
  } else {
    EXPECT_GT(a->updates, updatesBefore);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, TouchTaps, ::testing::ValuesIn(kTapCases),
                         [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

// The two fingers on a come eleventh and twelfth, so they must leave neither a touch point nor a
// touch on a. The first ten lie at x 600 to 690, y 700, clear of both boxes.
TEST_F(TouchFixture, FingersPastTenAreIgnored) {
  // Ten fingers on empty space, two more on a.
  for (int i = 0; i < 10; ++i) input().fingerDown(i, {600.0f + 10.0f * i, 700});
  input().fingerDown(10, kInA);
  input().fingerDown(11, {kInA.x + 5, kInA.y});
  frames();
  EXPECT_EQ(controller()->getTouchPointList().size(), 10u);
  EXPECT_FALSE(controller()->isTouchID(idOf(a)));
  EXPECT_TRUE(tw.logs().contains("more than 10 fingers"));

  for (int i = 0; i < 12; ++i) input().fingerUp(i);
  // Three frames leave room for a tap reported after the release frame, as happens when a finger
  // lifts over empty space.
  frames(3);
  EXPECT_EQ(a->taps, 0);
  EXPECT_EQ(a->touches, 0);

  // The controller is unharmed: the next tap counts.
  input().fingerDown(20, kInA);
  frames();
  input().fingerUp(20);
  frames(2);
  EXPECT_EQ(a->taps, 1);
}

// Hit testing needs the main camera. Without one, touches must leave no ids, no points and no
// global touch, and a press made earlier must not turn into a tap once the camera is gone.
TEST_F(TouchFixture, WithoutMainCameraNothingIsRecorded) {
  tw->destroy(camera);
  input().fingerDown(0, kInA);
  frames();
  EXPECT_TRUE(controller()->getTouchedIds().empty());
  EXPECT_TRUE(controller()->getTouchPointList().empty());
  EXPECT_FALSE(controller()->isGlobalTouch());
  EXPECT_EQ(game::TouchObjectController::hitObject(tw.world(), kInA), nullptr);
  input().fingerUp(0);
  frames();
  input().mouseDown(kInA);
  frames();
  input().mouseUp();
  frames(2);
  EXPECT_EQ(a->touches, 0);
  EXPECT_EQ(a->taps, 0);
  // One line in total, although several frames and a direct hitObject call have run without a
  // camera.
  EXPECT_EQ(tw.logs().count("no main camera"), 1);

  // A camera lost in the middle of a touch drops its press.
  camera = makeCamera();
  input().fingerDown(1, kInA);
  frames();
  tw->destroy(camera);
  input().fingerUp(1);
  frames(3);
  EXPECT_EQ(a->taps, 0);

  camera = makeCamera();
  input().fingerDown(2, kInA);
  frames();
  input().fingerUp(2);
  frames(2);
  EXPECT_EQ(a->taps, 1);
}

// Taking the slot's old position for finger 1's previous one would give a slide of (-388, -316),
// far beyond the 24 pixels that cancel a tap at 96 dpi.
TEST_F(TouchFixture, AFingerMovingUpASlotGetsNoSlide) {
  // Finger 0 on empty space, finger 1 on a; finger 0 lifts, so finger 1 takes
  // slot 0 without moving: that must not count as travel.
  input().fingerDown(0, {800, 700});
  input().fingerDown(1, kInA);
  frames();
  input().fingerUp(0);
  frames();
  frames();
  EXPECT_EQ(controller()->slideSize(), Vec2{});
  input().fingerUp(1);
  frames(2);
  EXPECT_EQ(a->taps, 1);
  EXPECT_EQ(a->slides, 0);
}

TEST_F(TouchFixture, TouchListsHoldTwoObjectsAndEveryPoint) {
  // c spans x 50 to 150, filling the space right of b that the other tests count as empty.
  RecordingTouch* c = makeBox("c", 100);
  input().fingerDown(0, kInA);
  input().fingerDown(1, screenOf(0, 10));
  input().fingerDown(2, screenOf(100, -20));
  frames();
  // The third finger touches c, but the object lists stop at two. Its point is still kept, in
  // world coordinates, at index 2.
  EXPECT_EQ(controller()->getTouchedIds(), (std::vector<int64_t>{idOf(a), idOf(b)}));
  EXPECT_EQ(controller()->getTouchedObjects().size(), 2u);
  EXPECT_FALSE(controller()->isTouchID(idOf(c)));
  ASSERT_EQ(controller()->getTouchPointList().size(), 3u);
  EXPECT_TRUE(near(controller()->getTouchPointList()[2], {100, -20}));
  for (int i = 0; i < 3; ++i) input().fingerUp(i);
  frames(2);

  input().fingerDown(3, kInA);
  input().fingerDown(4, {kInA.x + 20, kInA.y});
  frames();
  // Two fingers on one object fill both places with the same id; the list does not merge them.
  EXPECT_EQ(controller()->getTouchedIds(), (std::vector<int64_t>{idOf(a), idOf(a)}));
}

TEST_F(TouchFixture, SlideIsTheLongestMoveSinceThePreviousFrame) {
  input().fingerDown(0, kInA);
  input().fingerDown(1, screenOf(0, 0));
  frames();
  EXPECT_EQ(controller()->slideSize(), Vec2{});
  input().fingerMove(0, {kInA.x + 5, kInA.y});
  input().fingerMove(1, screenOf(0, -12));
  frames();
  // Finger 0 moved 5 pixels and finger 1 moved 12, so the result is finger 1's move alone, not the
  // sum (5, -12). Both touched objects count as slid, whichever finger moved further.
  EXPECT_EQ(controller()->slideSize(), Vec2(0, -12));
  EXPECT_TRUE(controller()->isSlideID(idOf(a)));
  EXPECT_TRUE(controller()->isSlideID(idOf(b)));
  frames();
  EXPECT_EQ(controller()->slideSize(), Vec2{});
}

TEST_F(TouchFixture, TouchPoints) {
  EXPECT_EQ(TouchObject::getTouchPointScreen(), TouchObject::NULL_VECTOR2);
  // With a controller but no touch, the world point is a far-off one, while the screen point is
  // NULL_VECTOR2. Callers cannot test both in the same way.
  EXPECT_GT(TouchObject::getTouchPoint().length(), 10000.0f);  // far off, not the unset point
  input().fingerDown(0, screenOf(30, -40));
  frames();
  EXPECT_EQ(TouchObject::getTouchPointScreen(), screenOf(30, -40));
  EXPECT_TRUE(near(TouchObject::getTouchPoint(), {30, -40}));
  // The lookup goes by the point passed in, not by the finger, which is resting on b here.
  EXPECT_EQ(TouchObject::getTouchId(kInA), idOf(a));
  EXPECT_EQ(TouchObject::getTouchId(screenOf(300, 300)), -1);
}

TEST_F(TouchFixture, ControllerIsMadeAgainWhenItsObjectIsGone) {
  engine::Object* first = &controller()->object();
  EXPECT_EQ(first->name(), "TOUCH_OBJECT_CONROLLER");
  tw->destroy(first);
  // The controller is gone at once, but a new one needs frames to appear and start running, hence
  // the two steps before the next press.
  EXPECT_EQ(controller(), nullptr);
  frames(2);
  ASSERT_NE(controller(), nullptr);
  input().fingerDown(0, kInA);
  frames();
  input().fingerUp(0);
  frames(2);
  EXPECT_EQ(a->taps, 1);
}

// A level's full-screen catcher nearer the camera than an overlay's button
// (the picture puzzles' help hand over the heads-up display): the button
// takes its taps first, and a touch anywhere else still reaches the catcher.
TEST_F(TouchFixture, OverlayButtonsTakeTheirTapsBeforeTheLevelInFrontOfThem) {
  engine::Object* hud = tw->createObject("hud");
  hud->setKeepsWorldClock(true);
  engine::Object* buttonObj = tw->createObject("button", hud);
  buttonObj->setLocalPosition({300, 0, -2});
  buttonObj->addComponent<engine::BoxCollider>()->size = {88, 88, 10};
  auto* button = buttonObj->addComponent<RecordingTouch>();
  engine::Object* catcherObj = tw->createObject("catcher");
  // At z -8 the catcher is nearer the camera at z -10 than the button at -2, so depth alone would
  // hand it the button's taps. The button wins through its parent hud, which keeps the world
  // clock.
  catcherObj->setLocalPosition({0, 0, -8});
  catcherObj->addComponent<engine::BoxCollider>()->size = {4000, 4000, 1};
  auto* catcher = catcherObj->addComponent<RecordingTouch>();
  frames();
  // The button spans world x 256 to 344, so x 260 is 4 units inside its left side.
  const Vec2 nearButtonEdge = screenOf(300 - 40, 30);
  EXPECT_EQ(game::TouchObjectController::hitObject(tw.world(), nearButtonEdge), buttonObj);
  EXPECT_EQ(game::TouchObjectController::hitObject(tw.world(), kInA), catcherObj) << "outside the overlays";

  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "finger");
    // The counters run on across both passes, so each pass compares against its own starting
    // values.
    const int buttonTaps = button->taps, catcherTouches = catcher->touches;
    if (mouse) input().mouseDown(nearButtonEdge);
    else input().fingerDown(0, nearButtonEdge);
    frames();
    if (mouse) input().mouseUp(nearButtonEdge);
    else input().fingerUp(0);
    frames(2);
    EXPECT_EQ(button->taps, buttonTaps + 1);
    EXPECT_EQ(catcher->touches, catcherTouches) << "the button's tap reached the level";
  }
  input().fingerDown(0, kInA);
  frames();
  input().fingerUp(0);
  frames(2);
  EXPECT_EQ(catcher->taps, 1);
  EXPECT_EQ(a->touches, 0) << "behind the catcher";
}

}  // namespace
}  // namespace touch_test
