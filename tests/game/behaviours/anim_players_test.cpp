// Clip players: the queue of ObjectAnimationPlayer and the runs of ObjectAnimator.
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipAnimation.h"
#include "game/behaviours/ObjectAnimationPlayer.h"
#include "game/behaviours/ObjectAnimator.h"
#include "game/behaviours/ObjectIdle.h"
#include "tests/game/behaviours/anim_fixture.h"

namespace {

using anim_test::AnimFixture;
using game::ObjectAnimationPlayer;
using game::ObjectAnimator;

// What the player's clip animation shows at the end of each frame.
struct FrameState {
  std::string clip;
  bool playing = false;
};

class AnimPlayerTest : public AnimFixture {
 protected:
  // The base set-up has to come first, because it creates the board that make() hangs the walker
  // under.
  void SetUp() override {
    AnimFixture::SetUp();
    player = make<ObjectAnimationPlayer>("walker");
    player->clips = {{"anim-step"}, {"anim-hop"}};
    // The player supplies its own clip animation here; the tests watch that component rather than
    // the player's account of itself.
    anime = player->anime.get();
    ASSERT_NE(anime, nullptr);
  }
  // Steps frame by frame, recording the end state of each frame (index = frame).
  void record(int n) {
    for (int i = 0; i < n; ++i) {
      // Counted before the step, so a callback that runs inside the step notes the same number
      // under which the frame's end state is stored.
      ++frame;
      frames();
      states.push_back({anime->currentClip(), anime->isPlaying()});
    }
  }
  // Builds a callback that writes down when it ran and what the clip animation showed at that
  // moment. It reads the frame and the clip when called, not when queued.
  std::function<void()> note(const std::string& name) {
    return [this, name] {
      calls.push_back({name, frame, anime->currentClip(), anime->isPlaying()});
    };
  }
  struct Call {
    std::string name;
    int frame;
    std::string clipAtCall;
    bool playingAtCall;
  };
  // Valid just for frames stepped through record(); frames() moves the world without adding a
  // state or raising the frame number.
  const FrameState& at(int f) const { return states[static_cast<size_t>(f)]; }

