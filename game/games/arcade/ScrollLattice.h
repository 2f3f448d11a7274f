#pragma once
// A field of rows of cells that scrolls one row at a time: the hopping games
// keep their pads, islands and obstacles in it. Row 0 is the first row; a row
// is absent until it is set. scroll(-1) deletes the objects of row 0 and moves
// every row one index down (the last row becomes absent, to be generated);
// scroll(+1) deletes the last row and moves every row one index up (row 0
// becomes absent). Cells hold weak handles: an object deleted elsewhere (a
// sunk pad) reads as an empty cell.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace game {

class ScrollLattice {
 public:
  using Row = std::vector<engine::Handle<engine::Object>>;

  ScrollLattice() = default;
  ScrollLattice(int rows, int cols) { reset(rows, cols); }
  // Every row absent; nothing is deleted.
  void reset(int rows, int cols);
  int rows() const { return static_cast<int>(rows_.size()); }
  int cols() const { return cols_; }

  bool hasRow(int iy) const;
  // The object in a cell; null outside the field, in an absent row or a deleted object.
  engine::Object* at(int ix, int iy) const;
  // Makes the row present with these cells (missing columns are empty).
  void setRow(int iy, Row row);
  // Puts one object into a cell of a row, making the row present.
  void put(int ix, int iy, engine::Object* obj);
  // Deletes the objects of the row and makes it absent.
  void clearRow(int iy);
  // Deletes the row that leaves the field and shifts the others by one (dir -1 or +1).
  void scroll(int dir);
  // Every object of every present row, bottom row first, left to right.
  void forEach(const std::function<void(engine::Object&, int ix, int iy)>& fn) const;
  // Deletes everything and makes every row absent.
  void clear();

 private:
  std::vector<std::optional<Row>> rows_;
  int cols_ = 0;
};

}  // namespace game
