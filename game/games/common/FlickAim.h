#pragma once
// The dotted aiming trace of the flick games: a row of dots that shrink from
// the item outwards, laid along the throw (against the drag) and as long as
// the drag asks for.
//   makeTrace(game, dotProto, 10, 1, 0.2)   "TRACE" under the game, dots scaled 1 down to 0.2
//   drawTrace(trace, drag, 500, 300)         the dots over 500 units for a drag of 300 or more
//   slidingBody(piece)                       the piece's rigid body, made flat on the board when missing
#include "engine/core/Math.h"

namespace engine {
class Object;
class Rigidbody;
}

namespace game {

class FlickAim {
 public:
  FlickAim() = delete;
  // A new object "TRACE" under `parent` with n copies of `dotProto`, dot i
  // scaled from scaleMax (i = 0) to scaleMin (i = n - 1); without a template
  // the trace has no dots.
  static engine::Object* makeTrace(engine::Object& parent, engine::Object* dotProto, int n, float scaleMax,
                                   float scaleMin);
  // Lays the dots along the direction opposite to `drag`, over
  // maxLength x min(|drag|, maxDrag) / maxDrag.
  static void drawTrace(engine::Object* trace, engine::Vec2 drag, float maxLength, float maxDrag);
  // The object's rigid body, or a new one that slides on the board: no
  // gravity, drag 1, z and every rotation frozen. Either way it is swept (a
  // flicked piece is fast and must not pass through a thin border) and never
  // falls asleep.
  static engine::Rigidbody* slidingBody(engine::Object& piece);
};

}  // namespace game
