// Quad sprites, the full-screen fitter and the digit displays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/sprites/Sprite2D.h"
#include "tests/game/framework/sprite_fixture.h"

using engine::Object;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;
using game::ResourceManager;
using game::Sprite2D;
using game::Sprite2DFullScreen;
using game::SpriteNumber2D;

namespace {

// Each test builds its objects in the fixture's world, runs frames with tw->step() where a
// component needs one, and reads the resulting mesh or sprite fields back.
class SpriteQuadTest : public sprite_testing::SpriteFixture {
 protected:
  // Gives the object a renderer with the shared "sprite-test" material before the Sprite2D, so the
  // component has a texture to measure. size and zero are plain fields written before the first
  // step, and the mesh built in that step uses them.
  Sprite2D* quad(Vec2 size, Vec2 zero) {
    Object* o = world().createObject("quad");
    o->addComponent<engine::MeshRenderer>()->setSharedMaterial(ResourceManager::getMaterial(world(), "sprite-test"));
    auto* q = o->addComponent<Sprite2D>();
    q->size = size;
    q->zero = zero;
    return q;
  }
};

// what names the failing call in the output, since one test compares several rectangles.
void expectRect(const engine::Rect& got, const engine::Rect& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4) << what;
  EXPECT_NEAR(got.width, want.width, 1e-4) << what;
  EXPECT_NEAR(got.height, want.height, 1e-4) << what;
}

}  // namespace

TEST_F(SpriteQuadTest, QuadKeepsItsPivotWhenResizedAndMapsAPixelRectangle) {
  Sprite2D* q = quad({100, 50}, {0, 0});
  tw->step();
  engine::Mesh* m = mesh(&q->object());
  ASSERT_TRUE(m);
  // The corners run lower left, upper left, upper right, lower right. With zero at {0, 0} the
  // lower left one lies on the object's origin. Later checks rely on this order when they read
  // vertices[0] and vertices[2].
  EXPECT_EQ(m->vertices, (std::vector<Vec3>{{0, 0, 0}, {0, 50, 0}, {100, 50, 0}, {100, 0, 0}}));

  // Grows from its lower left corner; depth and texture coordinates stay.
  m->vertices[0].z = 2;
  const std::vector<Vec2> uvs = m->uvs;
  q->setSize({200, 80});
  m = mesh(&q->object());
  // Only the first corner was moved to depth 2, yet all four are expected there: setSize carries
  // that one depth over to the whole quad.
  EXPECT_EQ(m->vertices, (std::vector<Vec3>{{0, 0, 2}, {0, 80, 2}, {200, 80, 2}, {200, 0, 2}}));
  EXPECT_EQ(m->uvs, uvs);

  // The digit block (x 0..29, y 32..51 of the 64 by 64 texture) in pixels.
  q->TextureCoords(Rect{0, 32, 30, 20});
  // Pixels are divided by the texture's 64: y 32 / 64 = 0.5 and height 20 / 64 = 0.3125. y still
  // counts from the top here.
  expectRect(q->textureCoords, {0, 0.5f, 30 / 64.f, 20 / 64.f}, "fractions");
  expectRect(q->TextureCoords(), {0, 32, 30, 20}, "pixels back");
  EXPECT_EQ(q->TextureSize(), (Vec2{64, 64}));
  q->Redraw();
  m = mesh(&q->object());
  // The mesh counts v from the bottom, so the rectangle is turned over: its lower edge is pixel
  // row 32 + 20 = 52, which gives 1 - 52 / 64 = 0.1875 for the lower left corner.
  EXPECT_NEAR(m->uvs[0].y, 1 - 52 / 64.f, 1e-5);
  EXPECT_NEAR(m->uvs[2].x, 30 / 64.f, 1e-5);
  // Redraw builds the quad from size at depth 0, so the depth of 2 that setSize kept is gone.
  EXPECT_EQ(m->vertices[2], (Vec3{200, 80, 0}));

  // A centred pivot; Zero reads and writes world units.
  q->zero = {0.5f, 0.5f};
  // The field holds a fraction of size, the method world units: 0.5 * 200 = 100 and 0.5 * 80 = 40.
  // Writing {50, 20} divides by the same size and stores 0.25 twice.
  EXPECT_EQ(q->Zero(), (Vec2{100, 40}));
  q->Zero({50, 20});
  EXPECT_EQ(q->zero, (Vec2{0.25f, 0.25f}));
  q->size = {0, 10};
  q->Zero({1, 1});
  // A width of 0 cannot be divided by, so the call leaves both axes alone, even though the height
  // of 10 would have given 0.1.
  EXPECT_EQ(q->zero, (Vec2{0.25f, 0.25f}));
}

TEST_F(SpriteQuadTest, AlphaGoesToTheObjectsOwnMaterialCopy) {
  Sprite2D* q = quad({10, 10}, {0.5f, 0.5f});
  auto shared = ResourceManager::getMaterial(world(), "sprite-test");
  q->setAlfa(0.5f);
  EXPECT_FLOAT_EQ(q->getAlfa(), 0.5f);
  // The shared material must stay opaque, or fading one quad would fade everything else drawn with
  // it.
  EXPECT_FLOAT_EQ(shared->color.a, 1.0f);
  EXPECT_FLOAT_EQ(q->alfa, 1.0f);  // the stored setting is not what is shown

  // Without a texture the rectangle is kept as given.
  Object* plain = world().createObject("plain");
  // This object has no renderer, so there is no texture size to divide by and no material to hold
  // an alpha; getAlfa then answers 1.
  auto* p = plain->addComponent<Sprite2D>();
  p->TextureCoords(Rect{0, 0, 0.5f, 0.5f});
  expectRect(p->textureCoords, {0, 0, 0.5f, 0.5f}, "no texture");
  EXPECT_FLOAT_EQ(p->getAlfa(), 1.0f);
}

