// Canvas panels: radial fills, texts, rectangles with anchors and offsets, buttons.
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasSystem.h"
#include "tests/engine/render/RenderScene.h"

using namespace engine;
using namespace render_test;

namespace {

// Stands in for game code that a button calls. The button test's scene text reaches it only
// through the registered names "TestClickCounter" and "Hit", so those strings must change together
// with the registration.
class ClickCounter : public Component {
 public:
  int hits = 0;
  void Hit() { ++hits; }
};

}  // namespace

ENGINE_COMPONENT_NAMED(ClickCounter, engine::Component, "TestClickCounter") {
  t.call("Hit", &ClickCounter::Hit);
}

namespace {

// A canvas root with one child element of the given size centred on the screen.
struct CanvasScene : RenderScene {
  Object* root;
  CanvasScene() {
    root = world().createObject("canvas");
    root->addComponent<Canvas>();
    root->addComponent<CanvasRect>();  // as scenes give one; a root still covers the screen
  }
  // The offsets run half the size to either side of the centre: {400, 100} gives (-200, -50) to
  // (200, 50), which on a 1024 by 768 screen is x 312 to 712 and y 334 to 434. Without a parent
  // the element hangs under the root.
  Object* element(const std::string& name, Vec2 size, Object* parent = nullptr) {
    Object* o = world().createObject(name, parent ? parent : root);
    o->addComponent<CanvasRect>()->setOffsets(size * -0.5f, size * 0.5f);
    return o;
  }
};

// The four flags say whether the middle of each quarter is expected to be filled.
struct Fill {
  float amount;
  FillOrigin origin;
  bool clockwise;
  bool upperLeft, upperRight, lowerLeft, lowerRight;
};

class RadialFills : public ::testing::TestWithParam<Fill> {};

TEST_P(RadialFills, FillTheQuartersTheAmountReaches) {
  const Fill f = GetParam();
  CanvasScene scene;
  auto* img = scene.element("circle", {100, 100})->addComponent<CanvasImage>();
  img->setColor(kRed);
  img->fillMethod = FillMethod::Radial360;
  img->fillAmount = f.amount;
  img->fillOrigin = f.origin;
  img->fillClockwise = f.clockwise;
  scene.frame();
  // Probes sit 25 pixels from the centre both ways, on each quarter's diagonal, so they stay 45
  // degrees clear of the edges that whole-quarter amounts produce.
  auto filled = [&](float dx, float dy) { return near(scene.atScreen(512 + dx, 384 + dy), kRed); };
  EXPECT_EQ(bool(filled(-25, 25)), f.upperLeft);
  EXPECT_EQ(bool(filled(25, 25)), f.upperRight);
  EXPECT_EQ(bool(filled(-25, -25)), f.lowerLeft);
  EXPECT_EQ(bool(filled(25, -25)), f.lowerRight);
  EXPECT_TRUE(near(scene.atScreen(512 + 60, 384), kBlack)) << "nothing outside the rectangle";
}

// The sweep starts at the origin side: a quarter from the top covers the upper right clockwise and
// the upper left the other way. Half from the right, clockwise, passes through the bottom and
// fills both lower quarters. At 0.98 a gap of about 7 degrees remains beside the bottom, too thin
// to touch a probe.
INSTANTIATE_TEST_SUITE_P(
    Image, RadialFills,
    ::testing::Values(Fill{0.25f, FillOrigin::Top, true, false, true, false, false},
                      Fill{0.25f, FillOrigin::Top, false, true, false, false, false},
                      Fill{0.5f, FillOrigin::Right, true, false, false, true, true},
                      Fill{0.75f, FillOrigin::Top, true, false, true, true, true},
                      Fill{0.98f, FillOrigin::Bottom, true, true, true, true, true},
                      Fill{0.0f, FillOrigin::Top, true, false, false, false, false}));

TEST(CanvasImage, RadialEdgeFollowsTheAmountWithinAQuarter) {
  CanvasScene scene;
  auto* img = scene.element("circle", {100, 100})->addComponent<CanvasImage>();
  img->setColor(kWhite);
  img->fillMethod = FillMethod::Radial360;
  img->fillAmount = 0.125f;  // from 12 o'clock to half past one
  scene.frame();
  // An eighth is 45 degrees. The point (10, 40) lies about 14 degrees from the top and is filled;
  // (40, 10) lies about 76 degrees round and is not. Origin and direction are left unset, so this
  // also holds the defaults to top and clockwise.
  EXPECT_TRUE(near(scene.atScreen(512 + 10, 384 + 40), kWhite));
  EXPECT_TRUE(near(scene.atScreen(512 + 40, 384 + 10), kBlack));
}

TEST(CanvasImage, PictureFillsItsRectangleAndAMissingOneShowsNothing) {
  CanvasScene scene;
  writePng(scene.dir.path() / "ui/quads.png", 64, 64, quadrants);
  auto* img = scene.element("pic", {200, 100})->addComponent<CanvasImage>();
  img->setPicture("ui/quads.png");
  EXPECT_TRUE(img->hasPicture());
  // Made after the picture and centred on it, so anything it drew would cover x 487 to 537 and y
  // 359 to 409.
  auto* ghost = scene.element("ghost", {50, 50})->addComponent<CanvasImage>();
  ghost->setPicture("ui/none.png");
  EXPECT_FALSE(ghost->hasPicture());
  scene.frame();
  EXPECT_TRUE(near(scene.atScreen(512 - 50, 384 + 40), kRed));
  EXPECT_TRUE(near(scene.atScreen(512 + 50, 384 - 40), kWhite));
  EXPECT_TRUE(near(scene.atScreen(512 - 90, 384 - 40), kBlue)) << "the missing picture draws nothing over it";
  // This is the probe that lies inside the ghost's square; the one before it is outside.
  EXPECT_TRUE(near(scene.atScreen(512 - 10, 384 + 10), kRed)) << "nor a plain rectangle";
}

// The bounds are for the average position of the lit pixels, not for single glyphs, which leaves
// room for small differences in letter shapes.
struct Align {
  TextAlignment alignment;
  float minX, maxX, minY, maxY;  // where the centre of the drawn text must lie (screen, origin bottom left)
};

class TextAlignments : public ::testing::TestWithParam<Align> {};

TEST_P(TextAlignments, TextDrawsInsideItsRectangleWhereAligned) {
  const Align a = GetParam();
  CanvasScene scene;
  // A 400 by 100 rectangle from x 312 to 712 and y 334 to 434.
  auto* text = scene.element("label", {400, 100})->addComponent<CanvasText>();
  text->text = "Hello";
  text->fontSize = 32;
  text->setColor(kWhite);
  text->alignment = a.alignment;
  scene.frame();
  double sx = 0, sy = 0;
  int n = 0, outside = 0;
  // The scan reaches more than 30 pixels past the rectangle on every side, so that text spilling
  // out is seen and counted. Taking every second pixel both ways reads a quarter of them.
  for (int y = 300; y < 470; y += 2)
    for (int x = 280; x < 744; x += 2) {
      // White text on black: the threshold keeps the solid parts of the letters and drops their
      // faint edges.
      if (scene.atScreen(float(x), float(y)).r < 0.5f) continue;
      bool in = x >= 312 && x < 712 && y >= 334 && y < 434;
      if (!in) ++outside;
      sx += x;
      sy += y;
      ++n;
    }
  // Must stop the test here, since the averages below divide by n.
  ASSERT_GT(n, 40) << "the text drew";
  EXPECT_EQ(outside, 0);
  EXPECT_GE(sx / n, a.minX);
  EXPECT_LE(sx / n, a.maxX);
  EXPECT_GE(sy / n, a.minY);
  EXPECT_LE(sy / n, a.maxY);
  EXPECT_GT(text->renderedSize().x, 50);
}

INSTANTIATE_TEST_SUITE_P(Canvas, TextAlignments,
                         ::testing::Values(Align{TextAlignment::UpperLeft, 312, 400, 400, 434},
                                           Align{TextAlignment::MiddleCenter, 490, 534, 364, 404},
                                           Align{TextAlignment::LowerRight, 624, 712, 334, 368}));

TEST(CanvasRect, AnchorsStretchWithTheScreenAndOffsetsFollowAMovedObject) {
  CanvasScene scene;
  Object* panel = scene.world().createObject("panel", scene.root);
  auto* rect = panel->addComponent<CanvasRect>();
  // With the anchors on opposite corners of the screen, each offset is measured from its own
  // corner: 10 in from the left, 20 up from the bottom, 30 in from the right and 40 down from the
  // top. That leaves 984 by 708, and the size is right before any frame has run.
  rect->setAnchors({0, 0}, {1, 1});
  rect->setOffsets({10, 20}, {-30, -40});
  EXPECT_EQ(rect->size(), (Vec2{1024 - 40, 768 - 60}));
  panel->addComponent<CanvasImage>()->setColor(kGreen);
  scene.frame();
  EXPECT_TRUE(near(scene.atScreen(12, 22), kGreen));
  EXPECT_TRUE(near(scene.atScreen(8, 22), kBlack));

  scene.display().resize(800, 600);
  scene.frame();
  EXPECT_EQ(rect->size(), (Vec2{800 - 40, 600 - 60}));
  // The right edge is now at 770 and the top at 560, so the probes at x 768 and 772 fall on either
  // side of the right edge.
  EXPECT_TRUE(near(scene.atScreen(800 - 32, 600 - 42), kGreen));
  EXPECT_TRUE(near(scene.atScreen(800 - 28, 600 - 42), kBlack));

  Object* box = scene.element("box", {100, 100});
  box->addComponent<CanvasImage>()->setColor(kRed);
  scene.frame();
  // Moving the object directly must be carried into the rectangle by the next frame, or the layout
  // would pull it back. Both offsets shift by the same 100, so the size is kept. The centre is now
  // (400, 300), and the probe at x 540 was outside the box before the move.
  box->setPosition(box->position() + Vec3{100, 0, 0});
  scene.frame();
  auto* br = box->getComponent<CanvasRect>();
  EXPECT_EQ(br->offsetMin, (Vec2{50, -50}));
  EXPECT_EQ(br->offsetMax, (Vec2{150, 50}));
  EXPECT_TRUE(near(scene.atScreen(400 + 140, 300), kRed));
}

TEST(CanvasRect, PinnedCopyKeepsItsSizeAfterLosingItsLayoutElement) {
  CanvasScene scene;
  Object* proto = scene.element("proto", {80, 60});
  proto->addComponent<LayoutElement>();
  scene.frame();
  Object* copy = scene.world().clone(proto, scene.root);
  ASSERT_TRUE(copy);
  copy->removeComponent(copy->getComponent<LayoutElement>());
  EXPECT_EQ(copy->getComponent<LayoutElement>(), nullptr);
  auto* r = copy->getComponent<CanvasRect>();
  Vec2 size = proto->getComponent<CanvasRect>()->size();
  // Both anchors on one corner make the rectangle independent of the screen's size. The offsets
  // then run from (0, 0) to (80, 60), and the object sits in the middle, at (40, 30).
  r->setAnchors({0, 0}, {0, 0});
  r->setOffsets({0, 0}, size);
  EXPECT_EQ(r->size(), (Vec2{80, 60}));
  EXPECT_EQ(copy->localPosition().xy(), (Vec2{40, 30}));
  scene.display().resize(640, 480);
  scene.frame();
  EXPECT_EQ(r->size(), (Vec2{80, 60})) << "no longer stretched by the screen";
}

// Each test gets a fresh scene with two canvases: the empty one made by CanvasScene, and "ui" from
// the scene text, which holds the button inside a panel with a CanvasGroup. The button covers x
// 462 to 562 and y 359 to 409.
class Buttons : public ::testing::Test {
 protected:
  CanvasScene scene;
  ClickCounter* counter = nullptr;
  Object* panel = nullptr;
  Object* button = nullptr;
  CanvasSystem* canvas = nullptr;
  void SetUp() override {
    auto roots = scene.tw.load(R"({"objects": [
      {"name": "counter", "components": [{"type": "TestClickCounter"}]},
      {"name": "ui", "components": [{"type": "Canvas"}], "children": [
        {"name": "panel", "components": [{"type": "CanvasGroup"}], "children": [
          {"name": "ok", "components": [
            {"type": "CanvasRect", "offsetMin": [-50, -25], "offsetMax": [50, 25]},
            {"type": "CanvasButton", "onClick": {"target": "counter", "call": "Hit"}}]}]}]}]})");
    // A fatal failure in SetUp skips the test body, so no test runs with the pointers below still
    // null.
    ASSERT_EQ(roots.size(), 2u);
    counter = roots[0]->getComponent<ClickCounter>();
    panel = roots[1]->find("panel");
    button = roots[1]->find("panel/ok");
    canvas = &scene.world().service<CanvasSystem>();
    scene.frame();
  }
  // Press and release are separate calls, so that they can happen at different places.
  void tap(Vec2 down, Vec2 up) {
    canvas->pointer(down, true, false);
    canvas->pointer(up, false, true);
  }
};

