/*
 * Shows progress as a row of child objects in which the one at the current count is lit and pulses
 * while the others are dimmed. The first frame collects and sorts the children, and a redraw then
 * walks that list and sets alpha and pulse item by item. The pulse component is not used as a C++
 * type here: it is found, added, configured and stopped through the type registry, by setting and
 * call names.
 */
#include "game/framework/ProgressBarAssembledOne.h"

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/framework/PUBLIC.h"

namespace game {

namespace {

// Settings written from code carry no object references.
class NoReferences : public engine::ReadContext {
 public:
  void deferObject(const engine::Json&, std::string, std::function<void(engine::Object*)>) override {}
};

// Goes through the setting's own reader, with "/" and the name as the path. A name the type does
// not have leaves the component as it is.
void writeSetting(engine::Component& c, const engine::TypeInfo& info, const char* name, const engine::Json& value) {
  const engine::SettingDesc* s = info.findSetting(name);
  if (!s) return;
  NoReferences ctx;
  std::string error;
  s->read(c, value, ctx, std::string("/") + name, error);
}

// typeid of a reference gives the object's concrete class, not engine::Component, so the entry
// found lists the pulse's own settings and calls.
const engine::TypeInfo* infoOf(const engine::Component& c) {
  return engine::TypeRegistry::instance().find(std::type_index(typeid(c)));
}

}  // namespace

void ProgressBarAssembledOne::OnFirstFrame() {
  std::vector<engine::Object*> children = GetChildsList();
  // Sorting has to come before the list is stored: Redraw takes an item's place in it as its step
  // number.
  PUBLIC::SortByIndex(children);
  items.assign(children.begin(), children.end());
  maxCount = static_cast<int>(items.size());
  Redraw();
  ready = true;
}

// The pulse is reached through the type table by its scene name, so the bar
// works in scenes made before the pulse component is linked in.
engine::Component* ProgressBarAssembledOne::pulseOf(engine::Object* item) {
  const engine::TypeInfo* pulse = engine::TypeRegistry::instance().find(kPulseType);
  if (!pulse) return nullptr;
  for (const auto& c : item->components()) {
    if (c->removed()) continue;
    const engine::TypeInfo* info = infoOf(*c);
    if (info && info->isA(pulse)) return c.get();
  }
  return nullptr;
}

void ProgressBarAssembledOne::stopPulse(engine::Component* pulse) {
  const engine::TypeInfo* info = infoOf(*pulse);
  if (!info) return;
  if (const engine::CallDesc* stop = info->findCall("Stop")) {
    stop->invoke(*pulse, {});
  } else {
    // A pulse type without a "Stop" call is switched through its flag instead.
    writeSetting(*pulse, *info, "onScale", false);
  }
}

// An item that already has a pulse is only told to play and keeps its own settings. Otherwise a
// pulse is added and given the settings below, with startOnAwake in place of a "Play" call.
void ProgressBarAssembledOne::startPulse(engine::Object* item) {
  if (engine::Component* pulse = pulseOf(item)) {
    const engine::TypeInfo* info = infoOf(*pulse);
    if (const engine::CallDesc* play = info ? info->findCall("Play") : nullptr) play->invoke(*pulse, {});
    return;
  }
  if (!engine::TypeRegistry::instance().find(kPulseType)) {
    engine::log::warningOnce("ProgressBarAssembledOne: no pulse component \"ObjectScale\"; the highlight does not pulse");
    return;
  }
  engine::Component* pulse = item->addComponent(kPulseType);
  const engine::TypeInfo* info = pulse ? infoOf(*pulse) : nullptr;
  if (!info) return;
  // Shrinks to 0.9 and back once a second, over and over, from its first frame.
  writeSetting(*pulse, *info, "scaleTo", 0.9);
  writeSetting(*pulse, *info, "scaleTime", 1.0);
  writeSetting(*pulse, *info, "loop", true);
  writeSetting(*pulse, *info, "startOnAwake", true);
}

void ProgressBarAssembledOne::Redraw(float count, bool /*inverted*/) {
  doRedraw = false;
  for (size_t i = 0; i < items.size(); ++i) {
    engine::Object* item = items[i].get();
    // A deleted child leaves an empty slot, so the step numbers of the items after it do not
    // shift.
    if (!item) continue;
    // Counts start at 1: a count of 3 lights items[2], and 0 lights none. The match is exact, so
    // 2.5 lights none either.
    if (static_cast<float>(i + 1) == count) {
      SetAlpha(item, alphaOn);
      startPulse(item);
    } else {
      SetAlpha(item, alphaOff);
      if (engine::Component* pulse = pulseOf(item)) stopPulse(pulse);
    }
  }
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ProgressBarAssembledOne, game::ProgressBar, "ProgressBarAssembledOne") {
  using T = game::ProgressBarAssembledOne;
  t.setting("alphaOn", &T::alphaOn);
  t.setting("alphaOff", &T::alphaOff);
}
