#pragma once
// The row of help dots a maze lays along a route: copies of a dot template
// under the game object, at least `spacing` apart along each corridor from
// its first junction on (the route's last junction gets none), all at one
// alpha. Dots are kept by slot and reused by later routes; the slots a
// shorter route leaves over are switched off.
#include <vector>

#include "engine/core/Resources.h"
#include "game/games/graph/Node.h"

namespace game {

class ObjBase;

class MazeHelpDots {
 public:
  std::vector<engine::ObjectRef> helpPath;  // the dots by slot; empty slots hold no object

  // Lays the dots along `nodes`; with no route, no template or no positive
  // spacing every dot is switched off.
  void out(ObjBase& game, const NodeList& nodes, float alpha, engine::Object* proto, int spacing);
  // The dots switched on now.
  int shown() const;

 private:
  void hideFrom(size_t slot);
};

}  // namespace game
