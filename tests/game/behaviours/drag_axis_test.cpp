#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/behaviours/ObjectDragAxis.h"
#include "tests/game/behaviours/drag_fixture.h"

namespace drag_test {
namespace {

using engine::Vec3;
using game::ObjectDragAxis;

bool same(Vec3 a, Vec3 b, float tol = 1e-2f) { return (a - b).length() < tol; }

class ObjectDragAxisTest : public DragFixture {
 protected:
  ObjectDragAxis* tile(std::vector<Vec3> axes, bool mirror = false, float backTime = -1) {
    ObjectDragAxis* t = make<ObjectDragAxis>("tile", 0, 0);
    t->dragToSet = std::move(axes);
    t->mirror = mirror;
    t->backTime = backTime;
    t->onReleaseAction = [this, t](int64_t id) {
      EXPECT_EQ(id, t->instanceId());
      events.push_back(t->IsDrag() ? "release(dragging)" : "release");
    };
    t->onBackAction = [this, t](int64_t id) {
      EXPECT_EQ(id, t->instanceId());
      events.push_back("back");
    };
    return t;
  }
  Vec3 pos(const ObjectDragAxis* t) const { return t->object().localPosition(); }
};

TEST_F(ObjectDragAxisTest, AxisChoice) {
  ObjectDragAxis* t = tile({{0, 100, 0}, {100, 0, 0}, {0, 0, 0}});
  start();
  struct Case {
    Vec3 dv;
    Vec3 want;
  } cases[] = {
      {{0, 4, 0}, {}},                // 4 units: below 5% of 100
      {{0, 5, 0}, {}},                // exactly 5%: still not enough
      {{0, 6, 0}, {0, 100, 0}},
      {{30, 10, 0}, {100, 0, 0}},
      {{20, 20, 0}, {0, 100, 0}},     // a tie: the earlier axis
      {{0, -50, 0}, {}},              // against every axis
      {{-50, -50, 0}, {}},
      {{-80, 10, 0}, {0, 100, 0}},    // against x, a little along y
      {{0, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dv.x << "," << c.dv.y);
    EXPECT_TRUE(same(t->GetNearAxis(c.dv), c.want, 1e-6f));
  }
  EXPECT_FLOAT_EQ(t->getMinBaseDist(), 20);
}

// Where the tile ends for a finger path (world points visited in order).
TEST_F(ObjectDragAxisTest, FollowsTheFingerAlongTheChosenAxis) {
  struct Case {
    const char* name;
    std::vector<Vec3> axes;
    bool mirror;
    std::vector<Vec3> path;
    Vec3 want;
  } cases[] = {
      {"up past the end stops at the end", {{0, 100, 0}}, false, {{0, 150, 0}}, {0, 100, 0}},
      {"down stays at the base", {{0, 100, 0}}, false, {{0, -60, 0}}, {0, 0, 0}},
      {"up then back down past the base", {{0, 100, 0}}, false, {{0, 60, 0}, {0, -40, 0}}, {0, 0, 0}},
      {"mirror: up, then down past the base", {{0, 100, 0}}, true, {{0, 10, 0}, {0, -150, 0}}, {0, -100, 0}},
      {"mirror: starting downward picks no axis", {{0, 100, 0}}, true, {{0, -50, 0}}, {0, 0, 0}},
      {"4 units pick no axis", {{0, 100, 0}}, false, {{0, 4, 0}}, {0, 0, 0}},
      {"sideways motion is projected", {{0, 100, 0}}, false, {{40, 30, 0}}, {0, 30, 0}},
      {"the second axis", {{0, 100, 0}, {-80, 0, 0}}, false, {{-50, 5, 0}}, {-50, 0, 0}},
      {"an empty-length axis never moves", {{0, 0, 0}}, false, {{0, 50, 0}}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    ObjectDragAxis* t = tile(c.axes, c.mirror);
    start();
    press(0, 0);
    for (const Vec3& p : c.path) drag(p.x, p.y);
    EXPECT_TRUE(t->IsDrag());
    EXPECT_TRUE(same(pos(t), c.want)) << pos(t).x << "," << pos(t).y;
    EXPECT_FALSE(std::isnan(pos(t).x) || std::isnan(pos(t).y));
    up();
    frames(2);
    EXPECT_EQ(events, std::vector<std::string>{"release"});  // isDrag is cleared first
    tw->destroy(&t->object());
  }
}

TEST_F(ObjectDragAxisTest, ThePickedAxisIsTheFirstMovementOver5Units) {
  ObjectDragAxis* t = tile({{0, 100, 0}, {100, 0, 0}});
  start();
  press(0, 0);
  drag(3, 0, 1);
  EXPECT_TRUE(same(t->getCurrAxis(), {}));
  drag(3, 8, 1);  // now up by 8: y wins
  EXPECT_TRUE(same(t->getCurrAxis(), {0, 100, 0}));
  drag(60, 8);  // the axis stays for the rest of the drag
  EXPECT_TRUE(same(pos(t), {0, 8, 0}));
}

// backTime >= 0: the return, its time, and a base moved in the release callback.
TEST_F(ObjectDragAxisTest, ReturnTimes) {
  // Released 50 along: the way back runs against the axis, finds none, completes at once.
  ObjectDragAxis* t = tile({{0, 100, 0}}, false, 0.3f);
  start();
  press(0, 0);
  drag(0, 50);
  up();
  frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"release", "back"}));
  EXPECT_TRUE(same(pos(t), {0, 0, 0}));
  EXPECT_FALSE(t->IsBack());
  EXPECT_TRUE(same(t->getCurrAxis(), {}));
  tw->destroy(&t->object());

