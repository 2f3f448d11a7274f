/*
 * Connects a maze's arrow buttons to a press callback and shows which ways are open. attach fills
 * the buttons array, which dim and setColliders then walk through; a button not found stays as an
 * empty entry that both pass over. The open ways come from MazeGraph::getNodeTo, asked with the
 * direction of the arrow.
 */
#include "game/games/paths/MazeArrows.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Colliders.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/paths/MazeGraph.h"

namespace game {

// Up is positive y, matching the points of the maze graph.
engine::Vec2 MazeArrows::dirOf(Dir d) {
  switch (d) {
    case Left: return {-1, 0};
    case Right: return {1, 0};
    case Up: return {0, 1};
    default: return {0, -1};
  }
}

const char* MazeArrows::buttonName(Dir d) {
  switch (d) {
    case Left: return "button-left";
    case Right: return "button-right";
    case Up: return "button-up";
    default: return "button-down";
  }
}

void MazeArrows::attach(ObjBase& game, std::function<void(Dir)> press) {
  // The lambda holds its own copies of press and d, so it stays valid after attach returns.
  for (Dir d : {Left, Right, Up, Down})
    buttons[d] = attachButton(game, buttonName(d), [press, d] { press(d); });
}

void MazeArrows::dim(Node* from) {
  // With a null junction getNodeTo finds nothing, so all the buttons found are dimmed.
  for (Dir d : {Right, Left, Up, Down})
    if (engine::Object* b = buttons[d].get())
      ObjBase::SetAlpha(b, MazeGraph::getNodeTo(from, dirOf(d)) ? 1.0f : kDimmed);
}

void MazeArrows::setColliders(bool on) {
  for (const auto& b : buttons) setCollider(b.get(), on);
}

engine::ObjectRef MazeArrows::attachButton(ObjBase& game, const std::string& name, std::function<void()> action) {
  engine::Object* b = game.findWithNameDeep(name);
  if (!b) {
    engine::log::warningOnce(game.object().name() + ": no \"" + name + "\" button; that press is left out");
    return {};
  }
  tapOn(b, std::move(action));
  return engine::ObjectRef(b);
}

void MazeArrows::tapOn(engine::Object* button, std::function<void()> action) {
  // A plain picture becomes a button.
  button->getOrAddComponent<TouchObject>();
  Menu::attachTapAction(button, std::move(action));
}

void MazeArrows::setCollider(engine::Object* obj, bool on) {
  if (!obj) return;
  // Switches all colliders of that type on the object, as there may be more than one.
  for (engine::Collider* c : obj->getComponents<engine::Collider>()) c->setEnabled(on);
}

}  // namespace game
