/*
 * Plays small JSON clips and animators from a temporary folder and compares poses, play state,
 * animator states and log counts after a set number of steps. The tests share writeContent, whose
 * "slide" clip moves x from 0 to 10 in one second, so x reads as ten times the clip's time. Sixty
 * steps make one second, which turns step counts into expected poses. The last test leaves the
 * temporary content aside and loads the clips and animators of the content pack.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AnimTestParts.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipAnimation.h"
#include "tests/support/TestWorld.h"

using engine::ClipAnimation;
using engine::Object;
using engine::Vec3;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// x from 0 to 10 over one second, in both wrap modes; an arm that moves and a
// hand that fades; an animator over them.
void writeContent(const TempDir& dir) {
  // The text is a printf format: %s takes the wrap mode, and a literal percent sign added here
  // would have to be doubled.
  const char* slide = R"({"length": 1, "wrap": "%s", "curves": [
      {"path": "", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [10, 0, 0]}]}]})";
  char buf[512];
  std::snprintf(buf, sizeof buf, slide, "once");
  dir.write("clips/slide.json", buf);
  std::snprintf(buf, sizeof buf, slide, "loop");
  dir.write("clips/slide-loop.json", buf);
  // No "length" is given, so the last key at 0.5 sets it. The paths need a child "arm" with its
  // own child "hand" under the animated object.
  dir.write("clips/wave.json", R"({"curves": [
      {"path": "arm", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0, 90]}]},
      {"path": "arm/hand", "property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0.25}]},
      {"path": "arm/hand", "property": "scale", "keys": [{"time": 0.5, "value": [2, 2]}]}]})");
  dir.write("clips/broken.json", R"({"curves": [{"path": "", "property": "colour", "keys": []}]})");
  // "back" plays the same clip as "idle" at speed -1, so only the direction tells the two states
  // apart in a pose.
  dir.write("animators/walker.json", R"({"start": "idle",
      "states": {"idle": {"clip": "slide"}, "walk": {"clip": "slide-loop"}, "back": {"clip": "slide", "speed": -1}},
      "triggers": {"walk": "walk", "idle": "idle", "back": "back"}})");
  // A worker cheers once and goes back to its idle loop; the claw's grab
  // starts over when it is triggered again.
  dir.write("animators/worker.json", R"({"start": "idle",
      "states": {"idle": {"clip": "slide-loop", "speed": 0}, "correct": {"clip": "slide", "next": "idle"},
                 "grab": {"clip": "slide", "restart": true, "next": "idle"},
                 "lost": {"clip": "slide", "next": "nowhere"}, "odd": {"clip": "slide", "restart": "yes"}},
      "triggers": {"correct": "correct", "grab": "grab", "lost": "lost"}})");
}

// One row of the playback table: how the clip is set up, how long the world runs, then the x and
// play state expected at the end.
struct ClipCase {
  const char* name;
  const char* clip;
  float speed;
  double startTime;  // the state's time before play
  double seconds;
  float x;
  bool playing;
};

// GoogleTest finds this overload by argument type and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

// Each x follows from start time plus speed times seconds, held at the ends for "once" and wrapped
// into 0 to 1 for "loop". Backward for 1.25 s gives -1.25, which wraps to 0.75 and so x 7.5;
// double speed for 0.75 s gives 1.5, which wraps to 0.5 and so x 5.
const ClipCase kClipCases[] = {
    {"once_forward_midway", "slide", 1, 0, 0.5, 5, true},
    {"once_forward_stops_at_its_end", "slide", 1, 0, 1.5, 10, false},
    {"once_backward_starts_from_the_end", "slide", -1, 0, 0.25, 7.5f, true},
    {"once_backward_stops_at_the_start", "slide", -1, 0, 1.5, 0, false},
    {"speed_zero_holds_and_stays_playing", "slide", 0, 0.3, 1, 3, true},
    {"loop_forward_wraps", "slide-loop", 1, 0, 1.25, 2.5f, true},
    {"loop_backward_wraps", "slide-loop", -1, 0, 1.25, 7.5f, true},
    {"loop_at_double_speed", "slide-loop", 2, 0, 0.75, 5, true},
};

class ClipPlayback : public testing::TestWithParam<ClipCase> {};

TEST_P(ClipPlayback, PoseAndPlayState) {
  const ClipCase& c = GetParam();
  TempDir dir;
  writeContent(dir);
  TestWorld tw({dir.path()});
  Object* o = tw->createObject("walker");
  auto* anim = o->addComponent<ClipAnimation>();
  ASSERT_TRUE(anim->addClip(c.clip));
  ClipAnimation::State* s = anim->state(c.clip);
  // Speed and time are set before play: a backward clip at time 0 has to begin from its end, and
  // the 0.3 of the speed-zero case has to survive the call.
  s->speed = c.speed;
  s->time = c.startTime;
  ASSERT_TRUE(anim->play(c.clip));
  tw.run(c.seconds);
  EXPECT_NEAR(o->localPosition().x, c.x, 1e-3);
  EXPECT_EQ(anim->isPlaying(), c.playing);
}

// The case names become part of the test names, so they must be unique and keep to letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Clips, ClipPlayback, testing::ValuesIn(kClipCases),
                         [](const testing::TestParamInfo<ClipCase>& i) { return std::string(i.param.name); });

TEST(ClipAnimation, CurvesDriveNamedDescendantsAndReplayRewinds) {
  TempDir dir;
  writeContent(dir);
  TestWorld tw({dir.path()});
  Object* o = tw->createObject("waver");
  Object* arm = tw->createObject("arm", o);
  Object* hand = tw->createObject("hand", arm);
  // The alpha curve needs something tintable on the hand to write to; the test reads the result
  // from this component.
  auto* tint = hand->addComponent<animtest::Tint>();
  auto* anim = o->addComponent<ClipAnimation>();
  ASSERT_TRUE(anim->play("wave"));  // added when missing, made current
  EXPECT_EQ(anim->currentClip(), "wave");
  EXPECT_NEAR(anim->current()->length(), 0.5, 1e-9);  // from the last key
  // 15 steps are 0.25 s, half of the clip: the arm is at 45 of 90 degrees and alpha is halfway
  // from 1 to 0.25, at 0.625.
  tw.step(15);
  EXPECT_NEAR(arm->localEulerAngles().z, 45, 1e-2);
  EXPECT_NEAR(tint->value.a, 0.625f, 1e-3);
  tw.run(1);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_NEAR(arm->localEulerAngles().z, 90, 1e-3);
  EXPECT_EQ(tint->value.a, 0.25f);
  // The scale key holds two numbers only, and z comes out as 0.
  EXPECT_EQ(hand->localScale(), Vec3(2, 2, 0));
  EXPECT_EQ(o->localPosition(), Vec3());  // the object itself has no curve here

  anim->play("wave");  // ended clips start over
  tw.step(15);
  EXPECT_NEAR(arm->localEulerAngles().z, 45, 1e-2);
  anim->stop();
  tw.run(1);
  EXPECT_NEAR(arm->localEulerAngles().z, 45, 1e-2);  // stopped where it was
}

TEST(ClipAnimation, PlayingOneClipStopsTheOther) {
  TempDir dir;
  writeContent(dir);
  TestWorld tw({dir.path()});
  auto* anim = tw->createObject("o")->addComponent<ClipAnimation>();
  anim->play("slide-loop");
  tw.step(5);
  // No stop() comes between the two calls, so play itself has to end the looping clip, which would
  // otherwise run on.
  anim->play("slide");
  EXPECT_FALSE(anim->isPlaying("slide-loop"));
  EXPECT_TRUE(anim->isPlaying("slide"));
}

TEST(ClipAnimation, PlayWithoutANameReplaysTheCurrentClip) {
  // A name too long to live inside the string itself: playing the current
  // clip by its own name once read the name after replacing it.
  TempDir dir;
  writeContent(dir);
  const std::string name = "slide-of-a-rather-long-name";
  // There is no "wrap" here, yet the clip is expected to have ended after two seconds, so a clip
  // without one plays once.
  dir.write("clips/" + name + ".json",
            R"({"length": 1, "curves": [{"path": "", "property": "position",
                "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [10, 0, 0]}]}]})");
  TestWorld tw({dir.path()});
  Object* o = tw->createObject("o");
  auto* anim = o->addComponent<ClipAnimation>();
  ASSERT_TRUE(anim->play(name));
  tw.run(2);
  EXPECT_FALSE(anim->isPlaying());
  ASSERT_TRUE(anim->play());
  EXPECT_EQ(anim->currentClip(), name);
  EXPECT_TRUE(anim->isPlaying(name));
  // Three steps are 0.05 s, about x 0.5 after a rewind; a clip left at its end would still show
  // 10.
  tw.step(3);
  EXPECT_LT(o->localPosition().x, 5) << "started over";
}

TEST(ClipAnimation, MissingOrBrokenClipIsLoggedOnceAndNotAdded) {
  TempDir dir;
  writeContent(dir);
  TestWorld tw({dir.path()});
  auto* anim = tw->createObject("o")->addComponent<ClipAnimation>();
  // The broken clip is asked for twice, through play and through addClip, while its log count
  // below must stay at 1.
  EXPECT_FALSE(anim->play("broken"));
  EXPECT_FALSE(anim->addClip("broken"));
  EXPECT_FALSE(anim->play("absent"));
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(tw.logs().count("clips/broken.json"), 1);
  EXPECT_EQ(tw.logs().count("clips/absent.json"), 1);
}

TEST(Animator, TriggersSwitchStatesAndPlayTheirClips) {
  TempDir dir;
  writeContent(dir);
  TestWorld tw({dir.path()});
  auto roots = tw.load(R"({"objects": [{"name": "walker",
      "components": [{"type": "Animator", "controller": "walker"}]}]})");
  ASSERT_EQ(roots.size(), 1u);
  auto* animator = roots[0]->getComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  // The test adds no ClipAnimation to the object; the animator has to supply the one that plays
  // its states' clips.
  ClipAnimation* clips = animator->clips();
  ASSERT_NE(clips, nullptr);
  tw.step();
  EXPECT_EQ(animator->state(), "idle");
  EXPECT_EQ(clips->currentClip(), "slide");

  animator->setTrigger("walk");
  EXPECT_EQ(animator->state(), "walk");
  EXPECT_TRUE(clips->isPlaying("slide-loop"));
  tw.step(30);
  animator->setTrigger("walk");  // already walking: no restart
  // 30 and 15 steps make 0.75 s of unbroken walking, hence 7.5. A restart at the second trigger
  // would leave x at 2.5.
  tw.step(15);
  EXPECT_NEAR(roots[0]->localPosition().x, 7.5, 1e-2);

  roots[0]->invoke("SetTrigger", std::string("back"));  // the call by name
  EXPECT_EQ(animator->state(), "back");
  tw.step(15);
  EXPECT_NEAR(roots[0]->localPosition().x, 7.5, 1e-2);  // backward from the end

  // An unknown trigger leaves the state alone, and repeating it adds no second log line.
  animator->setTrigger("fly");
  animator->setTrigger("fly");
  EXPECT_EQ(animator->state(), "back");
  EXPECT_EQ(tw.logs().count("no trigger \"fly\""), 1);
}

TEST(Animator, AStateWithANextGoesThereWhenItsClipEnds) {
  TempDir dir;
  writeContent(dir);
  TestWorld tw({dir.path()});
  Object* o = tw->createObject("worker");
  auto* animator = o->addComponent<engine::Animator>();
  animator->controller = "worker";
  tw.step();
  ASSERT_EQ(animator->state(), "idle");

  animator->setTrigger("correct");
  tw.step(30);
  EXPECT_EQ(animator->state(), "correct");
  EXPECT_TRUE(animator->clips()->isPlaying("slide"));
  // With the 30 steps before, this makes 61, one more than the clip's 60, so the end is passed and
  // "next" has been followed.
  tw.step(31);
  EXPECT_EQ(animator->state(), "idle") << "back by itself at the clip's end";
  EXPECT_TRUE(animator->clips()->isPlaying("slide-loop"));
  EXPECT_FALSE(animator->clips()->isPlaying("slide"));

  // A state without "next" stays where its clip ended.
  Object* w = tw->createObject("walker");
  auto* plain = w->addComponent<engine::Animator>();
  plain->controller = "walker";
  // Two seconds are twice the clip's length, so its end is well past; the state keeps its name and
  // x holds at 10.
  tw.run(2);
  EXPECT_EQ(plain->state(), "idle");
  EXPECT_FALSE(plain->clips()->isPlaying());
  EXPECT_NEAR(w->localPosition().x, 10, 1e-3);
}

TEST(Animator, ARestartingStateStartsItsClipOverWhenTriggeredAgain) {
  TempDir dir;
  writeContent(dir);
  TestWorld tw({dir.path()});
  Object* claw = tw->createObject("claw");
  auto* animator = claw->addComponent<engine::Animator>();
  animator->controller = "worker";
  tw.step();
  animator->setTrigger("grab");
  tw.step(30);
  // One step moves x by about 0.17, so the tolerance of 0.2 allows for a start that is one step
  // early or late.
  EXPECT_NEAR(claw->localPosition().x, 5, 0.2);
  animator->setTrigger("grab");  // the second grab shows from its start
  // Six steps after the restart are 0.1 s, so x is near 1; without the restart it would be near 6.
  tw.step(6);
  EXPECT_NEAR(claw->localPosition().x, 1, 0.2);
  tw.step(60);
  EXPECT_EQ(animator->state(), "idle");

  // "correct" does not restart: a second trigger while it plays changes nothing.
  animator->setTrigger("correct");
  tw.step(30);
  animator->setTrigger("correct");
  // 30 and 6 steps count as one run of 0.6 s, so x is near 6, where a restart would give 1.
  tw.step(6);
  EXPECT_NEAR(claw->localPosition().x, 6, 0.2);
}

TEST(Animator, ABadNextOrRestartIsLoggedAndTheStateStays) {
  TempDir dir;
  writeContent(dir);
  TestWorld tw({dir.path()});
  auto* animator = tw->createObject("o")->addComponent<engine::Animator>();
  animator->controller = "worker";
  tw.step();
  // Both complaints are expected after the first step, before any trigger is set, so they do not
  // wait for the faulty state to be entered.
  EXPECT_EQ(tw.logs().count("/states/lost/next: no state \"nowhere\""), 1);
  EXPECT_EQ(tw.logs().count("/states/odd/restart: expected true or false"), 1);
  animator->setTrigger("lost");
  // The clip ends halfway through these two seconds, and with no state "nowhere" to go to the
  // animator remains in "lost".
  tw.run(2);
  EXPECT_EQ(animator->state(), "lost");
}

}  // namespace

namespace {

// Every clip and animator of the content pack loads without a complaint.
TEST(ContentPack, ClipsAndAnimatorsAllLoad) {
  TestWorld tw;
  auto& library = tw->service<engine::AnimationClips>();
  for (const std::string& file : tw->content().list("clips", ".json")) {
    // Cuts the 6 characters of "clips/" and the 5 of ".json": "clips/slide.json" has 16, which
    // leaves the 5 of "slide". The 10 below is the length of "animators/".
    std::string name = file.substr(6, file.size() - 6 - 5);
    EXPECT_NE(library.get(name), nullptr) << file;
  }
  for (const std::string& file : tw->content().list("animators", ".json")) {
    std::string name = file.substr(10, file.size() - 10 - 5);
    Object* o = tw->createObject(name);
    auto* a = o->addComponent<engine::Animator>();
    a->controller = name;
    tw.step();
    // Every trigger leads to a clip that loads.
    auto doc = engine::Json::parse(*tw->content().readText(file));
    // The triggers are set one after another on the same animator, so each must work from the
    // state the previous one left. State and playback are checked at once, with no step between.
    for (auto& [trigger, state] : doc["triggers"].items()) {
      a->setTrigger(trigger);
      EXPECT_EQ(a->state(), state.get<std::string>()) << file;
      EXPECT_TRUE(a->clips()->isPlaying()) << file << " " << trigger;
    }
  }
  // Counted once at the end, so an error logged by either loop fails the test, and the whole log
  // is printed to show which file it was.
  EXPECT_EQ(tw.logs().count(engine::log::Level::Error), 0) << tw.logs().all();
}

}  // namespace
