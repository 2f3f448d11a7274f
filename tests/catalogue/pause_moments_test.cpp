// Pauses at the awkward moments: something falls, flies, walks, waits or plays
// a clip half-way, or a physics ball rolls, when the level is paused. Behind
// the pause it stands where it was; after the pause it goes on from there, as
// the same level plays without the pause (the ball with the velocity it had).
// And the bouncing ball, lost and waiting to be released again, stays put
// behind the pause menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/anim/ClipAnimation.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "game/behaviours/FallingObjects.h"
#include "game/behaviours/ObjectBallistic.h"
#include "game/behaviours/ObjectRigidBody.h"
#include "game/games/tap_throw/GameBall.h"
#include "tests/support/PlayFixture.h"

namespace testing_support {

// Steps aside a little when its wait fires.
class PauseProbeWait : public engine::Component {
 public:
  void arm(double seconds) {
    waitSeconds(seconds, [this] { object().setPosition(object().position() + engine::Vec3{50, 0, 0}); });
  }
};

}  // namespace testing_support

ENGINE_COMPONENT_NAMED(testing_support::PauseProbeWait, engine::Component, "PauseProbeWait") {}

namespace testing_support {
namespace {

constexpr const char* kScene = R"({"objects": [
 {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100],
  "components": [{"type": "Camera", "orthographicSize": 384}, {"type": "Camera2D"}]},
 {"name": "moments", "components": [
   {"type": "Game"},
   {"type": "DemoLevel", "id": "pause-moments", "timeGold": 0, "timeSilver": 0, "timeCooper": 0}],
  "children": [
   {"name": "faller", "position": [-300, 300, 0], "components": [{"type": "ObjectFallSimple", "sleepOnStart": true}]},
   {"name": "stone", "position": [-200, -200, 0],
    "components": [{"type": "ObjectBallistic", "startOnAwake": false, "velocity": [20, 60, 0], "floorY": -350}]},
   {"name": "walker", "position": [-100, 0, 0]},
   {"name": "waiter", "position": [0, 100, 0], "components": [{"type": "PauseProbeWait"}]},
   {"name": "person", "position": [100, 0, 0], "components": [{"type": "ClipAnimation"}],
    "children": [{"name": "body"}]},
   {"name": "floor", "position": [0, -300, 0], "components": [{"type": "BoxCollider", "size": [2000, 40, 200]}]},
   {"name": "ball", "position": [-400, -255, 0], "components": [
     {"type": "SphereCollider", "radius": 25},
     {"type": "Rigidbody", "mass": 1, "freezePositionZ": true}]}]}
]})";

struct Moment {
  const char* name;
  const char* watched;
  double pauseAfter;  // level seconds from the start of the motion to the pause
  std::function<void(engine::Object& watched)> start;
};

// Where the watched object and its children stand and how they are turned and sized.
std::string pose(engine::Object* o) {
  std::string out;
  auto add = [&](engine::Object* x) {
    const engine::Vec3 p = x->position(), s = x->lossyScale(), r = x->eulerAngles();
    char text[160];
    std::snprintf(text, sizeof text, "%s %.5g %.5g %.5g / %.5g %.5g / %.5g; ", x->name().c_str(), p.x, p.y, p.z, s.x,
                  s.y, r.z);
    out += text;
  };
  add(o);
  for (engine::Object* c : o->children()) add(c);
  return out;
}

const Moment kMoments[] = {
    {"MidFall", "faller", 0.5,
     [](engine::Object& o) {
       auto* fall = o.getComponent<game::ObjectFallSimple>();
       fall->StartFall();
       fall->sleepOnStart = false;
     }},
    {"ThrownInFlight", "stone", 0.4, [](engine::Object& o) { o.getComponent<game::ObjectBallistic>()->Throw(); }},
    {"WalkerMidStep", "walker", 0.7,
     [](engine::Object& o) {
       engine::AnimArgs a;
       a.time = 2;
       engine::anim::moveTo(&o, {300, 0, 0}, a);
     }},
    {"WaitAboutToFire", "waiter", 0.98, [](engine::Object& o) { o.getComponent<PauseProbeWait>()->arm(1); }},
    {"ClipHalfPlayed", "person", 0.3,
     [](engine::Object& o) { game::Game::setAnimation(&o, engine::ClipRef{"catch-person-correct"}); }},
    {"BallRolling", "ball", 0.5,
     [](engine::Object& o) { o.getComponent<engine::Rigidbody>()->setVelocity({300, 0, 0}); }},
};

