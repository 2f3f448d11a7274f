// A board that looks whole is a whole board: in every scene whose picture
// pieces are put right by moving or turning them (the swap jigsaw, the
// sliding tiles, the rotating tiles) no two pieces look alike, and no tile
// of the rotating kind looks upright when it is turned. The pieces are
// compared as they are drawn: the level is dealt, everything but the pieces
// is hidden, one frame is drawn headless and each piece's rectangle is cut
// from it. The memory pieces are left out: they never move, and a piece is
// found by its place, not its picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include <SDL.h>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "game/behaviours/ObjectDrag.h"
#include "game/behaviours/ObjectDragAxis.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/puzzles/GamePuzzle.h"
#include "game/games/puzzles/GamePuzzleRotate.h"
#include "game/games/puzzles/GamePyatnashki.h"
#include "tests/catalogue/SceneGames.h"
#include "tests/support/PlayFixture.h"

namespace testing_support {
namespace {

using engine::Object;

// Two pixels differ when a channel differs by more than this (of 255); two
// pieces look alike when fewer than kAlikeShare of their pixels differ. A
// smoke puff of light grey on cream is a difference; a gradient's step is not.
constexpr int kChannelStep = 12;
constexpr double kAlikeShare = 0.01;

const std::vector<std::string> kPieceGames = {"GamePuzzle", "GamePyatnashki", "GamePuzzleRotate"};

// A piece as drawn: its own renderers' rectangle on the screen, row by row
// from the top, each pixel as r, g, b, a.
struct Drawn {
  int w = 0, h = 0;
  std::vector<engine::Color> px;
  const engine::Color& at(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
  // A quarter turn clockwise, `turns` times (square pieces).
  Drawn turned(int turns) const {
    Drawn out = *this;
    for (int t = 0; t < turns; ++t) {
      Drawn next = out;
      std::swap(next.w, next.h);
      for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) next.px[static_cast<size_t>(x * next.w + (out.h - 1 - y))] = out.at(x, y);
      out = next;
    }
    return out;
  }
};

// The share of pixels that differ; 1 when the sizes differ.
double differing(const Drawn& a, const Drawn& b) {
  if (a.w != b.w || a.h != b.h || a.px.empty()) return 1;
  int n = 0;
  for (size_t k = 0; k < a.px.size(); ++k) {
    const engine::Color &p = a.px[k], &q = b.px[k];
    const float d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
    n += std::lround(d * 255) > kChannelStep;
  }
  return static_cast<double>(n) / static_cast<double>(a.px.size());
}

// The screen rectangle of the object's own renderers, as whole pixels inside it.
bool screenRect(const Object& o, int& x0, int& y0, int& x1, int& y1) {
  float ax = 1e9f, ay = 1e9f, bx = -1e9f, by = -1e9f;
  for (const auto& c : o.components()) {
    engine::Vec3 center, size;
    if (!c->localBounds(center, size)) continue;
    for (float sx : {-0.5f, 0.5f})
      for (float sy : {-0.5f, 0.5f}) {
        const engine::Vec3 p = o.transformPoint({center.x + sx * size.x, center.y + sy * size.y, center.z});
        ax = std::min(ax, p.x), bx = std::max(bx, p.x), ay = std::min(ay, p.y), by = std::max(by, p.y);
      }
  }
  if (ax > bx) return false;
  // World (x, y) to pixels from the top-left corner of the 1024 by 768 frame; one pixel in on each side.
  x0 = static_cast<int>(std::ceil(ax + 512)) + 1, x1 = static_cast<int>(std::floor(bx + 512)) - 1;
  y0 = static_cast<int>(std::ceil(384 - by)) + 1, y1 = static_cast<int>(std::floor(384 - ay)) - 1;
  return x0 < x1 && y0 < y1;
}

class PicturePieces : public PlayFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  // Hides everything but the cameras and the pieces' container with what it holds.
  void showOnly(Object* container) {
    for (Object* o = container; o->parent(); o = o->parent())
      for (Object* sibling : o->parent()->children())
        if (sibling != o) sibling->setActive(false);
    Object* top = container;
    while (top->parent()) top = top->parent();
    for (Object* root : world().roots())
      if (root != top && !root->getComponent<engine::Camera>()) root->setActive(false);
  }