TEST_F(SpriteQuadTest, FullScreenFollowsTheVisibleArea) {
  // The camera's orthographic size of 120 is half the visible height. The visible width follows
  // from the display's shape: 240 * 320 / 240 = 320.
  auto& display = openDisplay();  // 320 by 240 pixels, 240 world units high
  Sprite2D* q = quad({1, 1}, {0.5f, 0.5f});
  q->object().addComponent<Sprite2DFullScreen>();
  Object* pic = sprite("red-green", "background");
  pic->addComponent<Sprite2DFullScreen>();
  tw->step();
  EXPECT_EQ(q->size, (Vec2{320, 240}));
  // With a centred pivot the upper right corner lies at half the size, 320 / 2 and 240 / 2.
  EXPECT_EQ(mesh(&q->object())->vertices[2], (Vec3{160, 120, 0}));
  // For an atlas picture only the product of size and scale is checked, as that is what covers the
  // screen.
  EXPECT_EQ(spr(pic)->size.x * spr(pic)->scale.x, 320.0f);
  EXPECT_EQ(spr(pic)->size.y * spr(pic)->scale.y, 240.0f);

  // Only the width changes. The camera still shows 240 units in height, so the visible width grows
  // to 480, and the fitters pick it up in the next frame.
  display.resize(480, 240);
  tw->step();
  EXPECT_EQ(q->size, (Vec2{480, 240}));
  EXPECT_EQ(spr(pic)->size.x * spr(pic)->scale.x, 480.0f);
  display.close();
}

TEST_F(SpriteQuadTest, NumberDisplayCentresItsDigitsAndFollowsChanges) {
  Object* holder = world().createObject("score");
  holder->setLocalPosition({100, 50, 0});
  auto* num = holder->addComponent<SpriteNumber2D>();

  struct Step {
    int value;
    std::vector<std::string> pictures;  // highest digit first
  };
  // Digits are 30 wide: m digits have their centres at 100 - 15 (m - 1) + 30 i.
  const Step steps[] = {
      {0, {"num-0.png"}},
      {123, {"num-1.png", "num-2.png", "num-3.png"}},
      {45, {"num-4.png", "num-5.png"}},
      {100, {"num-1.png", "num-0.png", "num-0.png"}},
      {7, {"num-7.png"}},
  };
  // One component goes through all the values, so digits are also dropped (123 to 45) and added
  // (45 to 100) on a display that already has some.
  for (const Step& s : steps) {
    num->setValue(s.value);
    const int m = static_cast<int>(s.pictures.size());
    EXPECT_EQ(num->currValue, s.value);
    // sprs counts from the units digit at index 0, and the slots above the highest digit must be
    // empty.
    for (int p = 0; p < SpriteNumber2D::kMaxDigits; ++p) {
      Object* d = num->sprs[p].get();
      if (p >= m) {
        EXPECT_EQ(d, nullptr) << s.value << " digit " << p;
        continue;
      }
      ASSERT_NE(d, nullptr) << s.value << " digit " << p;
      // Turns the slot index into a place from the left. For 123 the units slot p = 0 gives 3 - 1
      // - 0 = 2, so "num-3.png" at x = 100 - 30 + 60 = 130.
      const int fromLeft = m - 1 - p;
      EXPECT_EQ(spr(d)->pictureName, s.pictures[fromLeft]) << s.value << " digit " << p;
      EXPECT_NEAR(d->position().x, 100 - 15.0f * (m - 1) + 30.0f * fromLeft, 1e-3) << s.value << " digit " << p;
      EXPECT_NEAR(d->position().y, 50, 1e-4);
      // A digit may hang on the holder or on the next higher digit, which is why the positions
      // above are compared in world space.
      EXPECT_TRUE(d->parent() == holder || d->parent() == num->sprs[p + 1].get()) << s.value << " digit " << p;
    }
    EXPECT_EQ(num->getSize(), (Vec2{30.0f * m, 20}));
  }

  // A negative value changes nothing and is reported once.
  num->setValue(-5);
  num->setValue(-1);
  EXPECT_EQ(num->currValue, 7);
  EXPECT_EQ(spr(num->sprs[0].get())->pictureName, "num-7.png");
  EXPECT_EQ(tw->logs().count("SpriteNumber2D: negative value"), 1);

  num->Clear();
  for (const auto& d : num->sprs) EXPECT_FALSE(d);
  // The digit objects leave the holder at once, without a frame in between.
  EXPECT_EQ(holder->children().size(), 0u);
}

TEST_F(SpriteQuadTest, DigitSpriteNumberRunsRightFromTheHighestDigit) {
  Object* top = ResourceManager::createNumberSprExtra(world(), 205, "num-");
  ASSERT_TRUE(top);
  EXPECT_EQ(spr(top)->pictureName, "num-2.png");
  EXPECT_EQ(top->position(), (Vec3{0, 0, 0}));
  // The digits form a chain, each lower one a child of the one above it, and the zero inside 205
  // gets its own link. The origin is the centre of the highest digit, so the number is not
  // centred: 0, 30, 60.
  ASSERT_EQ(top->children().size(), 1u);
  Object* tens = top->children()[0];
  ASSERT_EQ(tens->children().size(), 1u);
  Object* units = tens->children()[0];
  EXPECT_EQ(spr(tens)->pictureName, "num-0.png");
  EXPECT_EQ(spr(units)->pictureName, "num-5.png");
  EXPECT_NEAR(tens->position().x, 30, 1e-4);
  EXPECT_NEAR(units->position().x, 60, 1e-4);
  EXPECT_EQ(ResourceManager::createNumberSprExtra(world(), -1, "num-"), nullptr);
}
