/*
 * Tests for components that change what an object shows or accepts: looks switched by message,
 * hiders, blockers, reparenting, freezing and localized item info. Most tests set the fields, step
 * a frame so that the component starts, and then send a message down the tree or tap. The effect
 * is read straight from the scene: child names and ids, enabled flags, positions, and the clip on
 * the sound source. Language and mute are global settings that the tests write directly, so they
 * apply to whatever runs after the assignment.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/SoundSource.h"
#include "engine/render/Renderer.h"
#include "game/behaviours/Hiders.h"
#include "game/behaviours/ObjectInfo.h"
#include "game/behaviours/ObjectStates.h"
#include "game/framework/root/PUBLIC.h"
#include "tests/game/behaviours/buttons_fixture.h"

namespace ui_test {
namespace {

using game::ObjectStates;

// The name of the one look shown, "" for none, "many" when more than one.
std::string lookOf(const engine::Object* o) {
  if (o->children().empty()) return "";
  if (o->children().size() > 1) return "many";
  return o->children().front()->name();
}

// The clip last put on the object's own sound source; "" when none.
std::string clipOf(const engine::Object* o) {
  const auto* s = o->getComponent<engine::SoundSource>();
  // An object that has not played anything may have no sound source at all, which counts as no
  // clip.
  return s ? s->clip.name : "";
}

class StatesTest : public UiFixture {
 protected:
  // Builds a face whose two lists run in parallel: message i selects look i, so "smile" gives
  // "states-happy" and "frown" gives "states-sad". The base look is a field of its own and need
  // not be in the list. A look made from "states-happy" is named "look-happy", the name lookOf()
  // returns.
  ObjectStates* states(std::vector<std::string> names = {"states-happy", "states-sad"},
                       std::vector<std::string> messages = {"smile", "frown"}) {
    engine::Object* o = plain("face");
    auto* s = o->addComponent<ObjectStates>();
    s->baseStateName = "states-base";
    s->stateNames = std::move(names);
    s->stateSwitchMessages = std::move(messages);
    return s;
  }
};

TEST_F(StatesTest, SwitchingFollowsTheMessagesAndReturnsToTheBaseLookAfterItsDuration) {
  struct Step {
    double at;            // seconds after the first frame
    const char* message;  // "" checks only
    const char* look;     // expected look after the step
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // A look lasts 1 s, and the checks stay one frame of 1/16 s clear of that border: 0.9375 is 15
  // frames, 1.0625 is 17. In the second case the message at 0.5 s restarts the count, so at 1.25 s
  // the look is 0.75 s old and stays, and at 1.5625 s it is 1.0625 s old and gone.
  const std::vector<Case> cases = {
      {"a look gives way after 1 s", {{0, "smile", "look-happy"}, {0.9375, "", "look-happy"}, {1.0625, "", "look-base"}}},
      {"a second message restarts the time",
       {{0, "smile", "look-happy"}, {0.5, "smile", "look-happy"}, {1.25, "", "look-happy"}, {1.5625, "", "look-base"}}},
      {"another look replaces the first", {{0, "smile", "look-happy"}, {0.25, "frown", "look-sad"}}},
      {"an unknown message changes nothing", {{0, "wave", "look-base"}, {2, "", "look-base"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectStates* s = states();
    frames(1);
    const double start = now();
    for (const Step& step : c.steps) {
      while (now() - start < step.at - 1e-9) frames(1);
      // A step with an empty message sends nothing and just checks the look at that time.
      if (*step.message) game::ObjBase::SendMessageDown(step.message);
      EXPECT_EQ(lookOf(&s->object()), step.look) << "at " << step.at;
    }
    // Every case builds its own face; this one is removed so that it does not answer the next
    // case's messages.
    tw->destroy(&s->object());
  }
}

TEST_F(StatesTest, PlaceholderChildGivesWayToTheBaseLookAndASwitchMakesTheLookAfresh) {
  ObjectStates* s = states();
  // A child that is already there at the start must be replaced by the base look, not kept beside
  // it; lookOf() would then say "many".
  plain("placeholder", &s->object());
  frames(1);
  ASSERT_EQ(lookOf(&s->object()), "look-base");
  EXPECT_EQ(s->state.get(), s->object().children().front());
  EXPECT_EQ(s->currentStateName, "states-base");

  game::ObjBase::SendMessageDown("smile");
  // Ids are compared instead of pointers, since a new object could be given the address of the
  // deleted one.
  const uint64_t first = s->object().children().front()->id();
  // Lets some time run up, so that the zero in dTime below proves a reset by the second switch.
  frames(2);
  game::ObjBase::SendMessageDown("smile");
  EXPECT_NE(s->object().children().front()->id(), first);
  EXPECT_EQ(s->dTime, 0);
}

TEST_F(StatesTest, TheBaseLookAsASwitchTargetIsMadeAfreshAndStays) {
  ObjectStates* s = states({"states-happy", "states-base"}, {"smile", "reset"});
  frames(1);
  const uint64_t before = s->object().children().front()->id();
  game::ObjBase::SendMessageDown("reset");
  EXPECT_NE(s->object().children().front()->id(), before);
  const uint64_t fresh = s->object().children().front()->id();
  // Longer than the 1 s a look lasts: the base look must not be made once more when that time is
  // over.
  runFor(2);
  EXPECT_EQ(s->object().children().front()->id(), fresh);
}

TEST_F(StatesTest, ListsOfUnequalLengthAreReportedAndOnlyTheirCommonPartIsUsed) {
  // More messages than looks: the extra message must not reach past the looks.
  ObjectStates* s = states({"states-happy"}, {"smile", "frown", "wave"});
  frames(1);
  // The usable length is the shorter one, here 1 of 1 and 3, so just "smile" has a look behind it.
  EXPECT_TRUE(logged("has 1 looks but 3 switch messages"));
  game::ObjBase::SendMessageDown("frown");
  game::ObjBase::SendMessageDown("wave");
  EXPECT_EQ(lookOf(&s->object()), "look-base");
  game::ObjBase::SendMessageDown("smile");
  EXPECT_EQ(lookOf(&s->object()), "look-happy");

  // More looks than messages: the extra look is never chosen.
  ObjectStates* t = states({"states-happy", "states-sad"}, {"smile"});
  frames(1);
  EXPECT_TRUE(logged("has 2 looks but 1 switch messages"));
  // Both faces hear this message; the check reads the second one, whose single message must still
  // find its look.
  game::ObjBase::SendMessageDown("smile");
  EXPECT_EQ(lookOf(&t->object()), "look-happy");
}

TEST_F(StatesTest, MissingTemplateLeavesNoLookAndTheNextSwitchStillWorks) {
  ObjectStates* s = states({"states-missing", "states-sad"}, {"smile", "frown"});
  frames(1);
  // The old look is removed although no new one can be made, so the face ends up empty with a null
  // state, and the next valid message starts from there.
  game::ObjBase::SendMessageDown("smile");
  EXPECT_EQ(lookOf(&s->object()), "");
  EXPECT_EQ(s->state.get(), nullptr);
  game::ObjBase::SendMessageDown("frown");
  EXPECT_EQ(lookOf(&s->object()), "look-sad");
}

// ---- hiders and blockers --------------------------------------------------------------

class HiderTest : public UiFixture {
 protected:
  // A tappable hider at the origin with a drawn, colliding grandchild.
  game::ObjectHider* hider() {
    engine::Object* o = box("hider");
    // shown() reads a renderer and a collider through unchecked pointers, so the hider and the
    // leaf both need the two components.
    o->addComponent<engine::MeshRenderer>();
    // The leaf hangs two levels down, so hiding has to walk the whole tree and not just the direct
    // children.
    engine::Object* leaf = box("leaf", 0, 0, box("branch", 300, 0, o));
    leaf->addComponent<engine::MeshRenderer>();
    auto* h = o->addComponent<game::ObjectHider>();
    h->messageToSwitch = "switch";
    h->messageToHide = "hide";
    h->messageToUnhide = "unhide";
    h->hideAudio = {"sounds/w-half"};
    h->unhideAudio = {"sounds/w-one"};
    h->onTapMessage = "hider-tapped";
    return h;
  }
  // True only while the object is both drawn and tappable; the object must have both components.
  static bool shown(engine::Object* o) {
    return o->getComponent<engine::MeshRenderer>()->enabled() && o->getComponent<engine::Collider>()->enabled();
  }
};

TEST_F(HiderTest, MessagesHideAndShowTheWholeTreeWithTheMatchingSound) {
  struct Case {
    const char* name;
    bool hideOnAwake;
    bool clearHideAudio;
    std::vector<const char*> messages;
    bool visible;
    const char* clip;  // last clip played, "" for none
  };
  // The clip is that of the last change: "hide" then "switch" ends visible with the unhide sound.
  // Hiding at the start plays nothing, and an empty hideAudio falls back to audioAction.
  const std::vector<Case> cases = {
      {"hide", false, false, {"hide"}, false, "sounds/w-half"},
      {"hide then switch", false, false, {"hide", "switch"}, true, "sounds/w-one"},
      {"switch twice", false, false, {"switch", "switch"}, true, "sounds/w-one"},
      {"hidden at the start, silently", true, false, {}, false, ""},
      {"no hide sound: the tap sound", false, true, {"hide"}, false, "sounds/tap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::ObjectHider* h = hider();
    h->hideOnAwake = c.hideOnAwake;
    if (c.clearHideAudio) {
      h->hideAudio = {};
      h->audioAction = {"sounds/tap"};
    }
    frames(1);
    for (const char* m : c.messages) game::ObjBase::SendMessageDown(m);
    engine::Object* leaf = h->object().find("branch/leaf");
    EXPECT_EQ(h->visible, c.visible);
    EXPECT_EQ(shown(&h->object()), c.visible);
    EXPECT_EQ(shown(leaf), c.visible);
    EXPECT_EQ(clipOf(&h->object()), c.clip);
    tw->destroy(&h->object());
    // The list does not belong to one object, so entries from this case would otherwise carry over
    // into the next.
    game::ObjBase::audioList.clear();
  }
}

TEST_F(HiderTest, AHiddenObjectTakesNoTaps) {
  game::ObjectHider* h = hider();
  frames(1);
  game::ObjBase::SendMessageDown("hide");
  // Hiding also switches the collider off, so the tap finds nothing to hit and no message goes
  // out.
  tap(0, 0);
  EXPECT_EQ(log->count("hider-tapped"), 0);
  game::ObjBase::SendMessageDown("unhide");
  tap(0, 0);
  EXPECT_EQ(log->count("hider-tapped"), 1);
  EXPECT_TRUE(h->visible);
}

TEST_F(UiFixture, BlockerSwitchesItsOwnAndItsChildrensCollidersButNotDeeper) {
  engine::Object* o = box("blocker");
  engine::Object* child = box("child", 0, 0, o);
  engine::Object* grandchild = box("grandchild", 0, 0, child);
  auto* b = o->addComponent<game::ObjectBlocker>();
  b->blockOnAwake = true;
  b->messageToBlock = "block";
  b->messageToUnblock = "unblock";
  auto on = [](engine::Object* x) { return x->getComponent<engine::Collider>()->enabled(); };
  // blockOnAwake takes effect by the end of this frame, without any message.
  frames(1);
  EXPECT_FALSE(on(o));
  EXPECT_FALSE(on(child));
  // Blocking reaches one level down, unlike hiding: the grandchild's collider stays on.
  EXPECT_TRUE(on(grandchild));
  game::ObjBase::SendMessageDown("unblock");
  EXPECT_TRUE(on(o));
  EXPECT_TRUE(on(child));
  game::ObjBase::SendMessageDown("block");
  EXPECT_FALSE(on(child));
}

TEST_F(UiFixture, BlockOnTapStopsFurtherTapsAfterTheTapItself) {
  engine::Object* o = box("blocker");
  auto* b = o->addComponent<game::ObjectBlocker>();
  b->blockOnTap = true;
  b->onTapMessage = "blocker-tapped";
  frames(1);
  tap(0, 0);
  // The tap that blocks still sends its own message; the collider goes off with it, so the count
  // stays at 1 after the second tap.
  EXPECT_EQ(log->count("blocker-tapped"), 1);
  EXPECT_FALSE(o->getComponent<engine::Collider>()->enabled());
  tap(0, 0);
  EXPECT_EQ(log->count("blocker-tapped"), 1);
}

TEST_F(UiFixture, ConnectToMovesUnderTheNamedObjectKeepingItsPlaceOrStaysWhenItIsMissing) {
  engine::Object* shelf = plain("shelf");
  shelf->setLocalPosition({100, 50, 0});
  shelf->setLocalScale({2, 2, 1});
  engine::Object* cup = plain("cup");
  cup->setLocalPosition({10, 20, 0});
  auto* c = cup->addComponent<game::ObjectConnectTo>();
  c->messageToConnect = "connect";
  c->connectToName = "shelf";
  frames(1);
  game::ObjBase::SendMessageDown("connect");
  // The world place and size are kept, so the local values must change: under a shelf at (100, 50)
  // with scale 2 the cup gets (10 - 100) / 2 = -45 and (20 - 50) / 2 = -15, with a local scale of
  // 0.5.
  EXPECT_EQ(cup->parent(), shelf);
  EXPECT_NEAR(cup->position().x, 10, 1e-4);
  EXPECT_NEAR(cup->position().y, 20, 1e-4);
  EXPECT_NEAR(cup->lossyScale().x, 1, 1e-5);

  c->connectToName = "nowhere";
  game::ObjBase::SendMessageDown("connect");
  // A name that is not found leaves the present parent in place instead of detaching the cup.
  EXPECT_EQ(cup->parent(), shelf);
}

TEST_F(UiFixture, FreezeFreezesTheObjBaseComponentsBelowAndPinsThePosition) {
  engine::Object* o = plain("ice");
  auto* f = o->addComponent<game::ObjectFreeze>();
  f->messageToStart = "freeze";
  // isFrozen pins the position to posFrozen; it is separate from the `frozen` flag, which stays
  // false until the start message sets it here and on the components below.
  f->isFrozen = true;
  f->posFrozen = {30, 40, 0};
  auto* below = plain("below", o)->addComponent<game::ObjBase>();
  frames(1);
  o->setPosition({500, 500, 0});
  frames(1);
  EXPECT_NEAR(o->position().x, 30, 1e-5);
  EXPECT_NEAR(o->position().y, 40, 1e-5);
  EXPECT_FALSE(below->frozen);
  game::ObjBase::SendMessageDown("freeze");
  EXPECT_TRUE(f->frozen);
  EXPECT_TRUE(below->frozen);
}

// ---- item info ------------------------------------------------------------------------

TEST_F(UiFixture, ObjectInfoAnswersInTheCurrentLanguageAndHandsOutIndependentPairs) {
  auto* info = plain("item")->addComponent<game::ObjectInfo>();
  info->txt_rus = "кот";
  info->txt_eng = "cat";
  info->audio_rus = {"sounds/w-half"};
  info->audio_eng = {"sounds/w-one"};
  const struct {
    game::Language language;
    const char* text;
    const char* audio;
  } cases[] = {{game::Language::Russian, "кот", "sounds/w-half"},
               {game::Language::English, "cat", "sounds/w-one"},
               {game::Language::Unknown, "cat", "sounds/w-one"}};
  for (const auto& c : cases) {
    game::PUBLIC::language = c.language;
    EXPECT_EQ(info->getText(), c.text);
    EXPECT_EQ(info->getAudio().name, c.audio);
  }

  game::StringLocalized a = info->getTextLocalized();
  EXPECT_EQ(a.ru, "кот");
  EXPECT_EQ(a.en, "cat");
  EXPECT_FALSE(a.key.has_value());
  // The pair is a copy: changing it must touch neither the component's field nor the pair handed
  // out next.
  a.ru = "пёс";
  EXPECT_EQ(info->txt_rus, "кот");
  EXPECT_EQ(info->getTextLocalized().ru, "кот");
}

TEST_F(UiFixture, ObjectInfoPlaysTheVoiceLineOfTheLanguageUnlessMutedOrJustPlayed) {
  auto* info = plain("item")->addComponent<game::ObjectInfo>();
  info->audio_rus = {"sounds/w-half"};
  game::PUBLIC::language = game::Language::Russian;
  frames(1);
  game::ObjBase::mute = true;
  info->PlayAudio();
  // While muted no clip is put on the source at all, so the lookup still gives an empty name.
  EXPECT_EQ(clipOf(&info->object()), "");
  game::ObjBase::mute = false;
  info->PlayAudio();
  EXPECT_EQ(clipOf(&info->object()), "sounds/w-half");
  EXPECT_TRUE(info->IsAudioPlaying());
}

}  // namespace
}  // namespace ui_test