  std::vector<Drawn> drawPieces(const std::vector<Object*>& pieces) {
    auto& display = world().service<engine::Display>();
    engine::DisplayOptions o;
    o.headless = true;
    o.drawOnlyWhenCaptured = true;
    EXPECT_TRUE(display.open(o));
    display.drawFrame();
    // The frame read once: RGBA bytes, rows from the top.
    const int fw = display.width(), fh = display.height();
    std::vector<Uint8> frame(static_cast<size_t>(fw * fh * 4));
    EXPECT_EQ(SDL_RenderReadPixels(display.renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, frame.data(), fw * 4), 0)
        << SDL_GetError();
    auto pixel = [&](int x, int y) {
      if (x < 0 || y < 0 || x >= fw || y >= fh) return engine::Color{0, 0, 0, 0};
      const Uint8* p = &frame[static_cast<size_t>((y * fw + x) * 4)];
      return engine::Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    };
    std::vector<Drawn> out;
    for (Object* p : pieces) {
      Drawn d;
      int x0, y0, x1, y1;
      if (screenRect(*p, x0, y0, x1, y1)) {
        d.w = x1 - x0, d.h = y1 - y0;
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x) d.px.push_back(pixel(x, y));
      }
      out.push_back(std::move(d));
    }
    return out;
  }
};

TEST_P(PicturePieces, NoTwoPiecesLookAlike) {
  const std::string scene = GetParam();
  const std::string kind = sceneGameOf(scene, kPieceGames);
  engine::Handle<game::Game> g(play<game::Game>(scene));
  ASSERT_TRUE(g) << scene << " has no game";
  // The pieces and, for the rotating tiles, each tile set upright as it is at home.
  std::vector<Object*> pieces;
  auto collect = [&] {
    pieces.clear();
    if (auto* j = dynamic_cast<game::GamePuzzle*>(g.get()))
      for (auto& h : j->items) pieces.push_back(h ? &h->object() : nullptr);
    if (auto* s = dynamic_cast<game::GamePyatnashki*>(g.get()))
      for (auto& h : s->items) pieces.push_back(h ? &h->object() : nullptr);
    if (auto* r = dynamic_cast<game::GamePuzzleRotate*>(g.get()))
      for (auto& h : r->items) pieces.push_back(h ? &h->object() : nullptr);
    std::erase_if(pieces, [](Object* p) { return !p || !p->activeInHierarchy(); });
    return pieces.size() > 1;
  };
  ASSERT_TRUE(stepUntil(collect, 5)) << scene << ": no pieces";
  auto* rotating = dynamic_cast<game::GamePuzzleRotate*>(g.get());
  if (rotating)
    for (size_t k = 0; k < rotating->items.size() && k < rotating->itemsStartRots.size(); ++k)
      if (auto& h = rotating->items[k]) h->object().setLocalEulerAngles(rotating->itemsStartRots[k]);
  auto* game = dynamic_cast<game::PictureGame*>(g.get());
  ASSERT_TRUE(game && game->container()) << scene;
  showOnly(game->container());

  const std::vector<Drawn> drawn = drawPieces(pieces);
  std::ostringstream alike;
  for (size_t a = 0; a < drawn.size(); ++a) {
    ASSERT_FALSE(drawn[a].px.empty()) << scene << ": piece " << pieces[a]->name() << " is not on the screen";
    for (size_t b = a + 1; b < drawn.size(); ++b)
      if (const double share = differing(drawn[a], drawn[b]); share < kAlikeShare)
        alike << "\n  " << pieces[a]->name() << " and " << pieces[b]->name() << " (" << share * 100 << "% differ)";
    if (rotating && drawn[a].w == drawn[a].h)
      for (int turns = 1; turns <= 3; ++turns)
        if (const double share = differing(drawn[a], drawn[a].turned(turns)); share < kAlikeShare)
          alike << "\n  " << pieces[a]->name() << " and itself turned " << turns << " quarter(s) (" << share * 100
                << "% differ)";
  }
  EXPECT_TRUE(alike.str().empty()) << scene << " (" << kind << ") has pieces that look alike:" << alike.str();
}

INSTANTIATE_TEST_SUITE_P(Scenes, PicturePieces, ::testing::ValuesIn(scenesPlaying(kPieceGames)),
                         [](const auto& info) { return paramName(info.param); });

}  // namespace
}  // namespace testing_support
