/*
 * Registers DragMessageLog and its MessageManager call with the engine's type registry.
 */
#include "engine/core/TypeRegistry.h"
#include "tests/game/behaviours/drag_fixture.h"

ENGINE_COMPONENT_NAMED(drag_test::DragMessageLog, engine::Component, "DragMessageLog") {
  t.call("MessageManager", &drag_test::DragMessageLog::MessageManager);
}
