/*
 * Steps a simulated world through music changes, ducking, muting, clip sets, a sound effect and
 * queued audio, then reads the outcome from the sound source's clip, volume and play state. The
 * music cases share one player, which the fixture creates once a world with a root exists. They
 * ask for music as a screen would, then run simulated time and measure when the source changes
 * clip. Messages are observed by a spy on the root, and failures through the log.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/ValueAnimations.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/root/SoundManager.h"
#include "tests/game/services/ServicesTestSupport.h"

using engine::SoundRef;
using engine::SoundSource;
using game::SoundManager;

namespace {

const SoundRef kTitle{"sounds/music-title"};
const SoundRef kIndex{"sounds/music-index"};

// Hears every message the root broadcasts.
class MessageSpy : public game::ObjBase {
 public:
  std::vector<std::string> heard;
  void CatchMessage(const std::string& message) override { heard.push_back(message); }
};

// A scene component holding a clip set as a setting.
class ClipSetHolder : public game::ObjBase {
 public:
  game::AudioClipSet sounds;
};

class SoundManagerTest : public services_test::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    makeWorldWithRoot();
    SoundManager::init();
    // A fatal failure here keeps the test body from running, so no test goes on with a null
    // player.
    ASSERT_TRUE(SoundManager::MANAGER);
    music = SoundManager::MANAGER.get();
    src = music->source();
  }
  // What a screen does when it is created.
  void openScreen(const SoundRef& clip) {
    // Calling this again must keep the existing player, because `music` and `src` were taken once
    // in SetUp.
    SoundManager::init();
    music->startSound(clip);
    music->setVolume(1);
    // Muting comes after the request, so the clip just asked for is the one a later Unmute has to
    // start.
    if (!game::ACCOUNT::GetMusicState()) music->Mute();
  }
  // Steps until the source holds `clip`; the seconds that took, or -1.
  double secondsUntilClip(const SoundRef& clip, double limit = 3) {
    const double start = (*world)->time();
    while ((*world)->time() - start < limit) {
      world->step();
      // The name alone is not enough: a muted source may not be playing, and during a cross-fade
      // the source still holds the old clip.
      if (src->clip.name == clip.name && src->isPlaying()) return (*world)->time() - start;
    }
    return -1;
  }
  // Both pointers belong to the world and dangle after world.reset(); from then on only the
  // MANAGER handle may be tested.
  SoundManager* music = nullptr;
  SoundSource* src = nullptr;
};

TEST_F(SoundManagerTest, OnePlayerUnderTheRootThatGoesWithItsWorld) {
  SoundManager::init();
  engine::Object* obj = &music->object();
  EXPECT_EQ(obj->name(), "SOUND MANAGER");
  EXPECT_EQ(obj->parent(), game::ObjBase::Root.get());
  const auto& kids = game::ObjBase::Root->children();
  EXPECT_EQ(std::count_if(kids.begin(), kids.end(), [](engine::Object* o) { return o->name() == "SOUND MANAGER"; }),
            1);
  world.reset();
  EXPECT_FALSE(SoundManager::MANAGER);
}

TEST_F(SoundManagerTest, OtherMusicCrossFadesOverOneSecondAndTheSameMusicGoesOn) {
  openScreen(kTitle);
  world->step();
  ASSERT_TRUE(src->isPlaying());
  EXPECT_EQ(src->clip.name, kTitle.name);
  EXPECT_FLOAT_EQ(src->getVolume(), 1);
  // The flag is true while music plays at full volume, so it does not tell whether the player
  // itself is muted.
  EXPECT_TRUE(SoundManager::muteSounds);

  // The same clip again: no restart, no dip.
  world->run(0.5);
  const double playedFor = src->time();
  openScreen(kTitle);
  world->step(5);
  EXPECT_FLOAT_EQ(src->getVolume(), 1);
  EXPECT_GT(src->time(), playedFor);

  // Other music: the old one fades out, then the new one starts at full volume.
  openScreen(kIndex);
  world->run(0.5);
  EXPECT_EQ(src->clip.name, kTitle.name);
  EXPECT_NEAR(src->getVolume(), 0.5, 0.03);
  const double rest = secondsUntilClip(kIndex);
  // Half a second of fading has already run, so the wait measured here must supply the other half.
  EXPECT_NEAR(0.5 + rest, 1.0, 0.06);
  EXPECT_FLOAT_EQ(src->getVolume(), 1);
  EXPECT_LT(src->time(), 0.05);
}

TEST_F(SoundManagerTest, DuckingSetsTheVolumeAtOnceAndAFadeGoesOnFromThere) {
  openScreen(kTitle);
  world->step();
  music->setVolume(0.3f);
  EXPECT_FLOAT_EQ(src->getVolume(), 0.3f);
  world->run(1);
  EXPECT_FLOAT_EQ(src->getVolume(), 0.3f);  // no rise above the music volume
  music->setVolume(1);
  EXPECT_FLOAT_EQ(src->getVolume(), 1);

  // Ducked during a fade-out: the fade continues from 0.3.
  music->startSound(kIndex);
  world->run(0.2);
  music->setVolume(0.3f);
  const double rest = secondsUntilClip(kIndex);
  // After 0.2 s the fade stood near 0.8. Ducking drops it to 0.3, and at one unit of volume per
  // second 0.3 s remain, not 0.8 s.
  EXPECT_NEAR(rest, 0.3, 0.06);
  EXPECT_FLOAT_EQ(src->getVolume(), 0.3f);  // new music starts at the music volume
}

TEST_F(SoundManagerTest, FadeOutTurnsBackIntoARiseWhenTheSameMusicIsAskedFor) {
  openScreen(kTitle);
  world->step();
  music->stopSound();
  world->run(0.4);
  EXPECT_NEAR(src->getVolume(), 0.6, 0.03);
  music->startSound(kTitle);
  // The rise has to cover the missing 0.4 within this half second and stop at 1.
  world->run(0.5);
  EXPECT_FLOAT_EQ(src->getVolume(), 1);
  EXPECT_EQ(src->clip.name, kTitle.name);
}

TEST_F(SoundManagerTest, MusicSettingOffMutesAndUnmuteResumesTheRightClip) {
  game::ACCOUNT::SetMusicState(false);
  openScreen(kTitle);
  // Longer than the one-second fade, so silence here cannot be a fade caught halfway.
  world->run(1.5);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(music->isMuted());

  // Muted, then a screen with other music, then unmuted: the other music plays.
  openScreen(kIndex);
  world->run(0.5);
  EXPECT_FALSE(src->isPlaying());
  // The music setting is still off here: Unmute starts the music without regard to it.
  music->Unmute();
  EXPECT_GE(secondsUntilClip(kIndex), 0);

  // Muting while new music waits, then unmuting, starts that new music.
  game::ACCOUNT::SetMusicState(true);
  music->startSound(kTitle);
  music->Mute();
  world->run(1.5);
  EXPECT_FALSE(src->isPlaying());
  music->Unmute();
  EXPECT_GE(secondsUntilClip(kTitle), 0);
}

TEST_F(SoundManagerTest, NoMusicStopsAndAClipThatCannotPlayIsDropped) {
  auto* spy = game::ObjBase::Root->addComponent<MessageSpy>();
  openScreen(kTitle);
  world->step();
  // An empty reference asks for silence: the old clip fades out for a second and is then removed
  // from the source.
  openScreen(SoundRef{});
  world->run(1.2);
  EXPECT_FALSE(src->hasClip());

  music->startSound(SoundRef{"sounds/absent"}, "MUSIC_CHANGED");
  world->step(3);
  EXPECT_FALSE(src->hasClip());
  // The message that goes with a clip is sent once even when the clip cannot play, so listeners
  // are not left waiting.
  EXPECT_EQ(std::count(spy->heard.begin(), spy->heard.end(), "MUSIC_CHANGED"), 1);
  EXPECT_EQ(std::count(spy->heard.begin(), spy->heard.end(), "DICTOR-OFF"), 1);
  // The stored message must be cleared, or it could go out again with a later clip.
  EXPECT_TRUE(music->onStartMessage.empty());
}

TEST_F(SoundManagerTest, ClipSetPlaysEveryClipNeverTheSameTwiceInARow) {
  auto* owner = (*world)->createObject("owner")->addComponent<MessageSpy>();
  game::AudioClipSet set;
  set.audioClips = {SoundRef{"sounds/tap"}, SoundRef{"sounds/win"}, SoundRef{"sounds/fail"}};
  set.objBase = owner;
  std::vector<std::string> played;
  // Were each pick an even choice between the other two clips, 18 plays would miss one clip about
  // once in 65,000 runs.
  for (int i = 0; i < 18; ++i) {
    set.Play();
    SoundSource* s = owner->object().getComponent<SoundSource>();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->isPlaying());
    played.push_back(s->clip.name);
    set.Play();  // ignored while the clip plays
    EXPECT_EQ(s->clip.name, played.back());
    // Without stopping, the next Play would be ignored and the same name recorded twice.
    set.Stop();
    world->run(0.3);
  }
  EXPECT_EQ(std::set<std::string>(played.begin(), played.end()).size(), 3u);
  for (size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << i;

  game::AudioClipSet empty;
  empty.objBase = owner;
  empty.Play();  // logged, nothing played
  EXPECT_TRUE(logs.contains("AudioClipSet.Play"));
}

TEST_F(SoundManagerTest, SfxFadesOutAndPlaysItsSound) {
  engine::Object* obj = (*world)->createObject("sfx");
  auto* sfx = obj->addComponent<game::SFX>();
  sfx->fade = true;
  sfx->onActivateAudio = SoundRef{"sounds/tap"};
  sfx->Activate();
  auto& anims = (*world)->service<engine::ValueAnimations>();
  EXPECT_TRUE(anims.isRunning(obj, engine::AnimKind::Fade));
  ASSERT_NE(obj->getComponent<SoundSource>(), nullptr);
  EXPECT_TRUE(obj->getComponent<SoundSource>()->isPlaying());
  world->run(0.6);
  EXPECT_FALSE(anims.isRunning(obj, engine::AnimKind::Fade));
}

TEST_F(SoundManagerTest, AudioPlayerPlaysEachClipAfterItsDelayThenRunsItsAction) {
  std::vector<int> done;
  game::AudioPlayer::PlayAudio(SoundRef{"sounds/tap"}, [&] { done.push_back(1); }, 0);       // 0.12 s
  game::AudioPlayer::PlayAudio(SoundRef{"sounds/win"}, [&] { done.push_back(2); }, 0.5f);    // 0.9 s
  ASSERT_TRUE(game::AudioPlayer::audioPlayer);
  EXPECT_EQ(&game::AudioPlayer::audioPlayer->object(), game::ObjBase::Root.get());
  // The clips queue up: the first ends at 0.12 s, the second waits until about 0.62 s and ends
  // near 1.52 s. The checks fall at 0.1, 0.3, 1.3 and 1.8 s.
  world->run(0.1);
  EXPECT_TRUE(done.empty());
  world->run(0.2);
  EXPECT_EQ(done, std::vector<int>{1});
  world->run(1.0);  // the second clip waits 0.5 s, then plays 0.9 s
  EXPECT_EQ(done, std::vector<int>{1});
  world->run(0.5);
  EXPECT_EQ(done, (std::vector<int>{1, 2}));
}

TEST_F(SoundManagerTest, ClipSetIsReadFromSceneSettings) {
  world->load(R"({"objects": [
    {"name": "holder", "components": [{"type": "SoundTestClipSetHolder",
      "sounds": {"audioClips": ["sounds/tap", "sounds/win"], "objBase": "holder"}}]},
    {"name": "broken", "components": [{"type": "SoundTestClipSetHolder", "sounds": [1, 2]}]}
  ]})");
  auto* holder = world->find("holder")->getComponent<ClipSetHolder>();
  ASSERT_EQ(holder->sounds.audioClips.size(), 2u);
  EXPECT_EQ(holder->sounds.audioClips[1].name, "sounds/win");
  // The scene gives an object's name, which is resolved to the component on that object.
  EXPECT_EQ(holder->sounds.objBase.get(), holder);
  holder->sounds.Play();
  EXPECT_TRUE(holder->object().getComponent<SoundSource>()->isPlaying());
  // A setting of the wrong shape is logged and leaves the set empty, while the component is still
  // created.
  EXPECT_TRUE(world->find("broken")->getComponent<ClipSetHolder>()->sounds.audioClips.empty());
  EXPECT_TRUE(logs.contains("expected a clip set"));
}

}  // namespace

// Scenes must use the quoted name, not the class name, and only settings registered here are read
// from them.
ENGINE_COMPONENT_NAMED(ClipSetHolder, game::ObjBase, "SoundTestClipSetHolder") {
  t.setting("sounds", &ClipSetHolder::sounds);
}
