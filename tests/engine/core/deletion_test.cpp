// Deleting objects and components at awkward moments.
#include <gtest/gtest.h>

#include "tests/engine/core/Recorder.h"
#include "tests/support/TestWorld.h"

using coretest::entries;
using coretest::journal;
using testing_support::TestWorld;

namespace {

// With framesLeft at 1, the object is destroyed in its first OnFrame, while that call is still
// running.
struct SelfDestruct : engine::Component {
  int framesLeft = 1;
  void OnFrame() override {
    if (--framesLeft == 0) {
      world().destroy(&object());
      // Touching our own members after the deletion must still be safe.
      framesLeft = -100;
    }
  }
};

struct KillOther : engine::Component {
  engine::Handle<engine::Object> victim;
  void OnFrame() override {
    // The handle tests false once its object is gone, so later frames don't destroy it again.
    if (victim) world().destroy(victim.get());
  }
};

TEST(Deletion, ObjectDeletedInsideItsOwnCallbackGetsNoMoreCalls) {
  TestWorld w;
  auto* o = w->createObject("bomb");
  o->addComponent<SelfDestruct>();
  auto* child = w->createObject("bomb-child", o);
  child->addComponent<coretest::Recorder>();
  engine::Handle<engine::Object> h(o), hc(child);
  // Drops the entries from setting up, so only those caused by the deletion are counted.
  journal().clear();
  w.step();
  EXPECT_TRUE(h.gone());
  EXPECT_TRUE(hc.gone());
  EXPECT_EQ(w->objectCount(), 0u);
  EXPECT_EQ(entries("bomb-child:removed").size(), 1u);
  // Further frames must run without reaching the deleted objects.
  w.step(3);
}

TEST(Deletion, ObjectDeletedEarlierInTheFrameIsSkippedLaterInIt) {
  TestWorld w;
  auto* killer = w->createObject("killer");
  auto* victim = w->createObject("victim");
  victim->addComponent<coretest::Recorder>();
  w.step();  // victim: first + frame
  journal().clear();
  // Added only now, so the victim lives through the first step. In the next one the killer,
  // created first, has its turn first, and the victim must be removed without another frame call.
  killer->addComponent<KillOther>()->victim = victim;
  w.step();
  EXPECT_EQ(entries("victim:frame").size(), 0u);
  EXPECT_EQ(entries("victim:removed").size(), 1u);
}

TEST(Deletion, ComponentRemovingItselfDuringABroadcast) {
  TestWorld w;
  // One quitter stands on each side of the Recorder. Both remove themselves while Go is being
  // handed round, so the walk must neither skip a component nor stop early: exactly one is left,
  // and it still answers Ping.
  w.load(R"({"objects": [{"name": "x", "components": [
      {"type": "CoreTestQuitter"}, {"type": "Recorder"}, {"type": "CoreTestQuitter"}]}]})");
  journal().clear();
  w.find("x")->invoke("Go");
  w.find("x")->invoke("Ping");
  EXPECT_EQ(w.find("x")->components().size(), 1u);
  EXPECT_EQ(entries("x:ping").size(), 1u);
}

TEST(Deletion, HandlesAnswerGoneAndParentDeletedFromChildHook) {
  // The hook runs inside setActive on the child, so the child is deleted while its own call is
  // still on the stack.
  struct KillParentOnRemove : engine::Component {
    void OnDisabled() override {
      if (object().parent()) world().destroy(object().parent());
    }
  };
  TestWorld w;
  auto* p = w->createObject("p");
  auto* c = w->createObject("c", p);
  c->addComponent<KillParentOnRemove>();
  engine::Handle<engine::Object> hp(p);
  c->setActive(false);  // its hook deletes the parent, and with it the child
  EXPECT_TRUE(hp.gone());
  EXPECT_EQ(w->objectCount(), 0u);
}

TEST(Deletion, DestroyingTwiceAndNullIsHarmless) {
  TestWorld w;
  auto* o = w->createObject("o");
  engine::Handle<engine::Object> h(o);
  w->destroy(o);
  // Goes through the handle, as o must not be used after the first call.
  w->destroy(h.get());
  w->destroy(static_cast<engine::Object*>(nullptr));
  EXPECT_TRUE(h.gone());
}

}  // namespace

namespace coretest {
// Removing itself is the last thing Go does, so nothing touches the component afterwards.
struct CoreTestQuitter : engine::Component {
  void Go() { object().removeComponent(this); }
};
}  // namespace coretest
ENGINE_COMPONENT_NAMED(coretest::CoreTestQuitter, engine::Component, "CoreTestQuitter") {
  t.call("Go", &coretest::CoreTestQuitter::Go);
}
