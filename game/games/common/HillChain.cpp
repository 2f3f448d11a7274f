/*
 * Lays cloned tiles under one container and moves that container instead of the view. build
 * prepares the templates, the container and the first tiles and must succeed before the rest is
 * used; after that follow shifts the container and feed extends the chain from the tile with the
 * smallest x. The scrolled distance is read back from the container's position and feeds the bound
 * that next applies.
 */
#include "game/games/common/HillChain.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/common/Lookups.h"

namespace game {

float HillChain::halfScreen() const {
  const engine::Object* c = container.get();
  if (!c) return 0;
  return TouchObject::screenToWorldX(c->world().service<engine::Input>().screenWidth() / 2.0f);
}

bool HillChain::build(ObjBase& game, const std::string& containerName, float width, engine::Object* rider, Bound bound) {
  width_ = width;
  bound_ = std::move(bound);
  protos.clear();
  tiles.clear();
  for (engine::Object* o : Lookups::sortedContainer(game, containerName)) {
    o->setActive(false);
    protos.emplace_back(o);
  }
  if (protos.empty() || !(width > 0)) return false;
  bag_ = std::make_unique<Randomizer>(static_cast<int>(protos.size()));
  engine::Object* c = game.world().createObject(containerName + "-CONTAINER", &game.object());
  c->setPosition(protos[0]->position());
  container = c;
  // Set before any tile is drawn, because next asks distance, which has to be 0 at this point.
  startPos = c->position();
  if (rider) rider->setParent(c, true);
  const float half = halfScreen();
  // With a half screen of 960 and a width of 1000, behind is 2 and ahead is 3: tiles at 0 and
  // 1000, then at -1000, -2000 and -3000. The tile at 0 is counted in behind.
  const int behind = static_cast<int>(std::ceil(half / width + 1));
  const int ahead = static_cast<int>(std::ceil(half / width + 2));
  for (int i = 0; i < behind; ++i) addTile(i == 0 ? 0 : next(), {static_cast<float>(i) * width, 0, 0});
  for (int i = 1; i <= ahead; ++i) addTile(next(), {-static_cast<float>(i) * width, 0, 0});
  return true;
}

engine::Object* HillChain::addTile(int index, engine::Vec3 localPos) {
  engine::Object* proto = protos[static_cast<size_t>(index)].get();
  engine::Object* c = container.get();
  if (!proto || !c) return nullptr;
  engine::Object* tile = c->world().clone(proto, c);
  tile->setActive(true);
  tile->setLocalPosition(localPos);
  tiles.emplace_back(tile);
  return tile;
}

float HillChain::distance() const {
  const engine::Object* c = container.get();
  return c ? std::fabs(c->position().x - startPos.x) : 0.0f;
}

// The rider is a child of the container, so moving the container back by dx carries the rider to
// its start x along with the hills.
void HillChain::follow(const engine::Object& rider, engine::Vec3 riderStart) {
  engine::Object* c = container.get();
  if (!c) return;
  const float dx = rider.position().x - riderStart.x;
  c->setPosition(c->position() - engine::Vec3{dx, 0, 0});
}

int HillChain::next() {
  const int last = static_cast<int>(protos.size()) - 1;
  // A bound must return at least 0, or no draw is ever accepted and the loop below does not end.
  const int limit = bound_ ? bound_(distance(), last) : last;
  // The bag refills itself and 0 is always allowed, so this ends.
  for (;;) {
    const int a = bag_->getRandom();
    if (a <= limit) return a;
  }
}

void HillChain::feed() {
  engine::Object* least = nullptr;
  for (const auto& t : tiles)
    if (engine::Object* o = t.get(); o && (!least || o->position().x < least->position().x)) least = o;
  // Compares world positions but places by local ones, since the container moves. With a half
  // screen of 960 and a width of 1000, a tile is added once the foremost is right of -2960. Each
  // call adds one tile at most.
  if (least && least->position().x > -halfScreen() - 2 * width_)
    addTile(next(), least->localPosition() + engine::Vec3{-width_, 0, 0});
}

}  // namespace game
