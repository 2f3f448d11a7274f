// Bodies driven by fingers: the touched spinner, the target that stops
// re-arming once touched, the finger standing in for a missing tilt, and the
// movement sounds.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/SoundSource.h"
#include "engine/physics/Rigidbody.h"
#include "game/behaviours/CollisionTriggers.h"
#include "game/behaviours/ObjectRigidBody.h"
#include "tests/game/behaviours/wiring_fixture.h"

namespace wiring_test {
namespace {

using engine::Vec3;

TEST_F(WiringFixture, RigidSpinsWhileTouchedAtMostOncePerDelay) {
  struct Case {
    float delay;
    int least, most;  // spins over half a second of holding (and the release frame)
  };
  for (const Case& c : {Case{0, 7, 9}, Case{0.25f, 1, 2}, Case{1, 0, 0}}) {
    engine::Object* o = box("spinner");
    auto* rb = o->addComponent<engine::Rigidbody>();
    rb->useGravity = false;
    o->addComponent<game::ObjectRigid>()->delayAnimation = c.delay;
    frames(1);
    const int before = tw.logs().count("rigid torqued");
    down(0, 0);
    frames(8);
    up();
    frames(2);
    const int spins = tw.logs().count("rigid torqued") - before;
    EXPECT_GE(spins, c.least) << c.delay;
    EXPECT_LE(spins, c.most) << c.delay;
    if (spins > 0) {
      EXPECT_GT(rb->angularVelocity().z, 0);
    }
    tw->destroy(o);
    frames(1);
  }
}

TEST_F(WiringFixture, TouchedTargetSwellsOnceAndNeverReArms) {
  engine::Object* o = box("target");
  auto* t = o->addComponent<game::ObjectTarget>();
  frames(1);
  tap(0, 0);
  EXPECT_TRUE(t->touchedOnce());
  runFor(1);
  EXPECT_NEAR(o->localScale().x, 1, 1e-4);
  engine::Contact hit;
  hit.other = root;
  t->OnContactBegin(hit);  // a hit after the touch: no more swelling
  EXPECT_NEAR(o->localScale().x, 1, 1e-4);
}

TEST_F(WiringFixture, FingerStandsInForAMissingTiltAndLetsGoWithIt) {
  input().clearTilt();
  engine::Object* o = plain("body");
  auto* rb = o->addComponent<engine::Rigidbody>();
  auto* a = o->addComponent<game::ObjectAccelerated>();
  a->maxVelocity = {100, 0};
  a->yFrom = a->yTo = 0;
  frames(1);
  down(-100, 0);
  frames(1);
  EXPECT_NEAR(rb->velocity().x, 0, 1e-3) << "the drag begins where the finger went down";
  move(156, 0);  // 256 pixels: half of half the screen width
  frames(1);
  EXPECT_NEAR(rb->velocity().x, 50, 1e-2);
  up();
  frames(2);
  EXPECT_NEAR(rb->velocity().x, 0, 1e-3);
  EXPECT_FALSE(rb->useGravity);
}

TEST_F(WiringFixture, MovementSoundsDrawEveryClipOverTime) {
  input().setTilt({0.5f, 0, 0.5f});
  engine::Object* o = plain("body");
  o->addComponent<engine::Rigidbody>();
  auto* a = o->addComponent<game::ObjectAccelerated>();
  a->maxVelocity = {100, 100};
  a->yFrom = a->yTo = 0;
  a->loopAudioMove = true;
  a->audioMove = {{"sounds/w-half"}, {"sounds/w-one"}};
  std::set<std::string> heard;
  for (int i = 0; i < 96; ++i) {
    frames(1);
    if (auto* s = o->getComponent<engine::SoundSource>())
      if (s->isPlaying()) heard.insert(s->clip.name);
  }
  EXPECT_EQ(heard, (std::set<std::string>{"sounds/w-half", "sounds/w-one"}));
}

}  // namespace
}  // namespace wiring_test
