// Contact and nearness triggers: each raises its callback or message once per
// contact or approach, frozen and ignored cases stay quiet, deleted targets
// are harmless, and the target swells and shrinks back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/behaviours/CollisionTriggers.h"
#include "tests/game/behaviours/bodies_fixture.h"

namespace bodies_test {
namespace {

using engine::Vec3;
using game::ObjectCollider;
using game::ObjectColliderRadius;
using game::ObjectOnCollideMessage;
using game::ObjectTarget;
using motion_test::near3;

class TriggersTest : public BodiesFixture {};

// Contacts are handed to OnContactBegin() directly, without a physics step, so a case tests just
// the component's own decision. A frozen collider makes no call, and one without a callback must
// get through the contact unharmed.
TEST_F(TriggersTest, ColliderHandsInjectedContactsToItsCallbackUnlessFrozenAndAlwaysLogs) {
  struct Case {
    bool frozen, withCallback;
    int calls;
  };
  for (const Case& c : std::vector<Case>{{false, true, 1}, {true, true, 0}, {false, false, 0}}) {
    engine::Object* catcher = place("catcher", {});
    engine::Object* item = place("item", {});
    auto* col = catcher->addComponent<ObjectCollider>();
    std::vector<engine::Object*> got;
    if (c.withCallback) col->onCollision = [&](engine::Object* o) { got.push_back(o); };
    col->frozen = c.frozen;
    // Made anew for each case, so a name logged by an earlier one cannot satisfy the check below.
    engine::log::Capture logs;
    col->OnContactBegin(contactWith(item));
    // Stops the test on a wrong count, because got[0] is read next and must exist.
    ASSERT_EQ(static_cast<int>(got.size()), c.calls) << c.frozen << c.withCallback;
    if (c.calls) {
      EXPECT_EQ(got[0], item);
    }
    EXPECT_TRUE(logs.contains("item")) << "the other collider is named in the log";
    col->OnContactBegin(engine::Contact{});  // a contact without an object: ignored
    EXPECT_EQ(static_cast<int>(got.size()), c.calls);
    tw->destroy(catcher);
    tw->destroy(item);
  }
}

TEST_F(TriggersTest, SteppedLandingRaisesColliderCallbackAndMessageOnce) {
  engine::Object* floor = wall("floor", {0, -200, 0}, {1000, 20, 100});
  engine::Object* crate = ball("crate", {0, -100, 0});
  std::vector<std::string> others;
  // The lambda holds a reference to `others`, so the list has to live as long as contacts can
  // arrive.
  crate->addComponent<ObjectCollider>()->onCollision = [&](engine::Object* o) { others.push_back(o->name()); };
  auto* msg = crate->addComponent<ObjectOnCollideMessage>();
  msg->onCollisionMessage = "landed";
  // A name that matches nothing here; the list must not be empty, because with an empty list no
  // message is sent.
  msg->ignoredNames = {"nothing"};
  seconds(2);  // lands and rests: one contact that stays
  EXPECT_EQ(others, std::vector<std::string>{"floor"});
  EXPECT_EQ(motion_test::countOf(events, "landed"), 1);
  (void)floor;
}

TEST_F(TriggersTest, CollideMessageSkipsIgnoredNamesAndNeedsAList) {
  struct Case {
    std::vector<std::string> ignored;
    std::string other;
    int sent;
  };
  // The message goes out when the other object's name is not in the list: "ball" passes {"wall"}
  // but not {"wall", "ball"}. The empty list is the exception and sends nothing.
  const std::vector<Case> cases = {
      {{"wall"}, "ball", 1}, {{"wall"}, "wall", 0}, {{"wall", "ball"}, "ball", 0}, {{}, "ball", 0}};
  for (const Case& c : cases) {
    events.clear();
    engine::Object* self = place("self", {});
    engine::Object* other = place(c.other, {});
    auto* m = self->addComponent<ObjectOnCollideMessage>();
    m->onCollisionMessage = "hit";
    m->ignoredNames = c.ignored;
    m->OnContactBegin(contactWith(other));
    EXPECT_EQ(motion_test::countOf(events, "hit"), c.sent) << c.other << " / " << c.ignored.size();
    tw->destroy(self);
    tw->destroy(other);
  }
}

class RadiusTest : public BodiesFixture {
 protected:
  // Leaves the radius at its default, which the cases below show to be 100. The callback records
  // the object it is given, which is the watcher's own object and not the target.
  ObjectColliderRadius* watcher(engine::Object* o, const std::string& target) {
    auto* r = o->addComponent<ObjectColliderRadius>();
    r->targetName = target;
    r->onCollision = [this](engine::Object* who) { calls.push_back(who); };
    return r;
  }
  std::vector<engine::Object*> calls;
};

TEST_F(RadiusTest, CallsBackWithItsOwnObjectAtTheRadiusAndIgnoresDepthIn2D) {
  struct Case {
    Vec3 target;
    bool is2D;
    int calls;
  };
  // The border counts as inside: (60, 80) is sqrt(3600 + 6400) = 100 away and calls back, 100.5
  // does not. In 2D a depth of 500 is ignored and the distance is 0; in 3D the same place is too
  // far, while (60, 0, 80) is again exactly 100.
  const std::vector<Case> cases = {{{100, 0, 0}, true, 1},   {{60, 80, 0}, true, 1},  {{100.5f, 0, 0}, true, 0},
                                   {{0, 0, 500}, true, 1},   {{0, 0, 500}, false, 0}, {{60, 0, 80}, false, 1}};
  for (const Case& c : cases) {
    calls.clear();
    engine::Object* item = place("item", {});
    engine::Object* target = place("catcher", c.target);
    watcher(item, "catcher")->is2D = c.is2D;
    // Three frames inside the radius must still give a single call.
    frames(3);
    ASSERT_EQ(static_cast<int>(calls.size()), c.calls) << c.target.x << ", " << c.target.y << ", " << c.target.z;
    if (c.calls) {
      EXPECT_EQ(calls[0], item);
    }
    tw->destroy(item);
    tw->destroy(target);
  }
}

TEST_F(RadiusTest, CallsAgainOnlyAfterLeavingAndKeepsLookingForAMissingTarget) {
  engine::Object* item = place("item", {});
  ObjectColliderRadius* r = watcher(item, "catcher");
  frames(3);  // nothing named so yet
  EXPECT_TRUE(calls.empty());
  // Created after the watcher has already searched in vain, and outside the radius, so finding it
  // does not yet cause a call.
  engine::Object* target = place("catcher", {500, 0, 0});
  frames(1);
  EXPECT_EQ(r->getTarget(), target);
  // The call at 50 is the first; 0 and -50 are still the same approach. Leaving to 300 arms the
  // watcher again, so 20 gives the second call and the repeated 20 none: two in all.
  const std::vector<float> path = {50, 0, -50, 300, 20, 20};  // in, in, in, out, in, in
  for (float x : path) {
    target->setLocalPosition({x, 0, 0});
    frames(1);
  }
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(RadiusTest, ADeletedTargetDoesNothing) {
  engine::Object* item = place("item", {});
  ObjectColliderRadius* r = watcher(item, "catcher");
  engine::Object* target = place("catcher", {500, 0, 0});
  frames(1);
  ASSERT_EQ(r->getTarget(), target);
  tw->destroy(target);
  frames(2);
  // The watcher must report null for a deleted target, not the old address.
  EXPECT_EQ(r->getTarget(), nullptr);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(r->collided());
}

TEST_F(TriggersTest, TargetSwellsOnAHitShrinksBackInHalfASecondAndCanSwellAgain) {
  engine::Object* o = place("target", {});
  auto* t = o->addComponent<ObjectTarget>();
  frames(1);
  t->OnContactBegin(contactWith(stage));
  EXPECT_TRUE(near3(o->localScale(), {1.5f, 1.5f, 1.5f}));
  // A second swelling on top of the first would give 1.5 * 1.5 = 2.25.
  t->OnContactBegin(contactWith(stage));  // already swollen: no change
  frames(1);
  // Width and height shrink by 1 per second, so one frame takes off 1/16: 1.5 - 0.0625 = 1.4375.
  EXPECT_TRUE(near3(o->localScale(), {1.4375f, 1.4375f, 1}));  // depth jumps back to 1
  seconds(0.5);
  EXPECT_TRUE(near3(o->localScale(), {1, 1, 1}));
  // The flag has to fall once the scale is back; while it is set, new hits are ignored.
  EXPECT_FALSE(t->scaled());
  t->OnContactBegin(contactWith(stage));
  EXPECT_TRUE(near3(o->localScale(), {1.5f, 1.5f, 1.5f}));
}

TEST_F(TriggersTest, TargetHitBeforeItsFirstFrameStillShrinksBackToItsOwnScale) {
  engine::Object* o = place("target", {});
  o->setLocalScale({2, 2, 1});
  auto* t = o->addComponent<ObjectTarget>();
  // No frame has run yet, so the object's own scale must be remembered before it swells. Taken in
  // the first frame instead, it would be the swollen (3, 3, 1.5), and the target would not return
  // to (2, 2, 1).
  t->OnContactBegin(contactWith(stage));
  EXPECT_TRUE(near3(o->localScale(), {3, 3, 1.5f}));
  seconds(2);
  EXPECT_TRUE(near3(o->localScale(), {2, 2, 1}));
}

}  // namespace
}  // namespace bodies_test
