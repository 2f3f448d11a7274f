// Atlas sprites and the sprite factory over the hand-written test atlas.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "tests/game/framework/sprite_fixture.h"

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using game::ObjBase;
using game::PUBLIC;
using game::ResourceManager;

namespace {

class SpriteAtlasTest : public sprite_testing::SpriteFixture {};

void expectCorners(const engine::Mesh* m, const Vec2 (&v)[4], const Vec2 (&uv)[4], const std::string& what) {
  ASSERT_TRUE(m) << what;
  ASSERT_EQ(m->vertices.size(), 4u) << what;
  ASSERT_EQ(m->uvs.size(), 4u) << what;
  EXPECT_EQ(m->triangles, (std::vector<int>{0, 1, 2, 0, 2, 3})) << what;
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(m->vertices[i].x, v[i].x, 1e-4) << what << " corner " << i;
    EXPECT_NEAR(m->vertices[i].y, v[i].y, 1e-4) << what << " corner " << i;
    EXPECT_EQ(m->vertices[i].z, 0.0f) << what << " corner " << i;
    EXPECT_NEAR(m->uvs[i].x, uv[i].x, 1e-5) << what << " uv " << i;
    EXPECT_NEAR(m->uvs[i].y, uv[i].y, 1e-5) << what << " uv " << i;
  }
}

}  // namespace

TEST_F(SpriteAtlasTest, QuadPutsTheUntrimmedCentreOnTheOriginAndMapsItsRectangle) {
  struct Case {
    const char* picture;
    Vec2 zero;
    Vec2 corners[4];
    Vec2 uvs[4];
  };
  // Texture 64 by 64; v counts up from the texture's bottom edge.
  const Case cases[] = {
      // 20 by 10, stored part 5 right of the untrimmed centre.
      {"red-green.png",
       {0.25f, 0.5f},
       {{-5, -5}, {-5, 5}, {15, 5}, {15, -5}},
       {{0, 1 - 10 / 64.f}, {0, 1}, {20 / 64.f, 1}, {20 / 64.f, 1 - 10 / 64.f}}},
      // Stored a quarter turn round: upright 20 by 10 from a 10 by 20 rectangle.
      {"rotated.png",
       {0.5f, 0.5f},
       {{-10, -5}, {-10, 5}, {10, 5}, {10, -5}},
       {{24 / 64.f, 1}, {34 / 64.f, 1}, {34 / 64.f, 1 - 20 / 64.f}, {24 / 64.f, 1 - 20 / 64.f}}},
      // Half-pixel offset (-4.5, 1.5) of a 12 by 16 glyph.
      {"font-0065.png",
       {10.5f / 12, 6.5f / 16},
       {{-10.5f, -6.5f}, {-10.5f, 9.5f}, {1.5f, 9.5f}, {1.5f, -6.5f}},
       {{50 / 64.f, 1 - 16 / 64.f}, {50 / 64.f, 1}, {62 / 64.f, 1}, {62 / 64.f, 1 - 16 / 64.f}}},
  };
  for (const Case& c : cases) {
    Object* o = sprite(c.picture);
    EXPECT_NEAR(spr(o)->zero.x, c.zero.x, 1e-6) << c.picture;
    EXPECT_NEAR(spr(o)->zero.y, c.zero.y, 1e-6) << c.picture;
    expectCorners(mesh(o), c.corners, c.uvs, c.picture);
    tw->step();  // the first frame builds again, to the same quad
    expectCorners(mesh(o), c.corners, c.uvs, std::string(c.picture) + " after a frame");
  }
}

TEST_F(SpriteAtlasTest, SizePivotShiftAndFlip) {
  Object* o = sprite("red-green");
  auto* s = spr(o);
  s->setSize({40, 20});
  EXPECT_EQ(s->scale, (Vec2{2, 2}));
  EXPECT_EQ(s->getSize(), (Vec2{20, 10}));
  EXPECT_EQ(s->getSourceSize(), (Vec2{30, 10}));
  EXPECT_EQ(s->getOffset(), (Vec2{5, 0}));
  EXPECT_EQ(s->Zero(), (Vec2{5, 5}));
  const engine::Mesh* m = mesh(o);
  EXPECT_EQ(m->vertices[0], (Vec3{-10, -10, 0}));
  EXPECT_EQ(m->vertices[2], (Vec3{30, 10, 0}));
  // The stored part's centre lies at offset times scale.
  EXPECT_EQ((m->vertices[0] + m->vertices[2]) * 0.5f, (Vec3{10, 0, 0}));

  // A further pivot shift of a quarter of the quad moves it left by 10 (of 40).
  s->setZeroOffset({0.25f, 0});
  s->rebuild();
  EXPECT_EQ(mesh(o)->vertices[0], (Vec3{-20, -10, 0}));
  s->setZeroOffset({0, 0});
  s->rebuild();

  // Flipping mirrors the object: world corners swap sides.
  s->flip();
  EXPECT_TRUE(s->isFlipped);
  Vec3 left = o->transformPoint(mesh(o)->vertices[0]);
  Vec3 right = o->transformPoint(mesh(o)->vertices[2]);
  EXPECT_NEAR(left.x, 10, 1e-4);
  EXPECT_NEAR(right.x, -30, 1e-4);
  EXPECT_NEAR(left.y, -10, 1e-4);
}

