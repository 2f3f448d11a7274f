// Canvas panels: switch timing and callbacks, the touch lock, the back key,
// the music lowering, and a panel that goes away in the middle of a switch.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "game/framework/menus/MenuUI.h"
#include "game/framework/root/SoundManager.h"
#include "game/framework/touch/TouchObject.h"
#include "tests/game/framework/RootFixture.h"
#include "tests/game/framework/game_fixture.h"

namespace {

using game::MenuUI;
using game::TouchObject;

constexpr double kDt = 1.0 / 64;  // exact in binary: switch times land on frames

struct PanelWorld {
  PanelWorld() {
    shell_test::writeSilentWav(sounds.path() / "sounds" / "panel-open-2s.wav", 2.0);
    tw = std::make_unique<testing_support::TestWorld>(shell_test::shellContent(sounds.path()));
    MenuUI::ResetForTests();
    TouchObject::ResetForTests();
  }
  ~PanelWorld() {
    tw.reset();  // panels still on give their lock back first
    MenuUI::ResetForTests();
    TouchObject::ResetForTests();
  }

  // A panel on a canvas with the game's panel animator.
  MenuUI* makePanel(const std::string& name, const std::string& extraSettings = "") {
    tw->load(R"({"objects": [{"name": ")" + name + R"(", "components": [
        {"type": "Canvas"}, {"type": "Animator", "controller": "panel"},
        {"type": "MenuUI")" + extraSettings + "}]}]}");
    return tw->find(name)->getComponent<MenuUI>();
  }
  void step(int frames = 1) { tw->step(frames, kDt); }
  void run(double seconds) { step(static_cast<int>(seconds / kDt + 0.5)); }
  double now() { return tw->world().time(); }

  shell_test::ShellState state;
  testing_support::TempDir sounds;
  std::unique_ptr<testing_support::TestWorld> tw;
};

TEST(CanvasPanel, SwitchesOnAndOffWithItsTimesAndCallbacks) {
  PanelWorld w;
  MenuUI* panel = w.makePanel("panel");
  auto* animator = w.tw->find("panel")->getComponent<engine::Animator>();
  ASSERT_EQ(panel->animator.get(), animator);  // taken from its own object
  w.step();

  int onCalls = 0, offCalls = 0;
  double offAt = -1;
  panel->SwitchOn([&] { ++onCalls; });
  EXPECT_TRUE(panel->IsOn());
  EXPECT_EQ(animator->state(), "shown");
  EXPECT_EQ(TouchObject::lockCounter, 1);

  // Asked while the opening runs: ignored.
  panel->SwitchOff([&] { ++offCalls; });
  EXPECT_TRUE(panel->IsOn());
  w.run(0.5 - kDt);
  EXPECT_EQ(onCalls, 0);
  w.step();
  EXPECT_EQ(onCalls, 1);

  panel->SwitchOff([&] {
    ++offCalls;
    offAt = w.now();
  });
  const double offStart = w.now();
  EXPECT_FALSE(panel->IsOn());
  EXPECT_EQ(animator->state(), "hidden");
  // Touchables stay locked through the closing animation.
  w.run(0.5 - kDt);
  EXPECT_EQ(TouchObject::lockCounter, 1);
  EXPECT_EQ(offCalls, 0);
  w.step();
  EXPECT_EQ(offCalls, 1);
  EXPECT_DOUBLE_EQ(offAt - offStart, 0.5);
  EXPECT_EQ(TouchObject::lockCounter, 0);
  EXPECT_TRUE(w.tw->find("panel")->activeSelf());  // the object stays

  // A second switch-on is accepted once off again.
  panel->SwitchOn(MenuUI::Action{});
  EXPECT_TRUE(panel->IsOn());
}

TEST(CanvasPanel, OkAndCancelRunTheirActionsAfterSwitchingOff) {
  PanelWorld w;
  MenuUI* panel = w.makePanel("age");
  w.step();
  std::string ran;
  auto open = [&] {
    panel->SwitchOn([&] { ran += "ok;"; }, [&] { ran += "cancel;"; }, [&] { ran += "on;"; });
    w.run(0.5);
  };

  open();
  EXPECT_EQ(ran, "on;");
  w.tw->logs().clear();
  panel->OnOk();
  EXPECT_TRUE(w.tw->logs().contains("age: OK"));
  w.run(0.5);
  EXPECT_EQ(ran, "on;ok;");

  open();
  panel->OnCancel();
  EXPECT_TRUE(w.tw->logs().contains("age: Cancel"));
  w.run(0.5);
  EXPECT_EQ(ran, "on;ok;on;cancel;");

  // SwitchOff() repeats the callback of the last OK or cancel.
  open();
  panel->SwitchOff();
  w.run(0.5);
  EXPECT_EQ(ran, "on;ok;on;cancel;on;cancel;");

  // On an off panel: cancel says and does nothing, OK only says so.
  w.tw->logs().clear();
  panel->OnCancel();
  panel->OnOk();
  w.run(1);
  EXPECT_FALSE(w.tw->logs().contains("Cancel"));
  EXPECT_TRUE(w.tw->logs().contains("age: OK"));
  EXPECT_EQ(ran, "on;ok;on;cancel;on;cancel;");
  EXPECT_EQ(TouchObject::lockCounter, 0);
}

