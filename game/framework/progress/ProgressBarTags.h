#pragma once
// Tagged objects: the scene's objects tagged itemsTag, in the order of the
// numbers in their names (or shuffled), are switched on in proportion to the
// count; each cross hides one count's worth of them.
#include <string>
#include <vector>

#include "game/framework/progress/ProgressBar.h"

namespace game {

class ProgressBarTags : public ProgressBar {
 public:
  std::string itemsTag = "ITEM";
  bool random = false;   // shuffle instead of sorting
  int countCross = 0;    // crosses so far; Reset keeps them

  std::vector<engine::Object*> getItems();
  using ProgressBar::Redraw;
  // The first floor((count - countCross) * items / maximum) items are on.
  void Redraw(float count, bool inverted) override;
  // Counts a cross; n is not used.
  void SetCross(int n) override;

 private:
  bool fetched_ = false;
};

}  // namespace game
