#pragma once
// Collects projected triangles and hands them to SDL_RenderGeometry in as few
// calls as the texture and blend changes allow; on the software renderer
// upright rectangles on whole pixels go to SDL as rectangle copies.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/core/Math.h"
#include "engine/render/Rounding.h"

namespace engine {

enum class BlendMode { Alpha, Additive, None };

inline SDL_BlendMode toSdl(BlendMode b) {
  switch (b) {
    case BlendMode::Additive: return SDL_BLENDMODE_ADD;
    case BlendMode::None: return SDL_BLENDMODE_NONE;
    default: return SDL_BLENDMODE_BLEND;
  }
}

inline SDL_Color toSdlColor(Color c) {
  return SDL_Color{colourByte(c.r), colourByte(c.g), colourByte(c.b), colourByte(c.a)};
}

inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// What the batches handed to SDL, summed over every batch since the start.
struct DrawCounters {
  uint64_t copies = 0;     // pairs drawn as picture copies
  uint64_t triangles = 0;  // triangles drawn by the rasteriser
};

class GeometryBatch {
 public:
  static DrawCounters& counters() {
    static DrawCounters c;
    return c;
  }
  // Upright sprites drawn at their own size are moved onto whole pixels so that
  // they take the picture copy (on by default; off draws every one of them as
  // triangles, where they are placed).
  static bool& pixelSnap() {
    static bool on = true;
    return on;
  }

  explicit GeometryBatch(SDL_Renderer* r) : renderer_(r) {
    SDL_RendererInfo info;
    software_ = r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // The lists of the last batch, with their room: a frame of many sprites
    // then allocates nothing.
    vertices_.swap(spare().vertices);
    indices_.swap(spare().indices);
  }
  ~GeometryBatch() {
    flush();
    indices_.clear();
    vertices_.swap(spare().vertices);
    indices_.swap(spare().indices);
  }
  GeometryBatch(const GeometryBatch&) = delete;
  GeometryBatch& operator=(const GeometryBatch&) = delete;

  // Starts a group of triangles drawn with this texture (may be null) and blend;
  // returns the index of the first vertex to add.
  int begin(SDL_Texture* texture, BlendMode blend) {
    if (texture != texture_ || blend != blend_) {
      flush();
      texture_ = texture;
      blend_ = blend;
      copyBlendSet_ = false;
      textureW_ = textureH_ = 0;
      if (texture_) SDL_QueryTexture(texture_, nullptr, nullptr, &textureW_, &textureH_);
      textureWf_ = float(textureW_);
      textureHf_ = float(textureH_);
    }
    return static_cast<int>(vertices_.size());
  }
  void vertex(float x, float y, SDL_Color c, float u, float v) {
    vertices_.push_back(SDL_Vertex{SDL_FPoint{x, y}, c, SDL_FPoint{u, v}});
  }
  // One triangle by vertex indices (as returned by begin() plus offsets).
  //
  // SDL's software renderer draws two triangles in a row that share an edge
  // and form an upright rectangle as a picture copy. That copy is only right
  // when the texture runs along the screen axes (it loses a quarter-turned
  // picture), and it rounds its rectangles to whole pixels and texels. So on
  // the software renderer a pair of one colour that runs along the axes and
  // lies exactly on whole pixels and texels away from the texture's edges is
  // drawn here as a rectangle copy of its own, and any other pair gets a
  // zero-area triangle on a vertex of its own between its two triangles,
  // which keeps both on the true triangle path: copies of pairs off the grid
  // (a scaled panel, the parts of a large picture cut up below, a part at the
  // texture's edge) side by side left one-pixel seams and steps. A pair drawn
  // at its picture's own size (one pixel a texel) is first moved by less than
  // half a pixel onto whole pixels: the shift does not show on a flat sprite
  // and the copy is many times faster than the rasteriser.
  //
  // Large textured triangles are handed over in smaller parts: SDL's software
  // rasteriser goes wrong on them (a big picture drawn whole, or a sprite
  // scaled well beyond the screen, drew stripes of other pictures or crashed).
  void triangle(int a, int b, int c) { split(a, b, c, 0); }

