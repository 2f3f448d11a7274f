#pragma once
// A list of sound clips drawn from a shuffle bag: every clip once before any
// comes again, never the same twice in a row. An empty list plays nothing.
#include <memory>
#include <vector>

#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"

namespace game {

class ObjBase;

class ClipBag {
 public:
  // A new bag over the indexes of `clips` (kept by reference: the game's own setting).
  void fill(const std::vector<engine::SoundRef>& clips);
  // Plays the next clip on `who`'s audio; its length, else `fallback` (also for an empty list).
  double play(ObjBase& who, double fallback = 0);

 private:
  const std::vector<engine::SoundRef>* clips_ = nullptr;
  std::unique_ptr<Randomizer> bag_;
};

}  // namespace game
