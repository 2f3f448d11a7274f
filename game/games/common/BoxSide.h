#pragma once
// A side of a square cell, with its unit direction (y up) and its opposite.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace game {

enum class BoxSide { none = -1, top = 0, right = 1, bottom = 2, left = 3 };

inline engine::Vec2 GateDir(BoxSide s) {
  switch (s) {
    case BoxSide::top: return {0, 1};
    case BoxSide::right: return {1, 0};
    case BoxSide::bottom: return {0, -1};
    case BoxSide::left: return {-1, 0};
    default: return {0, 0};
  }
}

// The opposite side; anything but the four sides gives top.
inline BoxSide NextSide(BoxSide s) {
  switch (s) {
    case BoxSide::top: return BoxSide::bottom;
    case BoxSide::right: return BoxSide::left;
    case BoxSide::bottom: return BoxSide::top;
    case BoxSide::left: return BoxSide::right;
    default: return BoxSide::top;
  }
}

inline std::string toString(BoxSide s) {
  switch (s) {
    case BoxSide::top: return "top";
    case BoxSide::right: return "right";
    case BoxSide::bottom: return "bottom";
    case BoxSide::left: return "left";
    default: return "none";
  }
}

}  // namespace game

ENGINE_ENUM_NAMES(game::BoxSide, {"none", game::BoxSide::none}, {"top", game::BoxSide::top},
                  {"right", game::BoxSide::right}, {"bottom", game::BoxSide::bottom}, {"left", game::BoxSide::left})
