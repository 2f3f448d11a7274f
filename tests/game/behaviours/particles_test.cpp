// Particles: emission started and stopped, the pending time kept over a
// pause, the pictures drawn, and each particle's straight flight and removal.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/World.h"
#include "game/behaviours/Particles.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/root/ROOT.h"
#include "game/framework/touch/TouchObject.h"
#include "tests/support/TestWorld.h"

namespace {

using game::ObjectParticle;

class ParticlesTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 16;

  ParticlesTest()
      : tw({PROJECT_SOURCE_DIR "/content", BEHAVIOUR_TEST_CONTENT_DIR,
            PROJECT_SOURCE_DIR "/tests/game/framework/content"}) {}
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    game::TouchObject::ResetForTests();
    game::ObjBase::ResetForTests();
    game::ROOT::ResetForTests();
  }

  ObjectParticle* emitter() {
    engine::Object* o = tw->createObject("emitter");
    o->setLocalPosition({200, 100, 0});
    auto* p = o->addComponent<ObjectParticle>();
    p->material.name = "sprite-test";
    p->sprName = "num-";
    return p;
  }
  // The particles alive: root objects named num-N.
  int alive(std::set<std::string>* names = nullptr) {
    int n = 0;
    for (int i = 0; i < 10; ++i) {
      const std::string name = "num-" + std::to_string(i);
      for (engine::Object* o : tw->roots())
        if (o->name() == name) {
          ++n;
          if (names) names->insert(name);
        }
    }
    return n;
  }
  void frames(int n = 1) { tw.step(n, kFrame); }
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }

  testing_support::TestWorld tw;
};

TEST_F(ParticlesTest, EmitsOnlyWhileStartedAndFirstAfterADelay) {
  auto* p = emitter();
  seconds(3);
  EXPECT_EQ(alive(), 0) << "not started";
  p->StartParticles();
  seconds(0.4375);  // before the least delay of 0.5 s
  EXPECT_EQ(alive(), 0);
  seconds(0.625);   // past the longest delay of 1 s
  EXPECT_GE(alive(), 1);
  p->StopParticles();
  seconds(2.5);  // the ones in flight finish (at most 2 s) and none come
  EXPECT_EQ(alive(), 0);
}

TEST_F(ParticlesTest, StartAfterALongPauseEmitsInTheFirstFrame) {
  auto* p = emitter();
  p->startOnAwake = true;
  frames();
  p->StopParticles();  // a particle is pending
  seconds(5);
  ASSERT_EQ(alive(), 0);
  p->StartParticles();
  frames();
  EXPECT_EQ(alive(), 1);
}

TEST_F(ParticlesTest, ParticlesUseEveryPictureAndFlyStraightWithinTheirRanges) {
  auto* p = emitter();
  p->startOnAwake = true;
  p->delayMin = p->delayMax = 0.0625f;
  std::set<std::string> names;
  for (int i = 0; i < 40; ++i) {
    frames();
    alive(&names);
    for (engine::Object* o : tw->roots()) {
      if (o->name().rfind("num-", 0) != 0) continue;
      const engine::Vec3 d = o->position() - engine::Vec3{200, 100, 0};
      // Start within +-100 and at most 2 s at 100 units per second.
      EXPECT_LE(d.x, 100 + 200 + 1e-2f);
      EXPECT_GE(d.x, -100 - 1e-2f);
      EXPECT_GE(d.y, -100 - 1e-2f);
      EXPECT_EQ(d.z, 0);
    }
  }
  EXPECT_EQ(names, (std::set<std::string>{"num-1", "num-2", "num-3"}));
  p->StopParticles();
  seconds(2.5);
  EXPECT_EQ(alive(), 0) << "particles are deleted at the end of their flight";
}

}  // namespace
