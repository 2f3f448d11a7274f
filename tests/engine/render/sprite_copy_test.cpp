// Upright sprites at their own size take the software renderer's picture copy
// wherever they are placed; what they show stays what the triangles showed.
#include <cmath>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/GeometryBatch.h"
#include "tests/engine/render/RenderScene.h"

using namespace engine;
using namespace render_test;

namespace {

constexpr int kCell = 16, kCols = 6, kRows = 4;
constexpr int kAtlas = kCols * kCell + 2;  // one-texel margin around the frames

// Colours alike within a tolerance (a plain test: the pictures are compared
// pixel by pixel).
bool alike(Color a, Color b, float tolerance = 3.0f / 255) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

// Frame (i, j) of the atlas is filled with a colour of its own.
Color frameColour(int i, int j) { return {0.1f + 0.15f * float(i), 0.2f + 0.2f * float(j), 0.5f, 1}; }

struct Frame {
  std::vector<Color> pixels;
  int w = 0, h = 0;
  Color at(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? Color{0, 0, 0, 0} : pixels[size_t(y * w + x)]; }
};

Frame grab(Display& d) {
  Frame f;
  f.w = d.width();
  f.h = d.height();
  std::vector<Uint32> argb(size_t(f.w * f.h));
  SDL_RenderReadPixels(d.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), f.w * 4);
  for (Uint32 p : argb)
    f.pixels.push_back({float((p >> 16) & 255) / 255, float((p >> 8) & 255) / 255, float(p & 255) / 255, 1});
  return f;
}

// A grid of sprites placed edge to edge from a fractional corner, each showing
// its own atlas frame at one pixel a texel.
struct SpriteGrid {
  RenderScene scene{240, 160};
  std::vector<Object*> sprites;
  explicit SpriteGrid(Vec2 corner) {
    writePng(scene.dir.path() / "atlas.png", kAtlas, kAtlas, [](int x, int y) {
      const int i = (x - 1) / kCell, j = (y - 1) / kCell;
      return x < 1 || y < 1 || i >= kCols || j >= kRows ? kBlack : frameColour(i, j);
    });
    auto material = scene.textured("atlas.png");
    scene.camera()->getComponent<Camera>()->orthographicSize = 80;  // a world unit a pixel
    scene.display().clearColor = kBlue;
    for (int j = 0; j < kRows; ++j)
      for (int i = 0; i < kCols; ++i) {
        Object* o = scene.world().createObject("sprite");
        o->setLocalPosition({corner.x + float(i * kCell) + kCell / 2.0f, corner.y - float(j * kCell) - kCell / 2.0f, 0});
        Rect uv{float(1 + i * kCell) / kAtlas, float(1 + j * kCell) / kAtlas, float(kCell) / kAtlas,
                float(kCell) / kAtlas};
        o->addComponent<MeshFilter>()->setMesh(Mesh::quad({kCell, kCell}, {0.5f, 0.5f}, uv));
        o->addComponent<MeshRenderer>()->setSharedMaterial(material);
        sprites.push_back(o);
      }
  }
  // Draws a frame, with or without moving the sprites onto whole pixels;
  // returns the pairs drawn as copies.
  uint64_t draw(bool snap) {
    const bool was = GeometryBatch::pixelSnap();
    GeometryBatch::pixelSnap() = snap;
    const uint64_t before = GeometryBatch::counters().copies;
    scene.frame();
    GeometryBatch::pixelSnap() = was;
    return GeometryBatch::counters().copies - before;
  }
};

}  // namespace