  // A quad of the caller's: its four corners (projected) and its two
  // triangles as indices 0 to 3 into them. On the software renderer an
  // upright quad of one colour whose picture runs along the screen axes goes
  // straight to a rectangle copy (moved onto whole pixels first when it shows
  // its picture at one pixel a texel), without the search for pairs among the
  // triangles. One whose picture the atlas keeps turned a quarter is copied
  // turned back when it shows it at one pixel a texel: SDL's rasteriser reads
  // such a part one texel off along the turned side (a row of what lies
  // beyond it shows, its last row is lost). Any other quad takes the triangle
  // path.
  void quad(const SDL_Vertex (&c)[4], const int* tri) {
    int q[4];
    if (software_ && renderer_ && coversRectangle(c, tri, q) && uniformColour(c)) {
      const bool upright = pictureAlongAxes(c, q);
      const bool turned = !upright && texture_ && pictureAlongAxes(c, q, true);
      if (upright || turned) {
        SDL_Vertex ul = c[q[0]], ur = c[q[1]], lr = c[q[2]];
        const bool snapped = pixelSnap() && texture_ && onePixelATexel(ul, lr, turned);
        if (snapped) {
          const float dx = roundHalfAway(ul.position.x) - ul.position.x;
          const float dy = roundHalfAway(ul.position.y) - ul.position.y;
          for (SDL_Vertex* v : {&ul, &ur, &lr})
            v->position = {roundHalfAway(v->position.x + dx), roundHalfAway(v->position.y + dy)};
        }
        const bool whole = onWholePixelsAndTexels(ul) && onWholePixelsAndTexels(lr);
        if (whole && (upright || (snapped && onWholePixelsAndTexels(ur)))) {
          if (upright) copyRect(ul, lr);
          else copyTurned(ul, ur, lr);
          last_[0] = -1;
          ++counters().copies;
          return;
        }
      }
    }
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), c, c + 4);
    triangle(base + tri[0], base + tri[1], base + tri[2]);
    triangle(base + tri[3], base + tri[4], base + tri[5]);
  }
  std::vector<SDL_Vertex>& vertices() { return vertices_; }
  std::vector<int>& indices() { return indices_; }

  void flush() {
    drawPending();
    if (colourMod_ && texture_) {
      SDL_SetTextureColorMod(texture_, 255, 255, 255);
      SDL_SetTextureAlphaMod(texture_, 255);
    }
    colourMod_ = false;
    vertices_.clear();
    midpoints_.clear();
    clampedUpTo_ = 0;
    last_[0] = -1;
  }

 private:
  struct Lists {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
  };
  static Lists& spare() {
    thread_local Lists lists;
    return lists;
  }

  // Hands the triangles gathered so far to SDL; the vertices stay, as later
  // triangles of the same texture may still use them.
  void drawPending() {
    if (!indices_.empty() && renderer_) {
      if (texture_) {
        if (software_) keepSamplesInside();
        SDL_SetTextureBlendMode(texture_, toSdl(blend_));
      } else {
        SDL_SetRenderDrawBlendMode(renderer_, toSdl(blend_));
      }
      SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                         indices_.data(), static_cast<int>(indices_.size()));
    }
    indices_.clear();
  }

  // SDL's software rasteriser reads the texel at u (or v) times the size, so
  // an edge coordinate of exactly 1 reads one past the last column or row:
  // stray pixels from beyond the picture, or a crash past the end of a large
  // texture. Edge coordinates are drawn at the centres of the edge texels.
  void keepSamplesInside() {
    if (textureW_ <= 0 || textureH_ <= 0) return;
    const float du = 0.5f / float(textureW_), dv = 0.5f / float(textureH_);
    for (size_t i = clampedUpTo_; i < vertices_.size(); ++i) {
      SDL_FPoint& t = vertices_[i].tex_coord;
      t.x = std::clamp(t.x, du, 1 - du);
      t.y = std::clamp(t.y, dv, 1 - dv);
    }
    clampedUpTo_ = vertices_.size();
  }

  static SDL_Vertex lerp(const SDL_Vertex& p, const SDL_Vertex& q, float t) {
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    auto mixByte = [&](Uint8 a, Uint8 b) {
      return static_cast<Uint8>(roundToInt(std::clamp(mix(a, b), 0.0f, 255.0f)));
    };
    SDL_Vertex v;
    v.position = {mix(p.position.x, q.position.x), mix(p.position.y, q.position.y)};
    v.color = {mixByte(p.color.r, q.color.r), mixByte(p.color.g, q.color.g), mixByte(p.color.b, q.color.b),
               mixByte(p.color.a, q.color.a)};
    v.tex_coord = {mix(p.tex_coord.x, q.tex_coord.x), mix(p.tex_coord.y, q.tex_coord.y)};
    return v;
  }

  // Large textured triangles go to SDL's software rasteriser in smaller parts.
  void split(int a, int b, int c, int depth) {
    if (!software_ || !texture_ || depth >= 6) {
      add(a, b, c, depth == 0);
      return;
    }
    const SDL_FPoint pa = vertices_[size_t(a)].position, pb = vertices_[size_t(b)].position,
                     pc = vertices_[size_t(c)].position;
    const float w = std::max({pa.x, pb.x, pc.x}) - std::min({pa.x, pb.x, pc.x});
    const float h = std::max({pa.y, pb.y, pc.y}) - std::min({pa.y, pb.y, pc.y});
    if (w <= kLargestPart && h <= kLargestPart) {
      add(a, b, c, depth == 0);
      return;
    }
    const int ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
    split(a, ab, ca, depth + 1);
    split(ab, b, bc, depth + 1);
    split(ca, bc, c, depth + 1);
    split(ab, bc, ca, depth + 1);
  }
  static constexpr float kLargestPart = 256;

  // The middle of an edge, one vertex for every triangle that shares the edge
  // and worked out from its ends in one order: parts of neighbouring triangles
  // then meet on exactly the same points, with no gap between them.
  int midpoint(int a, int b) {
    if (a > b) std::swap(a, b);
    const uint64_t key = (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
    if (auto it = midpoints_.find(key); it != midpoints_.end()) return it->second;
    const int m = static_cast<int>(vertices_.size());
    vertices_.push_back(lerp(vertices_[size_t(a)], vertices_[size_t(b)], 0.5f));
    midpoints_.emplace(key, m);
    return m;
  }

  // whole: the triangle is one of the caller's, not a part cut from one (parts
  // share their corners with their neighbours and are never moved).
  void add(int a, int b, int c, bool whole) {
    if (software_ && last_[0] >= 0 && sharesEdge(a, b, c)) {
      int q[4];
      if (alongScreenAxes(a, b, c) && uprightRectangle(a, b, c, q) && uniformColour(q) &&
          ((whole && lastWhole_ && snapToPixels(q)), copiesExactly(q))) {
        indices_.resize(indices_.size() - 3);
        copy(q);
        last_[0] = -1;  // the pair is done; the next triangle starts afresh
        ++counters().copies;
        --counters().triangles;
        return;
      }
      SDL_Vertex v = vertices_.back();
      v.color.a = 0;
      int s = static_cast<int>(vertices_.size());
      vertices_.push_back(v);
      indices_.insert(indices_.end(), {s, s, s});
    }
    indices_.insert(indices_.end(), {a, b, c});
    ++counters().triangles;
    lastWhole_ = whole;
    last_[0] = a;
    last_[1] = b;
    last_[2] = c;
  }

  // Moves an upright rectangle (corners upper left, upper right, lower right,
  // lower left) that shows its picture part at one pixel a texel onto whole
  // pixels, all corners by the same shift of under half a pixel.
  bool snapToPixels(const int q[4]) {
    if (!pixelSnap() || !texture_) return false;
    SDL_Vertex& ul = vertices_[size_t(q[0])];
    if (!onePixelATexel(ul, vertices_[size_t(q[2])])) return false;
    const float dx = roundHalfAway(ul.position.x) - ul.position.x;
    const float dy = roundHalfAway(ul.position.y) - ul.position.y;
    for (int k = 0; k < 4; ++k) {
      SDL_FPoint& p = vertices_[size_t(q[k])].position;
      p.x = roundHalfAway(p.x + dx);
      p.y = roundHalfAway(p.y + dy);
    }
    return true;
  }

  bool uniformColour(const int q[4]) const {
    const SDL_Vertex c[4] = {vertices_[size_t(q[0])], vertices_[size_t(q[1])], vertices_[size_t(q[2])],
                             vertices_[size_t(q[3])]};
    return uniformColour(c);
  }

  // Draws an upright pair on whole pixels and texels as a rectangle copy (a
  // fill without a texture), after the triangles gathered before it. Handing
  // SDL the rectangle itself spares it finding the rectangle in the triangles.
  void copy(const int q[4]) { copyRect(vertices_[size_t(q[0])], vertices_[size_t(q[2])]); }
  // The same from the upper left and lower right corners.
  void copyRect(const SDL_Vertex& ul, const SDL_Vertex& lr) {
    drawPending();
    if (!renderer_) return;
    const SDL_Rect dst{roundToInt(ul.position.x), roundToInt(ul.position.y),
                       roundToInt(lr.position.x - ul.position.x), roundToInt(lr.position.y - ul.position.y)};
    const SDL_Color c = ul.color;
    if (!texture_) {
      SDL_SetRenderDrawBlendMode(renderer_, toSdl(blend_));
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
      SDL_RenderFillRect(renderer_, &dst);
      return;
    }
    const float u0 = ul.tex_coord.x * textureWf_, u1 = lr.tex_coord.x * textureWf_;
    const float v0 = ul.tex_coord.y * textureHf_, v1 = lr.tex_coord.y * textureHf_;
    const SDL_Rect src{roundToInt(std::min(u0, u1)), roundToInt(std::min(v0, v1)),
                       roundToInt(std::fabs(u1 - u0)), roundToInt(std::fabs(v1 - v0))};
    const int flip = (u1 < u0 ? SDL_FLIP_HORIZONTAL : 0) | (v1 < v0 ? SDL_FLIP_VERTICAL : 0);
    prepareCopy(c);
    if (flip) SDL_RenderCopyEx(renderer_, texture_, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
    else SDL_RenderCopy(renderer_, texture_, &src, &dst);
  }

  // The texture's tint and blend for a copy in colour c.
  void prepareCopy(const SDL_Color& c) {
    if (!colourMod_ || c.r != mod_.r || c.g != mod_.g || c.b != mod_.b || c.a != mod_.a) {
      SDL_SetTextureColorMod(texture_, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(texture_, c.a);
      mod_ = c;
      colourMod_ = true;
    }
    if (!copyBlendSet_) SDL_SetTextureBlendMode(texture_, toSdl(blend_));
    copyBlendSet_ = true;
  }
  // A quarter-turned part from its screen corners upper left, upper right and
  // lower right: the part's rectangle in the texture, turned a quarter (and
  // mirrored where the corners say so) about the screen rectangle's centre.
  void copyTurned(const SDL_Vertex& ul, const SDL_Vertex& ur, const SDL_Vertex& lr) {
    drawPending();
    const SDL_Color c = ul.color;
    const float u0 = ul.tex_coord.x * textureWf_, v0 = ul.tex_coord.y * textureHf_;
    const float u1 = lr.tex_coord.x * textureWf_, v1 = lr.tex_coord.y * textureHf_;
    const SDL_Rect src{roundToInt(std::min(u0, u1)), roundToInt(std::min(v0, v1)), roundToInt(std::fabs(u1 - u0)),
                       roundToInt(std::fabs(v1 - v0))};
    const int x0 = roundToInt(ul.position.x), y0 = roundToInt(ul.position.y);
    const int w = roundToInt(lr.position.x) - x0, h = roundToInt(lr.position.y) - y0;
    // The part's rectangle before the turn, centred where the picture shows.
    const SDL_FRect dst{float(x0) + float(w - src.w) / 2, float(y0) + float(h - src.h) / 2, float(src.w),
                        float(src.h)};
    // Which corner of the part shows at the screen's upper left: its right
    // side (u1 > u0) means a quarter back against the clock, its left side a
    // quarter with it; the part read downwards along the top (v1 side) or
    // upwards tells whether it is mirrored as well.
    const bool fromRight = u0 > u1;
    const bool downAlongTop = ur.tex_coord.y * textureHf_ > v0;
    const double angle = fromRight ? 270 : 90;
    const bool mirrored = fromRight != downAlongTop;
    prepareCopy(c);
    SDL_RenderCopyExF(renderer_, texture_, &src, &dst, angle, nullptr,
                      mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
  }
  // The two triangles of a quad use all four corners and share a diagonal of
  // the upright rectangle the corners form; q gets the corners as upper left,
  // upper right, lower right, lower left.
  static bool coversRectangle(const SDL_Vertex (&c)[4], const int* tri, int q[4]) {
    float x0 = c[0].position.x, x1 = x0, y0 = c[0].position.y, y1 = y0;
    for (const SDL_Vertex& v : c) {
      x0 = std::min(x0, v.position.x);
      x1 = std::max(x1, v.position.x);
      y0 = std::min(y0, v.position.y);
      y1 = std::max(y1, v.position.y);
    }
    if (x0 == x1 || y0 == y1) return false;
    int slotOf[4], found = 0;
    for (int i = 0; i < 4; ++i) {
      const SDL_FPoint& p = c[i].position;
      const int slot = p.x == x0 && p.y == y0 ? 0 : p.x == x1 && p.y == y0 ? 1 : p.x == x1 && p.y == y1 ? 2
                     : p.x == x0 && p.y == y1 ? 3 : -1;
      if (slot < 0 || (found & (1 << slot))) return false;
      found |= 1 << slot;
      q[slot] = i;
      slotOf[i] = slot;
    }
    int inFirst = 0, inSecond = 0;
    for (int k = 0; k < 3; ++k) {
      inFirst |= 1 << tri[k];
      inSecond |= 1 << tri[3 + k];
    }
    auto three = [](int m) { return m == 7 || m == 11 || m == 13 || m == 14; };
    const int shared = inFirst & inSecond;
    if (!three(inFirst) || !three(inSecond) || (inFirst | inSecond) != 15) return false;
    int ends[2], n = 0;
    for (int i = 0; i < 4; ++i)
      if (shared & (1 << i)) ends[n++] = slotOf[i];
    return n == 2 && (ends[0] + ends[1]) % 2 == 0;  // opposite corners: 0 and 2, or 1 and 3
  }
  static bool uniformColour(const SDL_Vertex (&c)[4]) {
    auto packed = [](const SDL_Color& k) {
      uint32_t v;
      std::memcpy(&v, &k, sizeof v);
      return v;
    };
    const uint32_t first = packed(c[0].color);
    return packed(c[1].color) == first && packed(c[2].color) == first && packed(c[3].color) == first;
  }
  // u changes from the left corners to the right ones and not down a side, v
  // from the top corners to the bottom ones and not along an edge. Turned: the
  // part lies turned a quarter in its texture, u running down the sides and v
  // along the top and bottom.
  static bool pictureAlongAxes(const SDL_Vertex (&c)[4], const int q[4], bool turned = false) {
    auto same = [](float a, float b) { return std::fabs(a - b) < 1e-6f; };
    auto t = [&](int k) {
      const SDL_FPoint p = c[q[k]].tex_coord;
      return turned ? SDL_FPoint{p.y, p.x} : p;
    };
    const SDL_FPoint ul = t(0), ur = t(1), lr = t(2), ll = t(3);
    return same(ul.x, ll.x) && same(ur.x, lr.x) && same(ul.y, ur.y) && same(ll.y, lr.y) && !same(ul.x, ur.x) &&
           !same(ul.y, ll.y);
  }
  bool onePixelATexel(const SDL_Vertex& ul, const SDL_Vertex& lr, bool turned = false) const {
    const float w = lr.position.x - ul.position.x, h = lr.position.y - ul.position.y;
    const float across = std::fabs(lr.tex_coord.x - ul.tex_coord.x) * textureWf_;
    const float down = std::fabs(lr.tex_coord.y - ul.tex_coord.y) * textureHf_;
    const float tw = turned ? down : across, th = turned ? across : down;
    return std::fabs(w - tw) <= 1e-2f && std::fabs(h - th) <= 1e-2f;
  }
  // A whole quad's copy reads exactly its picture part, up to the texture's
  // edges (only triangles need their samples pulled inside).
  bool onWholePixelsAndTexels(const SDL_Vertex& v) const {
    auto whole = [](float f) { return nearlyWhole(f); };
    if (!whole(v.position.x) || !whole(v.position.y)) return false;
    if (!texture_) return true;
    const float tx = v.tex_coord.x * textureWf_, ty = v.tex_coord.y * textureHf_;
    return whole(tx) && whole(ty) && tx > -0.5f && ty > -0.5f && tx < textureWf_ + 0.5f && ty < textureHf_ + 0.5f;
  }

  // The picture copy of a pair matches its triangles only when its corners lie
  // on whole pixels and its picture part on whole texels away from the
  // texture's edges (where keepSamplesInside pulls the coordinates inwards).
  bool copiesExactly(const int q[4]) const {
    auto whole = [](float v) { return nearlyWhole(v); };
    for (int k = 0; k < 4; ++k) {
      const SDL_Vertex& v = vertices_[size_t(q[k])];
      if (!whole(v.position.x) || !whole(v.position.y)) return false;
      if (!texture_) continue;
      const float tx = v.tex_coord.x * float(textureW_), ty = v.tex_coord.y * float(textureH_);
      if (!whole(tx) || !whole(ty) || tx < 0.5f || ty < 0.5f || tx > float(textureW_) - 0.5f ||
          ty > float(textureH_) - 0.5f)
        return false;
    }
    return true;
  }
  bool sharesEdge(int a, int b, int c) const {
    int shared = 0;
    for (int i : last_) shared += (i == a) + (i == b) + (i == c);
    return shared == 2;
  }
  // The distinct corners of the last triangle and (a, b, c); false unless four.
  bool pairCorners(int a, int b, int c, int corners[4]) const {
    int n = 0;
    for (int i : {last_[0], last_[1], last_[2], a, b, c}) {
      bool seen = false;
      for (int k = 0; k < n; ++k) seen |= corners[k] == i;
      if (!seen) {
        if (n == 4) return false;
        corners[n++] = i;
      }
    }
    return n == 4;
  }
  // Across the four corners of the pair, texture u changes exactly where x
  // does and v exactly where y does.
  bool alongScreenAxes(int a, int b, int c) const {
    int corners[4];
    if (!pairCorners(a, b, c, corners)) return false;
    auto same = [](float p, float q) { return std::fabs(p - q) < 1e-4f; };
    for (int i = 0; i < 4; ++i)
      for (int k = i + 1; k < 4; ++k) {
        const SDL_Vertex& p = vertices_[size_t(corners[i])];
        const SDL_Vertex& q = vertices_[size_t(corners[k])];
        if (same(p.position.x, q.position.x) != same(p.tex_coord.x, q.tex_coord.x)) return false;
        if (same(p.position.y, q.position.y) != same(p.tex_coord.y, q.tex_coord.y)) return false;
      }
    return true;
  }
  // The pair's corners as upper left, upper right, lower right, lower left
  // (SDL's y runs down) when they form an exact upright rectangle.
  bool uprightRectangle(int a, int b, int c, int out[4]) const {
    int corners[4];
    if (!pairCorners(a, b, c, corners)) return false;
    float x0 = vertices_[size_t(corners[0])].position.x, x1 = x0;
    float y0 = vertices_[size_t(corners[0])].position.y, y1 = y0;
    for (int i : corners) {
      const SDL_FPoint& p = vertices_[size_t(i)].position;
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    if (x0 == x1 || y0 == y1) return false;
    int found = 0;
    for (int i : corners) {
      const SDL_FPoint& p = vertices_[size_t(i)].position;
      int slot = p.x == x0 && p.y == y0 ? 0 : p.x == x1 && p.y == y0 ? 1 : p.x == x1 && p.y == y1 ? 2
               : p.x == x0 && p.y == y1 ? 3 : -1;
      if (slot < 0) return false;
      out[slot] = i;
      found |= 1 << slot;
    }
    return found == 15;
  }

  SDL_Renderer* renderer_;
  int last_[3] = {-1, -1, -1};
  bool lastWhole_ = false;
  size_t clampedUpTo_ = 0;  // vertices before this one have their samples kept inside
  bool copyBlendSet_ = false;  // the texture's blend mode is set to blend_ for copies
  bool colourMod_ = false;   // the texture's colour and alpha mod are set to mod_
  SDL_Color mod_{255, 255, 255, 255};
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 0, textureH_ = 0;
  float textureWf_ = 0, textureHf_ = 0;  // the same as floats
  BlendMode blend_ = BlendMode::Alpha;
  bool software_ = false;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::unordered_map<uint64_t, int> midpoints_;
};

}  // namespace engine