  // The game moves the base to the axis end and sends it there: 50 units take 0.15 s, linear.
  events.clear();
  ObjectDragAxis* u = tile({{0, 100, 0}}, false, 0.3f);
  u->onReleaseAction = [this, u](int64_t) {
    events.push_back("release");
    u->setBasePos({0, 100, 0});  // isDrag is already cleared: this starts the move
    u->GoToBasePosition();
  };
  start();
  press(0, 0);
  drag(0, 50);
  up();
  for (int i = 0; i < 4 && !u->IsBack(); ++i) frames();
  EXPECT_TRUE(u->IsBack());
  seconds(0.1);  // linear: two thirds of the way, give or take a frame
  EXPECT_GT(pos(u).y, 70);
  EXPECT_LT(pos(u).y, 99);
  seconds(0.08);  // 0.15 s and a frame
  EXPECT_TRUE(same(pos(u), {0, 100, 0}));
  EXPECT_EQ(events, (std::vector<std::string>{"release", "back"}));
  seconds(0.3);
  EXPECT_EQ(events, (std::vector<std::string>{"release", "back"}));  // once
  EXPECT_FALSE(u->IsBack());
}

TEST_F(ObjectDragAxisTest, NoReturnKeepsOrClearsTheAxis) {
  for (float releasedAt : {15.0f, 30.0f}) {
    SCOPED_TRACE(releasedAt);
    events.clear();
    ObjectDragAxis* t = tile({{0, 100, 0}, {100, 0, 0}});
    start();
    press(0, 0);
    drag(0, releasedAt);
    up();
    frames(2);
    EXPECT_TRUE(same(pos(t), {0, releasedAt, 0}));
    if (releasedAt <= 20) {
      EXPECT_TRUE(same(t->getCurrAxis(), {}));
      press(0, releasedAt);
      drag(60, releasedAt);  // another way now
      EXPECT_TRUE(same(pos(t), {60, releasedAt, 0}));
    } else {
      EXPECT_TRUE(same(t->getCurrAxis(), {0, 100, 0}));
      press(0, releasedAt);
      drag(60, releasedAt + 10);  // still the old axis
      EXPECT_TRUE(same(pos(t), {0, releasedAt + 10, 0}));
    }
    up();
    tw->destroy(&t->object());
  }
}

TEST_F(ObjectDragAxisTest, BasePositionCalls) {
  board->setLocalPosition({100, 0, 0});
  ObjectDragAxis* t = tile({{0, 100, 0}}, false, 0.3f);
  start();
  t->setBasePos({2, 0, 0});  // 2 units: only stored
  frames(3);
  EXPECT_TRUE(same(pos(t), {0, 0, 0}));
  EXPECT_TRUE(same(t->GetBasePositionGlobal(), {102, 0, 0}));
  t->resetBasePosition();
  EXPECT_TRUE(same(t->getBasePos(), {0, 0, 0}));

  t->SetBasePosGlobal({100, 100, 0});  // along the axis: 100 units in 0.3 s
  seconds(0.15);
  EXPECT_NEAR(pos(t).y, 50, 6);
  seconds(0.3);
  EXPECT_TRUE(same(pos(t), {0, 100, 0}));
  EXPECT_EQ(events, std::vector<std::string>{"back"});

  events.clear();
  t->GoToBasePositionGlobal({100, 40, 0});  // against the axis: at once
  frames(2);
  EXPECT_TRUE(same(t->getBasePos(), {0, 40, 0}));
  EXPECT_TRUE(same(pos(t), {0, 40, 0}));
  EXPECT_EQ(events, std::vector<std::string>{"back"});
}

TEST_F(ObjectDragAxisTest, ZeroBackTimeAndEmptyListsNeverNaN) {
  ObjectDragAxis* t = tile({{0, 100, 0}}, false, 0);
  t->onReleaseAction = [t](int64_t) { t->setBasePos({0, 100, 0}); };
  start();
  press(0, 0);
  drag(0, 40);
  up();
  frames(2);
  EXPECT_TRUE(same(pos(t), {0, 100, 0}));  // a zero time completes at once
  EXPECT_EQ(events, std::vector<std::string>{"back"});
  tw->destroy(&t->object());

  ObjectDragAxis* u = tile({});
  u->dragTo = {50, 0, 0};  // an empty list at the first frame: dragTo is the axis
  start();
  press(0, 0);
  drag(80, 0);
  EXPECT_TRUE(same(pos(u), {50, 0, 0}));
  up();
  tw->destroy(&u->object());

  ObjectDragAxis* v = tile({{0, 100, 0}});
  start();
  v->SetDragTo({});  // emptied from code: immovable
  press(0, 0);
  drag(0, 60);
  EXPECT_TRUE(same(pos(v), {0, 0, 0}));
  up();
  tw->destroy(&v->object());

  // Told before its first frame that it has nowhere to go (a tile hemmed in
  // by the mixing): it stays, rather than taking dragTo.
  ObjectDragAxis* w = tile({});
  w->SetDragTo({});
  start();
  press(0, 0);
  drag(0, 60);
  EXPECT_TRUE(same(pos(w), {0, 0, 0}));
}

}  // namespace
}  // namespace drag_test
