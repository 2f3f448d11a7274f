// Timed waits belong to their component.
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

using testing_support::TestWorld;

namespace {

// The counter sits in the component, and the callbacks reach it through a captured raw pointer.
// That holds only because a wait is dropped together with its component.
struct Waiter : engine::Component {
  int fired = 0;
};

TEST(Waits, FireAfterTheirTimeOnce) {
  TestWorld w;
  auto* c = w->createObject("o")->addComponent<Waiter>();
  c->waitSeconds(0.5, [c] { ++c->fired; });
  // The total reaches 0.45 s here, short of 0.5, and 0.55 s after the next run. The last full
  // second would show a wait that repeats.
  w.run(0.45);
  EXPECT_EQ(c->fired, 0);
  w.run(0.1);
  EXPECT_EQ(c->fired, 1);
  w.run(1);
  EXPECT_EQ(c->fired, 1);
}

TEST(Waits, ConditionAndFrameWaits) {
  TestWorld w;
  auto* c = w->createObject("o")->addComponent<Waiter>();
  bool ready = false;
  // The increments differ so that the sum tells which wait fired: 1 is the frame wait alone, 11 is
  // both.
  c->waitUntil([&] { return ready; }, [c] { c->fired += 10; });
  c->waitFrames(2, [c] { c->fired += 1; });
  w.step();
  EXPECT_EQ(c->fired, 0);
  w.step();
  EXPECT_EQ(c->fired, 1);
  ready = true;
  w.step();
  EXPECT_EQ(c->fired, 11);
}

TEST(Waits, DroppedWithTheirComponentOrWhenTheObjectGoesInactive) {
  struct Case {
    const char* name;
    std::function<void(TestWorld&, engine::Object*, Waiter*)> act;
  };
  std::vector<Case> cases = {
      {"component removed", [](TestWorld&, engine::Object* o, Waiter* c) { o->removeComponent(c); }},
      {"object deleted", [](TestWorld& t, engine::Object* o, Waiter*) { t->destroy(o); }},
      {"object deactivated", [](TestWorld&, engine::Object* o, Waiter*) { o->setActive(false); }},
      {"parent deactivated", [](TestWorld&, engine::Object* o, Waiter*) { o->parent()->setActive(false); }},
      {"cancelled", [](TestWorld&, engine::Object*, Waiter* c) { c->cancelWaits(); }},
  };
  for (auto& cs : cases) {
    SCOPED_TRACE(cs.name);
    TestWorld t;
    auto* parent = t->createObject("parent");
    auto* o = t->createObject("o", parent);
    auto* c = o->addComponent<Waiter>();
    // This counter is a local, not Waiter::fired, because some cases destroy the component before
    // the result is read.
    int fired = 0;
    c->waitSeconds(0.1, [&fired] { ++fired; });
    cs.act(t, o, c);
    t.run(0.5);
    EXPECT_EQ(fired, 0);
  }
}

TEST(Waits, AWaitMayStartAnotherAndDeleteItsOwner) {
  TestWorld w;
  auto* o = w->createObject("o");
  auto* c = o->addComponent<Waiter>();
  int chain = 0;
  // The inner wait destroys the object that owns the wait being run, so the world must survive
  // that from inside a callback.
  c->waitSeconds(0.1, [&, c] {
    ++chain;
    c->waitSeconds(0.1, [&, c] {
      ++chain;
      c->world().destroy(&c->object());
    });
  });
  w.run(1);
  EXPECT_EQ(chain, 2);
  EXPECT_EQ(w->objectCount(), 0u);
}

}  // namespace
