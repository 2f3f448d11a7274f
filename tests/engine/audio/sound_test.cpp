/*
 * Checks clip loading and the play state of sound sources against real sound files in the test
 * media folder. Sources are driven by the simulated time of TestWorld, so a test can step past the
 * end of a clip without waiting for it. Two questions are kept apart throughout: isPlaying tells
 * whether a source is within its clip, audible whether it can be heard. The last test switches the
 * mixer device to headless mode.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundSource.h"
#include "tests/support/TestWorld.h"

using engine::Audio;
using engine::SoundSource;
using testing_support::TestWorld;

namespace {


// The name works with or without its extension; the third row finds an OGG file the same way. The
// tolerance of 0.02 seconds allows for lengths that aren't exact.
TEST(SoundClip, LoadsByResourceNameWithItsLength) {
  TestWorld tw({TEST_MEDIA_DIR});
  Audio& audio = tw->service<Audio>();
  struct Row {
    const char* name;
    double length;
  } rows[] = {
      {"sounds/tone-half", 0.5},
      {"sounds/tone-half.wav", 0.5},
      {"sounds/tone-quarter", 0.25},  // OGG
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto clip = audio.clip(r.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), r.length, 0.02);
  }
}

TEST(SoundClip, MissingClipIsLoggedOnceAndNeverPlays) {
  TestWorld tw({TEST_MEDIA_DIR});
  auto* src = tw->createObject("o")->addComponent<SoundSource>();
  src->setClip("sounds/absent");
  // Playing twice would log twice if the failed lookup were reported on each attempt.
  src->play();
  src->play();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(tw.logs().count("sounds/absent"), 1);
}

TEST(SoundSource, PlayStateFollowsTheGameClock) {
  TestWorld tw({TEST_MEDIA_DIR});
  auto* once = tw->createObject("once")->addComponent<SoundSource>();
  auto* looped = tw->createObject("looped")->addComponent<SoundSource>();
  once->setClip("sounds/tone-half");
  looped->setClip("sounds/tone-quarter");
  looped->setLoop(true);
  once->play();
  looped->play();
  // After 0.45 seconds, the half-second clip still plays, while the quarter-second loop has
  // started over and stands at 0.45 - 0.25 = 0.2.
  tw.run(0.45);
  EXPECT_TRUE(once->isPlaying());
  EXPECT_NEAR(looped->time(), 0.2, 0.03);  // wrapped once
  tw.run(0.1);
  EXPECT_FALSE(once->isPlaying());  // over after its length
  EXPECT_FALSE(once->audible());
  tw.run(2);
  EXPECT_TRUE(looped->isPlaying());
  looped->stop();
  EXPECT_FALSE(looped->isPlaying());

  once->play();  // plays again from the start
  EXPECT_TRUE(once->isPlaying());
  once->object().setActive(false);  // a source that is switched off stops
  EXPECT_FALSE(once->isPlaying());
}

TEST(SoundSource, SceneSettingsReachTheSource) {
  TestWorld tw({TEST_MEDIA_DIR});
  auto roots = tw.load(R"({"objects": [{"name": "music", "components": [
      {"type": "SoundSource", "clip": "sounds/tone-quarter", "loop": true, "volume": 0.5, "mute": true}]}]})");
  ASSERT_EQ(roots.size(), 1u);
  auto* src = roots[0]->getComponent<SoundSource>();
  ASSERT_NE(src, nullptr);
  // Starts the source by call name, the way scene data would, instead of calling play directly.
  roots[0]->invoke("Play");
  tw.run(1);
  EXPECT_TRUE(src->isPlaying());  // looping
  EXPECT_FALSE(src->audible());   // muted
  EXPECT_EQ(src->getVolume(), 0.5f);
  EXPECT_NEAR(src->clipLength(), 0.25, 0.02);
}

TEST(SoundSource, MutedSourceIsNotHeardButKeepsItsPlayState) {
  TestWorld tw({TEST_MEDIA_DIR});
  // Stops the test here if there is no open mixer, as the checks on audible below would then say
  // little.
  ASSERT_TRUE(tw->service<Audio>().device().open()) << "the mixer did not open on the test driver";
  auto* heard = tw->createObject("heard")->addComponent<SoundSource>();
  auto* muted = tw->createObject("muted")->addComponent<SoundSource>();
  heard->setClip("sounds/tone-half");
  muted->setClip("sounds/tone-half");
  muted->setMute(true);
  heard->play();
  muted->play();
  EXPECT_TRUE(heard->audible());
  EXPECT_FALSE(muted->audible());
  EXPECT_TRUE(muted->isPlaying());
  heard->setMute(true);  // muting while it plays silences it at once
  EXPECT_FALSE(heard->audible());
  // 0.6 seconds is past the clip's half second, so the muted source ends on the same clock as one
  // that is heard.
  tw.run(0.6);
  EXPECT_FALSE(muted->isPlaying());
}

TEST(SoundSource, VolumeStaysWithinZeroAndOne) {
  TestWorld tw({TEST_MEDIA_DIR});
  auto* src = tw->createObject("o")->addComponent<SoundSource>();
  // The first pair spells out its type, which fixes it for the braced rows after it. Values
  // outside the range are clamped: 2 becomes 1 and -1 becomes 0.
  for (auto [in, out] : {std::pair{2.0f, 1.0f}, {0.3f, 0.3f}, {-1.0f, 0.0f}}) {
    src->setVolume(in);
    EXPECT_EQ(src->getVolume(), out) << in;
  }
}

TEST(SoundSource, ChangingTheClipStopsTheOneThatPlays) {
  TestWorld tw({TEST_MEDIA_DIR});
  auto* src = tw->createObject("o")->addComponent<SoundSource>();
  src->setClip("sounds/tone-half");
  src->play();
  src->setClip("sounds/tone-half");  // the same clip: goes on
  EXPECT_TRUE(src->isPlaying());
  src->setClip("sounds/tone-quarter");
  EXPECT_FALSE(src->isPlaying());
  src->clearClip();
  // With no clip set, play does nothing and the source stays stopped.
  src->play();
  EXPECT_FALSE(src->isPlaying());
}

TEST(SoundDevice, HeadlessOpensTheSilentMixerAndClipsStillHaveLengths) {
  // The switch is static and so affects every world in the process. It is set before the world is
  // made, and the inner block ends that world before the switch goes back.
  engine::MixerDevice::setHeadless(true);
  {
    TestWorld tw({TEST_MEDIA_DIR});
    Audio& audio = tw->service<Audio>();
    EXPECT_TRUE(audio.device().open());
    EXPECT_FALSE(audio.device().audible());
    auto clip = audio.clip("sounds/tone-half");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 0.5, 0.02);
  }
  engine::MixerDevice::setHeadless(false);
}

}  // namespace
