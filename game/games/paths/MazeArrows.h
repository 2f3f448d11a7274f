#pragma once
// The four arrow buttons of a maze ("button-left", "button-right",
// "button-up", "button-down" below the game object): each gets its press as
// its tap action, and is shown full where a corridor leads that way from the
// walker's junction and dimmed where none does (a dimmed button still takes
// taps; its press finds no way). A missing button is logged and skipped.
#include <array>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Resources.h"

namespace game {

class Node;
class ObjBase;

class MazeArrows {
 public:
  enum Dir { Left = 0, Right = 1, Up = 2, Down = 3 };
  static constexpr float kDimmed = 0.3f;
  static engine::Vec2 dirOf(Dir d);
  static const char* buttonName(Dir d);

  std::array<engine::ObjectRef, 4> buttons;  // by Dir

  // Finds the buttons below `game` and attaches `press(dir)` to each.
  void attach(ObjBase& game, std::function<void(Dir)> press);
  // Full where a corridor leads from `from`, dimmed elsewhere (right, left, up, down).
  void dim(Node* from);
  // Switches the buttons' colliders on or off.
  void setColliders(bool on);

  // The first object named `name` below `game` with `action` as its tap
  // action; a missing one is logged and answers null.
  static engine::ObjectRef attachButton(ObjBase& game, const std::string& name, std::function<void()> action);
  static void setCollider(engine::Object* obj, bool on);
  // `action` as the object's tap action, with a touchable component when it has none.
  static void tapOn(engine::Object* button, std::function<void()> action);
};

}  // namespace game
