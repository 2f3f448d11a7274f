#include "game/games/puzzles/TrayRemix.h"

#include "engine/core/Object.h"
#include "game/data/Randomizer.h"

namespace game {

void TrayRemix::halfForHalf(const std::vector<engine::Object*>& parts) {
  const int n = static_cast<int>(parts.size());
  if (n < 2) return;
  const int h = n / 2;
  Randomizer bag(h);
  // getRandom, not GetRandom: every part of the second half is taken once.
  for (int k = 0; k < h; ++k) swap(parts[k], parts[h + bag.getRandom()]);
}

void TrayRemix::swap(engine::Object* a, engine::Object* b) {
  if (!a || !b || a == b) return;
  engine::Object* parentA = a->parent();
  const engine::Vec3 posA = a->position();
  a->setParent(b->parent(), true);
  a->setPosition(b->position());
  b->setParent(parentA, true);
  b->setPosition(posA);
}

}  // namespace game
