/*
 * Drives ObjectDrag with simulated presses, drags and lifts, then checks the order of its
 * callbacks, the range it may move in and where it comes to rest. piece() builds the draggable and
 * wires callbacks that append tags to the events list, which the tests compare as a whole.
 * Settings are made before start(); after that a test presses, drags, calls up() and lets frames
 * or seconds pass, because releases and returns need time to run. Loops clear events and destroy
 * the piece, so one case can't leak into the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/behaviours/ObjectDrag.h"
#include "tests/game/behaviours/drag_fixture.h"

namespace drag_test {
namespace {

using engine::Vec3;
using game::ObjectDrag;

::testing::AssertionResult near(Vec3 got, Vec3 want, float tol = 1e-3f) {
  // The distance covers all three axes, so an unwanted change of depth fails too, and a NaN
  // coordinate fails because the comparison is then false.
  if ((got - want).length() < tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") is not (" << want.x
                                       << ", " << want.y << ", " << want.z << ")";
}

class ObjectDragTest : public DragFixture {
 protected:
  // The callbacks keep the raw pointer d, so they may run only while the component lives. A test
  // that assigns onReleaseAction again replaces the one set here.
  ObjectDrag* piece(float x = 0, float y = 0) {
    ObjectDrag* d = make<ObjectDrag>("piece", x, y);
    d->onBackMessage = "BACK";
    // IsDrag() is sampled inside the callback: the tag records that the drag flag is still on
    // while the release is being reported.
    d->onReleaseAction = [this, d](int64_t id) {
      EXPECT_EQ(id, d->instanceId());
      events.push_back(d->IsDrag() ? "release(dragging)" : "release");
    };
    d->onBackAction = [this, d](int64_t id) {
      EXPECT_EQ(id, d->instanceId());
      events.push_back("back");
    };
    return d;
  }
  Vec3 pos(const ObjectDrag* d) const { return d->object().localPosition(); }
};

// The release order, with and without the return, moved or not.
TEST_F(ObjectDragTest, ReleaseOrderAndTheReturn) {
  // In the last row neither the message nor the back callback comes, and the piece stays where it
  // was dropped, at (80, 40).
  struct Case {
    bool backForceOn;
    float dragBy;
    std::vector<std::string> want;
    Vec3 end;
  } cases[] = {
      {true, 80, {"release(dragging)", "message:BACK", "back"}, {0, 0, 0}},
      {true, 0, {"release(dragging)", "message:BACK", "back"}, {0, 0, 0}},  // a release without movement
      {false, 80, {"release(dragging)"}, {80, 40, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("backForceOn=" + std::to_string(c.backForceOn) + " dragBy=" + std::to_string(c.dragBy));
    events.clear();
    ObjectDrag* d = piece();
    d->backForceOn = c.backForceOn;
    start();
    press(0, 0);
    drag(c.dragBy, c.dragBy / 2);
    EXPECT_TRUE(d->IsDrag());
    EXPECT_TRUE(near(pos(d), {c.dragBy, c.dragBy / 2, 0}));
    up();
    frames(2);
    EXPECT_FALSE(d->IsDrag());
    EXPECT_EQ(d->IsBack(), c.backForceOn);
    // After these 0.2 s the return is still under way, so events holds just the release and the
    // message. The second 0.2 s makes 0.4 s in total and carries it past its end, which is when
    // "back" arrives.
    seconds(0.2);  // the return lasts 0.3 s
    if (c.backForceOn) {
      EXPECT_EQ(events.size(), 2u);
      EXPECT_TRUE(d->IsBack());
    }
    seconds(0.2);
    EXPECT_EQ(events, c.want);
    EXPECT_FALSE(d->IsBack());
    EXPECT_TRUE(near(pos(d), c.end));
    seconds(0.5);
    EXPECT_EQ(events, c.want);  // the back callback once
    // Without this the old piece would still be in the world when the next case makes its own and
    // presses at (0, 0).
    tw->destroy(&d->object());
  }
}

// A release callback that gives the piece a new base near (<= 2) or far.
TEST_F(ObjectDragTest, NewBaseInsideTheReleaseCallback) {
  // Either way the return ends at the new base with a single "back": a far base set during the
  // release must not start a second glide.
  for (float baseX : {1.5f, 200.0f}) {
    SCOPED_TRACE(baseX);
    events.clear();
    ObjectDrag* d = piece();
    d->onReleaseAction = [this, d, baseX](int64_t) {
      events.push_back("release");
      d->setBasePosition({baseX, 0, 0});  // only stores: the drag is still on
      EXPECT_FALSE(d->IsBack());
    };
    start();
    press(0, 0);
    drag(100, 50);
    up();
    seconds(0.5);
    EXPECT_EQ(events, (std::vector<std::string>{"release", "message:BACK", "back"}));
    EXPECT_TRUE(near(d->getBasePosition(), {baseX, 0, 0}));
    EXPECT_TRUE(near(pos(d), {baseX, 0, 0}));
    tw->destroy(&d->object());
  }
}

// A release callback may clear backForceOn to leave the piece where it was dropped.
TEST_F(ObjectDragTest, AReleaseCallbackCanCancelTheReturn) {
  ObjectDrag* d = piece();
  // backForceOn has to be read after this callback has run; were it read before, the message and
  // "back" would follow "release".
  d->onReleaseAction = [this, d](int64_t) {
    events.push_back("release");
    d->backForceOn = false;
  };
  start();
  press(0, 0);
  drag(70, -30);
  up();
  seconds(0.5);
  EXPECT_EQ(events, std::vector<std::string>{"release"});
  EXPECT_FALSE(d->IsBack());
  EXPECT_TRUE(near(pos(d), {70, -30, 0}));
}

// The range: a rectangle, locked axes, a half-range.
TEST_F(ObjectDragTest, DragRanges) {
  // dragRect holds absolute limits: {-50, -20, 100, 40} allows x from -50 to 50 and y from -20 to
  // 20, so a drag to (210, 200) stops at (50, 20). dragDXY is a distance from the start instead:
  // 30 turns a drag of -90 into -30. A default rect sets no limit.
  struct Case {
    const char* name;
    engine::Vec2 dxy;
    engine::Rect rect;
    Vec3 startAt;
    Vec3 dragBy;
    Vec3 want;
  } cases[] = {
      {"rect stays where the scene put it", {1e10f, 1e10f}, {-50, -20, 100, 40}, {10, 0, 0}, {200, 200, 0}, {50, 20, 0}},
      {"rect, the other corner", {1e10f, 1e10f}, {-50, -20, 100, 40}, {10, 0, 0}, {-200, -200, 0}, {-50, -20, 0}},
      {"zero half-range locks both", {0, 0}, {}, {10, 0, 0}, {60, 60, 0}, {10, 0, 0}},
      {"half-range x, y locked", {30, 0}, {}, {0, 0, 0}, {-90, 40, 0}, {-30, 0, 0}},
      {"free by default", {1e10f, 1e10f}, {}, {0, 0, 0}, {150, -120, 0}, {150, -120, 0}},
      {"rect of width 0 pins x to its own x", {1e10f, 1e10f}, {-40, -10, 0, 20}, {0, 0, 0}, {30, 30, 0}, {-40, 10, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    ObjectDrag* d = piece(c.startAt.x, c.startAt.y);
    d->dragDXY = c.dxy;
    d->dragRect = c.rect;
    d->backForceOn = true;
    start();
    // Pressing at the piece's own position leaves no offset between finger and piece, so the
    // expected places follow straight from dragBy.
    press(c.startAt.x, c.startAt.y);
    drag(c.startAt.x + c.dragBy.x, c.startAt.y + c.dragBy.y);
    EXPECT_TRUE(near(pos(d), c.want));
    up();
    seconds(0.5);
    EXPECT_EQ(events, (std::vector<std::string>{"release(dragging)", "message:BACK", "back"}));
    // The return isn't held to the range: in the last row the start (0, 0) lies outside the rect,
    // whose x is fixed at -40.
    EXPECT_TRUE(near(pos(d), c.startAt));
    tw->destroy(&d->object());
  }
}

TEST_F(ObjectDragTest, SetBasePositionNearOnlyStoresFarGlides) {
  ObjectDrag* d = piece();
  d->setBasePosition({500, 500, 0});  // before the first frame: replaced by the start position
  start();
  seconds(0.5);  // the glide it started ends at the base there is then
  EXPECT_TRUE(near(d->getBasePosition(), {0, 0, 0}));
  EXPECT_TRUE(near(pos(d), {0, 0, 0}));
  events.clear();

  // A distance of exactly 2 still counts as near, so nothing moves until goToBasePosition() asks
  // for it.
  d->setBasePosition({2, 0, 0});
  seconds(0.5);
  EXPECT_TRUE(near(pos(d), {0, 0, 0}));
  EXPECT_TRUE(events.empty());
  d->goToBasePosition();
  seconds(0.5);
  EXPECT_TRUE(near(pos(d), {2, 0, 0}));
  // A glide that no release started reports "back" without the BACK message.
  EXPECT_EQ(events, std::vector<std::string>{"back"});

  events.clear();
  d->setBasePosition({60, 0, 0});
  EXPECT_FALSE(d->IsBack());  // not a release's return: the piece may be grabbed
  seconds(0.15);
  EXPECT_GT(pos(d).x, 30);  // exponential ease-out: most of the way at half time
  EXPECT_LT(pos(d).x, 60);
  seconds(0.3);
  EXPECT_TRUE(near(pos(d), {60, 0, 0}));
  EXPECT_EQ(events, std::vector<std::string>{"back"});

  events.clear();
  d->goToBasePosition({-30, 0, 0});
  seconds(0.5);
  EXPECT_TRUE(near(pos(d), {-30, 0, 0}));
  EXPECT_EQ(events, std::vector<std::string>{"back"});
}

TEST_F(ObjectDragTest, RandomStartPlace) {
  // Bounded: inside the range around the unchanged base.
  ObjectDrag* d = piece(100, 50);
  d->dragDXY = {20, 10};
  d->randomStartPlace = true;
  start();
  // The random offset moves the piece and not the base, so x may fall in 80 to 120 and y in 40 to
  // 60.
  EXPECT_TRUE(near(d->getBasePosition(), {100, 50, 0}));
  EXPECT_LE(std::abs(pos(d).x - 100), 20);
  EXPECT_LE(std::abs(pos(d).y - 50), 10);
  tw->destroy(&d->object());

  // Unbounded on x (the default), bounded on y: x keeps its place.
  ObjectDrag* e = piece(30, 0);
  e->dragDXY = {1e10f, 15};
  e->randomStartPlace = true;
  start();
  EXPECT_EQ(pos(e).x, 30);
  EXPECT_LE(std::abs(pos(e).y), 15);
  EXPECT_TRUE(tw.logs().contains("unbounded"));
}

// The lift happens while the piece is frozen, and neither movement nor release is handled then.
// The drag flag stays on, so the release is still noticed after unfreeze().
TEST_F(ObjectDragTest, FrozenKeepsTheDragAndReleasesAfterUnfreeze) {
  ObjectDrag* d = piece();
  start();
  press(0, 0);
  drag(40, 0);
  d->freeze();
  drag(90, 0);
  EXPECT_TRUE(near(pos(d), {40, 0, 0}));  // frozen: no movement
  up();
  frames(3);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(d->IsDrag());
  d->unfreeze();
  frames(2);
  // Two frames are too short for the 0.3 s return, hence no "back" yet.
  EXPECT_EQ(events, (std::vector<std::string>{"release(dragging)", "message:BACK"}));
}

TEST_F(ObjectDragTest, ATouchElsewhereDoesNotStartADragButSlidingOntoThePieceDoes) {
  ObjectDrag* d = piece();
  start();
  press(300, 0);
  frames(2);
  EXPECT_FALSE(d->IsDrag());
  drag(0, 0);  // slides onto the piece: the drag begins there
  EXPECT_TRUE(d->IsDrag());
  drag(-60, 0);
  // The check leaves open at which step of the slide the piece was grabbed, so it asks for a clear
  // move to the left and not for exactly -60.
  EXPECT_LT(pos(d).x, -30);
  up();
  seconds(0.5);
  EXPECT_TRUE(near(pos(d), {0, 0, 0}));
}

TEST_F(ObjectDragTest, AReleaseCallbackThatDeletesThePiece) {
  ObjectDrag* d = piece();
  // The component disappears in the middle of its own release. Nothing may follow the callback,
  // neither message nor return, which the empty events list confirms.
  d->onReleaseAction = [this, d](int64_t) { tw->destroy(&d->object()); };
  start();
  press(0, 0);
  drag(50, 0);
  up();
  seconds(0.5);
  EXPECT_EQ(tw.find("piece"), nullptr);
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace drag_test
