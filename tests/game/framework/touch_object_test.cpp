/*
 * Checks the touchable's side of the dispatch: the order in which a tap sends its message and runs
 * its callbacks, the sound it plays, the lock counter, and the static helpers that answer for the
 * controller or convert screen to world. Some tests go through scripted input, others call
 * activateOnTap() directly and so need no press. TouchEventLog, registered as a component type,
 * can be named in scene JSON and collects the tap's effects in one shared list, which shows their
 * order across objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/SoundSource.h"
#include "engine/core/TypeRegistry.h"
#include "tests/game/framework/touch_fixture.h"

namespace touch_test {

// Records the messages that climb to it and the calls bound to it.
class TouchEventLog : public engine::Component {
 public:
  // Static, so it outlives a test and is shared by all instances; a test has to clear it before
  // relying on its contents.
  static std::vector<std::string> events;
  void MessageManager(const std::string& message) { events.push_back("message:" + message); }
  void Hit() { events.push_back("event"); }
};
std::vector<std::string> TouchEventLog::events;

}  // namespace touch_test

// Registration makes the type loadable from a scene by its bare name and its two methods callable
// by name, as the "call": "Hit" entry below does.
ENGINE_COMPONENT_NAMED(touch_test::TouchEventLog, engine::Component, "TouchEventLog") {
  t.call("MessageManager", &touch_test::TouchEventLog::MessageManager);
  t.call("Hit", &touch_test::TouchEventLog::Hit);
}

namespace touch_test {
namespace {

using engine::Vec2;
using game::TouchObject;

constexpr Vec2 kInA{412, 384};

// Uses no fixture, so there is neither a world nor a controller, and each static must fall back to
// a neutral answer. The world touch point is NULL_VECTOR2 here, unlike the far-off point given
// when a controller exists but nothing is touched.
TEST(TouchStatics, WithoutControllerAnswerNothing) {
  TouchObject::ResetForTests();
  EXPECT_EQ(TouchObject::controller(), nullptr);
  EXPECT_EQ(TouchObject::getTouchId({10, 10}), -1);
  EXPECT_EQ(TouchObject::getTouchPointScreen(), TouchObject::NULL_VECTOR2);
  EXPECT_EQ(TouchObject::getTouchPoint(), TouchObject::NULL_VECTOR2);
  EXPECT_FALSE(TouchObject::isTapID());
  EXPECT_FALSE(TouchObject::isTapID(1));
  EXPECT_FALSE(TouchObject::isTouchID(1));
  EXPECT_FALSE(TouchObject::isGlobalTouch());
  EXPECT_TRUE(TouchObject::getTouchedIds().empty());
  EXPECT_TRUE(TouchObject::getTouchPointList().empty());
  EXPECT_EQ(TouchObject::GetFPS(), 30.0f);
}

// The finger rests for six frames of 1/16 s, 0.375 s in all, and moves 3 pixels, so hold time and
// travel both stay within the tap limits. Adding more frames before the lift could turn the tap
// into a hold.
TEST_F(TouchFixture, HooksOfATouchedSlidAndTappedObject) {
  int touchCallbacks = 0;
  std::vector<int64_t> touchIds;
  a->onTouchActionExtern = [&] { ++touchCallbacks; };
  a->onTouchActionExternId = [&](int64_t id) { touchIds.push_back(id); };

  input().fingerDown(0, kInA);
  frames(3);
  // A held touch may call the hook in several frames, so the count has a lower bound only; the
  // callbacks must match it exactly.
  EXPECT_GE(a->touches, 1);
  EXPECT_EQ(touchCallbacks, a->touches);
  EXPECT_EQ(touchIds, std::vector<int64_t>(static_cast<size_t>(a->touches), idOf(a)));
  EXPECT_EQ(b->touches, 0);
  EXPECT_GE(b->globalTouches, 1);

  input().fingerMove(0, {kInA.x + 3, kInA.y});
  frames(3);
  // Three frames have run but just one of them saw the finger move, so there is exactly one slide.
  // b gets it as a global slide.
  EXPECT_EQ(a->slides, 1);
  EXPECT_EQ(a->lastSlide, Vec2(3, 0));
  EXPECT_EQ(b->slides, 0);
  EXPECT_EQ(b->globalSlides, 1);

  input().fingerUp(0);
  frames(3);
  const int touchesAfterLift = a->touches;
  EXPECT_EQ(a->taps, 1);
  EXPECT_EQ(b->taps, 0);
  EXPECT_EQ(a->globalTaps, 1);  // the first touchless frame, once
  EXPECT_EQ(b->globalTaps, 1);
  frames(3);
  EXPECT_EQ(a->touches, touchesAfterLift);  // nothing touches any more
  EXPECT_EQ(a->globalTaps, 1);
}

// The message climbs from the button to its parent "screen", and the scene's event calls Hit on
// that same object, so one log shows the whole order: message, plain callback, id callback, scene
// event.
TEST_F(TouchFixture, SceneTouchableSendsItsMessageThenRunsItsCallbacks) {
  TouchEventLog::events.clear();
  tw.load(R"({"objects": [{"name": "screen", "components": [{"type": "TouchEventLog"}], "children": [
      {"name": "button", "position": [300, 0, 0], "components": [
        {"type": "BoxCollider", "size": [100, 100, 10]},
        {"type": "TouchObject", "onTapMessage": "BUTTON_TAPPED", "freezable": false,
         "onTapEvent": [{"target": "screen", "call": "Hit"}]}]}]}]})");
  auto* button = tw.find("button")->getComponent<TouchObject>();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->freezable);
  button->onTapActionExtern = [] { TouchEventLog::events.push_back("extern"); };
  button->onTapActionExternId = [&](int64_t id) {
    TouchEventLog::events.push_back(id == button->instanceId() ? "externId" : "externId?");
  };

  input().fingerDown(0, screenOf(300, 0));
  frames();
  input().fingerUp(0);
  frames(2);
  EXPECT_EQ(TouchEventLog::events,
            (std::vector<std::string>{"message:BUTTON_TAPPED", "extern", "externId", "event"}));

  // No message without a text, or with sending turned off; the callbacks still run.
  for (bool emptyText : {true, false}) {
    TouchEventLog::events.clear();
    button->onTapMessage = emptyText ? "" : "BUTTON_TAPPED";
    button->onTapMessageOn = emptyText;
    button->activateOnTap();
    EXPECT_EQ(TouchEventLog::events, (std::vector<std::string>{"extern", "externId", "event"}));
  }
}

// A touchable's own sound plays unless muted. A clip on an existing sound source is played when
// the object also carries another ObjBase, but not when the touchable is alone with it.
TEST_F(TouchFixture, TapSound) {
  struct Case {
    const char* name;
    const char* audioAction;
    const char* sourceClip;  // a sound source already on the object, with this clip
    bool secondObjBase;
    bool muted;
    const char* played;      // "" for nothing
  } cases[] = {
      {"own tap sound", "sounds/tap", nullptr, false, false, "sounds/tap"},
      {"source clip with another ObjBase", "", "sounds/own", true, false, "sounds/own"},
      {"source clip, touchable alone", "", "sounds/own", false, false, ""},
      {"muted", "sounds/tap", nullptr, false, true, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // audioList is static, so entries left by the previous case would otherwise be taken for this
    // one's sound.
    game::ObjBase::audioList.clear();
    game::ObjBase::mute = c.muted;
    engine::Object* o = tw->createObject("sound-" + std::to_string(n++));
    if (c.sourceClip) o->addComponent<engine::SoundSource>()->setClip(c.sourceClip);
    if (c.secondObjBase) o->addComponent<game::ObjBase>();
    auto* t = o->addComponent<TouchObject>();
    t->audioAction = engine::SoundRef{c.audioAction};
    t->activateOnTap();
    const std::string played = game::ObjBase::audioList.empty() ? "" : game::ObjBase::audioList.back().clip.name;
    EXPECT_EQ(played, c.played);
    // Applies to the muted case: a tap that plays nothing must not leave a new sound source on the
    // object.
    if (!c.sourceClip && !*c.played) {
      EXPECT_EQ(o->getComponent<engine::SoundSource>(), nullptr);  // no source added for nothing
    }
  }
  // The last case leaves the static mute flag on.
  game::ObjBase::mute = false;
}

TEST_F(TouchFixture, UnbalancedUnlockLogsAndResets) {
  TouchObject::Lock();
  frames();
  const int updates = a->updates;
  frames(2);
  EXPECT_EQ(a->updates, updates);
  TouchObject::UnLock();
  frames();
  EXPECT_EQ(a->updates, updates + 1);

  // One unlock too many takes the counter to -1, which is logged and set back to 0. The next
  // frame's update shows that touchables keep running.
  TouchObject::UnLock();
  EXPECT_TRUE(tw.logs().contains("lockCounter = -1"));
  EXPECT_EQ(TouchObject::lockCounter, 0);
  frames();
  EXPECT_EQ(a->updates, updates + 2);
}

TEST_F(TouchFixture, ExtendedTouchablePlaysItsClipsInTurn) {
  auto* t = tw->createObject("extended")->addComponent<game::TouchObjectExtended>();
  t->audioActions = {{"sounds/one"}, {"sounds/two"}, {"sounds/three"}};
  std::vector<std::string> played;
  for (int i = 0; i < 4; ++i) {
    t->activateOnTap();
    // Read after the tap, when audioAction holds the clip picked for it; the fourth tap wraps
    // round to the first clip.
    played.push_back(t->audioAction.name);
  }
  EXPECT_EQ(played, (std::vector<std::string>{"sounds/one", "sounds/two", "sounds/three", "sounds/one"}));
}

TEST_F(TouchFixture, ScreenToWorld) {
  camera->setLocalPosition({30, 40, -10});
  EXPECT_EQ(TouchObject::getRate(), 1.0f);
  // The screen centre maps to the camera's position, so a pixel 10 right and 10 below it gives
  // (40, 30).
  EXPECT_TRUE(near(TouchObject::screenToWorld2({512, 384}), {30, 40}));
  EXPECT_TRUE(near(TouchObject::screenToWorld2({522, 374}), {40, 30}));
  // The size is half the visible height: 768 shows 1536 units over 768 pixels, 2 units a pixel.
  // The next three calls scale without adding the camera's position, so 10 becomes 20 and y 2
  // becomes 4, while z passes through as it is.
  camera->getComponent<engine::Camera>()->orthographicSize = 768;
  EXPECT_EQ(TouchObject::screenToWorldX(10), 20.0f);
  EXPECT_EQ(TouchObject::screenToWorld3({1, 2, 5}).y, 4.0f);
  EXPECT_EQ(TouchObject::screenToWorld3({1, 2, 5}).z, 5.0f);
}

}  // namespace
}  // namespace touch_test
