#pragma once
// A route through a picture: each child of the route object marks a point
// (its index is the number in its name), and `linesNames` says which points
// are joined ("1-2", "4,7" or "10 11"). The route builds a Node graph of them,
// one node per distinct point, gives every node a depth and a scale by its
// height (the lowest nearest and largest), and answers the node nearest to a
// position and the path with the fewest nodes between two positions.
//
// Node points are in the route's local space; scenes keep the route at the
// origin so that they are world points too. A route whose lines do not parse
// or name no child is logged once and answers nothing.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/framework/root/ObjBase.h"
#include "game/games/graph/Node.h"

namespace game {

class Route : public ObjBase {
 public:
  // ---- Settings ----
  std::vector<std::string> linesNames;
  float zNear = 10;
  float zFar = 90;
  float scaleNear = 1;
  float scaleFar = 0.5f;
  // When set, a copy of it is laid along each line to draw the route: at the
  // line's start, its forward (z) axis toward the end, stretched in z to the
  // line's length.
  engine::ObjectRef lineProto;

  // ---- State ----
  Node* nodes = nullptr;       // entry: the first end of the first line
  Node* lastNode = nullptr;    // the node of the child with the highest index
  std::vector<engine::Object*> objNodes;
  std::vector<engine::ObjectRef> lines;  // the copies of lineProto, under the route
  bool ready = false;

  void OnCreated() override;
  // Builds the graph anew from the children as they are now.
  void Init();
  Node* CreateMesh(const std::vector<std::string>& lineNames, const std::vector<engine::Object*>& objs);
  void CorrectZnScale();
  // The nearest node (depth included), or null when the route is unusable.
  Node* GetNode(engine::Vec3 point);
  // The fewest-node path between the nodes nearest to the two points; null
  // when there is none (or when the search stopped short of the goal).
  NodeList GetPath(engine::Vec3 source, engine::Vec3 dest);
  std::vector<engine::Vec3> GetRoute(engine::Vec3 source, engine::Vec3 dest);
  // The vectors from `node` to each neighbour, in world space.
  std::optional<std::vector<engine::Vec3>> collectAxis(const Node* node) const;
  // Two nodes linked both ways (kept by the route); returns the first.
  Node* createLoopNode(engine::Vec3 p1, const std::string& name1, engine::Vec3 p2, const std::string& name2);

  // "1-2" -> {1, 2}; absent without a separator or a number.
  static std::optional<std::vector<int>> getIndexes(const std::string& str);
  static NodeVec buildNodes(const NodeVec& nodeList);
  // The rotation that turns the forward (z) axis to `dir` with y kept up.
  static engine::Quat lookRotation(engine::Vec3 dir);

 private:
  engine::Object* getObjNode(int index) const;
  void outLine(engine::Vec3 from, engine::Vec3 to);
  NodePool pool_;
};

}  // namespace game
