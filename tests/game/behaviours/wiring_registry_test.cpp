/*
 * Loads one scene text holding the wiring components and checks that the settings written there
 * reach the C++ fields. The first check is the log, which must have no error or warning after
 * loading. Then a sample of fields is read back, among them object references given as paths, an
 * enum given as text, vectors given as arrays and lists. Settings that are not read back are
 * covered by the log check alone. The end asks whether some methods can be found by name, as scene
 * wiring needs.
 */
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "game/behaviours/MessageGenerators.h"
#include "game/behaviours/ObjectActionItem.h"
#include "game/behaviours/ObjectDestroy.h"
#include "game/behaviours/ObjectRotor.h"
#include "tests/game/behaviours/wiring_fixture.h"

namespace wiring_test {
namespace {

// Scene files reach every setting by name; a misspelt registration shows here.
TEST_F(WiringFixture, SceneFilesSetTheWiringComponents) {
  // Drops whatever the fixture's set-up logged, so the counts below belong to this load.
  tw.logs().clear();
  // The references are paths within the same text, and the wheel even names itself as its rotor,
  // so they have to resolve to objects made by this load. A new setting on one of these components
  // should be added here, and read back below if its conversion is not plain.
  tw.load(R"({"objects": [
    {"name": "picture", "children": [
      {"name": "follower", "components": [{"type": "FollowItem", "followType": "Rotate", "rate": -2}]},
      {"name": "wheel", "components": [
        {"type": "ObjectActionItem_Rotation", "rotor": "picture/wheel", "angleMin": -90, "angleMax": 90,
         "objectFocus": "picture", "followers": ["picture/follower"], "scaleFocus": 3, "isLimited": true,
         "completeOnMin": true, "completeOnMax": true, "lockOnComplete": false, "signMin": "picture/follower",
         "onCompleteAudio": "sounds/w-one"}]},
      {"name": "handle", "components": [
        {"type": "ObjectActionItem_Move", "mover": "picture/handle", "dvMin": [0, -50], "dvMax": [10, 0],
         "dvCompleteFrom": [0, -50], "dvCompleteTo": [0, -40], "startFromMax": false}]}]},
    {"name": "knob", "components": [{"type": "ObjectRotor", "messageToStart": "a", "messageToStop": "b"}]},
    {"name": "tile", "components": [{"type": "ObjectRotorTap", "onZeroMessage": "z", "angleStep": -45,
      "delayTap": 0.25, "linear": true, "randomStartRotation": false, "blockOnZero": true}]},
    {"name": "wires", "components": [
      {"type": "ObjectMessageCollector", "onCompleteMessage": "c", "messagesToCollect": ["x", "x"], "resetOnFinish": true},
      {"type": "ObjectMessageGenerator", "messageToStart": "g", "messageToThrow": "t", "minDelay": 3, "maxDelay": 4,
       "startOnAwake": true},
      {"type": "ObjectMessageSetGenerator", "messagesToThrow": ["p", "q"], "randomize": true, "throwOnTap": true,
       "messageToStart": "s", "minDT": 0.5, "maxDT": 0.75},
      {"type": "ObjectMessageOnTimeGenerator", "messageToStart": "o", "messageList": ["m"], "timeList": [1.5],
       "onStopMessage": "e"},
      {"type": "ObjectMessageSender", "onTapMessageSet": ["one", "two"]},
      {"type": "ObjectMessageOnPosition", "objNames": ["knob"], "positions": [[1, 2, 3]], "onEnterMessage": "in",
       "onExitMessage": "out"},
      {"type": "ObjectSoundPlayer", "onAudioMessages": ["a0"], "onFinishMessage": "f", "audioActions": ["sounds/w-half"],
       "messageToStart": "on", "messageToStop": "off", "loop": true, "pauseMin": 0.5, "pauseMax": 2}]},
    {"name": "lifetimes", "components": [
      {"type": "ObjectDestroyOn", "destroyOnTouch": true, "destroyOnTap": true, "destroyOnFingerMove": [40, 0], "anyPlace": true},
      {"type": "ObjectDestroyOnTap", "destroyOnTouch": true, "outFly": [0, 100, 0], "fadeTo": 0, "delayKill": 0.5},
      {"type": "ObjectDestroyOnMessage", "messageToDestroy": "kill"},
      {"type": "ObjectDestroyOnOS", "oniOS": true, "onAndroid": false},
      {"type": "ObjectDestroyOnFinish"}]}
  ]})");
  // On failure the whole log is printed, which shows the name that was not accepted.
  EXPECT_EQ(tw.logs().count(engine::log::Level::Error), 0) << tw.logs().all();
  EXPECT_EQ(tw.logs().count(engine::log::Level::Warning), 0) << tw.logs().all();

