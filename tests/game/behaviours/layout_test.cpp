/*
 * Checks how objects are sized, pinned, wrapped and framed by the visible area of the screen. Most
 * tests run on a 4:3 and a 16:9 screen, taken from one table that also holds the numbers for the
 * expected results. The visible height stays at 768 world units, so only the width differs between
 * the two. A test sets the screen first, builds objects in code, adds the component and its
 * settings, and then runs frames so that the component can act. Objects are destroyed after each
 * case because the same names are used again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "game/behaviours/ScreenLayout.h"
#include "game/framework/sprites/Sprite2D.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"
#include "tests/game/behaviours/buttons_fixture.h"

namespace ui_test {
namespace {

using game::ObjectFitToScreen;
using game::ObjectOnSide;

// The two screens every layout case runs on: visible width and the page factor.
struct Screen {
  const char* name;
  int w, h;
  float width;  // visible width in world units (the height is always 768)
  float k;      // (h / w) / (4/3)
};
// For 4:3, k is 0.75 / 1.3333 = 0.5625; for 16:9 it is 0.5625 / 1.3333 = 0.421875. The 16:9 width
// comes to 1365.33 units.
const std::vector<Screen> kScreens = {{"4:3", 1024, 768, 1024.0f, 0.5625f},
                                      {"16:9", 1920, 1080, 1920.0f * 768.0f / 1080.0f, 0.421875f}};

class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, FitToScreenSizesQuadsAtlasSpritesAndPlainObjects) {
  struct Case {
    const char* name;
    bool fitX, fitY, proportional;
  };
  const std::vector<Case> cases = {{"both", true, true, false},
                                   {"both, proportional", true, true, true},
                                   {"width", true, false, false},
                                   {"width, proportional", true, false, true},
                                   {"height", false, true, false}};
  for (const Screen& sc : kScreens) {
    screen(sc.w, sc.h);
    const float W = sc.width, H = 768;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(sc.name) + ", " + c.name);
      // The settings go in right after the component is added, before frames(2) gives it a chance
      // to use them.
      auto fit = [&](engine::Object* o) {
        auto* f = o->addComponent<ObjectFitToScreen>();
        f->fitX = c.fitX;
        f->fitY = c.fitY;
        f->proportional = c.proportional;
      };
      // Quad sprite of 200 by 100.
      engine::Object* quadObj = plain("quad");
      auto* quad = quadObj->addComponent<game::Sprite2D>();
      quad->size = {200, 100};
      fit(quadObj);
      // Atlas sprite: "tile.png" of the interface atlas.
      engine::Object* atlasObj = plain("atlas");
      atlasObj->addComponent<engine::MeshRenderer>()->setMaterialName("interface");
      auto* atlas = atlasObj->addComponent<game::SpriteTextureMap2D>();
      atlas->setPictureName("tile.png");
      fit(atlasObj);
      // Plain object scaled (2, 3, 4).
      engine::Object* obj = plain("obj");
      obj->setLocalScale({2, 3, 4});
      fit(obj);
      frames(2);

      // For sprites, proportional gives both sides the same length and doesn't keep the 200 to 100
      // ratio: fitting the width on 16:9 yields a square of 1365.33.
      engine::Vec2 q{c.fitX ? W : 200.0f, c.fitX && c.proportional ? W : 100.0f};
      // An atlas sprite is fitted through its scale while getSize() keeps reporting the picture,
      // so the checks below multiply the two. A quad has its size changed directly.
      const engine::Vec2 own = atlas->getSize();  // the picture's own (trimmed) size
      engine::Vec2 a{c.fitX ? W : own.x, c.fitX && c.proportional ? W : own.y};
      // A plain object has no size of its own, so its scale is multiplied by the visible width
      // over 1024. On 16:9 that is 1.3333, which turns a scale of 2 into 2.6667.
      float fx = c.fitX ? W / 1024 : 1, fy = c.fitX && c.proportional ? fx : 1;
      // The height is applied after the width and wins: with both axes and proportional set, a
      // sprite ends as 768 by 768 and a plain object keeps its scale, since its height factor is
      // 1.
      if (c.fitY) {
        q.y = a.y = H;
        if (c.proportional) q.x = a.x = H;
        fy = 1;
        if (c.proportional) fx = fy;
      }
      EXPECT_NEAR(quad->getSize().x, q.x, 0.01);
      EXPECT_NEAR(quad->getSize().y, q.y, 0.01);
      ASSERT_GT(own.x, 0) << "the interface atlas must hold tile.png";
      EXPECT_NEAR(atlas->getSize().x * atlas->scale.x, a.x, 0.01);
      EXPECT_NEAR(atlas->getSize().y * atlas->scale.y, a.y, 0.01);
      EXPECT_NEAR(obj->localScale().x, 2 * fx, 1e-4);
      EXPECT_NEAR(obj->localScale().y, 3 * fy, 1e-4);
      EXPECT_FLOAT_EQ(obj->localScale().z, 4);
      for (engine::Object* o : {quadObj, atlasObj, obj}) tw->destroy(o);
    }
  }
}

// The fitting scale is a quotient with the picture's size below the line. With no picture there is
// no size to divide by, so the scale has to stay at 1.
TEST_F(LayoutTest, FitToScreenLeavesAnAtlasSpriteWithoutItsPictureAlone) {
  engine::Object* o = plain("lost");
  o->addComponent<engine::MeshRenderer>()->setMaterialName("interface");
  auto* atlas = o->addComponent<game::SpriteTextureMap2D>();
  atlas->setPictureName("no-such-picture.png");
  o->addComponent<ObjectFitToScreen>();
  frames(3);
  EXPECT_FLOAT_EQ(atlas->scale.x, 1);
  EXPECT_FLOAT_EQ(atlas->scale.y, 1);
}

TEST_F(LayoutTest, OnSidePinsToTheEdgesOfTheVisibleArea) {
  struct Case {
    ObjectOnSide::AlignX x;
    ObjectOnSide::AlignY y;
    float sx, sy;  // expected x in half widths, y in half heights (384); NaN: x stays
  };
  const float stays = std::nanf("");
  const std::vector<Case> cases = {{ObjectOnSide::AlignX::RIGHT, ObjectOnSide::AlignY::TOP, 1, 1},
                                   {ObjectOnSide::AlignX::LEFT, ObjectOnSide::AlignY::BOTTOM, -1, -1},
                                   {ObjectOnSide::AlignX::NONE, ObjectOnSide::AlignY::TOP, stays, 1}};
  for (const Screen& sc : kScreens) {
    screen(sc.w, sc.h);
    for (const Case& c : cases) {
      SCOPED_TRACE(sc.name);
      engine::Object* o = plain("pinned");
      o->setLocalPosition({10, 20, 5});
      auto* side = o->addComponent<ObjectOnSide>();
      side->alignX = c.x;
      side->alignY = c.y;
      frames(1);
      // NaN compares unequal even to itself, so the marker has to be found with isnan. On 16:9 the
      // right edge is 1365.33 / 2 = 682.67.
      const float x = std::isnan(c.sx) ? 10 : c.sx * sc.width / 2;
      EXPECT_NEAR(o->localPosition().x, x, 0.01);
      EXPECT_NEAR(o->localPosition().y, c.sy * 384, 0.01);
      EXPECT_FLOAT_EQ(o->localPosition().z, 5);
      tw->destroy(o);
    }
    // Stored values equal to the screen's: the object keeps its place.
    engine::Object* o = plain("kept");
    o->setLocalPosition({10, 20, 0});
    auto* side = o->addComponent<ObjectOnSide>();
    side->alignX = ObjectOnSide::AlignX::RIGHT;
    side->DX = sc.width / 2;
    side->DY = 384;
    frames(1);
    // RIGHT took the object to the edge in the cases above. Here it stays at 10, so the move
    // depends on the stored values differing from the screen's and not on the alignment alone.
    EXPECT_NEAR(o->localPosition().x, 10, 1e-4);
    tw->destroy(o);
  }
}

TEST_F(LayoutTest, OnScreenWrapsPastTheMarginAndComesBackInsideItsMirror) {
  for (const Screen& sc : kScreens) {
    SCOPED_TRACE(sc.name);
    screen(sc.w, sc.h);
    engine::Object* o = plain("wanderer");
    auto* wrap = o->addComponent<game::ObjectOnScreen>();
    wrap->dx = 50;
    wrap->dy = 20;
    // On 16:9 this is 682.67 + 50 = 732.67; the tests place the object 0.01 to either side of it.
    const float edge = sc.width / 2 + 50;
    o->setPosition({edge - 0.01f, 0, 7});
    frames(1);
    EXPECT_NEAR(o->position().x, edge - 0.01f, 1e-3);
    EXPECT_FLOAT_EQ(o->position().z, 0);  // depth 0 every frame
    o->setPosition({edge + 0.01f, 0, 0});
    frames(1);
    // It returns at nine tenths of the margin on the far side, 45 of 50 here and 18 of 20 for y.
    // That is inside the opposite limit, so the next frame doesn't throw it back again.
    EXPECT_NEAR(o->position().x, -sc.width / 2 - 45, 1e-3);
    // Exactly on the lower limit, -404, which already wraps.
    o->setPosition({0, -384 - 20, 0});
    frames(1);
    EXPECT_NEAR(o->position().y, 384 + 18, 1e-3);
    // Frozen, the object may stay beyond the edge without being wrapped.
    wrap->frozen = true;
    o->setPosition({edge + 100, 0, 3});
    frames(1);
    EXPECT_NEAR(o->position().x, edge + 100, 1e-3);
    tw->destroy(o);
  }
}

TEST_F(LayoutTest, BorderShrinksThePageAndMovesTheOrnamentsInward) {
  for (const Screen& sc : kScreens) {
    SCOPED_TRACE(sc.name);
    screen(sc.w, sc.h);
    engine::Object* frame = plain("frame");
    engine::Object* page = plain("page-bg", frame);
    page->setLocalScale({1, 2, 1});
    // The upper ornament sits one level deeper than the others, so the search has to look below
    // the direct children.
    engine::Object* top = plain("tracery-1", plain("top-group", frame));
    top->setLocalPosition({0, 300, 0});
    engine::Object* bottom = plain("tracery-2", frame);
    bottom->setLocalPosition({0, -300, 0});
    // Two ornaments share this name on purpose: both must be scaled, not just the first one found.
    engine::Object* side1 = plain("tracery-3", frame);
    engine::Object* side2 = plain("tracery-3", frame);
    frame->addComponent<game::Border>();
    frames(1);
    // On 4:3 this is 682.667, so the ornaments move inward by 298.667 and the upper one goes from
    // 300 to 1.333. On 16:9 it is 910.22 and the shift is 526.22.
    const float b = 384 / sc.k;
    // The factor multiplies the scale the page already had: 2 becomes 1.125 on 4:3.
    EXPECT_NEAR(page->localScale().y, 2 * sc.k, 1e-5);
    EXPECT_FLOAT_EQ(page->localScale().x, 1);
    EXPECT_NEAR(side1->localScale().y, sc.k, 1e-5);
    EXPECT_NEAR(side2->localScale().y, sc.k, 1e-5);
    EXPECT_NEAR(top->localPosition().y, 300 - (b - 384), 0.01);
    EXPECT_NEAR(bottom->localPosition().y, -300 + (b - 384), 0.01);
    tw->destroy(frame);
  }
  // These are the numbers of the 4:3 round, looked up after both rounds have run.
  EXPECT_TRUE(logged("768 real=768 targetY=682.667 realY=384"));
}

TEST_F(LayoutTest, BorderWithoutItsPartsAdjustsWhatThereIs) {
  engine::Object* frame = plain("frame");
  engine::Object* bottom = plain("tracery-2", frame);
  bottom->setLocalPosition({0, -100, 0});
  frame->addComponent<game::Border>();
  frames(1);
  // Page, upper and side ornaments are absent, and the lower one still moves by the full 4:3
  // shift.
  EXPECT_NEAR(bottom->localPosition().y, -100 + 298.667, 0.01);
}

}  // namespace
}  // namespace ui_test
