/*
 * Drives tap buttons with scripted fingers and checks what they show, report and send. Each test
 * builds a button in the fixture's world, sets it up before the first frame, lets that frame put
 * up the starting state, then taps or sets the state from code. State buttons swap a child object
 * for each state, while sprite and text buttons keep their object and change its picture. The
 * counting subclasses tell a finger's tap from a state set by code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "game/behaviours/Buttons.h"
#include "game/behaviours/ObjectButtonSprite.h"
#include "game/framework/sprites/ObjectText.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"
#include "tests/game/behaviours/buttons_fixture.h"

namespace ui_test {
namespace {

class CountingButton : public game::ObjectButton {
 public:
  int taps = 0;
  void onTap() override { ++taps; }
};

// Several children give "many", so an old state left beside the new one fails the comparison
// instead of passing unnoticed.
std::string shownState(const game::ObjectButton* b) {
  const auto& kids = b->object().children();
  if (kids.size() != 1) return kids.empty() ? "" : "many";
  return kids.front()->name();
}

class ButtonTest : public UiFixture {
 protected:
  // The button lies at the world origin, where tap(0, 0) lands, and has its names before any frame
  // runs.
  CountingButton* button(std::vector<std::string> names = {"buttons-off", "buttons-on"}) {
    auto* b = box("button")->addComponent<CountingButton>();
    b->stateNames = std::move(names);
    return b;
  }
};

TEST_F(ButtonTest, TapsStepThroughTheStatesAndCallOnTapEachTime) {
  struct Case {
    const char* name;
    std::vector<std::string> names;
    std::vector<const char*> shown;  // after the first frame, then after each tap
    std::vector<bool> on;
  };
  // Only state 0 reads as off: with three names, states 1 and 2 are both on, and the third tap
  // wraps round to 0.
  const std::vector<Case> cases = {
      {"two states", {"buttons-off", "buttons-on"}, {"state-off", "state-on", "state-off"}, {false, true, false}},
      {"three states",
       {"buttons-off", "buttons-on", "buttons-mid"},
       {"state-off", "state-on", "state-mid", "state-off"},
       {false, true, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CountingButton* b = button(c.names);
    frames(1);
    for (size_t i = 0; i < c.shown.size(); ++i) {
      if (i > 0) tap(0, 0);
      EXPECT_EQ(shownState(b), c.shown[i]) << "after " << i << " taps";
      EXPECT_EQ(b->GetState(), c.on[i]);
      EXPECT_EQ(b->isPressed(), c.on[i]);
      EXPECT_EQ(b->taps, static_cast<int>(i));
    }
    // The next case puts its button at the same spot, so this one has to go or both would lie
    // under the finger.
    tw->destroy(&b->object());
  }
}

TEST_F(ButtonTest, TheSavedStateObjectGivesWayToAFreshCopyWithTheButtonsScale) {
  CountingButton* b = button();
  b->object().setLocalScale({2, 2, 1});
  // If this child survived the first frame beside the new copy, shownState would return "many".
  plain("saved-look", &b->object());
  b->stateNum = 1;  // the scene's starting state
  frames(1);
  ASSERT_EQ(shownState(b), "state-on");
  EXPECT_NEAR(b->object().children().front()->lossyScale().x, 2, 1e-5);
  EXPECT_EQ(b->state.get(), b->object().children().front());
}

TEST_F(ButtonTest, SetStateChangesOnlyADifferentStateAndNeverCallsOnTap) {
  CountingButton* b = button();
  b->SetState(true);  // before the first frame: the first frame shows it
  frames(1);
  EXPECT_EQ(shownState(b), "state-on");
  // A rebuilt state would be a new object with another id, so an equal id shows that the repeated
  // SetState(true) left the child alone.
  const uint64_t shown = b->object().children().front()->id();
  b->SetState(true);
  EXPECT_EQ(b->object().children().front()->id(), shown);
  b->SetState(false);
  EXPECT_EQ(shownState(b), "state-off");
  EXPECT_EQ(b->taps, 0);
}

TEST_F(ButtonTest, AMissingStateTemplateShowsNothingAndTheButtonGoesOn) {
  CountingButton* b = button({"buttons-off", "buttons-none"});
  frames(1);
  // The state still moves on to 1 without a template, so the button reads as on with no child; the
  // next tap wraps to 0 and shows a child again.
  tap(0, 0);
  EXPECT_EQ(shownState(b), "");
  EXPECT_TRUE(b->GetState());
  tap(0, 0);
  EXPECT_EQ(shownState(b), "state-off");
}

// ---- sprite and text buttons -------------------------------------------------------------

engine::Object* atlasSprite(engine::Object* o, const std::string& picture) {
  o->addComponent<engine::MeshRenderer>()->setMaterialName("interface");
  o->addComponent<game::SpriteTextureMap2D>()->setPictureName(picture);
  return o;
}

TEST_F(UiFixture, ButtonSpriteCyclesItsPicturesAndFollowsItsTapMessageWithOnAndOff) {
  engine::Object* o = atlasSprite(box("lamp"), "star-empty.png");
  auto* lamp = o->addComponent<game::ObjectButtonSprite>();
  lamp->stateNames = {"star-empty.png", "star-full.png", "tile.png"};
  lamp->onTapMessage = "LAMP";
  auto* spr = o->getComponent<game::SpriteTextureMap2D>();
  frames(1);

  const std::vector<std::pair<int, const char*>> taps = {{1, "star-full.png"}, {2, "tile.png"}, {0, "star-empty.png"}};
  for (const auto& [state, picture] : taps) {
    tap(0, 0);
    EXPECT_EQ(lamp->GetState(), state);
    EXPECT_EQ(spr->getPictureName(), picture);
  }
  EXPECT_EQ(log->count("LAMP"), 3);

  // The tap message with a suffix sets the state from outside: "-ON" selects state 1, not the last
  // state, 2, and "-OFF" selects 0.
  game::ObjBase::SendMessageDown("LAMP-ON");
  EXPECT_EQ(lamp->GetState(), 1);
  EXPECT_TRUE(lamp->isPressed());
  EXPECT_EQ(spr->getPictureName(), "star-full.png");
  game::ObjBase::SendMessageDown("LAMP-OFF");
  EXPECT_EQ(lamp->GetState(), 0);
  EXPECT_EQ(spr->getPictureName(), "star-empty.png");

  // Without a tap message nothing answers to "-ON".
  lamp->onTapMessage.clear();
  game::ObjBase::SendMessageDown("-ON");
  EXPECT_EQ(lamp->GetState(), 0);
  // Three pictures allow states 0 to 2, so 7 is out of range and the state stays 0.
  lamp->setState(7);
  EXPECT_EQ(lamp->GetState(), 0);
}

class CountingTextButton : public game::ObjectButtonText {
 public:
  int taps = 0;
  void onTap() override { ++taps; }
};

TEST_F(UiFixture, TextButtonSetBeforeItsFirstFrameStartsOnAndTapsSwapPictureAndFont) {
  engine::Object* o = atlasSprite(box("text-button"), "tile.png");
  // The caption is a grandchild of the button, under "face", so the button has to look deeper than
  // its direct children to change the font.
  auto* caption = plain("txt", plain("face", o))->addComponent<game::ObjectText>();
  auto* b = o->addComponent<CountingTextButton>();
  b->buttonOn = "star-full.png";
  b->buttonOff = "star-empty.png";
  b->typeOn = game::FONT::FontType::BOLD;
  b->typeOff = game::FONT::FontType::BASE;
  b->SetState(true);
  EXPECT_TRUE(b->onAwakeOn);
  frames(1);
  auto* spr = o->getComponent<game::SpriteTextureMap2D>();
  EXPECT_TRUE(b->GetState());
  EXPECT_EQ(spr->getPictureName(), "star-full.png");
  EXPECT_EQ(caption->fontType, game::FONT::FontType::BOLD);

  tap(0, 0);
  EXPECT_FALSE(b->GetState());
  EXPECT_EQ(spr->getPictureName(), "star-empty.png");
  EXPECT_EQ(caption->fontType, game::FONT::FontType::BASE);
  // One tap, one call: the earlier SetState(true) was not counted.
  EXPECT_EQ(b->taps, 1);
}

}  // namespace
}  // namespace ui_test