  auto* wheel = tw.find("wheel")->getComponent<game::ObjectActionItem_Rotation>();
  // Stops the test here, since the lines below use the pointer directly.
  ASSERT_NE(wheel, nullptr);
  // The path has to lead back to the very object that holds the component.
  EXPECT_EQ(wheel->rotor.get(), tw.find("wheel"));
  EXPECT_EQ(wheel->objectFocus.get(), tw.find("picture"));
  // An assertion, because the next lines index the list and a reference that did not resolve must
  // not be followed.
  ASSERT_EQ(wheel->followers.size(), 1u);
  // The scene key is followType while the field is called type, because the key type already names
  // the component.
  EXPECT_EQ(wheel->followers[0]->type, game::FollowType::Rotate);
  EXPECT_EQ(wheel->followers[0]->rate, -2);
  EXPECT_EQ(wheel->angleMin, -90);
  EXPECT_EQ(wheel->scaleFocus, 3);
  EXPECT_TRUE(wheel->isLimited && wheel->completeOnMin && wheel->completeOnMax && !wheel->lockOnComplete);
  // A plain string is enough for a sound setting and ends up as its name. The player's
  // audioActions list below takes strings in the same way.
  EXPECT_EQ(wheel->onCompleteAudio.name, "sounds/w-one");
  auto* handle = tw.find("handle")->getComponent<game::ObjectActionItem_Move>();
  EXPECT_EQ(handle->dvMax, engine::Vec2(10, 0));
  EXPECT_FALSE(handle->startFromMax);
  // Negative steps must keep their sign through loading. Small whole numbers and fractions such as
  // 0.5 or 0.75 are exact in a float, so these checks can compare with plain equality.
  EXPECT_EQ(tw.find("tile")->getComponent<game::ObjectRotorTap>()->angleStep, -45);
  EXPECT_EQ(tw.find("knob")->getComponent<game::ObjectRotor>()->messageToStop, "b");

  engine::Object* wires = tw.find("wires");
  // The repeated x must stay as two entries, because the collector counts a name as often as it is
  // listed.
  EXPECT_EQ(wires->getComponent<game::ObjectMessageCollector>()->messagesToCollect.size(), 2u);
  EXPECT_EQ(wires->getComponent<game::ObjectMessageGenerator>()->maxDelay, 4);
  // This test steps no frame itself, so the settings must already be in place when the component
  // wakes up and reads startOnAwake.
  EXPECT_TRUE(wires->getComponent<game::ObjectMessageGenerator>()->isPlaying);  // switched on at creation
  EXPECT_EQ(wires->getComponent<game::ObjectMessageSetGenerator>()->maxDT, 0.75f);
  EXPECT_EQ(wires->getComponent<game::ObjectMessageOnTimeGenerator>()->timeList, std::vector<float>{1.5f});
  // The scene sets only the message set. Its first entry is copied to the tap message on loading,
  // before any tap.
  EXPECT_EQ(wires->getComponent<game::ObjectMessageSender>()->onTapMessage, "one");
  EXPECT_EQ(wires->getComponent<game::ObjectMessageOnPosition>()->positions[0], engine::Vec3(1, 2, 3));
  auto* player = wires->getComponent<game::ObjectSoundPlayer>();
  EXPECT_EQ(player->audioActions[0].name, "sounds/w-half");
  EXPECT_EQ(player->pauseMax, 2);
  engine::Object* lifetimes = tw.find("lifetimes");
  // A two-number array fills a Vec2, and the three-number one below fills a Vec3.
  EXPECT_EQ(lifetimes->getComponent<game::ObjectDestroyOn>()->destroyOnFingerMove, engine::Vec2(40, 0));
  EXPECT_EQ(lifetimes->getComponent<game::ObjectDestroyOnTap>()->outFly, engine::Vec3(0, 100, 0));
  EXPECT_EQ(lifetimes->getComponent<game::ObjectDestroyOnMessage>()->messageToDestroy, "kill");
  EXPECT_TRUE(lifetimes->getComponent<game::ObjectDestroyOnOS>()->oniOS);

  // Calls by name reach the components too.
  EXPECT_TRUE(tw.find("tile")->getComponent<game::ObjectRotorTap>()->hasCall("activate"));
  EXPECT_TRUE(wheel->hasCall("FocusToComplete"));
  EXPECT_TRUE(player->hasCall("stopAudio"));
}

}  // namespace
}  // namespace wiring_test