TEST(CanvasPanel, BackKeyCancelsAnOpenPanelAndOnlyLogsOnAClosedOne) {
  PanelWorld w;
  MenuUI* panel = w.makePanel("panel");
  w.step();
  int cancels = 0;
  auto& input = w.tw->world().service<engine::Input>();

  input.pressKey(engine::Key::Back);
  w.step();
  EXPECT_TRUE(w.tw->logs().contains("Menu.onAndroidEscape"));
  EXPECT_FALSE(panel->IsOn());

  panel->SwitchOn(nullptr, [&] { ++cancels; }, nullptr);
  w.run(0.5);
  input.pressKey(engine::Key::Back);
  w.step();
  EXPECT_FALSE(panel->IsOn());
  w.run(0.5);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(TouchObject::lockCounter, 0);
}

TEST(CanvasPanel, PanelWithoutLockLeavesTouchablesWorking) {
  PanelWorld w;
  MenuUI* locking = w.makePanel("locking");
  MenuUI* free = w.makePanel("free", R"(, "lockTouchObjects": false)");
  w.step();
  free->SwitchOn(MenuUI::Action{});
  EXPECT_EQ(TouchObject::lockCounter, 0);
  locking->SwitchOn(MenuUI::Action{});
  EXPECT_EQ(TouchObject::lockCounter, 1);  // one count per locking panel that is on
  EXPECT_EQ(MenuUI::OpenMenuCount(), 2);
  w.run(0.5);
  free->SwitchOff(nullptr);
  w.run(0.5);
  EXPECT_EQ(TouchObject::lockCounter, 1);
  EXPECT_EQ(MenuUI::OpenMenuCount(), 1);
}

// A panel that goes away while it holds the lock gives it back, or nothing in
// the scene (or the next scene) could be touched again.
TEST(CanvasPanel, PanelThatGoesAwayReleasesItsOwnLock) {
  struct Case {
    const char* what;
    double switchOffAfter;  // negative: never switched off
    bool destroy;           // destroyed instead of deactivated
  };
  const Case cases[] = {
      {"deactivated while switching off", 0.5, false},
      {"destroyed while switching off", 0.5, true},
      {"destroyed while on (scene change)", -1, true},
      {"deactivated while switching on", -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PanelWorld w;
    MenuUI* panel = w.makePanel("panel");
    w.step();
    int offCalls = 0;
    panel->SwitchOn(MenuUI::Action{});
    if (c.switchOffAfter >= 0) {
      w.run(c.switchOffAfter);
      panel->SwitchOff([&] { ++offCalls; });
    }
    w.step(4);
    ASSERT_EQ(TouchObject::lockCounter, 1);
    if (c.destroy)
      w.tw->world().destroy(w.tw->find("panel"));
    else
      w.tw->find("panel")->setActive(false);
    EXPECT_EQ(TouchObject::lockCounter, 0);
    w.run(1);
    EXPECT_EQ(offCalls, 0);  // the stopped step's callback does not run
    EXPECT_EQ(TouchObject::lockCounter, 0);
  }
}

TEST(CanvasPanel, PanelDisabledWhileOnTakesItsLockAgainWhenEnabled) {
  PanelWorld w;
  MenuUI* panel = w.makePanel("panel");
  w.step();
  panel->SwitchOn(MenuUI::Action{});
  w.run(0.5);
  panel->setEnabled(false);
  EXPECT_EQ(TouchObject::lockCounter, 0);
  panel->setEnabled(true);
  EXPECT_EQ(TouchObject::lockCounter, 1);
  panel->SwitchOff(nullptr);
  w.run(0.5);
  EXPECT_EQ(TouchObject::lockCounter, 0);
}

TEST(CanvasPanel, InactivePanelIsActivatedWithAnError) {
  PanelWorld w;
  MenuUI* panel = w.makePanel("panel");
  w.step();
  w.tw->find("panel")->setActive(false);
  panel->SwitchOn(MenuUI::Action{});
  EXPECT_EQ(w.tw->logs().count(engine::log::Level::Error), 1);
  EXPECT_TRUE(w.tw->logs().contains("panel is no active"));
  EXPECT_TRUE(w.tw->find("panel")->activeSelf());
  EXPECT_TRUE(panel->IsOn());
}

TEST(CanvasPanel, OpeningSoundLowersTheMusicForItsLength) {
  const std::string settings = R"(, "muteMusicOnSwitchOn": true, "switchOnAudio": "sounds/panel-open-2s")";
  {
    SCOPED_TRACE("restored when the sound has ended");
    PanelWorld w;
    game::SoundManager::init();
    MenuUI* panel = w.makePanel("panel", settings);
    w.step();
    auto* music = game::SoundManager::MANAGER.get();
    ASSERT_NE(music, nullptr);
    music->setVolume(1);
    panel->SwitchOn(MenuUI::Action{});
    EXPECT_FLOAT_EQ(music->maxVolume, 0.2f);
    w.run(2 - kDt);
    EXPECT_FLOAT_EQ(music->maxVolume, 0.2f);
    w.step();
    EXPECT_FLOAT_EQ(music->maxVolume, 1.0f);
  }
  {
    SCOPED_TRACE("restored early by switching off");
    PanelWorld w;
    game::SoundManager::init();
    MenuUI* panel = w.makePanel("panel", settings);
    w.step();
    auto* music = game::SoundManager::MANAGER.get();
    panel->SwitchOn(MenuUI::Action{});
    w.run(0.5);
    EXPECT_FLOAT_EQ(music->maxVolume, 0.2f);
    panel->SwitchOff(nullptr);
    EXPECT_FLOAT_EQ(music->maxVolume, 1.0f);
    // The next opening lowers it again: nothing of the first lowering is left pending.
    w.run(0.5);
    panel->SwitchOn(MenuUI::Action{});
    EXPECT_FLOAT_EQ(music->maxVolume, 0.2f);
  }
}

}  // namespace
