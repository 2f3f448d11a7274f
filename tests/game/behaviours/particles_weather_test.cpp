// Smoke, snow, cloud, rain and jet: their timelines and the coordinates they
// move in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/behaviours/Particles.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/root/ROOT.h"
#include "game/framework/root/ResourceManager.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"
#include "game/framework/touch/TouchObject.h"
#include "tests/game/behaviours/motion_fixture.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vec3;

// Steps a world by a fixed 1/16 s and gathers in events the messages logged at the stage, which is
// why the objects under test are made as its children. The frame length is a power of two, so sums
// of frames are exact and the times in the tests fall on frame borders.
class WeatherTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 16;

  WeatherTest()
      : tw({PROJECT_SOURCE_DIR "/content", BEHAVIOUR_TEST_CONTENT_DIR,
            PROJECT_SOURCE_DIR "/tests/game/framework/content"}) {}
  void SetUp() override {
    reset();
    stage = tw->createObject("stage");
    stage->addComponent<motion_test::MotionMessageLog>()->events = &events;
  }
  // Runs while tw is still alive, because the fixture's members are destroyed only after TearDown.
  void TearDown() override { reset(); }
  static void reset() {
    game::TouchObject::ResetForTests();
    game::ObjBase::ResetForTests();
    game::ROOT::ResetForTests();
  }
  void frames(int n = 1) { tw.step(n, kFrame); }
  // Adding 0.5 before the cast rounds to the nearest whole frame: 0.125 s gives 2 frames and 1.375
  // s gives 22.
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }

  testing_support::TestWorld tw;
  engine::Object* stage = nullptr;
  std::vector<std::string> events;
};

TEST_F(WeatherTest, JetFliesOutWithinItsAnglesSnapsBackAndStopsOnMessage) {
  engine::Object* o = tw->createObject("jet", stage);
  o->setLocalPosition({10, 20, 0});
  auto* j = o->addComponent<game::ObjectJet>();
  j->messageToStop = "STOP";
  frames();
  // Every frame of 3 s: out to the right within +-45 degrees, at most 200 away;
  // it reaches the far end and snaps back to its start again and again.
  int backs = 0;
  float furthest = 0;
  // Set while the jet is away from its start, so that several frames spent at the start count as
  // one return.
  bool wasOut = false;
  for (int i = 0; i < 48; ++i) {
    frames();
    const Vec3 d = o->localPosition() - Vec3{10, 20, 0};
    const float len = d.length();
    furthest = std::max(furthest, len);
    EXPECT_LE(len, 200 + 1e-2f);
    if (len > 1e-3f) {
      EXPECT_GT(d.x, 0);
      EXPECT_LE(std::fabs(std::atan2(d.y, d.x)), 45 * 3.14159265f / 180 + 1e-3f);
      wasOut = true;
    } else if (wasOut) {
      ++backs;
      wasOut = false;
    }
  }
  EXPECT_GT(furthest, 170);  // the last step lands and snaps back in one frame
  EXPECT_GE(backs, 4);
  // The message may come in the middle of a flight. The jet gets 1 s to be back, and the look
  // after another second shows that no new flight began.
  j->CatchMessage("STOP");
  seconds(1);
  EXPECT_LT((o->localPosition() - Vec3{10, 20, 0}).length(), 1e-3f) << "stays at its start";
  seconds(1);
  EXPECT_LT((o->localPosition() - Vec3{10, 20, 0}).length(), 1e-3f);
}

TEST_F(WeatherTest, SnowBurstsOncePerDelayAndCarriesPiecesInItsOwnCoordinates) {
  // A moved, scaled generator: the pieces travel moveVector in its coordinates.
  engine::Object* g = tw->createObject("snow", stage);
  g->setLocalPosition({300, 200, 0});
  g->setLocalScale({2, 2, 1});
  tw->createObject("flake", g);
  auto* s = g->addComponent<game::ObjectSnowFallGenerator>();
  s->moveVector = {0, -100, 0};
  // Equal limits take the chance out of the move time, so all pieces travel for exactly 1 s.
  s->moveTimeMin = s->moveTimeMax = 1;
  frames();
  s->activateOnTap();
  frames(4);
  s->activateOnTap();  // within the second: ignored
  auto flakes = [&] {
    std::vector<engine::Object*> out;
    for (engine::Object* ch : g->children())
      if (ch->activeSelf()) out.push_back(ch);
    return out;
  };
  // Five pieces are one burst; a second burst from the tap at 0.25 s would make ten.
  ASSERT_EQ(flakes().size(), 5u);
  std::vector<Vec3> starts;
  for (engine::Object* f : flakes()) starts.push_back(f->localPosition());
  frames(11);  // 0.6875 + 0.0625 s of the 1 s move
  std::vector<engine::Object*> now = flakes();
  ASSERT_EQ(now.size(), 5u);
  for (size_t i = 0; i < now.size(); ++i) {
    // Local positions are compared on purpose: with the generator's scale of 2, the same path of
    // 100 units is 200 long in the world.
    const Vec3 moved = now[i]->localPosition() - starts[i];
    EXPECT_NEAR(moved.x, 0, 1e-2f);
    EXPECT_LT(moved.y, -50);
    EXPECT_GT(moved.y, -100);
  }
  // By now 0.25 + 0.6875 + 0.5 s have passed since the first tap, more than the move time of 1 s.
  seconds(0.5);
  EXPECT_TRUE(flakes().empty()) << "deleted at the end of the move";
  s->activateOnTap();
  frames();
  EXPECT_EQ(flakes().size(), 5u) << "a tap after the delay makes another burst";
}

