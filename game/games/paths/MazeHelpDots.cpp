/*
 * Measures a route in x and y, cuts each corridor into equal steps and puts one dot at the start
 * of each step. The slots of helpPath fill from the front through the whole route, and whatever
 * lies behind the last one used is switched off.
 */
#include "game/games/paths/MazeHelpDots.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/framework/root/ObjBase.h"

namespace game {

void MazeHelpDots::hideFrom(size_t slot) {
  for (size_t k = slot; k < helpPath.size(); ++k)
    if (engine::Object* dot = helpPath[k].get()) dot->setActive(false);
}

int MazeHelpDots::shown() const {
  int n = 0;
  for (const auto& d : helpPath)
    if (d && d->activeSelf()) ++n;
  return n;
}

void MazeHelpDots::out(ObjBase& game, const NodeList& nodes, float alpha, engine::Object* proto, int spacing) {
  if (!proto || !nodes || spacing <= 0) {
    hideFrom(0);
    return;
  }
  const NodeVec& path = *nodes;
  auto segLength = [](const Node* p, const Node* q) { return std::hypot(q->point.x - p->point.x, q->point.y - p->point.y); };
  float total = 0;
  for (size_t i = 0; i + 1 < path.size(); ++i) total += segLength(path[i], path[i + 1]);
  // Rounding down the whole length never gives fewer slots than rounding down each corridor.
  // Corridors of 25 and 17 at spacing 10 get 4 slots and use 2 + 1, so hideFrom switches off the
  // fourth.
  const size_t slots = static_cast<size_t>(std::floor(total / spacing));
  if (helpPath.size() < slots) helpPath.resize(slots);
  size_t k = 0;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    const engine::Vec3 p = path[i]->point, q = path[i + 1]->point;
    const int c = static_cast<int>(std::floor(segLength(path[i], path[i + 1]) / spacing));
    for (int j = 0; j < c && k + j < helpPath.size(); ++j) {
      engine::ObjectRef& slot = helpPath[k + j];
      if (!slot) slot = engine::ObjectRef(game.world().clone(proto));
      engine::Object* dot = slot.get();
      dot->setName("trace-point-" + std::to_string(k + j));
      dot->setActive(true);
      dot->setParent(&game.object(), true);
      // t stays below 1, so the far junction is left to the next corridor: c = 2 gives 0 and 0.5.
      // The z of p is kept.
      const float t = static_cast<float>(j) / c;
      dot->setLocalPosition(p + engine::Vec3{q.x - p.x, q.y - p.y, 0} * t);
      ObjBase::SetAlpha(dot, alpha);
    }
    k += c;
  }
  hideFrom(k);
}

}  // namespace game