class PauseMoments : public PlayFixture, public ::testing::WithParamInterface<Moment> {
 protected:
  // Plays the stand-in level to the moment (and `pausedFor` seconds behind a
  // pause there), then on for a second of level time; returns the pose then.
  std::string playThrough(const Moment& m, double pausedFor) {
    content.write("scenes/pause-moments.json", kScene);
    engine::Handle<game::Game> g(play<game::Game>("pause-moments"));
    EXPECT_TRUE(g && g->IsRunning());
    if (!g) return {};
    engine::Object* o = g->findWithNameDeep(m.watched);
    m.start(*o);
    const double moment = levelTime() + m.pauseAfter;
    while (levelTime() + 1e-9 < moment) step();
    if (pausedFor > 0) {
      const std::string before = pose(o);
      auto* body = o->getComponent<engine::Rigidbody>();
      const engine::Vec3 velocity = body ? body->velocity() : engine::Vec3{};
      g->Pause();
      EXPECT_TRUE(g->HoldsLevel()) << m.name;
      wait(pausedFor);
      EXPECT_EQ(pose(o), before) << m.name << " moved behind the pause";
      g->UnPause();
      EXPECT_FALSE(g->HoldsLevel());
      if (body) {
        const engine::Vec3 after = body->velocity();
        EXPECT_TRUE(after == velocity) << m.name << ": velocity " << after.x << ", " << after.y
                                       << " after the pause, " << velocity.x << ", " << velocity.y << " before";
      }
    }
    while (levelTime() + 1e-9 < moment + 1) step();
    return pose(o);
  }
};

TEST_P(PauseMoments, StandsBehindThePauseAndGoesOnFromThere) {
  const Moment& m = GetParam();
  engine::Random::global().seed(firstSeed);
  const std::string paused = playThrough(m, 10);
  freshAccount();
  newWorld(firstSeed);
  engine::Random::global().seed(firstSeed);
  const std::string plain = playThrough(m, 0);
  EXPECT_EQ(paused, plain) << m.name << " went on otherwise after the pause";
}

INSTANTIATE_TEST_SUITE_P(Moments, PauseMoments, ::testing::ValuesIn(kMoments),
                         [](const auto& info) { return std::string(info.param.name); });

// The bouncing ball lost: it waits a second at its start before it falls
// again. Paused half-way through that second it stays there behind the
// pause, and after the pause it falls when the rest of the second is up.
class PauseLostBall : public PlayFixture {};

TEST_F(PauseLostBall, WaitsForItsReleaseBehindThePause) {
  auto lostAndAfter = [&](double pausedFor) {
    engine::Handle<game::GameBall> g(play<game::GameBall>("demo-ball"));
    EXPECT_TRUE(g);
    if (!g) return std::string();
    EXPECT_TRUE(stepUntil([&] { return !g || g->failCount > 0; }, 30)) << "the ball was never lost";
    if (!g || !g->ball) return std::string();
    engine::Object* ball = &g->ball->object();
    const engine::Vec3 start = ball->position();
    const double lostAt = levelTime();
    while (levelTime() + 1e-9 < lostAt + 0.5) step();
    EXPECT_TRUE(ball->position() == start) << "the lost ball fell before its second was up";
    if (pausedFor > 0) {
      g->Pause();
      wait(pausedFor);
      EXPECT_TRUE(ball->position() == start) << "the lost ball fell behind the pause";
      EXPECT_EQ(g->failCount, 1);
      EXPECT_FALSE(g->HasEnded());
      g->UnPause();
    }
    while (levelTime() + 1e-9 < lostAt + 1.5) step();
    EXPECT_LT(ball->position().y, start.y) << "the ball did not fall again after its second";
    return pose(ball);
  };
  engine::Random::global().seed(firstSeed);
  const std::string paused = lostAndAfter(6);
  freshAccount();
  newWorld(firstSeed);
  engine::Random::global().seed(firstSeed);
  EXPECT_EQ(paused, lostAndAfter(0));
}

}  // namespace
}  // namespace testing_support
