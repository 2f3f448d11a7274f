// The sledge's three states on its demo scene, each with a clip and a sound of
// its own that the content has: riding, pushing, and pushing in a steep dive
// (a fall, which hurts while it lasts).
#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/ClipAnimation.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"
#include "game/games/tap_throw/GameBobsley.h"
#include "tests/support/PlayFixture.h"

namespace {

using game::GameBobsley;

class BobsleyStatesTest : public testing_support::PlayFixture {};

TEST_F(BobsleyStatesTest, EachStatePlaysItsOwnClipAndSound) {
  GameBobsley* g = play<GameBobsley>("demo-bobsley");
  ASSERT_TRUE(g);
  ASSERT_FALSE(g->isInert());
  engine::Rigidbody* body = g->runner.get();
  engine::Object* sledge = g->findWithNameDeep("sledge");
  ASSERT_TRUE(sledge) << "the rider's picture is a child the clips move";
  struct Case {
    const char* state;
    const engine::ClipRef* clip;
    const std::vector<engine::SoundRef>* sounds;
    void (*enter)(GameBobsley&, engine::Rigidbody&);
  } cases[] = {
      {"ride", &g->clipRide, &g->audioRide, [](GameBobsley& b, engine::Rigidbody&) { b.isPushing = false; }},
      {"push", &g->clipPush, &g->audioPush,
       [](GameBobsley& b, engine::Rigidbody& r) {
         b.isPushing = true;
         r.setVelocity({-150, 0, 0});
       }},
      {"fall", &g->clipFall, &g->audioFall,
       [](GameBobsley& b, engine::Rigidbody& r) {
         b.isPushing = true;
         r.setVelocity({-150, -400, 0});
       }},
  };
  std::vector<std::string> clips;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    ASSERT_FALSE(c.clip->empty());
    ASSERT_FALSE(c.sounds->empty());
    // The state is chosen each frame from the push and the rider's motion;
    // its sound starts once the one before has ended or at a change of state.
    const float hurtBefore = g->failCount;
    auto* anime = body->object().getComponent<engine::ClipAnimation>();
    engine::SoundSource* source = g->GetAudioSource();
    auto ownSound = [&] {
      return source && std::any_of(c.sounds->begin(), c.sounds->end(),
                                   [&](const engine::SoundRef& s) { return s.name == source->clip.name; });
    };
    EXPECT_TRUE(stepUntil(
        [&] {
          c.enter(*g, *body);
          step();
          anime = body->object().getComponent<engine::ClipAnimation>();
          source = g->GetAudioSource();
          return anime && anime->currentClip() == c.clip->name && ownSound();
        },
        3))
        << "clip " << (anime ? anime->currentClip() : "none") << ", sound " << (source ? source->clip.name : "none");
    ASSERT_TRUE(anime && source);
    auto* clipState = anime->state(c.clip->name);
    ASSERT_TRUE(clipState) << c.clip->name << " is not in the content";
    EXPECT_GT(clipState->length(), 0);
    EXPECT_GT(source->clipLength(), 0) << source->clip.name << " is not in the content";
    if (std::string(c.state) == "fall") {
      EXPECT_GT(g->failCount, hurtBefore) << "a fall hurts";
    }
    clips.push_back(c.clip->name);
  }
  std::sort(clips.begin(), clips.end());
  EXPECT_EQ(std::unique(clips.begin(), clips.end()), clips.end()) << "two states share a clip";
}

}  // namespace
