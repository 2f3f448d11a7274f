#pragma once
// The endless hills of the riding games: tile templates (the numbered
// children of a container) laid side by side under one scrolling container
// that also holds the rider, so the landscape moves under a rider that keeps
// its place on the screen. Tiles are added ahead (towards -x) as it scrolls;
// which templates may come next widens with the distance, by the game's rule.
//
//   chain.build(game, "HILLS", 1000, rider, bound);   // false: no template
//   chain.follow(rider, riderStart);                  // every frame
//   chain.distance(); chain.feed();
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/data/Randomizer.h"

namespace engine {
class Object;
}

namespace game {

class ObjBase;

class HillChain {
 public:
  // The highest template number allowed at a scrolled distance, given the last number.
  using Bound = std::function<int(float distance, int last)>;

  // Takes and hides the templates, makes "<containerName>-CONTAINER" under the
  // game at template 0, moves the rider into it and lays the tiles that cover
  // the screen: template 0 first, then random ones behind and ahead.
  bool build(ObjBase& game, const std::string& containerName, float width, engine::Object* rider, Bound bound);
  // How far the hills have scrolled since they were built.
  float distance() const;
  // Shifts the hills so that the rider is back at the start's x.
  void follow(const engine::Object& rider, engine::Vec3 riderStart);
  // One more tile ahead when the foremost one is not yet two tiles past the screen's edge.
  void feed();
  // The next template number: bag draws above the bound are thrown away.
  int next();

  std::vector<engine::Handle<engine::Object>> protos;
  std::vector<engine::Handle<engine::Object>> tiles;  // in placing order; never removed
  engine::Handle<engine::Object> container;
  engine::Vec3 startPos;

 private:
  engine::Object* addTile(int index, engine::Vec3 localPos);
  float halfScreen() const;
  std::unique_ptr<Randomizer> bag_;
  Bound bound_;
  float width_ = 1000;
};

}  // namespace game
