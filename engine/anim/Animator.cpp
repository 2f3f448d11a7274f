/*
 * Runs a small state machine over the ClipAnimation of the same object. The controller file is
 * read on first need, by the first frame or by an earlier trigger, into tables of states and
 * triggers. Triggers, the start state and the end of a clip all go through enter, which records
 * the state and starts its clip. Ends come back through the onEnded callback installed at
 * creation.
 */
#include "engine/anim/Animator.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

ENGINE_COMPONENT_NAMED(engine::Animator, engine::Component, "Animator") {
  t.setting("controller", &engine::Animator::controller);
  t.call("SetTrigger", &engine::Animator::setTrigger);
}

namespace engine {

void Animator::OnCreated() {
  ClipAnimation* c = object().getComponent<ClipAnimation>();
  if (!c) c = object().addComponent<ClipAnimation>();
  clips_ = c;
  // The callback holds a Handle rather than this, so a clip that ends after the animator is gone
  // does nothing.
  c->onEnded = [self = Handle<Animator>(this)](const std::string& clip) {
    if (Animator* a = self.get()) a->clipEnded(clip);
  };
}

// A trigger that came before the first frame has already set state_, and the start state must not
// replace it.
void Animator::OnFirstFrame() {
  if (load() && state_.empty() && !start_.empty()) enter(start_);
}

// Reads the file once; later calls return the first outcome, so a broken controller stays off and
// is logged once. Single bad entries are dropped while the rest stays usable.
bool Animator::load() {
  if (loaded_) return ok_;
  loaded_ = true;
  std::string file = "animators/" + controller + ".json";
  auto text = world().content().readText(file);
  if (!text) {
    log::error("animator on \"" + object().name() + "\": no file \"" + file + "\" in the content");
    return false;
  }
  Json doc = Json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    log::error("animator " + file + ": not a JSON object");
    return false;
  }
  const Json& states = doc.value("states", Json::object());
  const Json& triggers = doc.value("triggers", Json::object());
  if (!states.is_object() || !triggers.is_object()) {
    log::error("animator " + file + ": expected \"states\" and \"triggers\" objects");
    return false;
  }
  for (auto& [name, s] : states.items()) {
    StateInfo info;
    if (s.is_object()) {
      info.clip = s.value("clip", std::string());
      if (s.contains("speed") && s["speed"].is_number()) info.speed = s["speed"].get<float>();
      if (s.contains("next")) {
        if (s["next"].is_string()) info.next = s["next"].get<std::string>();
        else log::error("animator " + file + ": /states/" + name + "/next: expected the name of a state");
      }
      if (s.contains("restart")) {
        if (s["restart"].is_boolean()) info.restart = s["restart"].get<bool>();
        else log::error("animator " + file + ": /states/" + name + "/restart: expected true or false");
      }
    } else {
      log::error("animator " + file + ": /states/" + name + ": expected an object");
      continue;
    }
    states_[name] = info;
  }
  // Needs its own pass, because next may name a state that comes later in the file. Names left
  // after it exist in states_, which the at() in enter relies on.
  for (auto& [name, info] : states_) {
    if (!info.next.empty() && !states_.count(info.next)) {
      log::error("animator " + file + ": /states/" + name + "/next: no state \"" + info.next + "\"");
      info.next.clear();
    }
  }
  for (auto& [name, target] : triggers.items()) {
    if (!target.is_string() || !states_.count(target.get<std::string>())) {
      log::error("animator " + file + ": /triggers/" + name + ": expected the name of a state");
      continue;
    }
    triggers_[name] = target.get<std::string>();
  }
  start_ = doc.value("start", std::string());
  if (!start_.empty() && !states_.count(start_)) {
    log::error("animator " + file + ": /start: no state \"" + start_ + "\"");
    start_.clear();
  }
  ok_ = true;
  return true;
}

bool Animator::hasTrigger(std::string_view trigger) { return load() && triggers_.count(trigger) > 0; }

void Animator::setTrigger(const std::string& trigger) {
  if (!load()) return;
  auto it = triggers_.find(trigger);
  if (it == triggers_.end()) {
    log::warningOnce("animator \"" + controller + "\": no trigger \"" + trigger + "\"");
    return;
  }
  enter(it->second);
}

void Animator::enter(const std::string& name) {
  const StateInfo& info = states_.at(name);
  ClipAnimation* c = clips_.get();
  // A clip that has played to its end no longer counts as playing, so entering its state again
  // starts it over even without restart.
  if (name == state_ && c && c->isPlaying(info.clip) && !info.restart) return;
  state_ = name;
  // A state without a clip changes only the state's name; whatever clip was playing goes on.
  if (!c || info.clip.empty()) return;
  if (!c->addClip(info.clip)) return;
  ClipAnimation::State* s = c->state(info.clip);
  s->speed = info.speed;
  // Backward play has to begin at the end: a 2 second clip at speed -1 starts at time 2 and ends
  // at 0.
  s->time = info.speed < 0 ? s->length() : 0;
  c->play(info.clip);
}

// Ignores the end of a clip that the current state does not use, such as one still running from an
// earlier state.
void Animator::clipEnded(const std::string& clip) {
  auto it = states_.find(state_);
  if (it == states_.end() || it->second.clip != clip || it->second.next.empty()) return;
  enter(it->second.next);
}

}  // namespace engine