  ObjectAnimationPlayer* player = nullptr;
  engine::ClipAnimation* anime = nullptr;
  int frame = 0;
  std::vector<FrameState> states{FrameState{}};  // frame 0: before any step
  std::vector<Call> calls;
};

TEST_F(AnimPlayerTest, QueuedClipsPlayInOrderWithEachCallbackOnceBetweenThem) {
  player->Play(0, note("A"));
  player->Play(1, note("B"));
  // The index already names the clip queued last, though no frame has run and clip 0 comes first.
  EXPECT_EQ(player->GetPlayingIndex(), 1);
  record(60);

  ASSERT_EQ(calls.size(), 2u);
  for (const Call& c : calls) {
    SCOPED_TRACE(c.name);
    // The clip ended in the frame before; the callback runs before the next clip starts.
    EXPECT_FALSE(at(c.frame - 1).playing);
    // Together with the check above this fixes the timeline. If the callback runs in frame k, the
    // clip still played at the end of k-2 and had ended by the end of k-1.
    EXPECT_TRUE(at(c.frame - 2).playing);
    EXPECT_FALSE(c.playingAtCall);
  }
  EXPECT_EQ(calls[0].name, "A");
  EXPECT_EQ(calls[0].clipAtCall, "anim-step");
  // The callback still saw the old clip, but by the end of that same frame the next one is
  // playing, so no frame is lost between them.
  EXPECT_EQ(at(calls[0].frame).clip, "anim-hop");
  EXPECT_TRUE(at(calls[0].frame).playing);
  EXPECT_EQ(calls[1].name, "B");
  EXPECT_EQ(calls[1].clipAtCall, "anim-hop");
  // The player must let go of the last item too, or it would keep counting as busy after the queue
  // has run dry.
  EXPECT_FALSE(player->currItem.has_value());
}

TEST_F(AnimPlayerTest, InterruptionAndStopStillRunTheCallbackOnceBeforeTheNextClip) {
  struct Case {
    const char* name;
    bool interrupt;  // a non-queued Play(1) in place of Stop()
  };
  for (const Case& c : {Case{"non-queued play", true}, Case{"stop with a queue", false}}) {
    SCOPED_TRACE(c.name);
    calls.clear();
    player->Play(0, note("A"));
    if (!c.interrupt) player->Play(1, note("B"));
    record(5);
    // Five frames are well inside the 16 of anim-step, so the cut falls in the middle of the clip.
    ASSERT_TRUE(anime->isPlaying());
    if (c.interrupt)
      player->Play(1);
    else
      player->Stop();
    // The callback is expected in the frame after the cut. Run directly inside Play or Stop it
    // would carry the number cut itself; in the first case that is 5, where 6 is expected.
    const int cut = frame;
    record(1);
    ASSERT_GE(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "A");
    EXPECT_EQ(calls[0].frame, cut + 1);
    EXPECT_EQ(calls[0].clipAtCall, "anim-step");
    // Stop ends the current clip but keeps the queue, so both cases go on to anim-hop in the same
    // frame as the callback.
    EXPECT_EQ(at(frame).clip, "anim-hop");
    EXPECT_TRUE(at(frame).playing);
    // Lets the second clip finish, which also leaves the player idle for the next case.
    record(40);
    // The interrupting play was given no callback, so just A is noted there. The queued one brings
    // B as well.
    EXPECT_EQ(calls.size(), c.interrupt ? 1u : 2u);
  }
}

TEST_F(AnimPlayerTest, IndicesTapsAndMessages) {
  // An index outside the two clips is refused whole: nothing is queued, the index stays at 0, and
  // the callback is dropped, as the last line of the test confirms.
  player->Play(5, note("bad"));
  player->Play(-1);
  EXPECT_EQ(player->GetPlayingIndex(), 0);
  EXPECT_TRUE(player->itemsList.empty());

  // Taps play in turn; the playing clip index already points at the next tap's clip.
  player->onTapAction();
  EXPECT_EQ(player->GetPlayingIndex(), 1);
  EXPECT_EQ(player->GetPlayingClip().name, "anim-hop");
  record(1);
  EXPECT_EQ(anime->currentClip(), "anim-step");
  player->onTapAction();
  // With two clips the index wraps, from 1 back to 0.
  EXPECT_EQ(player->GetPlayingIndex(), 0);
  record(1);
  EXPECT_EQ(anime->currentClip(), "anim-hop");

  // A message picks the clip at its own position in the list, so "go-hop" at position 1 starts
  // anim-hop. The empty entry keeps position 0 filled without a message for it.
  player->messagesToStart = {"", "go-hop"};
  player->CatchMessage("go-hop");
  player->CatchMessage("other");
  record(1);
  EXPECT_TRUE(tw.logs().contains("walker catch message go-hop"));
  // A message that matches nothing is logged as well, but leaves the clip and the index alone.
  EXPECT_TRUE(tw.logs().contains("walker catch message other"));
  EXPECT_EQ(anime->currentClip(), "anim-hop");
  EXPECT_EQ(player->GetPlayingIndex(), 1);
  EXPECT_TRUE(calls.empty());
}

TEST_F(AnimPlayerTest, CallbackThatDeletesTheObjectEndsQuietly) {
  engine::Object* o = &player->object();
  // The callback destroys the object whose player is calling it. The player must not go on to its
  // queue afterwards, or the second clip and its callback would run on a deleted object.
  player->Play(0, [&] { tw->destroy(o); });
  player->Play(1, note("never"));
  // Enough for the 16 frames of anim-step and the callback that follows.
  frames(20);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(tw->find("walker"), nullptr);
}

// ---- ObjectAnimator --------------------------------------------------------

class AnimAnimatorTest : public AnimFixture {
 protected:
  // Makes an actor whose callbacks and messages all end up in the one event list, so a test can
  // compare their order and not just their number.
  ObjectAnimator* animator(const std::string& clip) {
    engine::Object* o = object("actor");
    anime = o->addComponent<engine::ClipAnimation>();
    EXPECT_TRUE(anime->addClip(clip));
    anime->clip = {clip};
    auto* a = o->addComponent<ObjectAnimator>();
    a->onFinishAction = [this] { events.push_back("finish-action"); };
    a->onFinishActionId = [this, o](int64_t id) {
      // A wrong id is recorded under a name of its own, so it breaks the comparison of the lists
      // instead of passing unseen.
      events.push_back(id == static_cast<int64_t>(o->id()) ? "finish-id" : "finish-wrong-id");
    };
    // The direction is read when the loop is reported, which shows after which of the two runs the
    // notice came.
    a->onLoopAction = [this, a] { events.push_back(a->dir < 0 ? "loop-after-back" : "loop-after-forward"); };
    a->onFinishMessage = "done";
    a->onLoopMessage = "looped";
    return a;
  }
  // Follows the actor made last, since each call of animator() replaces the clip animation it
  // reads.
  float x() const { return anime->object().localPosition().x; }
  engine::ClipAnimation* anime = nullptr;
};

TEST_F(AnimAnimatorTest, FrontAndBackPlaysForwardThenBackThenFinishesInOrder) {
  ObjectAnimator* a = animator("anim-step");
  a->frontAndBack = true;
  a->startPlay();
  float maxX = 0;
  for (int i = 0; i < 60; ++i) {
    frames();
    // The highest x proves that the forward run reached its end at 10; the final x of 0 alone
    // would also fit an object that did not move.
    maxX = std::max(maxX, x());
  }
  EXPECT_FLOAT_EQ(maxX, 10);
  EXPECT_FLOAT_EQ(x(), 0);
  EXPECT_FALSE(a->activated);
  // The order matters as much as the content: the plain action, the one with the id, and then the
  // message to the parent.
  EXPECT_EQ(events, (std::vector<std::string>{"finish-action", "finish-id", "message:done"}));
}

TEST_F(AnimAnimatorTest, LoopingBackAndForthNotifiesOncePerRoundTripAfterTheBackwardRun) {
  ObjectAnimator* a = animator("anim-step");
  a->isLoop = true;
  a->frontAndBack = true;
  a->startPlay();
  frames(70);  // four runs of 16 frames, each ended a frame later
  // Each run takes 17 frames with its closing one, so four are over after 68 of the 70 frames.
  // That makes two round trips and two pairs of notices, here with the message ahead of the
  // action.
  EXPECT_EQ(events, (std::vector<std::string>{"message:looped", "loop-after-back", "message:looped",
                                              "loop-after-back"}));
  EXPECT_TRUE(a->activated);
}

TEST_F(AnimAnimatorTest, MessageToStopFinishesALoopingClipAtOnceAndAPlayOnceClipAtItsEnd) {
  struct Case {
    const char* clip;
    bool isLoop;
    bool finishedAtOnce;
  };
  // The clip decides, not the animator's own loop flag: anim-spin stops at once with isLoop off,
  // while anim-step plays on to its end with isLoop on.
  for (const Case& c : {Case{"anim-spin", false, true}, Case{"anim-step", true, false}}) {
    SCOPED_TRACE(c.clip);
    events.clear();
    ObjectAnimator* a = animator(c.clip);
    a->isLoop = c.isLoop;
    a->messageToStop = "halt";
    a->startPlay();
    frames(4);
    a->CatchMessage("halt");
    EXPECT_EQ(a->activated, !c.finishedAtOnce);
    if (!c.finishedAtOnce) {
      // With the 4 frames before the message this makes 24, past the 17 that one run needs. A
      // further loop would leave the animator active.
      frames(20);
      EXPECT_FALSE(a->activated);
      EXPECT_FLOAT_EQ(x(), 10);  // the run played to its end
    }
    EXPECT_EQ(events, (std::vector<std::string>{"finish-action", "finish-id", "message:done"}));
    // Removes the finished actor, so that it cannot add events to the next case.
    tw->destroy(&a->object());
  }
}

TEST_F(AnimAnimatorTest, BackwardStartSpeedDelayAndCountedRuns) {
  ObjectAnimator* a = animator("anim-step");
  a->speedRate = 2;
  // Sets the direction and leaves the rate alone; getSpeed() then gives their product, 2 * -1 =
  // -2.
  a->setSpeed(-1);
  EXPECT_EQ(a->dir, -1);
  a->startPlay();
  // A backward run begins at the end of the clip, which is 0.25 seconds long.
  EXPECT_DOUBLE_EQ(anime->current()->time, 0.25);
  EXPECT_FLOAT_EQ(a->getSpeed(), -2);
  // At double speed the clip needs 0.125 seconds, or 8 frames, so 12 are enough.
  frames(12);
  EXPECT_FALSE(a->activated);
  EXPECT_FLOAT_EQ(x(), 0);

  // A delay longer than the clip holds the finish until it has passed.
  events.clear();
  a->delayAnimation = 0.5;
  a->setSpeed(1);
  a->startPlay();
  // The clip itself is over after 0.125 seconds, but the finish waits for the half second. The
  // next wait brings the total to about 0.55.
  seconds(0.4);
  EXPECT_TRUE(a->activated);
  EXPECT_TRUE(events.empty());
  seconds(0.15);
  EXPECT_FALSE(a->activated);

  // Three counted runs, the same direction each time, then one finish.
  events.clear();
  a->delayAnimation = 0;
  a->speedRate = 1;
  a->playNumber = 3;
  a->startPlay();
  // At 17 frames a run, two have ended after 34 frames and the third is under way at 40. It ends
  // by frame 51, within the 20 frames that follow.
  frames(40);
  EXPECT_TRUE(a->activated);
  // Counts finished runs, so it stands at 2 during the third.
  EXPECT_EQ(a->playCount, 2);
  frames(20);
  EXPECT_FALSE(a->activated);
  EXPECT_EQ(countEvents("message:done"), 1);
}

TEST_F(AnimAnimatorTest, MessagesAndTapsChooseTheDirection) {
  ObjectAnimator* a = animator("anim-step");
  a->messageToForward = "fwd";
  a->messageToBack = "back";
  a->messageToStart = "tap";
  struct Step {
    const char* message;
    int dir;
    double time;  // the clip's time right after the start
  };
  // The named directions are absolute, so a second "back" starts backward again. The start message
  // flips whatever came before: after "fwd" it gives -1, then 1.
  const Step steps[] = {{"back", -1, 0.25}, {"back", -1, 0.25}, {"fwd", 1, 0}, {"tap", -1, 0.25}, {"tap", 1, 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.message);
    a->CatchMessage(s.message);
    EXPECT_EQ(a->dir, s.dir);
    EXPECT_DOUBLE_EQ(anime->current()->time, s.time);
    EXPECT_TRUE(a->activated);
    // Moves the clip off its starting time, so the next step shows that a start resets the time
    // even while a run is under way.
    frames(2);
  }
}

TEST_F(AnimAnimatorTest, WithoutAClipAnimationItOnlyMarksItselfActive) {
  auto* a = make<ObjectAnimator>("bare");
  a->playOnAwake = true;
  frames(3);
  EXPECT_TRUE(a->activated);
  // With no clip to act on, setting the time must pass without effect, and the length reads as
  // zero.
  a->setTime(1);
  EXPECT_FLOAT_EQ(a->getLength(), 0);
  a->stopPlay();
  EXPECT_FALSE(a->activated);
}

TEST_F(AnimAnimatorTest, AnimatorFadeRisesInItsTimeAndIgnoresTapsMeanwhile) {
  auto* f = make<game::ObjectAnimatorFade>("fader");
  f->onFinishMessage = "faded";
  frames(1);
  EXPECT_FLOAT_EQ(alphaOf(&f->object()), 0);
  f->onTapAction();
  // Half of a one-second rise, so the alpha should be near 0.5.
  seconds(0.5);
  const float mid = alphaOf(&f->object());
  EXPECT_NEAR(mid, 0.5, 0.05);
  f->onTapAction();  // a running fade is not disturbed
  EXPECT_GT(f->da, 0);
  // Brings the total to 1.1 seconds. Had the second tap restarted or reversed the fade, the alpha
  // would not be at 1 by now, or a second message would follow.
  seconds(0.6);
  EXPECT_FLOAT_EQ(alphaOf(&f->object()), 1);
  EXPECT_EQ(countEvents("message:faded"), 1);
}

// ---- idle, triggers, clip on move -------------------------------------------

TEST_F(AnimAnimatorTest, IdleReturnsToItsIdleClipAndSkipsDrawsFromAnEmptySet) {
  auto* idle = make<game::ObjectIdle>("idler");
  idle->clipIdle = {"anim-step"};
  auto* clips = idle->anime.get();
  frames(1);
  EXPECT_EQ(clips->currentClip(), "anim-step");
  EXPECT_TRUE(clips->isPlaying());

  // No extra clips: the draw is skipped, logged once, and the idle clip goes on.
  idle->nextClipTime = tw->time();
  frames(1);
  // Makes the draw due a second time, yet the log line must appear once, so an idler without extra
  // clips does not flood the log.
  idle->nextClipTime = tw->time();
  frames(30);
  EXPECT_EQ(tw.logs().count("no clips to play besides the idle one"), 1);
  EXPECT_EQ(clips->currentClip(), "anim-step");

  idle->clips = {{"anim-hop"}};
  // Moving the due time to now spares the test the wait for the next draw. With one extra clip in
  // the set, the outcome is certain.
  idle->nextClipTime = tw->time();
  frames(1);
  EXPECT_EQ(clips->currentClip(), "anim-hop");
  while (clips->isPlaying()) frames(1);
  frames(1);  // the first frame after the extra clip ends
  EXPECT_EQ(clips->currentClip(), "anim-step");
  EXPECT_TRUE(clips->isPlaying());
}

TEST_F(AnimAnimatorTest, TriggerTurnsListedMessagesIntoAnimatorTriggers) {
  engine::Object* o = object("walker");
  o->addComponent<engine::ClipAnimation>();
  auto* an = o->addComponent<engine::Animator>();
  an->controller = "anim-walker";
  auto* t = o->addComponent<game::ObjectAnimatorTrigger>();
  t->triggers = {"walk"};
  // Messages and triggers are paired by position: "GO" at 0 fires "walk", while "BEYOND" at 1 has
  // no partner in the shorter list.
  t->messagesToStart = {"GO", "BEYOND"};
  frames(1);
  EXPECT_EQ(an->state(), "idle");
  t->CatchMessage("BEYOND");  // no trigger at that index
  t->CatchMessage("other");
  EXPECT_EQ(an->state(), "idle");
  // The state is checked with no frame between, so the trigger has to take effect within the call.
  t->CatchMessage("GO");
  EXPECT_EQ(an->state(), "walk");
}

TEST_F(AnimAnimatorTest, OnMoveRunsTheClipAsFastAsTheObjectMoves) {
  auto* bare = make<game::ObjectAnimatorOnMove>("no clips");
  // Two frames, one log line: the missing animation is reported once and not again in each frame.
  frames(2);
  EXPECT_EQ(tw.logs().count("no animation found"), 1);
  EXPECT_EQ(bare->anime.get(), nullptr);

  engine::Object* o = object("roller");
  anime = o->addComponent<engine::ClipAnimation>();
  ASSERT_TRUE(anime->addClip("anim-spin"));
  anime->clip = {"anim-spin"};
  auto* m = o->addComponent<game::ObjectAnimatorOnMove>();
  // With this rate, one unit along x counts as one unit of clip speed, and movement along y or z
  // adds nothing.
  m->rate = {1, 0, 0};
  // This frame gives the component a position to measure from. The object has not moved, so the
  // clip stands still at speed 0.
  frames(1);
  EXPECT_FLOAT_EQ(anime->current()->speed, 0);
  o->setLocalPosition({-2, 0, 0});  // two units back in one frame
  frames(1);
  // Two units back in 1/64 of a second are -128 units per second, so the clip runs backward at
  // that speed.
  EXPECT_NEAR(anime->current()->speed, -2 * 64, 1e-3);
}

}  // namespace
