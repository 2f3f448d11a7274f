/*
 * Exercises components that turn messages, time, taps, positions and sounds into further
 * broadcasts. A test sets a component's fields, lets it start, then triggers it with
 * SendMessageDown, a tap or passing frames. Results are read from the fixture's listener, which
 * keeps the name, order and game time of each broadcast. The listener hears the triggers as well
 * as the answers, so tests count by name or filter the triggers out. The last two tests feed
 * components their own messages and check that the nesting limit ends the chain.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/ValueAnimations.h"
#include "engine/audio/SoundSource.h"
#include "game/behaviours/MessageGenerators.h"
#include "tests/game/behaviours/wiring_fixture.h"

namespace wiring_test {
namespace {

using game::ObjBase;

TEST_F(WiringFixture, CollectorCountsEachNameAsOftenAsListed) {
  struct Case {
    const char* name;
    std::vector<std::string> arrivals;
    int completeAfter;  // arrivals until complete; 0: never
  };
  const std::vector<Case> cases{
      {"in order", {"a", "a", "b"}, 3},
      {"any order", {"b", "a", "a"}, 3},
      {"one a short", {"a", "b", "x"}, 0},
      {"a third a changes nothing before completion", {"a", "a", "a", "b"}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* col = plain(std::string("collector ") + c.name)->addComponent<game::ObjectMessageCollector>();
    // Asks for two a and one b; the arrivals may come in any order, and a surplus a does not stand
    // in for a missing b.
    col->messagesToCollect = {"a", "b", "a"};
    col->onCompleteMessage = std::string("done ") + c.name;
    int actions = 0;
    col->onCompleteAction = [&] { ++actions; };
    frames(1);
    int completedAt = 0;
    for (size_t i = 0; i < c.arrivals.size(); ++i) {
      // No frame runs between the send and the count, so the collector has to answer inside the
      // broadcast itself. completedAt keeps the first arrival, counted from 1, after which the
      // answer is in the log.
      ObjBase::SendMessageDown(c.arrivals[i]);
      if (completedAt == 0 && log->count(col->onCompleteMessage) == 1) completedAt = static_cast<int>(i) + 1;
    }
    EXPECT_EQ(completedAt, c.completeAfter);
    EXPECT_EQ(actions, c.completeAfter ? 1 : 0);
    // Without resetOnFinish a complete collector ignores everything later.
    for (const char* m : {"a", "a", "b"}) ObjBase::SendMessageDown(m);
    // The short row still lacks one a here, so the first a of this second round completes it and
    // raises actions to 1. The other rows finished earlier and stay at one message.
    EXPECT_EQ(log->count(col->onCompleteMessage), c.completeAfter ? 1 : actions);
    // The collector's action refers to a counter local to this case, so the collector must go
    // before the counter does.
    ObjBase::Delete(&col->object());
  }
}

TEST_F(WiringFixture, CollectorWithResetWaitsForTheWholeListAgain) {
  auto* col = plain("collector")->addComponent<game::ObjectMessageCollector>();
  col->messagesToCollect = {"a", "b"};
  col->onCompleteMessage = "done";
  col->resetOnFinish = true;
  frames(1);
  // The second and the fifth arrival complete the list. The repeated a in the second round changes
  // nothing, because b is still awaited.
  for (const char* m : {"a", "b", "a", "a", "b"}) ObjBase::SendMessageDown(m);
  EXPECT_EQ(log->count("done"), 2);
}

TEST_F(WiringFixture, GeneratorTogglesOnItsStartMessageWithAFreshInterval) {
  engine::Object* o = plain("generator");
  o->setActive(false);  // settings first: startOnAwake is read at creation
  auto* g = o->addComponent<game::ObjectMessageGenerator>();
  g->startOnAwake = true;
  g->messageToStart = "gen";
  g->messageToThrow = "tick";
  g->minDelay = 0.5f;
  g->maxDelay = 0.75f;
  o->setActive(true);
  // Already playing with no frame stepped: activation alone reads startOnAwake.
  EXPECT_TRUE(g->isPlaying);
  runFor(2);
  const int ticks = log->count("tick");
  // Two seconds hold at least two intervals of 0.75 s and at most four of 0.5 s.
  EXPECT_GE(ticks, 2);
  EXPECT_LE(ticks, 4);
  ObjBase::SendMessageDown("gen");
  EXPECT_FALSE(g->isPlaying);
  runFor(2);
  EXPECT_EQ(log->count("tick"), ticks);
  ObjBase::SendMessageDown("gen");
  EXPECT_TRUE(g->isPlaying);
  // The interval is counted from the restart. Counting on from the last tick before the two-second
  // stop would send a message at once.
  EXPECT_EQ(g->lastTime, now());
  EXPECT_GE(g->randomDelta, 0.5f);
  EXPECT_LE(g->randomDelta, 0.75f);
}

TEST_F(WiringFixture, SetGeneratorSendsInOrderAndIgnoresItsStartMessageOnceStarted) {
  struct Case {
    const char* name;
    float minDT, maxDT;
    std::vector<std::string> expected;  // after start plus 3 s
  };
  const std::vector<Case> cases{
      {"timed", 0.5f, 0.5f, {"m0", "m1", "m2", "m0", "m1", "m2"}},
      {"zero interval: no timer", 0, 2, {"m0"}},
      {"negative interval: no timer", 1, -1, {"m0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases use the same message names, so what an earlier case left in the log would be
    // counted again.
    log->clear();
    auto* g = plain(c.name)->addComponent<game::ObjectMessageSetGenerator>();
    g->messagesToThrow = {"m0", "m1", "m2"};
    g->messageToStart = "set-go";
    g->minDT = c.minDT;
    g->maxDT = c.maxDT;
    frames(1);
    runFor(1);
    EXPECT_EQ(log->count("m0"), 0);  // no timed sends before the first send
    ObjBase::SendMessageDown("set-go");
    ObjBase::SendMessageDown("set-go");  // already started: ignored
    // The start sends m0 at once and the timer adds five more at 0.5 s intervals, up to 2.5 s. The
    // wait ends before a seventh would be due at 3 s.
    runFor(2.9);
    std::vector<std::string> sent;
    for (const auto& m : log->got)
      if (m != "set-go") sent.push_back(m);
    EXPECT_EQ(sent, c.expected);
    ObjBase::Delete(&g->object());
  }
}

TEST_F(WiringFixture, OnTimeGeneratorSendsAtItsTimesOneAFrame) {
  auto* g = plain("timeline")->addComponent<game::ObjectMessageOnTimeGenerator>();
  g->messageToStart = "time-go";
  g->messageList = {"t0", "t1", "t2"};
  // Times count from the start message. The two equal entries show that messages due together
  // still go out in separate frames.
  g->timeList = {0, 2, 2};
  g->onStopMessage = "t-stop";
  frames(1);
  ObjBase::SendMessageDown("time-go");
  const double start = now();
  frames(1);
  // Even a time of 0 waits for the next frame instead of being sent inside the start broadcast.
  // Exact comparison works because a frame of 1/16 s adds up without rounding.
  EXPECT_EQ(log->timeOf("t0"), start + kFrame);
  runFor(2.25);
  const double t1 = log->timeOf("t1"), t2 = log->timeOf("t2");
  ASSERT_GE(t1, start + 2);
  EXPECT_LT(t1, start + 2 + kFrame);
  EXPECT_EQ(t2, t1 + kFrame);                  // the next frame, not the same one
  EXPECT_EQ(log->timeOf("t-stop"), t2);        // with the last message
  EXPECT_FALSE(g->isRunning());
  ObjBase::SendMessageDown("time-go");         // idle again: starts over
  frames(1);
  EXPECT_EQ(log->count("t0"), 2);
}

TEST_F(WiringFixture, OnTimeGeneratorWithUnequalListsUsesTheCommonPart) {
  auto* g = plain("timeline")->addComponent<game::ObjectMessageOnTimeGenerator>();
  g->messageList = {"u0", "u1", "u2"};
  g->timeList = {0, 0.5f};
  g->onStopMessage = "u-stop";
  frames(1);
  EXPECT_TRUE(logged("only the first 2 are used"));
  // Starts the list directly, without a start message. The stop message then follows the second
  // entry, the last one that has a time.
  g->Go();
  runFor(1);
  EXPECT_EQ(log->count("u0"), 1);
  EXPECT_EQ(log->count("u1"), 1);
  EXPECT_EQ(log->count("u2"), 0);
  EXPECT_EQ(log->count("u-stop"), 1);
}

TEST_F(WiringFixture, SpentSenderSendsNothingAndTakesNoMoreTouches) {
  engine::Object* o = box("sender");
  auto* s = o->addComponent<game::ObjectMessageSender>();
  s->onTapMessageSet = {"first", "second"};
  int taps = 0;
  s->onTapActionExtern = [&] { ++taps; };
  frames(2);
  tap(0, 0);
  tap(0, 0);
  EXPECT_EQ(log->got, (std::vector<std::string>{"first", "second"}));
  // The set is used up, so this tap sends nothing, but it still runs the callback and switches the
  // collider off. That is why the tap after it no longer counts.
  tap(0, 0);
  EXPECT_EQ(log->got.size(), 2u);
  EXPECT_TRUE(s->isSpent());
  EXPECT_FALSE(o->getComponent<engine::Collider>()->enabled());
  EXPECT_EQ(taps, 3);
  tap(0, 0);
  EXPECT_EQ(taps, 3);  // no touch reaches the object any more
}

TEST_F(WiringFixture, OnPositionNeedsExactPlacesAndSurvivesADeletedObject) {
  engine::Object* a = plain("piece-a");
  engine::Object* b = plain("piece-b");
  b->setLocalPosition({10.25f, 0, 0});
  auto* p = plain("watcher")->addComponent<game::ObjectMessageOnPosition>();
  p->objNames = {"piece-a", "piece-b"};
  // There are three places for two names, so the third is left out and cannot hold back the enter
  // message.
  p->positions = {{100, 50, 0}, {10, 0, 0}, {7, 7, 7}};
  p->onEnterMessage = "in";
  p->onExitMessage = "out";
  frames(1);
  EXPECT_TRUE(logged("only the first 2 are used"));
  engine::AnimArgs args;
  args.time = 0.5;
  args.local = true;
  engine::anim::moveTo(a, {100, 50, 0}, args);
  // The half-second move brings piece-a to its place, but the enter message needs both pieces
  // there.
  runFor(1);
  EXPECT_EQ(log->count("in"), 0);  // b rests a quarter unit away
  b->setLocalPosition({10, 0, 0});
  frames(1);
  EXPECT_EQ(log->count("in"), 1);
  // A thousandth of a unit is enough to count as having left.
  a->setLocalPosition({100, 50.001f, 0});
  frames(2);
  EXPECT_EQ(log->count("out"), 1);
  ObjBase::Delete(b);
  // Several frames pass with the object gone, and the warning must still appear only once.
  frames(3);
  EXPECT_EQ(tw.logs().count("was deleted"), 1);
  EXPECT_EQ(log->count("in") + log->count("out"), 2);
}

TEST_F(WiringFixture, OnPositionWithAMissingObjectNeverSends) {
  auto* p = plain("watcher")->addComponent<game::ObjectMessageOnPosition>();
  p->objNames = {"nobody"};
  p->positions = {{0, 0, 0}};
  p->onEnterMessage = "in";
  p->onExitMessage = "out";
  frames(3);
  EXPECT_TRUE(logged("no active object \"nobody\""));
  EXPECT_TRUE(log->got.empty());
}

TEST_F(WiringFixture, SoundPlayerMessagesFinishAndStop) {
  // Three clips, two messages: clip 2 sends message 0.
  engine::Object* o = plain("player");
  auto* sp = o->addComponent<game::ObjectSoundPlayer>();
  sp->audioActions = {{"sounds/w-half"}, {"sounds/w-half"}, {"sounds/w-one"}};
  sp->onAudioMessages = {"clip0", "clip1"};
  sp->onFinishMessage = "finished";
  o->addComponent<engine::SoundSource>();
  frames(1);
  int drawnTwo = 0;
  // The clip is picked at each start, so starting many times lets the third clip turn up; stopping
  // it makes each start a new one.
  for (int i = 0; i < 12; ++i) {
    const size_t before = log->got.size();
    sp->startAudio();
    ASSERT_EQ(log->got.size(), before + 1);
    if (sp->audioAction.name == "sounds/w-one") {
      ++drawnTwo;
      // With two messages, the clip at index 2 wraps round to index 0.
      EXPECT_EQ(log->got.back(), "clip0");
    }
    sp->stopAudio();
  }
  EXPECT_GT(drawnTwo, 0);
  frames(1);  // the last stopped clip counts as ended: one finish message

  // Not looping: the finish message once, on the frame after the clip ends.
  log->clear();
  sp->audioActions = {{"sounds/w-half"}};
  sp->onAudioMessages.clear();
  runFor(0.3);  // past the same-clip guard
  sp->startAudio();
  const double started = now();
  runFor(1);
  EXPECT_EQ(log->count("finished"), 1);
  const double at = log->timeOf("finished");
  // The message may come up to two frames, 0.125 s, after the clip's half second, since the end is
  // noticed only on a frame.
  EXPECT_GE(at, started + 0.5);
  EXPECT_LE(at, started + 0.5 + 2 * kFrame);
  EXPECT_TRUE(sp->stoped);
}

TEST_F(WiringFixture, SoundPlayerStoppedBetweenLoopedClipsNeedsNoFade) {
  engine::Object* o = plain("player");
  auto* sp = o->addComponent<game::ObjectSoundPlayer>();
  sp->audioActions = {{"sounds/w-half"}};
  sp->loop = true;
  // Equal bounds fix the random pause at one second, so the next clip would start about 1.5 s
  // after the first.
  sp->pauseMin = sp->pauseMax = 1;
  sp->messageToStart = "snd-on";
  sp->messageToStop = "snd-off";
  auto* source = o->addComponent<engine::SoundSource>();
  frames(1);
  ObjBase::SendMessageDown("snd-on");
  EXPECT_TRUE(source->isPlaying());
  runFor(0.75);  // the clip ended; the pause runs
  EXPECT_FALSE(source->isPlaying());
  ObjBase::SendMessageDown("snd-off");
  // Waits past the moment the next clip was due, so a pause left running would show up as sound.
  runFor(2);
  EXPECT_FALSE(source->isPlaying());  // stopped for good, never faded down
  // Full volume shows that no fade ran; a fade started in the pause would leave the volume
  // lowered.
  EXPECT_EQ(source->getVolume(), 1.0f);
  EXPECT_TRUE(sp->stoped);

  // While a clip plays, the stop fades it out over a second, then stops it.
  ObjBase::SendMessageDown("snd-on");
  frames(2);
  ObjBase::SendMessageDown("snd-off");
  // Only six frames, 0.375 s, have passed since this clip started, so it is still playing on its
  // own account and the lower volume comes from the fade.
  frames(4);
  EXPECT_TRUE(source->isPlaying());  // fading
  EXPECT_LT(source->getVolume(), 1.0f);
  runFor(1.1);
  EXPECT_EQ(source->getVolume(), 0.0f);
  EXPECT_FALSE(source->isPlaying());
}

// Components that start themselves again, or each other, through broadcasts.
TEST_F(WiringFixture, NestingLimitEndsMessagesThatStartThemselves) {
  struct Case {
    const char* name;
    // Receives the fixture as an argument, so the functions in the table need no captures.
    std::function<void(WiringFixture&)> build;
    std::string trigger;
  };
  const std::vector<Case> cases{
      {"set generator sending its own start message",
       [](WiringFixture& f) {
         auto* g = f.plain("self")->addComponent<game::ObjectMessageSetGenerator>();
         g->messageToStart = "again";
         g->messagesToThrow = {"again"};
       },
       "again"},
      {"two set generators starting each other",
       [](WiringFixture& f) {
         auto* a = f.plain("ping")->addComponent<game::ObjectMessageSetGenerator>();
         a->messageToStart = "ping";
         a->messagesToThrow = {"pong"};
         auto* b = f.plain("pong")->addComponent<game::ObjectMessageSetGenerator>();
         b->messageToStart = "pong";
         b->messagesToThrow = {"ping"};
       },
       "ping"},
      {"sound player whose clip message is its start message",
       [](WiringFixture& f) {
         engine::Object* o = f.plain("echo");
         auto* sp = o->addComponent<game::ObjectSoundPlayer>();
         sp->audioActions = {{"sounds/w-half"}};
         sp->onAudioMessages = {"echo"};
         sp->messageToStart = "echo";
       },
       "echo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.build(*this);
    frames(1);
    // Removes the previous case's nesting message, which would otherwise satisfy the check below.
    tw.logs().clear();
    log->clear();
    // The whole chain runs inside this one call, as each answer is broadcast while the message
    // that caused it is still being delivered.
    ObjBase::SendMessageDown(c.trigger);
    EXPECT_TRUE(logged("sent down more than"));
    // More than two messages prove that the chain really nested before the limit ended it.
    EXPECT_GT(log->got.size(), 2u);
    EXPECT_LE(log->got.size(), static_cast<size_t>(game::ROOT::kMaxSendDepth));
    // The depth is back to zero: an ordinary message still goes through.
    ObjBase::SendMessageDown("ordinary");
    EXPECT_EQ(log->got.back(), "ordinary");
    // Walks a copy of the child list, because deleting children changes the original. The listener
    // is spared, as the next case reads its log.
    for (engine::Object* o : std::vector<engine::Object*>(root->children()))
      if (o != &log->object()) ObjBase::Delete(o);
  }
}

// A tap on a component whose tap message is its own start message.
TEST_F(WiringFixture, TapMessageThatIsItsOwnStartMessageIsCaught) {
  engine::Object* o = box("self-tapper");
  auto* g = o->addComponent<game::ObjectMessageSetGenerator>();
  g->messageToStart = "self-start";
  g->onTapMessage = "self-start";
  g->messagesToThrow = {"self-start"};
  frames(2);
  // The tap sends the generator's own start message, and the generator answers that with the same
  // message, so the chain begins without an outside broadcast.
  tap(0, 0);
  EXPECT_TRUE(logged("sent down more than"));
  EXPECT_LE(log->count("self-start"), game::ROOT::kMaxSendDepth + 1);
  EXPECT_GE(g->lastThrowTime, 0);
}

}  // namespace
}  // namespace wiring_test
