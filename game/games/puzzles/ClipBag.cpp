/*
 * Draws clips through a bag of indexes: fill() sets the list, play() returns the clip's length.
 */
#include "game/games/puzzles/ClipBag.h"

#include "game/framework/root/ObjBase.h"
#include "game/games/puzzles/PicturePuzzle.h"

namespace game {

void ClipBag::fill(const std::vector<engine::SoundRef>& clips) {
  // The list must outlive this object, and a change of its length needs a new fill().
  clips_ = &clips;
  bag_ = std::make_unique<Randomizer>(static_cast<int>(clips.size()));
}

double ClipBag::play(ObjBase& who, double fallback) {
  if (!clips_ || clips_->empty() || !bag_) return fallback;
  const int pick = bag_->GetRandom();
  if (pick < 0 || pick >= static_cast<int>(clips_->size())) return fallback;
  const engine::SoundRef& clip = (*clips_)[static_cast<size_t>(pick)];
  who.playAudio(clip);
  const double length = PicturePuzzle::clipLength(who.world(), clip);
  return length > 0 ? length : fallback;
}

}  // namespace game