TEST_F(Buttons, ClickWhenPressedAndReleasedOverTheButton) {
  // Both flags in one call stand for a press and release within the same step, which must still
  // count as a full click.
  EXPECT_TRUE(canvas->pointer({512, 384}, true, true));
  EXPECT_EQ(counter->hits, 1);
  tap({540, 400}, {470, 370});
  EXPECT_EQ(counter->hits, 2);
  // Both ends must be over the button, so neither of these adds to the count of 2.
  tap({512, 384}, {700, 384});  // slid off
  tap({700, 384}, {512, 384});  // slid on
  EXPECT_FALSE(canvas->pointer({700, 384}, false, false));
  EXPECT_EQ(counter->hits, 2);
}

TEST_F(Buttons, SwitchedOffPanelsCanvasesAndButtonsDoNotClick) {
  struct Case {
    const char* name;
    std::function<void(bool)> set;  // set(true) switches the thing off, set(false) back on
  };
  Case cases[] = {
      {"panel not interactable", [&](bool off) { panel->getComponent<CanvasGroup>()->interactable = !off; }},
      {"canvas disabled", [&](bool off) { scene.tw.find("ui")->getComponent<Canvas>()->setEnabled(!off); }},
      {"button inactive", [&](bool off) { button->setActive(!off); }},
      {"button not interactable", [&](bool off) { button->getComponent<CanvasButton>()->interactable = !off; }},
  };
  // Each switch is turned back on before the next is tried; otherwise a later case could pass
  // because of an earlier one.
  for (auto& c : cases) {
    c.set(true);
    EXPECT_FALSE(canvas->pointer({512, 384}, true, true)) << c.name;
    EXPECT_EQ(counter->hits, 0) << c.name;
    c.set(false);
  }
  // Shows that the button does work once everything is restored, so the refusals above came from
  // the switches.
  canvas->pointer({512, 384}, true, true);
  EXPECT_EQ(counter->hits, 1);
}

