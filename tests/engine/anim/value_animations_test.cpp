/*
 * Drives the animation service through small scenes and checks values and completion calls as time
 * goes on. Each row of kCases pairs a name with a function; the parameterized test builds a fresh
 * Scene for it and runs the function on it. A case starts animations through anims, moves time on
 * through tw, by step for frames or run for seconds, then reads the objects and the shared
 * journal. A completion shows there as the receiver's name and the call, such as "a:Done", so
 * missing and repeated ones both come to light.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AnimTestParts.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/audio/SoundSource.h"
#include "tests/support/TestWorld.h"

using engine::AnimArgs;
using engine::EaseType;
using engine::Object;
using engine::Vec3;
using animtest::journal;
using animtest::Listener;
using animtest::Tint;
using testing_support::TestWorld;

namespace {

using Journal = std::vector<std::string>;

// tw has to stay declared before anims, because the constructor binds that reference to a service
// of tw's world.
struct Scene {
  TestWorld tw;
  engine::ValueAnimations& anims;
  Object* a;        // the animated object, with a listener
  Object* parent;   // at (10, 0, 0), scaled by 2
  Object* child;    // under parent, at local (1, 0, 0)
  Object* target;   // a completion target with two listeners
  Scene() : anims(tw->service<engine::ValueAnimations>()) {
    // The journal isn't part of the Scene, so entries left by an earlier case have to go first.
    journal().clear();
    a = tw->createObject("a");
    a->addComponent<Listener>();
    parent = tw->createObject("parent");
    parent->setLocalPosition({10, 0, 0});
    parent->setLocalScale({2, 2, 2});
    child = tw->createObject("child", parent);
    child->setLocalPosition({1, 0, 0});
    target = tw->createObject("target");
    target->addComponent<Listener>();
    target->addComponent<Listener>();
  }
  float x() const { return a->position().x; }
};

struct Case {
  const char* name;
  std::function<void(Scene&)> run;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in messages instead
// of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Leaves the time at its default of one second, so a move with these settings ends after 60 steps.
const AnimArgs kLinear{.ease = EaseType::linear, .onComplete = "Done"};

// Step counts rest on 60 frames to the second: step(30) is half of a one-second animation and
// step(15) a quarter. The names become test names, so they must be unique and fit for an
// identifier.
const Case kCases[] = {
    {"defaults_are_one_second_exponential_ease_out",
     [](Scene& s) {
       s.anims.moveTo(s.a, {10, 0, 0});
       s.tw.step(30);
       EXPECT_NEAR(s.x(), 10 * engine::ease(EaseType::easeOutExpo, 0.5f), 1e-3);
       s.tw.step(30);
       EXPECT_EQ(s.a->position(), Vec3(10, 0, 0));
     }},
    {"second_of_a_kind_replaces_and_the_first_never_completes",
     [](Scene& s) {
       // The first move would end at step 60. The second starts at step 10 and ends at step 40,
       // and the run goes on to step 100, so a surviving first move would add one more "a:Done".
       // The single one expected comes from the move that Again starts.
       s.anims.moveTo(s.a, {10, 0, 0}, kLinear);
       s.tw.step(10);
       AnimArgs other = kLinear;
       other.time = 0.5;
       other.onComplete = "Again";
       s.anims.moveTo(s.a, {0, 5, 0}, other);
       s.tw.run(0.5);
       EXPECT_EQ(journal(), (Journal{"a:Again"}));
       s.tw.run(1);
       EXPECT_EQ(journal(), (Journal{"a:Again", "a:Done"}));
     }},
    {"other_kinds_run_side_by_side",
     [](Scene& s) {
       s.anims.moveTo(s.a, {10, 0, 0}, kLinear);
       s.anims.scaleTo(s.a, {3, 3, 3}, {.ease = EaseType::linear});
       s.tw.run(1.1);
       EXPECT_EQ(s.a->position(), Vec3(10, 0, 0));
       EXPECT_EQ(s.a->localScale(), Vec3(3, 3, 3));
       EXPECT_EQ(journal(), (Journal{"a:Done"}));
     }},
    {"identical_one_is_dropped_so_the_completion_comes_once_on_time",
     [](Scene& s) {
       // A started animation returns a nonzero id and a dropped duplicate returns 0. Had the
       // second call restarted the move, Done would come at step 90 instead of 60; had it run
       // beside the first, Done would come twice.
       EXPECT_NE(s.anims.moveTo(s.a, {10, 0, 0}, kLinear), 0u);
       s.tw.step(30);
       EXPECT_EQ(s.anims.moveTo(s.a, {10, 0, 0}, kLinear), 0u);
       s.tw.step(30);
       EXPECT_EQ(journal(), (Journal{"a:Done"}));
       s.tw.run(2);
       EXPECT_EQ(journal(), (Journal{"a:Done"}));
     }},
    {"zero_time_sets_at_once_and_completes_at_the_next_update_without_recursion",
     [](Scene& s) {
       // The value is set inside the call, but the completion waits for the next update. That is
       // why Again can start another zero-time move without the two calling each other within one
       // frame.
       s.anims.moveTo(s.a, {4, 0, 0}, {.time = 0, .onComplete = "Again"});
       EXPECT_EQ(s.a->position(), Vec3(4, 0, 0));
       EXPECT_TRUE(journal().empty());
       s.tw.step();
       // Again started a second zero-time move: set at once, completed a frame later.
       EXPECT_EQ(journal(), (Journal{"a:Again"}));
       EXPECT_EQ(s.a->position(), Vec3(5, 0, 0));
       s.tw.step();
       EXPECT_EQ(journal(), (Journal{"a:Again", "a:Done"}));
     }},
    {"final_values_are_exact_for_any_curve_and_time",
     [](Scene& s) {
       const Vec3 p{1.0f / 3, 2.0f / 7, 5};
       // 0.37 seconds is 22.2 frames, so the last update lands past the end. The exact comparisons
       // below hold only if the end value itself is set then, not one computed from the curve.
       AnimArgs odd{.time = 0.37, .ease = EaseType::easeOutElastic};
       s.anims.moveTo(s.a, p, odd);
       s.anims.scaleTo(s.a, {0.1f, 0.7f, 1.3f}, {.time = 0.41, .ease = EaseType::easeInOutBack});
       s.anims.rotateTo(s.a, {0, 0, 33.3f}, {.time = 0.29, .ease = EaseType::easeOutBounce});
       s.tw.run(1);
       EXPECT_EQ(s.a->position(), p);
       EXPECT_EQ(s.a->localScale(), Vec3(0.1f, 0.7f, 1.3f));
       EXPECT_EQ(s.a->localRotation(), engine::Quat::euler({0, 0, 33.3f}));
     }},
    {"rotate_by_whole_turns_spins_about_its_own_axis_and_ends_where_it_began",
     [](Scene& s) {
       s.a->setLocalRotation(engine::Quat::euler({0, 0, 30}));
       const engine::Quat start = s.a->localRotation();
       // The amount is in turns, not degrees: a quarter of 2 turns is 180 degrees, which on top of
       // the starting 30 gives 210.
       s.anims.rotateBy(s.a, {0, 0, 2}, {.time = 1, .ease = EaseType::linear, .onComplete = "Done"});
       s.tw.step(15);  // a quarter of the time: half a turn
       EXPECT_NEAR(s.a->localEulerAngles().z, 210, 1e-2);
       s.tw.run(1);
       EXPECT_EQ(s.a->localRotation(), start);
       EXPECT_EQ(journal(), (Journal{"a:Done"}));
     }},
    {"moves_are_in_world_coordinates_unless_asked_for_local_ones",
     [](Scene& s) {
       // The parent sits at 10 with scale 2, so world x is 10 + 2 * local x. World 4 therefore
       // means local -3, and the local move to 4 below ends at world 18.
       s.anims.moveTo(s.child, {4, 0, 0}, {.time = 0.5});
       s.tw.run(1);
       EXPECT_NEAR(s.child->position().x, 4, 1e-4);
       EXPECT_NEAR(s.child->localPosition().x, -3, 1e-4);
       s.anims.moveTo(s.child, {4, 0, 0}, {.time = 0.5, .local = true});
       s.tw.run(1);
       EXPECT_EQ(s.child->localPosition(), Vec3(4, 0, 0));
       EXPECT_NEAR(s.child->position().x, 18, 1e-4);
     }},
    {"path_runs_on_a_smooth_curve_through_every_point",
     [](Scene& s) {
       // With three points, the middle one is reached at half time. At a quarter, straight lines
       // would give y = 2.5, hence the limit of 2.6.
       s.anims.moveAlong(s.a, {{0, 0, 0}, {5, 5, 0}, {10, 0, 0}}, kLinear);
       s.tw.step(15);
       EXPECT_GT(s.a->position().y, 2.6f);  // above the straight line: a curve, not corners
       s.tw.step(15);
       EXPECT_LT(Vec3::distance(s.a->position(), {5, 5, 0}), 1e-3f);
       s.tw.step(30);
       EXPECT_EQ(s.a->position(), Vec3(10, 0, 0));
       EXPECT_EQ(journal(), (Journal{"a:Done"}));
     }},
    {"fade_reaches_every_descendant_and_only_the_object_completes",
     [](Scene& s) {
       auto* own = s.parent->addComponent<Tint>();
       auto* mid = s.child->addComponent<Tint>();
       s.child->addComponent<Listener>();
       // The object in between has no Tint, so the fade must pass through it to get to the deep
       // one.
       Object* deep = s.tw->createObject("deep", s.tw->createObject("plain", s.child));
       auto* low = deep->addComponent<Tint>();
       deep->addComponent<Listener>();
       mid->value.a = 0.5f;
       // Done goes to target, whose two listeners give two entries. The listeners on child and
       // deep are there to show that descendants send no completion of their own.
       s.anims.fadeTo(s.parent, 0, {.time = 0.5, .ease = EaseType::linear, .onComplete = "Done",
                                    .onCompleteTarget = s.target});
       s.tw.step(15);
       EXPECT_NEAR(own->value.a, 0.5f, 1e-3);
       EXPECT_NEAR(mid->value.a, 0.25f, 1e-3);  // each from its own alpha
       EXPECT_NEAR(low->value.a, 0.5f, 1e-3);
       s.tw.run(1);
       EXPECT_EQ(own->value.a, 0.0f);
       EXPECT_EQ(mid->value.a, 0.0f);
       EXPECT_EQ(low->value.a, 0.0f);
       EXPECT_EQ(low->value.r, 1.0f);  // only the alpha changes
       EXPECT_EQ(journal(), (Journal{"target:Done", "target:Done"}));
     }},
    {"colour_animation_drives_every_tintable_of_the_object",
     [](Scene& s) {
       auto* t1 = s.a->addComponent<Tint>();
       auto* t2 = s.a->addComponent<Tint>();
       s.anims.colorTo(s.a, {1, 0, 0, 0.5f}, {.time = 0.2});
       s.tw.run(0.5);
       EXPECT_EQ(t1->value, engine::Color(1, 0, 0, 0.5f));
       EXPECT_EQ(t2->value, engine::Color(1, 0, 0, 0.5f));
     }},
    {"sound_volume_and_pitch_follow_their_animation",
     [](Scene& s) {
       auto* src = s.a->addComponent<engine::SoundSource>();
       src->setVolume(0);
       src->setPitch(0.5f);
       // Half way, volume is 0.5 (from 0 to 1) and pitch is 0.75 (from 0.5 to 1).
       s.anims.audioTo(s.a, 1.0f, 1.0f, {.time = 1, .ease = EaseType::linear});
       s.tw.step(30);
       EXPECT_NEAR(src->getVolume(), 0.5f, 1e-3);
       EXPECT_NEAR(src->pitch, 0.75f, 1e-3);
       s.tw.run(1);
       EXPECT_EQ(src->getVolume(), 1.0f);
       EXPECT_EQ(src->pitch, 1.0f);
     }},
    {"stop_leaves_every_animation_where_it_is_without_completions",
     [](Scene& s) {
       s.anims.moveTo(s.a, {10, 0, 0}, kLinear);
       s.anims.scaleTo(s.a, {3, 3, 3}, kLinear);
       s.tw.step(30);
       // Stopping drops the animations at half way, x = 5, instead of jumping to their ends, and
       // Done is never called.
       s.anims.stop(s.a);
       const Vec3 p = s.a->position(), sc = s.a->localScale();
       s.tw.run(2);
       EXPECT_EQ(s.a->position(), p);
       EXPECT_EQ(s.a->localScale(), sc);
       EXPECT_NEAR(p.x, 5, 1e-3);
       EXPECT_TRUE(journal().empty());
       EXPECT_EQ(s.anims.count(), 0u);
     }},
    {"pause_holds_every_animation_and_resume_goes_on_from_there",
     [](Scene& s) {
       s.anims.moveTo(s.a, {10, 0, 0}, kLinear);
       s.anims.moveTo(s.target, {10, 0, 0}, {.ease = EaseType::linear});
       s.tw.step(30);
       s.anims.pause(s.a);
       // Three seconds pass, longer than the whole move, yet none of it counts for the paused
       // object: after resume, 15 more steps make 45 of 60, so x = 7.5.
       s.tw.run(3);
       EXPECT_NEAR(s.x(), 5, 1e-3);
       EXPECT_EQ(s.target->position(), Vec3(10, 0, 0));  // other objects go on
       EXPECT_TRUE(journal().empty());
       s.anims.resume(s.a);
       s.tw.step(15);
       EXPECT_NEAR(s.x(), 7.5, 1e-3);
       s.tw.step(15);
       EXPECT_EQ(s.a->position(), Vec3(10, 0, 0));
       EXPECT_EQ(journal(), (Journal{"a:Done"}));
     }},
    {"delay_waits_before_taking_the_start_value",
     [](Scene& s) {
       // The delay takes 30 steps, so after 45 the move is 15 steps into its 30. Half way from 2
       // to 10 is 6; a start value taken at the call would have given 5.
       s.anims.moveTo(s.a, {10, 0, 0}, {.time = 0.5, .delay = 0.5, .ease = EaseType::linear});
       s.tw.step(15);
       s.a->setPosition({2, 0, 0});  // moved during the delay: the animation starts from here
       s.tw.step(15 + 15);
       EXPECT_NEAR(s.x(), 6, 1e-3);
     }},
    {"completion_goes_to_every_component_of_the_target_with_the_argument",
     [](Scene& s) {
       s.anims.moveTo(s.a, {1, 0, 0},
                      {.time = 0.1, .onComplete = "DoneWith", .onCompleteArg = s.a, .onCompleteTarget = s.target});
       s.tw.run(0.5);
       EXPECT_EQ(journal(), (Journal{"target:DoneWith a", "target:DoneWith a"}));
     }},
    {"deleted_object_drops_its_animations_and_gets_no_completion",
     [](Scene& s) {
       s.anims.moveTo(s.a, {10, 0, 0}, kLinear);
       s.anims.fadeTo(s.a, 0, kLinear);
       // Runs on an object that lives on but reports to one that is deleted, so only its
       // completion is lost, not the move.
       s.anims.moveTo(s.child, {1, 1, 1}, {.time = 0.5, .onComplete = "Done", .onCompleteTarget = s.target});
       s.tw.step(10);
       s.tw->destroy(s.a);
       s.tw->destroy(s.target);
       s.tw.run(2);
       EXPECT_TRUE(journal().empty());
       EXPECT_EQ(s.anims.count(), 0u);
       EXPECT_NEAR(s.child->position().x, 1, 1e-4);  // its move still ran to the end
     }},
    {"looping_animation_runs_on_until_stopped",
     [](Scene& s) {
       // Each leg takes 30 steps, so step 45 is half way back from 10. No Done arrives, however
       // many legs have passed.
       s.anims.moveTo(s.a, {10, 0, 0}, {.time = 0.5, .ease = EaseType::linear, .loop = engine::LoopType::pingPong,
                                        .onComplete = "Done"});
       s.tw.step(45);  // back half way on the return
       EXPECT_NEAR(s.x(), 5, 1e-3);
       s.tw.run(3);
       EXPECT_TRUE(s.anims.isRunning(s.a));
       EXPECT_TRUE(journal().empty());
     }},
};

class ValueAnimationCase : public testing::TestWithParam<Case> {};

TEST_P(ValueAnimationCase, Behaves) {
  Scene s;
  GetParam().run(s);
}

// The last argument names each test after its case, so a single rule can be picked with a test
// filter.
INSTANTIATE_TEST_SUITE_P(Rules, ValueAnimationCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
