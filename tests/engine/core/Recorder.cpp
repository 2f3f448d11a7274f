/*
 * Registers Recorder so that scenes can set its label and invoke its calls.
 */
#include "tests/engine/core/Recorder.h"

ENGINE_COMPONENT_NAMED(coretest::Recorder, engine::Component, "Recorder") {
  t.setting("label", &coretest::Recorder::label);
  t.call("Ping", &coretest::Recorder::Ping);
  t.call("Say", &coretest::Recorder::Say);
}