TEST(SpriteCopy, FractionalUprightSpritesAreCopiedAndMatchTheirTriangles) {
  const Vec2 corners[] = {{-48, 32}, {-47.6f, 31.7f}, {-47.5f, 32.5f}, {-48.23f, 32.49f}};
  for (Vec2 corner : corners) {
    SCOPED_TRACE(::testing::Message() << "corner " << corner.x << ", " << corner.y);
    SpriteGrid grid(corner);
    grid.draw(false);
    const Frame triangles = grab(grid.scene.display());
    EXPECT_EQ(grid.draw(true), uint64_t(kCols * kRows)) << "every sprite takes the copy";
    const Frame copies = grab(grid.scene.display());

    // Each pixel of the copies shows what the triangles showed there or one
    // pixel away.
    int unmatched = 0;
    for (int y = 0; y < copies.h; ++y)
      for (int x = 0; x < copies.w; ++x) {
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy)
          for (int dx = -1; dx <= 1 && !found; ++dx) found = alike(copies.at(x, y), triangles.at(x + dx, y + dy));
        unmatched += !found;
      }
    EXPECT_EQ(unmatched, 0);

    // Edge to edge: every frame's colour covers exactly its sprite's pixels (no
    // overlap), and nothing behind shows between them (no gap).
    for (int j = 0; j < kRows; ++j)
      for (int i = 0; i < kCols; ++i) {
        int n = 0;
        for (const Color& c : copies.pixels) n += alike(c, frameColour(i, j), 1.5f / 255);
        EXPECT_EQ(n, kCell * kCell) << "frame " << i << ", " << j;
      }
    int gaps = 0;
    for (int y = 0; y < copies.h; ++y)
      for (int x = 0; x < copies.w; ++x) gaps += alike(copies.at(x, y), kBlue);
    EXPECT_EQ(gaps, 240 * 160 - kCols * kRows * kCell * kCell);
  }
}

// Turned or scaled sprites keep their triangles: a copy would lose the turn
// or stretch the picture by its rounding.
TEST(SpriteCopy, TurnedAndScaledSpritesKeepTheirTriangles) {
  struct Case {
    const char* name;
    Vec3 turn, scale;
  };
  const Case cases[] = {{"turned a little", {0, 0, 3}, {1, 1, 1}},
                        {"scaled up", {0, 0, 0}, {1.5f, 1.5f, 1}},
                        {"scaled down a hair", {0, 0, 0}, {0.99f, 1, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteGrid grid({-47.6f, 31.7f});
    for (Object* o : grid.sprites) {
      o->setLocalEulerAngles(c.turn);
      o->setLocalScale(c.scale);
    }
    EXPECT_EQ(grid.draw(true), 0u);
  }
}

// A whole picture reaches its texture's edges: drawn at its own size from a
// fractional place it is copied too, every texel once, none from beyond it.
TEST(SpriteCopy, AWholePictureAtAFractionalPlaceIsCopiedTexelForTexel) {
  RenderScene scene{120, 80};
  constexpr int kW = 20, kH = 10;
  auto shade = [](int x, int y) { return Color{float(10 + 10 * x) / 255, float(50 + 15 * y) / 255, 0.5f, 1}; };
  writePng(scene.dir.path() / "card.png", kW, kH, shade);
  scene.camera()->getComponent<Camera>()->orthographicSize = 40;  // a world unit a pixel
  scene.display().clearColor = kBlue;
  scene.tw.load(R"({"objects": [{"name": "card", "position": [3.3, -2.6, 0],
      "components": [{"type": "SpriteRenderer", "picture": "card.png"}]}]})");
  const uint64_t before = GeometryBatch::counters().copies;
  scene.frame();
  EXPECT_EQ(GeometryBatch::counters().copies - before, 1u);
  const Frame f = grab(scene.display());
  int shown = 0;
  for (int y = 0; y < f.h; ++y)
    for (int x = 0; x < f.w; ++x) shown += !alike(f.at(x, y), kBlue);
  EXPECT_EQ(shown, kW * kH);
  for (int ty = 0; ty < kH; ++ty)
    for (int tx = 0; tx < kW; ++tx) {
      int seen = 0;
      for (const Color& c : f.pixels) seen += alike(c, shade(tx, ty), 1.5f / 255);
      EXPECT_EQ(seen, 1) << "texel " << tx << "," << ty;
    }
}