TEST_F(SpriteAtlasTest, RebuildsOnlyForANewNameOrWhenAskedToRedraw) {
  Object* parent = world().createObject("holder");
  Object* o = sprite("red-green");
  o->setParent(parent, false);
  auto* s = spr(o);
  mesh(o)->vertices[0] = {99, 99, 0};  // marks the built quad

  s->setPictureName("red-green.png");  // the name built last
  EXPECT_EQ(mesh(o)->vertices[0], (Vec3{99, 99, 0}));
  s->setPictureName("");  // stored, nothing built
  EXPECT_EQ(s->pictureName, "");
  EXPECT_EQ(mesh(o)->vertices[0], (Vec3{99, 99, 0}));
  s->pictureName = "red-green.png";

  // "Redraw" by name from the object's ancestors.
  ObjBase::RedrawSprite(parent);
  EXPECT_EQ(mesh(o)->vertices[0], (Vec3{-5, -5, 0}));

  s->setPictureName("rotated.png");
  EXPECT_EQ(mesh(o)->vertices[0], (Vec3{-10, -5, 0}));
  EXPECT_EQ(s->lastPictureName, "rotated.png");
}

TEST_F(SpriteAtlasTest, FactoryNamesSpritesAndSharesOneMaterialUntilAlphaIsSet) {
  Object* a = ResourceManager::createSprite(world(), "sprite-test", "red-green");
  Object* b = ResourceManager::createSprite(world(), "sprite-test", "rotated.png");
  EXPECT_TRUE(std::regex_match(a->name(), std::regex("SPR-red-green-[0-9]{1,3}"))) << a->name();
  EXPECT_TRUE(std::regex_match(b->name(), std::regex("SPR-rotated\\.png-[0-9]{1,3}"))) << b->name();
  EXPECT_EQ(spr(a)->pictureName, "red-green.png");
  EXPECT_EQ(spr(b)->pictureName, "rotated.png");
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(a->position(), (Vec3{0, 0, 0}));

  auto cached = ResourceManager::getMaterial(world(), "sprite-test");
  ASSERT_TRUE(cached);
  EXPECT_EQ(ResourceManager::getMaterial(world(), "sprite-test"), cached);
  auto* ra = a->getComponent<engine::MeshRenderer>();
  auto* rb = b->getComponent<engine::MeshRenderer>();
  EXPECT_EQ(ra->sharedMaterial(), cached.get());
  EXPECT_EQ(rb->sharedMaterial(), cached.get());

  spr(a)->setAlpha(0.25f);
  EXPECT_NE(ra->sharedMaterial(), cached.get());
  EXPECT_FLOAT_EQ(spr(a)->getAlpha(), 0.25f);
  EXPECT_FLOAT_EQ(spr(b)->getAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(cached->color.a, 1.0f);
  EXPECT_EQ(rb->sharedMaterial(), cached.get());

  // Fades reach the sprite through its tint, on its own copy too.
  ObjBase::SetAlpha(b, 0.5f);
  EXPECT_FLOAT_EQ(spr(b)->getAlpha(), 0.5f);
  EXPECT_FLOAT_EQ(cached->color.a, 1.0f);

  // A path names the material file itself; an unknown one gives none.
  auto byPath = ResourceManager::getMaterial(world(), "materials/sprite-test");
  ASSERT_TRUE(byPath);
  EXPECT_EQ(ResourceManager::getMaterial(world(), "materials/sprite-test"), byPath);
  EXPECT_EQ(ResourceManager::getMaterial(world(), "no-such-material"), nullptr);
}

TEST_F(SpriteAtlasTest, SpriteSizeHookAnswersFromTheAtlasSprite) {
  Object* o = sprite("red-green");
  spr(o)->setSize({40, 40});
  EXPECT_EQ(PUBLIC::getSpriteSize(o), (Vec2{20, 10}));  // own size, without scale
  EXPECT_EQ(PUBLIC::getSpriteSize(world().createObject("plain")), (Vec2{0, 0}));
  PUBLIC::ResetForTests();
  EXPECT_EQ(PUBLIC::getSpriteSize(o), (Vec2{20, 10}));
}

TEST_F(SpriteAtlasTest, AMissingPictureLogsOnceDrawsNothingAndShowsOnceFound) {
  auto& display = openDisplay();
  Object* o = sprite("nope");
  tw->step(3);
  EXPECT_EQ(tw->logs().count("picture \"nope.png\" is not in atlas"), 1);
  EXPECT_FALSE(spr(o)->getMapItem());
  for (const Vec3& v : mesh(o)->vertices) EXPECT_EQ(v, mesh(o)->vertices[0]);  // collapsed to a point
  EXPECT_FLOAT_EQ(display.pixel(160, 120).r, 0.0f);
  EXPECT_FLOAT_EQ(display.pixel(160, 120).g, 0.0f);

  spr(o)->setPictureName("red-green.png");
  tw->step();
  EXPECT_TRUE(spr(o)->getMapItem());
  EXPECT_GT(display.pixel(158, 120).r, 0.9f);

  // Without a material there is no atlas: the look-up line, and nothing drawn.
  Object* bare = ResourceManager::createSprite(world(), std::shared_ptr<engine::Material>(), "red-green", "bare");
  bare->setLocalPosition({0, 60, 0});
  tw->step();
  EXPECT_TRUE(tw->logs().contains("getItem: hashTable == null, itemName=red-green.png"));
  EXPECT_FALSE(spr(bare)->getMapItem());
  EXPECT_FLOAT_EQ(display.pixel(158, 60).r, 0.0f);
  display.close();
}

TEST_F(SpriteAtlasTest, SetSizeOnAPictureWithoutSizeIsIgnoredAndLoggedOnce) {
  Object* o = sprite("flat");
  auto* s = spr(o);
  ASSERT_TRUE(s->getMapItem());
  EXPECT_EQ(s->getSize(), (Vec2{0, 0}));
  s->setSize({10, 10});
  s->setSize({20, 20});
  EXPECT_EQ(s->scale, (Vec2{1, 1}));
  EXPECT_EQ(tw->logs().count("setSize ignored"), 1);
  for (const Vec3& v : mesh(o)->vertices) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
  // The pivot keeps its value too.
  s->Zero({3, 3});
  EXPECT_EQ(s->zero, (Vec2{0.5f, 0.5f}));
}

TEST_F(SpriteAtlasTest, ACopyShowingAnotherPictureLeavesTheOriginalAlone) {
  Object* o = sprite("red-green");
  tw->step();
  Object* copy = world().clone(o);
  ASSERT_TRUE(spr(copy));
  spr(copy)->setPictureName("rotated.png");
  tw->step();
  EXPECT_EQ(mesh(copy)->vertices[0], (Vec3{-10, -5, 0}));
  EXPECT_EQ(mesh(o)->vertices[0], (Vec3{-5, -5, 0}));
  spr(copy)->PictureName("font-0065.png");
  EXPECT_EQ(mesh(o)->vertices[0], (Vec3{-5, -5, 0}));
  EXPECT_NEAR(mesh(copy)->vertices[0].x, -10.5f, 1e-4);
}

TEST_F(SpriteAtlasTest, HeadlessScreenshotShowsTrimmedAndRotatedPictures) {
  auto& display = openDisplay();  // one world unit a pixel, origin at pixel (160, 120)
  // One placed by a scene file (the sprite listed before its renderer), one made in code.
  tw->load(R"({"objects": [{"name": "placed", "components": [
      {"type": "SpriteTextureMap2D", "pictureName": "red-green.png"},
      {"type": "MeshRenderer", "material": "sprite-test"}]}]})");
  Object* turned = sprite("rotated", "turned");
  turned->setLocalPosition({0, 40, 0});
  tw->step();

  struct Probe {
    int x, y;
    engine::Color want;
    const char* what;
  };
  const Probe probes[] = {
      {158, 120, {1, 0, 0, 1}, "red half (world x -5..5)"},
      {171, 120, {0, 1, 0, 1}, "green half (world x 5..15)"},
      {150, 120, {0, 0, 0, 1}, "left of the trimmed part"},
      {180, 120, {0, 0, 0, 1}, "right of the picture"},
      {154, 80, {0, 0, 1, 1}, "rotated picture, left half blue"},
      {166, 80, {1, 1, 0, 1}, "rotated picture, right half yellow"},
      {160, 92, {0, 0, 0, 1}, "below the rotated picture"},
  };
  for (const Probe& p : probes) {
    const engine::Color c = display.pixel(p.x, p.y);
    EXPECT_NEAR(c.r, p.want.r, 0.05f) << p.what;
    EXPECT_NEAR(c.g, p.want.g, 0.05f) << p.what;
    EXPECT_NEAR(c.b, p.want.b, 0.05f) << p.what;
  }

  // Alpha reaches the drawing.
  spr(turned)->setAlpha(0);
  tw->step();
  EXPECT_NEAR(display.pixel(154, 80).b, 0.0f, 0.05f);
  EXPECT_NEAR(display.pixel(158, 120).r, 1.0f, 0.05f);
  display.close();
}
