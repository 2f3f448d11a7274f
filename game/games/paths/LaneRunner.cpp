/*
 * Holds the template bodies of the lane-hopping runner and ties its buttons to RunLanes.
 * setUpLanes needs the road's ways and walker, so the road has to be set up first; after that a
 * press goes through hop to the lanes.
 */
#include "game/games/paths/LaneRunner.h"

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/menus/Menu.h"

namespace game {

template <class Road>
void LaneRunner<Road>::setUpLanes() {
  // These are copied once, so a later change of either setting needs another call. The this-> is
  // required because the base class depends on Road.
  lanes.scaleFar = this->walkerScaleFar;
  lanes.moveTime = walkerMoveTime;
  lanes.init(this->ways, *this->walkerObject(), this->object());
  Menu::AttachTouchAction(&this->object(), "button-up", engine::bindWeak(this, &LaneRunner::onUp));
  Menu::AttachTouchAction(&this->object(), "button-down", engine::bindWeak(this, &LaneRunner::onDown));
}

template <class Road>
void LaneRunner<Road>::hop(int dir, const engine::SoundRef& audio) {
  if (this->isInert() || this->HasEnded()) return;
  // A hop that the lanes refuse makes no sound.
  if (lanes.hop(dir)) this->playAudio(audio);
}

// The bodies are visible only here, so another Road needs its own line here and in the header.
template class LaneRunner<RunRoad>;
template class LaneRunner<RunRules>;

namespace {
template <class T>
void describeLanes(engine::TypeBuilder<T>& t) {
  t.setting("walkerMoveTime", &T::walkerMoveTime);
  t.setting("onForwardAudio", &T::onForwardAudio);
  t.setting("onBackAudio", &T::onBackAudio);
  t.call("moveWalkerComplete", &T::moveWalkerComplete);
}
}  // namespace

}  // namespace game

ENGINE_COMPONENT_NAMED(game::LaneRunner<game::RunRoad>, game::RunRoad, "LaneRunner<RunRoad>") { game::describeLanes(t); }
ENGINE_COMPONENT_NAMED(game::LaneRunner<game::RunRules>, game::RunRules, "LaneRunner<RunRules>") {
  game::describeLanes(t);
}