TEST_F(WeatherTest, CloudTurnsParticlesByDegreesAndIgnoresTapsWithoutForce) {
  engine::Object* o = tw->createObject("cloud", stage);
  auto* c = o->addComponent<game::ObjectCloud>();
  c->particleName = "particles-dot";
  c->particlesNumber = 3;
  c->size = {100, 100};
  c->particleMinRotation = c->particleMaxRotation = 30;
  frames();
  ASSERT_EQ(c->particles.size(), 3u);
  for (auto& p : c->particles) {
    // The turned x axis gives the angle back. Had the 30 been taken as radians, the result would
    // be about -81 degrees.
    const Vec3 x = p->localRotation() * Vec3{1, 0, 0};
    EXPECT_NEAR(std::atan2(x.y, x.x) * 180 / 3.14159265f, 30, 1e-2f);
    EXPECT_TRUE(c->inRange(p->localPosition()));
  }
  // A copy, so that the targets after the tap can be compared with those before it.
  const auto targets = c->particlesTargets;
  c->activateOnTap();
  EXPECT_EQ(c->particlesTargets, targets) << "onTapForce 0 ignores taps";
  c->onTapForce = 80;
  c->activateOnTap();
  // The direction of the push is left open; only the distance of each target from the cloud's
  // origin must equal the force.
  for (size_t i = 0; i < targets.size(); ++i) EXPECT_NEAR(c->particlesTargets[i].length(), 80, 1e-2f);
}

TEST_F(WeatherTest, RainShowsItsDropsInTheFirstHalfAndFinishesAfterItsTime) {
  engine::Object* o = tw->createObject("rain", stage);
  engine::Object* drop = game::ResourceManager::createSprite(tw.world(), "sprite-test", "flat.png", "drop");
  drop->setParent(o, false);
  auto* r = o->addComponent<game::ObjectRain>();
  r->onFinishMessage = "RAIN-DONE";
  frames();
  auto* spr = drop->getComponent<game::SpriteTextureMap2D>();
  ASSERT_NE(spr, nullptr);
  EXPECT_EQ(spr->getAlpha(), 0);
  r->Go();
  // A time counted from Go and the range the drop's alpha must lie in then. At 0.125 s the drop is
  // still fading in, at 0.5 and 1.5 s it is fully shown, and from 2.5 s on it is hidden.
  struct Step {
    double at;
    float alphaMin, alphaMax;
  };
  double t = 0;
  for (const Step s : {Step{0.125, 0.3f, 0.5f}, Step{0.5, 1, 1}, Step{1.5, 1, 1}, Step{2.5, 0, 0}, Step{3.875, 0, 0}}) {
    SCOPED_TRACE(s.at);
    // Only the difference to the previous step is run: from 1.5 to 2.5 s that is 16 frames.
    seconds(s.at - t);
    t = s.at;
    EXPECT_GE(spr->getAlpha(), s.alphaMin - 1e-3f);
    EXPECT_LE(spr->getAlpha(), s.alphaMax + 1e-3f);
    EXPECT_TRUE(events.empty());
  }
  // The handle turns false once the object is deleted, when the plain pointer o may no longer be
  // used.
  const engine::Handle<engine::Object> rain(o);
  // This reaches 4.125 s. The loop saw no message up to 3.875 s, so the finish must fall between
  // the two.
  seconds(0.25);
  EXPECT_EQ(motion_test::countOf(events, "RAIN-DONE"), 1);
  EXPECT_FALSE(rain) << "killOnFinish";
}

TEST_F(WeatherTest, SmokeCloudsRiseGrowAndGoAndTheSmokePausesAfterItsDuration) {
  engine::Object* sample = tw->createObject("puff", stage);
  sample->setActive(false);
  engine::Object* o = tw->createObject("chimney", stage);
  auto* s = o->addComponent<game::ObjectSmoke>();
  s->sample = engine::ObjectRef(sample);
  s->duration = 3;
  s->stateSwitchMessage = "SWITCH";
  // The clouds bear the sample's name, so the sample is left out by its address. Both the roots
  // and the stage's children are searched, so the count does not depend on where a cloud is
  // attached.
  auto puffs = [&] {
    std::vector<engine::Object*> out;
    for (engine::Object* ch : tw->roots())
      if (ch->name() == "puff" && ch != sample) out.push_back(ch);
    for (engine::Object* ch : stage->children())
      if (ch->name() == "puff" && ch != sample) out.push_back(ch);
    return out;
  };
  seconds(0.5);  // the first cloud comes after generateTime
  ASSERT_EQ(puffs().size(), 1u);
  engine::Object* first = puffs()[0];
  const engine::Handle<engine::Object> firstH(first);
  seconds(2);
  // About 25 t^2 up after t = 2 s (the direction varies by up to 9 degrees).
  EXPECT_NEAR(first->position().y, 100, 3);
  // After about 2 s the full scale is 0.5 + 0.1 * 2 = 0.7; the check accepts roughly 0.63 to 0.70.
  EXPECT_NEAR(first->localScale().x / (0.5f + 0.1f * 2), 0.95f, 0.051f);
  seconds(2);
  // Taken 4.5 s after the start, when the duration of 3 s is over, so from here the number may
  // fall but not grow.
  const size_t made = puffs().size();
  seconds(1.125);
  EXPECT_FALSE(firstH) << "deleted after its life time";
  EXPECT_LE(puffs().size(), made) << "paused after its duration";
  s->CatchMessage("SWITCH");
  seconds(1);
  EXPECT_GE(puffs().size(), 2u) << "smoking again";
}

}  // namespace
