/*
 * Stores the field as optional rows of weak handles, so an absent row differs from a present row
 * of empty cells. Scrolling moves whole rows between slots and leaves one slot absent for the
 * caller to fill. The objects themselves are not repositioned here.
 */
#include "game/games/arcade/ScrollLattice.h"

#include "game/framework/root/ObjBase.h"

namespace game {

void ScrollLattice::reset(int rows, int cols) {
  rows_.assign(static_cast<size_t>(rows > 0 ? rows : 0), std::nullopt);
  cols_ = cols > 0 ? cols : 0;
}

bool ScrollLattice::hasRow(int iy) const { return iy >= 0 && iy < rows() && rows_[static_cast<size_t>(iy)]; }

engine::Object* ScrollLattice::at(int ix, int iy) const {
  if (!hasRow(iy) || ix < 0 || ix >= cols_) return nullptr;
  const Row& row = *rows_[static_cast<size_t>(iy)];
  return static_cast<size_t>(ix) < row.size() ? row[static_cast<size_t>(ix)].get() : nullptr;
}

void ScrollLattice::setRow(int iy, Row row) {
  if (iy < 0 || iy >= rows()) return;
  // Keeps every present row exactly cols_ wide: longer input is cut, shorter input gets null
  // handles.
  row.resize(static_cast<size_t>(cols_));
  rows_[static_cast<size_t>(iy)] = std::move(row);
}

void ScrollLattice::put(int ix, int iy, engine::Object* obj) {
  if (iy < 0 || iy >= rows() || ix < 0 || ix >= cols_) return;
  auto& row = rows_[static_cast<size_t>(iy)];
  if (!row) row = Row(static_cast<size_t>(cols_));
  (*row)[static_cast<size_t>(ix)] = engine::Handle<engine::Object>(obj);
}

void ScrollLattice::clearRow(int iy) {
  if (!hasRow(iy)) return;
  for (auto& h : *rows_[static_cast<size_t>(iy)]) ObjBase::Delete(h.get());
  rows_[static_cast<size_t>(iy)].reset();
}

void ScrollLattice::scroll(int dir) {
  if (rows_.empty() || dir == 0) return;
  if (dir < 0) {
    clearRow(0);
    for (size_t i = 1; i < rows_.size(); ++i) rows_[i - 1] = std::move(rows_[i]);
    // A moved-from optional still holds a value, so without this reset the vacated row would count
    // as present.
    rows_.back().reset();
  } else {
    clearRow(rows() - 1);
    // Runs from the far end down so that each row is moved on before its slot is overwritten.
    for (size_t i = rows_.size() - 1; i > 0; --i) rows_[i] = std::move(rows_[i - 1]);
    rows_.front().reset();
  }
}

void ScrollLattice::forEach(const std::function<void(engine::Object&, int, int)>& fn) const {
  for (int iy = 0; iy < rows(); ++iy) {
    if (!hasRow(iy)) continue;
    // The row is held by reference during the calls, so fn must not scroll, replace or clear rows.
    const Row& row = *rows_[static_cast<size_t>(iy)];
    for (int ix = 0; ix < static_cast<int>(row.size()); ++ix)
      if (engine::Object* o = row[static_cast<size_t>(ix)].get()) fn(*o, ix, iy);
  }
}

void ScrollLattice::clear() {
  for (int iy = 0; iy < rows(); ++iy) clearRow(iy);
}

}  // namespace game
