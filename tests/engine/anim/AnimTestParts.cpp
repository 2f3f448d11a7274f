/*
 * Registers two components under fixed names and has the listener append a line to one shared
 * journal per completion call, so the order of calls can be read back.
 */
#include "AnimTestParts.h"

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT_NAMED(animtest::Tint, engine::Component, "AnimTestTint") {}

ENGINE_COMPONENT_NAMED(animtest::Listener, engine::Component, "AnimTestListener") {
  t.call("Done", &animtest::Listener::Done);
  t.call("DoneWith", &animtest::Listener::DoneWith);
  t.call("Again", &animtest::Listener::Again);
}

namespace animtest {

std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

void Listener::Done() { journal().push_back(object().name() + ":Done"); }

void Listener::DoneWith(engine::Object* o) {
  journal().push_back(object().name() + ":DoneWith " + (o ? o->name() : "none"));
}

void Listener::Again() {
  journal().push_back(object().name() + ":Again");
  // The completion goes by name, so it depends on "Done" being registered above; Again's own entry
  // is already written by then.
  engine::anim::moveTo(&object(), object().position() + engine::Vec3{1, 0, 0}, {.time = 0, .onComplete = "Done"});
}

}  // namespace animtest
