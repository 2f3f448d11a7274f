// Fingers and the mouse reach canvas buttons through the app's pointer hook.
#include <gtest/gtest.h>

#include "app/CanvasPointer.h"
#include "engine/input/Input.h"
#include "engine/render/Canvas.h"
#include "engine/render/Display.h"
#include "tests/support/TestWorld.h"

namespace {

// Checks the path from Input through connectCanvasPointer to a CanvasButton's listener, counting
// the clicks that arrive. Each case gets a fresh PointerWorld, presses, steps the world, releases
// and steps again before the count is read. The display must open and the pointer be connected
// before the scene is stepped.
struct PointerWorld {
  testing_support::TestWorld tw;
  int clicks = 0;
  engine::Input* input = nullptr;
  PointerWorld() {
    engine::DisplayOptions o;
    o.headless = true;
    EXPECT_TRUE(tw->service<engine::Display>().open(o));
    input = &tw->service<engine::Input>();
    input->setScreenSize(1024, 768);
    app::connectCanvasPointer(tw.world());
    auto roots = tw.load(R"({"objects": [{"name": "ui", "components": [{"type": "Canvas"}], "children": [
        {"name": "ok", "components": [{"type": "CanvasRect", "offsetMin": [-50, -25], "offsetMax": [50, 25]},
                                      {"type": "CanvasButton"}]}]}]})");
    // The listener holds this, so a PointerWorld must stay where it was built and must not be
    // copied or moved.
    roots[0]->find("ok")->getComponent<engine::CanvasButton>()->addListener([this] { ++clicks; });
    tw.step();
  }
};

TEST(CanvasPointer, MouseAndFingerTapsClickAndSlidesOffDoNot) {
  struct Case {
    const char* name;
    std::function<void(engine::Input&)> down, up;
    int clicks;
  };
  // The button reaches 50 across and 25 up and down from its middle, so a release at 515,380, only
  // 3 and 4 away from 512,384, still clicks, while 900,100 is far outside.
  std::vector<Case> cases = {
      {"mouse over the button", [](engine::Input& i) { i.mouseDown({512, 384}); },
       [](engine::Input& i) { i.mouseUp({515, 380}); }, 1},
      {"finger over the button", [](engine::Input& i) { i.fingerDown(1, {500, 390}); },
       [](engine::Input& i) { i.fingerUp(1, {500, 390}); }, 1},
      {"mouse slid off", [](engine::Input& i) { i.mouseDown({512, 384}); },
       [](engine::Input& i) { i.mouseUp({900, 100}); }, 0},
      {"finger beside the button", [](engine::Input& i) { i.fingerDown(1, {100, 100}); },
       [](engine::Input& i) { i.fingerUp(1, {100, 100}); }, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    PointerWorld w;
    c.down(*w.input);
    // Press and release fall in different frames, as with a real tap.
    w.tw.step();
    c.up(*w.input);
    w.tw.step(2);
    EXPECT_EQ(w.clicks, c.clicks);
  }
}

}  // namespace
