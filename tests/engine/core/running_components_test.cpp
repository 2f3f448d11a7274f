// The per-kind lists of running components and the kept active-in-hierarchy
// flags stay right however the world changes inside a frame's callbacks.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Compares the world's kept list of running markers with one found by walking the whole tree. An
// Actor makes a single change from inside its OnFrame, and the lists are compared at once in that
// callback and again after the frame. The walk works out activity from the parents, so it also
// checks the active-in-hierarchy flag kept on the objects. A last test follows the main camera
// through changes of tag, activity and destruction.
struct Marker : Component {};
// Lets the tests see that the list asked for by the base type also holds components of a derived
// type.
struct OtherMarker : Marker {};

// Runs its action once, in its first OnFrame.
struct Actor : Component {
  std::function<void()> action;
  void OnFrame() override {
    // The action is moved to a local first, so the member no longer owns the function while it
    // runs.
    if (auto a = std::move(action)) a();
    // A moved-from std::function may hold anything, so it is emptied to make the test above fail
    // on later frames.
    action = nullptr;
  }
};

// Adds a marker to its object when it is enabled.
struct AddsOnEnable : Component {
  void OnEnabled() override { object().addComponent<Marker>(); }
};

// Reads only each object's own switch, never the kept flag, so that it can serve as a check on
// that flag.
bool activeByWalk(const Object* o) {
  for (; o; o = o->parent())
    if (!o->activeSelf()) return false;
  return true;
}

// Visits an object's components before its children, in their order. That order matters, because
// the result is compared item by item with the kept list.
void collect(Object* o, std::vector<Marker*>& out, std::vector<std::string>& wrongFlags) {
  if (o->activeInHierarchy() != activeByWalk(o)) wrongFlags.push_back(o->name());
  for (const auto& c : o->components())
    if (auto* m = dynamic_cast<Marker*>(c.get()); m && m->isActiveAndEnabled() && activeByWalk(o)) out.push_back(m);
  for (Object* ch : o->children()) collect(ch, out, wrongFlags);
}

// The markers that run, found by a full walk, against the kept list.
::testing::AssertionResult listIsRight(World& w) {
  std::vector<Marker*> want;
  std::vector<std::string> wrongFlags;
  for (Object* r : w.roots()) collect(r, want, wrongFlags);
  if (!wrongFlags.empty()) return ::testing::AssertionFailure() << "wrong active flag on " << wrongFlags.front();
  // Equal vectors mean the same markers in the same hierarchy order, without gaps or repeats.
  std::vector<Marker*> got = w.runningComponents<Marker>();
  if (got != want)
    return ::testing::AssertionFailure() << "kept list has " << got.size() << ", the walk finds " << want.size();
  return ::testing::AssertionSuccess();
}

}  // namespace

ENGINE_COMPONENT_NAMED(Marker, engine::Component, "TestMarker") {}
ENGINE_COMPONENT_NAMED(OtherMarker, Marker, "TestOtherMarker") {}
ENGINE_COMPONENT_NAMED(Actor, engine::Component, "TestActor") {}
ENGINE_COMPONENT_NAMED(AddsOnEnable, engine::Component, "TestAddsOnEnable") {}

TEST(RunningComponents, StayRightThroughChangesInsideAFrame) {
  struct Case {
    const char* name;
    std::function<void(World&, Object* a, Object* b, Object* c)> change;
  };
  // a holds a marker and has child c (a marker and an other marker); b is an
  // inactive root with a marker.
  const Case cases[] = {
      {"a marker added", [](World&, Object* a, Object*, Object*) { a->addComponent<Marker>(); }},
      {"a derived marker added first in a child",
       [](World& w, Object*, Object*, Object* c) { w.createObject("d", c)->addComponent<OtherMarker>(); }},
      {"a marker removed", [](World& w, Object* a, Object*, Object*) { w.destroy(a->getComponent<Marker>()); }},
      {"a marker disabled", [](World&, Object*, Object*, Object* c) { c->getComponent<Marker>()->setEnabled(false); }},
      {"disabled and enabled again",
       [](World&, Object* a, Object*, Object*) {
         // The marker leaves and returns within one callback, and must end up once in the list and
         // in its old place.
         a->getComponent<Marker>()->setEnabled(false);
         a->getComponent<Marker>()->setEnabled(true);
       }},
      {"a parent switched off", [](World&, Object* a, Object*, Object*) { a->setActive(false); }},
      {"an inactive root switched on", [](World&, Object*, Object* b, Object*) { b->setActive(true); }},
      {"a child moved under an inactive root", [](World&, Object*, Object* b, Object* c) { c->setParent(b); }},
      {"a child moved to the roots", [](World&, Object*, Object*, Object* c) { c->setParent(nullptr); }},
      {"children reordered", [](World& w, Object* a, Object*, Object* c) {
         // The new e comes after c, so c has index 0 and e has 1. Moving c to 1 puts e first, and
         // the marker of e must then come before those of c.
         w.createObject("e", a)->addComponent<Marker>();
         c->setSiblingIndex(1);
       }},
      {"an object destroyed", [](World& w, Object* a, Object*, Object*) { w.destroy(a); }},
      {"a marker added by an OnEnabled", [](World&, Object*, Object*, Object* c) { c->addComponent<AddsOnEnable>(); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    World w;
    Object* a = w.createObject("a");
    a->addComponent<Marker>();
    Object* c = w.createObject("c", a);
    c->addComponent<Marker>();
    c->addComponent<OtherMarker>();
    Object* b = w.createObject("b");
    b->addComponent<Marker>();
    b->setActive(false);
    // Three markers run at the start, one on a and two on c. Asking here also means the list has
    // been read once before the change.
    ASSERT_TRUE(listIsRight(w));
    // A root of its own, so the cases that destroy or switch off a, b or c leave the Actor
    // running.
    Object* host = w.createObject("host");
    // Shows that the callback ran; otherwise a frame that never called the Actor would pass.
    bool checkedInside = false;
    // Captures the locals of this loop pass by reference, which holds because the frame that runs
    // the action is stepped before the pass ends.
    host->addComponent<Actor>()->action = [&] {
      k.change(w, a, b, c);
      EXPECT_TRUE(listIsRight(w)) << "inside the callback";
      checkedInside = true;
    };
    w.step(1.0 / 60);
    EXPECT_TRUE(checkedInside);
    EXPECT_TRUE(listIsRight(w)) << "after the frame";
  }
}

TEST(RunningComponents, TheMainCameraFollowsItsTag) {
  World w;
  Object* first = w.createObject("first");
  Object* second = w.createObject("second");
  EXPECT_EQ(w.mainCamera(), nullptr);
  // The later object is tagged first, so the next tag shows that hierarchy order decides and not
  // the order of tagging.
  second->setTag("MainCamera");
  EXPECT_EQ(w.mainCamera(), second);
  first->setTag("MainCamera");
  EXPECT_EQ(w.mainCamera(), first) << "the first in hierarchy order";
  first->setActive(false);
  EXPECT_EQ(w.mainCamera(), second);
  w.destroy(second);
  // The first object still has the tag but is inactive, so it does not count.
  EXPECT_EQ(w.mainCamera(), nullptr);
}
