/*
 * Registers the message log under a plain name, so scene JSON can create it and climbing messages
 * can call it.
 */
#include "engine/core/TypeRegistry.h"
#include "tests/game/behaviours/motion_fixture.h"

ENGINE_COMPONENT_NAMED(motion_test::MotionMessageLog, engine::Component, "MotionMessageLog") {
  t.call("MessageManager", &motion_test::MotionMessageLog::MessageManager);
}
