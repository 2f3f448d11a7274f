/*
 * Registers the message log's type and makes its MessageManager callable by name.
 */
#include "engine/core/TypeRegistry.h"
#include "tests/game/behaviours/anim_fixture.h"

ENGINE_COMPONENT_NAMED(anim_test::MessageLog, engine::Component, "AnimTestMessageLog") {
  t.call("MessageManager", &anim_test::MessageLog::MessageManager);
}
