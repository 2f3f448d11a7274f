/*
 * Registers an Input-phase hook that gives the canvas one position with its pressed and released
 * flags.
 */
#include "app/CanvasPointer.h"

#include "engine/input/Input.h"
#include "engine/render/CanvasSystem.h"

namespace app {

// The hook keeps references to both services, so they must outlive it.
void connectCanvasPointer(engine::World& world) {
  engine::Input& input = world.service<engine::Input>();
  engine::CanvasSystem& canvas = world.service<engine::CanvasSystem>();
  // Input's own hook runs at -1000; components come after the whole Input phase.
  world.addHook(
      engine::Phase::Input,
      [&input, &canvas](double) {
        const auto& fingers = input.fingers();
        if (!fingers.empty()) {
          const engine::Finger& f = fingers.front();
          // Between Began and Ended both flags are false and only the position matters.
          canvas.pointer(f.position, f.phase == engine::TouchPhase::Began, f.phase == engine::TouchPhase::Ended);
          return;
        }
        canvas.pointer(input.mousePosition(), input.mousePressed(), input.mouseReleased());
      },
      -900);
}

}  // namespace app
