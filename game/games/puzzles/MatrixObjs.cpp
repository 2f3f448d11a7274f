/*
 * Keeps a grid of object handles for a sliding puzzle and shuffles it by moving a gap about. The
 * constructors settle the grid size and Init fills the cells; an empty handle is a gap. GetFreeDir
 * tells where a tile can slide and how far, IsMovable and GetRandomPos build on it, and Remix uses
 * them to make its moves. The grid and the objects' world positions must change together, since
 * GetFreeDir reads both.
 */
#include "game/games/puzzles/MatrixObjs.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Log.h"

namespace game {

using engine::Object;
using engine::Vec2;

MatrixObjs::MatrixObjs(const std::vector<Object*>& objs, engine::Random* random) : random_(random) {
  std::vector<float> xs, ys;
  for (Object* o : objs) {
    if (!o) continue;
    const engine::Vec3 p = o->position();
    // Exact comparison: tiles off the grid by a rounding error make a column of their own.
    if (std::find(xs.begin(), xs.end(), p.x) == xs.end()) xs.push_back(p.x);
    if (std::find(ys.begin(), ys.end(), p.y) == ys.end()) ys.push_back(p.y);
  }
  // Positions only give the grid its size; cells are filled in list order, so the list has to run
  // row by row.
  Init(static_cast<int>(xs.size()), static_cast<int>(ys.size()), objs);
}

MatrixObjs::MatrixObjs(int nx_, int ny_, const std::vector<Object*>& objs, engine::Random* random)
    : random_(random) {
  Init(nx_, ny_, objs);
}

void MatrixObjs::Init(int nx_, int ny_, const std::vector<Object*>& objs) {
  nx = std::max(0, nx_);
  ny = std::max(0, ny_);
  matrix.assign(static_cast<size_t>(nx), std::vector<engine::Handle<Object>>(static_cast<size_t>(ny)));
  if (nx > 0) {
    for (size_t i = 0; i < objs.size(); ++i) {
      // With nx = 3, index 7 goes to y = 2, x = 1. A null entry leaves a gap, and objects beyond
      // the last row are left out.
      const int y = static_cast<int>(i) / nx;
      const int x = static_cast<int>(i) - nx * y;
      if (y < ny) matrix[x][y] = objs[i];
    }
  }
  engine::log::info("matrix size = " + std::to_string(nx) + " : " + std::to_string(ny));
}

Object* MatrixObjs::GetObject(int x, int y) const { return inside(x, y) ? matrix[x][y].get() : nullptr; }

void MatrixObjs::SetObject(int x, int y, Object* obj) {
  if (inside(x, y)) matrix[x][y] = obj;
}

Vec2 MatrixObjs::GetPos(const Object* obj) const {
  if (obj)
    for (int x = 0; x < nx; ++x)
      for (int y = 0; y < ny; ++y)
        if (matrix[x][y].get() == obj) return {static_cast<float>(x), static_cast<float>(y)};
  return {-1, -1};
}

Vec2 MatrixObjs::GetFreeDir(const Object* obj) const {
  const Vec2 p = GetPos(obj);
  return GetFreeDir(static_cast<int>(p.x), static_cast<int>(p.y));
}

Vec2 MatrixObjs::GetFreeDir(int x, int y) const {
  Vec2 d{0, 0};
  if (!inside(x, y)) return d;
  // Later tests overwrite earlier ones, so with several gaps the one at y - 1 wins. GetObject
  // returns null outside the grid too, hence the range tests.
  if (x < nx - 1 && !GetObject(x + 1, y)) d = {1, 0};
  if (x > 0 && !GetObject(x - 1, y)) d = {-1, 0};
  if (y < ny - 1 && !GetObject(x, y + 1)) d = {0, -1};
  if (y > 0 && !GetObject(x, y - 1)) d = {0, 1};
  Object* self = GetObject(x, y);
  if ((d.x == 0 && d.y == 0) || !self) return d;

  // Measured on a neighbouring tile in the empty cell's column or row.
  const engine::Vec3 p3 = self->position();
  const Vec2 p{p3.x, p3.y};
  Vec2 target = p;
  if (d.x != 0) {
    const int cx = x + static_cast<int>(d.x);
    Object* n = GetObject(cx, y + 1);
    if (!n) n = GetObject(cx, y - 1);
    if (n) target.x = n->position().x;
  } else {
    // Grid rows grow downward while world y grows upward.
    const int cy = y - static_cast<int>(d.y);
    Object* n = GetObject(x + 1, cy);
    if (!n) n = GetObject(x - 1, cy);
    if (n) target.y = n->position().y;
  }
  // The direction gives only the sign and the neighbour gives the length: 1.5 between columns
  // turns (1, 0) into (1.5, 0). With no neighbour to measure on, the length is 0 and IsMovable
  // says no.
  const float dist = std::hypot(target.x - p.x, target.y - p.y);
  return {d.x * dist, d.y * dist};
}

bool MatrixObjs::IsMovable(int x, int y) const {
  if (!GetObject(x, y)) return false;
  const Vec2 d = GetFreeDir(x, y);
  return d.x != 0 || d.y != 0;
}

Vec2 MatrixObjs::GetRandomPos(int x, int y) {
  // 0 and 4 both point to +x: the right-hand cell comes first twice as often.
  double angle = random().rangeInt(0, 5) * std::numbers::pi / 2;
  for (int i = 0; i < 4; ++i) {
    // Rounding is needed because cos and sin of quarter turns do not give exact zeros in floating
    // point.
    const int cx = static_cast<int>(std::lround(std::cos(angle) + x));
    const int cy = static_cast<int>(std::lround(std::sin(angle) + y));
    if (IsMovable(cx, cy)) return {static_cast<float>(cx), static_cast<float>(cy)};
    angle += std::numbers::pi / 2;
  }
  return {static_cast<float>(x), static_cast<float>(y)};
}

void MatrixObjs::Remix() {
  int a = -1, b = -1;
  for (int x = 0; x < nx; ++x)
    for (int y = 0; y < ny; ++y)
      if (!GetObject(x, y)) {
        a = x;
        b = y;
      }
  if (a < 0) {
    engine::log::warning("MatrixObjs: the board has no empty cell; nothing to shuffle");
    return;
  }
  const float cells = static_cast<float>(nx * ny);
  // A 3 by 3 grid gives 18 to 22 tries. When no tile beside the gap can move, GetRandomPos returns
  // the gap's own cell and the try is skipped.
  const int count = static_cast<int>(std::floor(random().range(2 * cells, 2.5f * cells)));
  engine::log::info("mix count=" + std::to_string(count));
  for (int i = 0; i < count; ++i) {
    const Vec2 c = GetRandomPos(a, b);
    const int cx = static_cast<int>(c.x), cy = static_cast<int>(c.y);
    Object* obj = GetObject(cx, cy);
    if (!obj) continue;
    const Vec2 d = GetFreeDir(cx, cy);
    if (d.x == 0 && d.y == 0) continue;
    obj->setPosition(obj->position() + engine::Vec3{d.x, d.y, 0});
    SetObject(cx, cy, nullptr);
    SetObject(a, b, obj);
    // The cell the tile has left is the new gap.
    a = cx;
    b = cy;
  }
}

}  // namespace game
