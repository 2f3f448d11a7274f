/*
 * Drives a zoomable picture and the items on it with scripted fingers, and checks the zoom in and
 * out, a handle dragged by an offset and a wheel turned by an angle. The item tests build a
 * picture through item(), set public fields on the component and run two frames before the first
 * touch. focus() then zooms in, and press() and slideTo() place the finger and step enough frames
 * for the item to see it. Rates, angles and completion are read between those steps, so their
 * order matters. The last test leaves out items and fingers and calls the followers directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/ClipAnimation.h"
#include "game/behaviours/ObjectActionItem.h"
#include "tests/game/behaviours/wiring_fixture.h"

namespace wiring_test {
namespace {

using engine::Object;
using engine::Vec3;
using game::ObjectActionItem;

// Holds one picture at a time. item() overwrites the pointer without deleting the old picture, so
// a test that builds a second item has to delete the first picture itself.
class ActionItemTest : public WiringFixture {
 public:
  // A picture at the origin holding an item at (x, y).
  template <class T>
  T* item(float x, float y) {
    picture = plain("picture");
    Object* o = tw->createObject("item", picture);
    o->setLocalPosition({x, y, 0});
    o->addComponent<engine::BoxCollider>()->size = {100, 100, 10};
    T* it = o->addComponent<T>();
    // The zoom target is the parent picture, not the item, so the item is carried to the screen
    // centre by its parent's move.
    it->objectFocus = engine::ObjectRef(picture);
    return it;
  }
  void focus(ObjectActionItem* it) {
    it->FocusIn();
    // 0.6 s rounds to 10 frames of 1/16 s, which is 0.625 s and outlasts the zoom. A failed ASSERT
    // below leaves only this helper; the calling test goes on.
    runFor(0.6);
    ASSERT_TRUE(it->IsFocused());
  }
  // Holds a finger on the point for a few frames (the controller reports a frame late).
  void press(float x, float y) {
    down(x, y);
    frames(3);
  }
  // Needs a finger already put down by press(), since it only moves finger 0.
  void slideTo(float x, float y) {
    move(x, y);
    frames(2);
  }
  Object* picture = nullptr;
};

TEST_F(ActionItemTest, TapZoomsInOnceAndTheZoomOutReturnsThePictureExactly) {
  auto* it = item<ObjectActionItem>(200, 100);
  // Moving the picture carries its child along: the item at local (200, 100) now lies at world
  // (210, 120), the point tapped below.
  picture->setLocalPosition({10, 20, 5});
  std::vector<int64_t> starts;
  std::vector<std::pair<int64_t, bool>> completes;
  it->onFocusStart = [&](int64_t id) { starts.push_back(id); };
  it->onFocusComplete = [&](int64_t id, bool f) { completes.emplace_back(id, f); };
  frames(2);

  tap(210, 120);
  EXPECT_TRUE(it->IsBusy());
  tap(210, 120);  // within the zoom: ignored
  runFor(0.6);
  ASSERT_TRUE(it->IsFocused());
  EXPECT_EQ(starts, std::vector<int64_t>{it->instanceId()});
  ASSERT_EQ(completes.size(), 1u);
  EXPECT_EQ(completes[0], std::make_pair(it->instanceId(), true));
  // ((F + C - I) * k): F (10, 20), camera (0, 0), item (210, 120), k 2.
  EXPECT_TRUE(engine::nearlyEqual(picture->position(), Vec3(-400, -200, 5)));
  // With the numbers above, x is (10 + 0 - 210) * 2 = -400 and y is (20 + 0 - 120) * 2 = -200. The
  // item's doubled offset (400, 200) then puts it at (0, 0). Depth is left out of the zoom, so z
  // keeps scale 1.
  EXPECT_EQ(picture->localScale(), Vec3(2, 2, 1));

  tap(0, 0);  // the item now sits at the centre
  runFor(0.6);
  EXPECT_FALSE(it->IsFocused());
  EXPECT_EQ(picture->position(), Vec3(10, 20, 5));
  EXPECT_EQ(picture->localScale(), Vec3(1, 1, 1));
  ASSERT_EQ(completes.size(), 2u);
  EXPECT_FALSE(completes[1].second);
}

TEST_F(ActionItemTest, TapElsewhereZoomsOutOnlyAfterTheGrace) {
  auto* it = item<ObjectActionItem>(0, 0);
  frames(2);
  focus(it);
  press(0, 0);
  up();
  frames(2);  // a tap on the item itself zooms out at once
  runFor(0.6);
  EXPECT_FALSE(it->IsFocused());
  focus(it);
  runFor(0.6);
  // The item's box is doubled by the zoom and reaches 100 units from the centre, so this point
  // misses it.
  tap(400, 300);  // elsewhere, long after the last touch
  runFor(0.6);
  EXPECT_FALSE(it->IsFocused());
}

TEST_F(ActionItemTest, HandleCompletesInItsBandLocksAndZoomsOutWhenTheFingerLifts) {
  auto* it = item<game::ObjectActionItem_Move>(0, 0);
  Object* handle = tw->createObject("handle", &it->object());
  handle->setLocalPosition({0, 30, 0});
  Object* sign = tw->createObject("sign", picture);
  Object* follower = tw->createObject("follower", picture);
  follower->setLocalPosition({5, 5, 0});
  auto* f = follower->addComponent<game::FollowItem>();
  f->type = game::FollowType::Move;
  // A negative rate sends the follower the opposite way from the handle.
  f->rate = -1;
  it->mover = engine::ObjectRef(handle);
  it->dvMin = {0, -100};
  it->dvMax = {0, 0};
  // The travel runs from y 0 (rate 0) to y -100 (rate 1), and the band covers its last tenth. Its
  // upper edge counts as inside, because the slide to exactly -90 completes.
  it->dvCompleteFrom = {0, -100};
  it->dvCompleteTo = {0, -90};
  it->signMax = engine::ObjectRef(sign);
  it->completeOnMax = true;
  it->followers = {engine::Handle<game::FollowItem>(f)};
  frames(2);
  // No line here hides the sign; the item does so itself while it is not complete.
  EXPECT_FALSE(sign->activeSelf());
  EXPECT_EQ(it->Rate(), 0);
  focus(it);

  press(0, 0);
  slideTo(0, -45);
  EXPECT_NEAR(it->Rate(), 0.45f, 1e-4);
  EXPECT_FALSE(it->IsComplete());
  // The finger's offset goes into the local position unscaled, although the picture is zoomed: 30
  // - 45 = -15. The follower gets -45 * -1 = 45 on top of its own 5, hence 50.
  EXPECT_TRUE(engine::nearlyEqual(handle->localPosition(), Vec3(0, -15, 0)));
  EXPECT_TRUE(engine::nearlyEqual(follower->localPosition(), Vec3(5, 50, 0)));
  slideTo(0, -90);
  EXPECT_NEAR(it->Rate(), 0.9f, 1e-4);
  EXPECT_TRUE(it->IsComplete());
  EXPECT_TRUE(sign->activeSelf());
  EXPECT_FALSE(it->object().getComponent<engine::Collider>()->enabled());
  slideTo(0, -200);  // locked: no more movement
  EXPECT_NEAR(it->Rate(), 0.9f, 1e-4);
  EXPECT_TRUE(it->IsFocused());  // the finger is still down
  up();
  frames(4);
  // No tap asks for this zoom out; lifting the finger from the completed item starts it. Four
  // frames are 0.25 s, so it is still under way.
  EXPECT_TRUE(it->IsBusy());  // zooming out
  runFor(0.6);
  EXPECT_FALSE(it->IsFocused());
}

TEST_F(ActionItemTest, HandleWithAZeroRangeNeverMovesAndHasNoNaN) {
  auto* it = item<game::ObjectActionItem_Move>(0, 0);
  Object* handle = tw->createObject("handle", &it->object());
  it->mover = engine::ObjectRef(handle);
  // dvMin and dvMax keep their defaults, which leave no distance to travel. A rate worked out as
  // offset over range would be a division by zero, and the band at 10 to 20 must stay out of reach
  // although the finger slides to y 40.
  it->dvCompleteFrom = {0, 10};
  it->dvCompleteTo = {0, 20};
  frames(2);
  focus(it);
  press(0, 0);
  slideTo(30, 40);
  EXPECT_EQ(it->Rate(), 0);
  EXPECT_FALSE(std::isnan(it->Rate()));
  EXPECT_EQ(handle->localPosition(), Vec3(0, 0, 0));
  EXPECT_FALSE(it->IsComplete());
  up();
  frames(2);
}

TEST_F(ActionItemTest, WheelCountsTurnsAcrossTheLeftSideAndCompletesOnlyCounterClockwise) {
  struct Case {
    const char* name;
    float direction;  // +1 counter-clockwise
    bool complete;
  };
  for (const Case c : {Case{"clockwise full turn", -1, false}, Case{"counter-clockwise full turn", 1, true}}) {
    SCOPED_TRACE(c.name);
    auto* it = item<game::ObjectActionItem_Rotation>(0, 0);
    it->rotor = engine::ObjectRef(&it->object());
    it->completeOnMax = true;
    // Without the lock the wheel keeps counting after completion, so the total can be read at 375
    // degrees.
    it->lockOnComplete = false;
    frames(2);
    focus(it);
    press(40, 0);
    for (int deg = 15; deg <= 375; deg += 15) {
      const float r = static_cast<float>(deg) * c.direction * engine::kDegToRad;
      slideTo(40 * std::cos(r), 40 * std::sin(r));
      // Completion is ruled out up to 345 and checked after 375. At 360 itself rounding could
      // leave the total just under or over a full turn.
      if (deg <= 345) {
        EXPECT_FALSE(it->IsComplete()) << deg;
      }
    }
    EXPECT_NEAR(it->AngleTotal(), 375 * c.direction, 0.05f);
    EXPECT_EQ(it->IsComplete(), c.complete);
    up();
    frames(2);
    // The next case builds its item in the same place, so this one has to be gone before the next
    // finger comes down.
    game::ObjBase::Delete(picture);
    runFor(0.6);
  }
}

TEST_F(ActionItemTest, WheelCrossingTheLeftSideAddsTwoDegrees) {
  auto* it = item<game::ObjectActionItem_Rotation>(0, 0);
  it->rotor = engine::ObjectRef(&it->object());
  frames(2);
  focus(it);
  // These two angles lie 2 degrees apart across the left side, while their plain difference is
  // -358.
  const float a = 179 * engine::kDegToRad, b = -179 * engine::kDegToRad;
  press(40 * std::cos(a), 40 * std::sin(a));
  // Repeats the pressed point so that the total has settled before it is taken as the baseline.
  slideTo(40 * std::cos(a), 40 * std::sin(a));
  const float before = it->AngleTotal();
  slideTo(40 * std::cos(b), 40 * std::sin(b));
  EXPECT_NEAR(it->AngleTotal() - before, 2, 0.05f);
  up();
  frames(2);
}

TEST_F(ActionItemTest, MissingOrDeletedObjectsLogOnceAndNothingMoves) {
  auto* it = item<game::ObjectActionItem_Move>(0, 0);
  Object* handle = tw->createObject("handle", &it->object());
  it->mover = engine::ObjectRef(handle);
  // Gives the handle a real range, so the slides below would move it if it still existed.
  it->dvMin = {0, -100};
  frames(2);
  focus(it);
  game::ObjBase::Delete(handle);
  press(0, 0);
  slideTo(0, -50);
  slideTo(0, -60);
  EXPECT_EQ(tw.logs().count("mover is missing"), 1);
  up();
  frames(2);

  it->objectFocus = engine::ObjectRef();
  // Both calls meet the empty reference, yet one log line is expected for the two.
  it->FocusIn();
  it->FocusOut();
  frames(2);
  EXPECT_EQ(tw.logs().count("objectFocus is missing"), 1);
}

}  // namespace
}  // namespace wiring_test

namespace wiring_test {
namespace {

TEST_F(WiringFixture, FollowersMoveTurnAndScrubTheirClip) {
  struct Case {
    const char* name;
    game::FollowType type;
    float rate;
    engine::Vec2 dv;
    float da, dr;
    engine::Vec3 position, scale;
    float angle;
  };
  const std::vector<Case> cases{
      {"move at half rate", game::FollowType::Move, 0.5f, {40, -20}, 0, 0, {30, -10, 0}, {1, 1, 1}, 0},
      {"turn at twice the angle", game::FollowType::Rotate, 2, {}, 30, 0, {10, 0, 0}, {1, 1, 1}, 60},
      {"clip scrubbed to its end by a negative rate at 0", game::FollowType::Animation, -1, {}, 0, 0, {10, 0, 0},
       {0.6f, 0.6f, 1}, 0},
      {"clip at its start by a positive rate at 0", game::FollowType::Animation, 1, {}, 0, 0, {10, 0, 0},
       {1, 1, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Object* o = plain(c.name);
    o->setLocalPosition({10, 0, 0});
    auto* clip = o->addComponent<engine::ClipAnimation>();
    clip->clip.name = "panel-hide";
    auto* f = o->addComponent<game::FollowItem>();
    f->type = c.type;
    f->rate = c.rate;
    frames(1);
    // Arguments are the offset, the angle and the rate. The first row gives 10 + 40 * 0.5 = 30 and
    // -20 * 0.5 = -10, the second 30 * 2 = 60 degrees. Each row also checks the values its type
    // must leave alone.
    f->Follow(c.dv, c.da, c.dr);
    EXPECT_TRUE(engine::nearlyEqual(o->localPosition(), c.position));
    EXPECT_TRUE((o->localScale() - c.scale).length() < 1e-4f)
        << o->localScale().x << " " << o->localScale().y;
    EXPECT_NEAR(o->eulerAngles().z, c.angle, 1e-3);
    game::ObjBase::Delete(o);
  }
}

}  // namespace
}  // namespace wiring_test
