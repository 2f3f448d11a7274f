#pragma once
// The graph of a maze drawn in a scene. The designer marks every junction
// with a numbered marker (the children of the marker container) and lists the
// corridors as lines naming two marker numbers ("3-7", "3,7" or "3 7"). The
// build makes one node per distinct point, linked both ways along every line;
// the first end of the first line is the root (where the walker starts) and
// the node of the highest-numbered marker is the goal.
//
// The markers a line names move under the game object, keeping their world
// places; node points are relative to the game object. A line that cannot be
// read or names no marker is logged and skipped; no usable line, no
// container or an empty one gives no graph (logged), and the game that owns
// it stays inert.
//
// It also answers what the maze games ask of the graph: the depth size factor
// of a height, the neighbour toward an arrow, the nearest node and the route
// between two nodes, and the time of a step.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/games/graph/Node.h"

namespace game {

class ObjBase;

class MazeGraph {
 public:
  // ---- Filled by build ----
  std::vector<engine::Object*> objNodes;  // the markers by number
  Node* nodes = nullptr;                  // the root
  Node* lastNode = nullptr;               // the goal; null when no node has the goal's name
  std::vector<engine::ObjectRef> lines;   // the copies of the line template
  float yNear = 0;                        // least and greatest junction height
  float yFar = 0;

  // Collects the markers below `game`, builds the graph and its depth range.
  // `logGoalSearch` logs every node met while the goal is looked for. False
  // (logged) when no graph could be built.
  bool build(ObjBase& game, const std::string& containerName, const std::vector<std::string>& linesNames,
             engine::Object* lineProto, bool logGoalSearch = false);
  bool ready() const { return nodes != nullptr; }

  // The parts of a line name split at its separator; absent without one.
  static std::optional<std::vector<std::string>> getIndexStrs(const std::string& str);
  // The corridor's two ends (and any further numbers); absent when a part is
  // not a number or there are fewer than two.
  static std::optional<std::vector<int>> getIndexes(const std::string& str);

  // 1 at the lowest junction, scaleFar at the highest, clamped to 0..1; 1 for
  // a maze whose junctions all lie at one height.
  float getScaleRate(engine::Vec3 pos, float scaleFar) const;
  // The first neighbour of `from` less than 45 degrees off `dir`; null when none.
  static Node* getNodeTo(Node* from, engine::Vec2 dir);
  // The reachable node nearest to `pos` (first in walk order on a tie).
  Node* nearest(engine::Vec3 pos) const;
  // The fewest-node route, or absent when the search does not reach `to`.
  static NodeList route(Node* from, Node* to);
  // Seconds of a step from `from` to `to` at the speed for its main axis
  // scaled by `rate`; absent when that speed (or the rate) is zero.
  static std::optional<double> stepTime(engine::Vec3 from, engine::Vec3 to, engine::Vec2 speed, float rate);

  // The world position of a node point of `game`'s maze.
  static engine::Vec3 worldOf(const ObjBase& game, engine::Vec3 point);

 private:
  engine::Object* getObjNode(int index) const;
  Node* createMesh(ObjBase& game, const std::vector<std::string>& lineNames, engine::Object* lineProto,
                   bool logGoalSearch);
  void outLine(ObjBase& game, engine::Object* lineProto, engine::Vec3 from, engine::Vec3 to);
  void calcYFarNear();
  NodePool pool_;
};

}  // namespace game
