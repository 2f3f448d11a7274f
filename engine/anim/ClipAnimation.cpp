/*
 * Keeps a play state for each added clip and moves the playing one on every frame. The world's
 * ClipAnimations service calls advance from its animation hook; advance updates the time, has
 * sample write the pose, then reports ended clips to onEnded. Calling play only picks the clip and
 * sets flags, so its pose first appears at the next advance.
 */
#include "engine/anim/ClipAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT_NAMED(engine::ClipAnimation, engine::Component, "ClipAnimation") {
  t.setting("clips", &engine::ClipAnimation::clips);
  t.setting("clip", &engine::ClipAnimation::clip);
  t.callWith("Play", engine::ArgKind::Text, [](engine::ClipAnimation& c, const engine::CallArg& a) {
    a.isNone() ? c.play() : c.play(a.asText());
  });
  t.call("Stop", &engine::ClipAnimation::stop);
}

namespace engine {

// Clips are added before the component joins the service; one that fails to load is left out and
// the others still work.
void ClipAnimation::OnCreated() {
  for (const ClipRef& r : clips)
    if (!r.empty()) addClip(r.name);
  if (!clip.empty()) addClip(clip.name);
  world().service<ClipAnimations>().add(this);
}

bool ClipAnimation::addClip(std::string_view name) {
  if (hasClip(name)) return true;
  auto c = world().service<AnimationClips>().get(name);
  if (!c) return false;
  auto s = std::make_unique<State>();
  s->clip = std::move(c);
  s->wrap = s->clip->wrap;
  // Each State has its own allocation, so pointers given out by state() stay valid when the vector
  // grows.
  states_.push_back(std::move(s));
  return true;
}

bool ClipAnimation::hasClip(std::string_view name) const {
  for (auto& s : states_)
    if (s->name() == name) return true;
  return false;
}

ClipAnimation::State* ClipAnimation::state(std::string_view name) {
  for (auto& s : states_)
    if (s->name() == name) return s.get();
  return nullptr;
}

ClipAnimation::State* ClipAnimation::current() { return clip.empty() ? nullptr : state(clip.name); }

bool ClipAnimation::play() { return !clip.empty() && play(clip.name); }

bool ClipAnimation::play(std::string_view requested) {
  // The name may be a view of clip.name itself, which is replaced below.
  const std::string name(requested);
  if (!addClip(name)) return false;
  clip.name = name;
  State* s = state(name);
  for (auto& other : states_)
    if (other.get() != s) other->playing = false;
  // Only a clip standing at its end is rewound; one stopped midway resumes from there.
  if (s->speed >= 0 && s->time >= s->length()) s->time = 0;
  if (s->speed < 0 && s->time <= 0) s->time = s->length();
  s->playing = true;
  return true;
}

void ClipAnimation::stop() {
  for (auto& s : states_) s->playing = false;
}

bool ClipAnimation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->playing; });
}

bool ClipAnimation::isPlaying(std::string_view name) const {
  for (auto& s : states_)
    if (s->name() == name) return s->playing;
  return false;
}

// Looks up the curves' objects once and keeps them in curve order, as apply expects. A path not
// found keeps an empty entry, so later curves do not shift, and it is not searched for again.
void ClipAnimation::sample(State& s) {
  if (!s.resolved) {
    s.resolved = true;
    s.targets.clear();
    for (const ClipCurve& c : s.clip->curves) {
      Object* o = c.path.empty() ? &object() : object().find(c.path);
      if (!o) log::warningOnce("clip \"" + s.name() + "\": no object \"" + c.path + "\" under \"" + object().name() + "\"");
      s.targets.emplace_back(o);
    }
  }
  std::vector<Object*> objs;
  objs.reserve(s.targets.size());
  for (auto& h : s.targets) objs.push_back(h.get());
  s.clip->apply(objs, s.time);
}

void ClipAnimation::advance(double dt) {
  std::vector<std::string> ended;
  for (auto& sp : states_) {
    State& s = *sp;
    if (!s.playing) continue;
    const double len = s.length();
    s.time += s.speed * dt;
    if (s.wrap == WrapMode::loop) {
      if (len > 0) {
        // fmod keeps the overshoot, so loops do not drift: length 1, time 0.9 and a step of 0.25
        // give 0.15. Backward, 0.1 minus 0.25 is -0.15, which becomes 0.85.
        s.time = std::fmod(s.time, len);
        if (s.time < 0) s.time += len;
      } else {
        s.time = 0;
      }
    } else if (s.speed > 0 && s.time >= len) {
      s.time = len;
      s.playing = false;
      ended.push_back(s.name());
    } else if (s.speed < 0 && s.time <= 0) {
      s.time = 0;
      s.playing = false;
      ended.push_back(s.name());
    }
    // Runs after the clamping above, so a clip that has just ended still gets its exact last pose.
    sample(s);
  }
  if (ended.empty() || !onEnded) return;
  // The listener may play other clips (adding states) or remove this object.
  Handle<ClipAnimation> self(this);
  // The loop uses copied names, checks the handle before each call and calls a copy of the
  // listener, which may replace onEnded while it runs.
  for (const std::string& name : ended) {
    if (!self || !onEnded) return;
    auto listener = onEnded;
    listener(name);
  }
}

ClipAnimations::ClipAnimations(World& world) : world_(world) {
  // After the value animations of the same frame.
  hook_ = world_.addHook(Phase::Animation, [this](double) { update(); }, 10);
}

ClipAnimations::~ClipAnimations() { world_.removeHook(hook_); }

void ClipAnimations::update() {
  players_.erase(std::remove_if(players_.begin(), players_.end(), [](const auto& h) { return !h; }), players_.end());
  // Iterates over a copy because a listener may create players, and add() would then grow players_
  // during the loop. Those new players start with the next update.
  std::vector<Handle<ClipAnimation>> list = players_;
  for (auto& h : list)
    if (ClipAnimation* c = h.get())
      if (c->isActiveAndEnabled() && !world_.held(&c->object())) c->advance(world_.deltaTimeOf(&c->object()));
}

}  // namespace engine
