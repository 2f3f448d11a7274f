#pragma once
// The board of the sliding-tile puzzle: a grid of cells, each holding one tile
// object or nothing, with one empty cell. It answers which way a tile may
// slide and how far in world units, and shuffles the board by a random walk
// of the empty cell made of legal moves only, so the board stays solvable.
//
// Cell (x, y): x grows to the right, y downward on screen, so a slide to row
// y + 1 has the world direction (0, -1).
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace game {

class MatrixObjs {
 public:
  // The grid size from the objects' world positions (distinct x values are the
  // columns, distinct y values the rows, compared exactly); the objects fill
  // the cells in reading order.
  explicit MatrixObjs(const std::vector<engine::Object*>& objs, engine::Random* random = nullptr);
  MatrixObjs(int nx, int ny, const std::vector<engine::Object*>& objs, engine::Random* random = nullptr);

  void Init(int nx, int ny, const std::vector<engine::Object*>& objs);

  engine::Object* GetObject(int x, int y) const;
  void SetObject(int x, int y, engine::Object* obj);
  // The cell of the object; (-1, -1) when it is in none.
  engine::Vec2 GetPos(const engine::Object* obj) const;
  // The world displacement by which the tile may slide into the empty cell; (0, 0) when it may not.
  engine::Vec2 GetFreeDir(const engine::Object* obj) const;
  engine::Vec2 GetFreeDir(int x, int y) const;
  bool IsMovable(int x, int y) const;
  // A movable neighbour of the cell, chosen at random; the cell itself when there is none.
  engine::Vec2 GetRandomPos(int x, int y);
  // Walks the empty cell at random, one legal move a step (2 to 2.5 moves per cell).
  void Remix();

  int nx = 0;
  int ny = 0;
  // matrix[x][y]; an empty cell holds nothing.
  std::vector<std::vector<engine::Handle<engine::Object>>> matrix;

 private:
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < nx && y < ny; }
  engine::Random& random() const { return random_ ? *random_ : engine::Random::global(); }
  engine::Random* random_ = nullptr;
};

}  // namespace game
