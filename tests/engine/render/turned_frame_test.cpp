// Atlas frames that the packer stores turned a quarter (clockwise, the
// picture's bottom-left corner at the frame's top left): drawn upright at one
// pixel a texel, every texel of the picture shows once, with nothing lost at
// any edge and nothing of the neighbouring texels.
#include <cmath>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/GeometryBatch.h"
#include "tests/engine/render/RenderScene.h"

using namespace engine;
using namespace render_test;

namespace {

bool alike(Color a, Color b, float tolerance = 1.5f / 255) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

std::vector<Color> grab(Display& d, int& w, int& h) {
  w = d.width();
  h = d.height();
  std::vector<Uint32> argb(size_t(w * h));
  SDL_RenderReadPixels(d.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4);
  std::vector<Color> out;
  for (Uint32 p : argb) out.push_back({float((p >> 16) & 255) / 255, float((p >> 8) & 255) / 255, float(p & 255) / 255, 1});
  return out;
}

TEST(TurnedFrame, ShowsEveryTexelOnceAtAnyPlaceUprightOrMirrored) {
  constexpr int kW = 21, kH = 10;  // the picture as shown
  constexpr int kX0 = 3, kY0 = 2;  // its frame's corner in the atlas
  constexpr int kAtlasW = 16, kAtlasH = 26;
  auto shade = [](int x, int y) { return Color{float(10 + 10 * x) / 255, float(50 + 15 * y) / 255, 0.5f, 1}; };
  struct Case {
    Vec2 at;
    Vec2 scale;  // -1: mirrored on that axis
  };
  const Case cases[] = {{{0, 0}, {1, 1}},   {{3.3f, -2.6f}, {1, 1}}, {{-7.5f, 4.5f}, {1, 1}},
                        {{0.4f, 0}, {-1, 1}}, {{0, 0.4f}, {1, -1}},  {{2, 3}, {-1, -1}}};
  for (const Case& k : cases) {
    const Vec2 at = k.at;
    SCOPED_TRACE(::testing::Message() << "at " << at.x << ", " << at.y << " scaled " << k.scale.x << ", " << k.scale.y);
    RenderScene scene{120, 80};
    // Atlas texel (kX0 + kH - 1 - y, kY0 + x) holds picture pixel (x, y); black around it.
    writePng(scene.dir.path() / "atlas.png", kAtlasW, kAtlasH, [&](int ax, int ay) {
      const int x = ay - kY0, y = kH - 1 - (ax - kX0);
      return x < 0 || y < 0 || x >= kW || y >= kH ? kBlack : shade(x, y);
    });
    scene.camera()->getComponent<Camera>()->orthographicSize = 40;  // a world unit a pixel
    scene.display().clearColor = kBlue;
    Object* o = scene.world().createObject("turned");
    o->setLocalPosition({at.x, at.y, 0});
    o->setLocalScale({k.scale.x, k.scale.y, 1});
    auto mesh = Mesh::quad({kW, kH});
    // Corners bottom-left, top-left, top-right, bottom-right of the picture,
    // each at its texel corner in the frame (v measured from the atlas's top).
    const float x0 = float(kX0) / kAtlasW, x1 = float(kX0 + kH) / kAtlasW;
    const float y0 = float(kY0) / kAtlasH, y1 = float(kY0 + kW) / kAtlasH;
    mesh->uvs = {Vec2{x0, 1 - y0}, Vec2{x1, 1 - y0}, Vec2{x1, 1 - y1}, Vec2{x0, 1 - y1}};
    o->addComponent<MeshFilter>()->setMesh(mesh);
    o->addComponent<MeshRenderer>()->setSharedMaterial(scene.textured("atlas.png"));
    scene.frame();

    int w = 0, h = 0;
    const std::vector<Color> f = grab(scene.display(), w, h);
    int shown = 0, black = 0;
    for (const Color& c : f) {
      shown += !alike(c, kBlue);
      black += alike(c, kBlack);
    }
    EXPECT_EQ(black, 0) << "texels from beyond the frame";
    EXPECT_EQ(shown, kW * kH);
    int missing = 0;
    for (int ty = 0; ty < kH; ++ty)
      for (int tx = 0; tx < kW; ++tx) {
        int seen = 0;
        for (const Color& c : f) seen += alike(c, shade(tx, ty));
        missing += seen != 1;
      }
    EXPECT_EQ(missing, 0) << "texels not shown exactly once";
    // The picture's way round: its first column left of its last (right of it
    // mirrored), its first row above its last (below it mirrored).
    auto where = [&](Color want) {
      for (int i = 0; i < w * h; ++i)
        if (alike(f[size_t(i)], want)) return std::pair<int, int>{i % w, i / w};
      return std::pair<int, int>{-1, -1};
    };
    const auto first = where(shade(0, 0)), right = where(shade(kW - 1, 0)), down = where(shade(0, kH - 1));
    EXPECT_EQ(first.first < right.first, k.scale.x > 0);
    EXPECT_EQ(first.second < down.second, k.scale.y > 0);
  }
}

}  // namespace