TEST_F(Buttons, AButtonScaledToNothingTakesNoPressAnywhere) {
  // A closed panel may shrink to nothing; its matrix then has no inverse, and
  // points must not be mapped back as if it were unscaled.
  panel->setLocalScale({0, 0, 0});
  // The first point is where the button normally is. The other three lie within its own bounds of
  // 50 by 25 about zero, so they would hit if screen points were taken as local ones.
  for (Vec2 p : {Vec2{512, 384}, Vec2{10, 10}, Vec2{0, 0}, Vec2{40, 20}})
    EXPECT_FALSE(canvas->pointer(p, true, true)) << p.x << ", " << p.y;
  EXPECT_EQ(counter->hits, 0);
  panel->setLocalScale({1, 1, 1});
  canvas->pointer({512, 384}, true, true);
  EXPECT_EQ(counter->hits, 1);
}

TEST_F(Buttons, TopmostButtonTakesThePressAndCodeListenersRun) {
  // On the other canvas, drawn over the first once its sort order is higher.
  Object* cover = scene.element("cover", {200, 200});
  // The cover is larger than the button all round, so both lie under the pointer and only the
  // canvas order decides. The press must reach one button, not both.
  scene.root->getComponent<Canvas>()->sortOrder = 1;
  int coverHits = 0;
  cover->addComponent<CanvasButton>()->addListener([&] { ++coverHits; });
  canvas->pointer({512, 384}, true, true);
  EXPECT_EQ(coverHits, 1);
  EXPECT_EQ(counter->hits, 0);
}

}  // namespace
