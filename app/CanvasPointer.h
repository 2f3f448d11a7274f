#pragma once
// Hands each frame's primary pointer (the first finger, else the mouse) to the
// canvas buttons, right after input has read the frame.
#include "engine/core/World.h"

namespace app {

void connectCanvasPointer(engine::World& world);

}  // namespace app
