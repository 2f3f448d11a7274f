// Panels: show and hide through the animator, the half-second hide report, and
// the message panel that any touch hides.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/render/Canvas.h"
#include "game/framework/menus/Panel.h"
#include "game/framework/menus/PanelMessage.h"
#include "game/framework/touch/TouchObject.h"
#include "tests/support/TestWorld.h"

namespace {

using game::Panel;
using game::PanelMessage;

constexpr double kDt = 1.0 / 64;

struct PanelScene {
  PanelScene() {
    game::TouchObject::ResetForTests();
    tw.load(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "orthographicSize": 384}]},
      {"name": "toucher", "components": [{"type": "TouchObject"}]},
      {"name": "note", "components": [{"type": "Canvas"}, {"type": "Animator", "controller": "panel"},
                                      {"type": "PanelMessage", "text": "note/label"}],
       "children": [{"name": "label", "components": [{"type": "CanvasRect"}, {"type": "CanvasText", "text": ""}]}]}
    ]})");
    tw.step(2, kDt);  // the touchable makes the touch controller
    note = tw.find("note")->getComponent<PanelMessage>();
    animator = tw.find("note")->getComponent<engine::Animator>();
  }
  ~PanelScene() { game::TouchObject::ResetForTests(); }

  testing_support::TestWorld tw;
  PanelMessage* note = nullptr;
  engine::Animator* animator = nullptr;
};

TEST(Panel, HideReportsHalfASecondLaterWithThePanelAndOnlyWhenOn) {
  PanelScene s;
  int calls = 0;
  Panel* reported = nullptr;
  auto report = [&](Panel* p) {
    ++calls;
    reported = p;
  };

  s.note->Hide(report);  // off: nothing
  s.tw.step(64, kDt);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(s.animator->state(), "");

  s.note->Show();
  EXPECT_TRUE(s.note->IsOn());
  EXPECT_EQ(s.animator->state(), "shown");
  s.note->Show();  // already on
  EXPECT_TRUE(s.note->IsOn());

  s.note->Hide(report);
  EXPECT_FALSE(s.note->IsOn());
  EXPECT_EQ(s.animator->state(), "hidden");
  s.note->Hide(report);  // already off: no second report
  s.tw.step(31, kDt);
  EXPECT_EQ(calls, 0);
  s.tw.step(1, kDt);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(reported, s.note);
  s.tw.step(64, kDt);
  EXPECT_EQ(calls, 1);
}

TEST(Panel, MessagePanelShowsItsTextAndAnyTouchHidesIt) {
  PanelScene s;
  auto& input = s.tw->service<engine::Input>();
  s.note->Show("Not yet!");
  EXPECT_EQ(s.tw.find("label")->getComponent<engine::CanvasText>()->text, "Not yet!");
  s.tw.step(10, kDt);
  EXPECT_TRUE(s.note->IsOn());  // no touch: stays

  // The controller may run after the panel in a frame, so the press shows by the next frame.
  input.fingerDown(0, {900, 700});
  s.tw.step(2, kDt);
  EXPECT_FALSE(s.note->IsOn());

  // Shown again while the finger is still down: hidden in the next frame.
  s.note->Show("Wait");
  EXPECT_TRUE(s.note->IsOn());
  s.tw.step(1, kDt);
  EXPECT_FALSE(s.note->IsOn());
}

}  // namespace
