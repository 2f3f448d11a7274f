/*
 * Keeps a world's animations in one list and moves them on once per update. Each public starting
 * call builds an Anim and hands it to start, which drops the request or replaces a rival of the
 * same kind. From then on update waits out the delay, has begin take the start values, sets eased
 * values through apply and ends with applyFinal and complete. Ending, stopping and replacing just
 * mark an Anim dead; compact erases it after the update, so a completion can start or stop
 * animations while the list is being walked.
 */
#include "engine/anim/ValueAnimations.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Tintable.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/DispatchGuard.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

enum class Op { MoveTo, Path, ScaleTo, RotateTo, RotateBy, Fade, Color, Audio };

// Brings an angle difference into -180 to 180, so that a turn takes the short way. fmod leaves
// less than a full turn, so one correction is enough: 340 becomes -20.
float wrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// A Catmull-Rom curve through the points, the ends continued straight.
Vec3 curvePoint(const std::vector<Vec3>& p, float t) {
  // Needs at least one point. Each stretch between neighbours gets the same share of t, however
  // long it is: with 4 points, t = 0.5 gives s = 1.5, halfway from p[1] to p[2].
  const size_t n = p.size();
  if (n == 1) return p[0];
  float s = t * static_cast<float>(n - 1);
  // The clamp keeps t = 1 on the last stretch with u = 1 and lets an overshooting t run past an
  // end without indexing outside the points. It needs two points or more, hence the early return.
  int i = std::clamp(static_cast<int>(std::floor(s)), 0, static_cast<int>(n) - 2);
  float u = s - static_cast<float>(i);
  Vec3 p1 = p[i], p2 = p[i + 1];
  Vec3 p0 = i > 0 ? p[i - 1] : p1 * 2 - p2;
  Vec3 p3 = i + 2 < static_cast<int>(n) ? p[i + 2] : p2 * 2 - p1;
  float u2 = u * u, u3 = u2 * u;
  return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 + (p1 * 3 - p0 - p2 * 3 + p3) * u3) * 0.5f;
}

}  // namespace

struct ValueAnimations::Anim {
  AnimId id = 0;
  AnimKind kind = AnimKind::Move;
  Op op = Op::MoveTo;
  Handle<Object> object;
  AnimArgs args;
  // Targets.
  Vec3 v;
  std::vector<Vec3> points;
  Color color;
  std::optional<float> volume, pitch;
  // State.
  double elapsed = 0;
  // The value of updateSerial_ when it was started; update skips an animation born in its own
  // pass, so one started by a completion makes its first step in a later pass.
  uint64_t born = 0;
  bool begun = false;
  bool paused = false;
  bool finished = false;  // final value set; completion due at the next update
  bool dead = false;
  // Start values, taken when the animation begins (after its delay).
  Vec3 startV;
  Quat startQ;
  // The handle tells whether the component still exists and is tested before the plain Tintable
  // pointer is used.
  struct Tint {
    Handle<Component> owner;
    Tintable* tint;
    Color start;
  };
  std::vector<Tint> tints;
  Handle<SoundSource> source;
  float startVolume = 1, startPitch = 1;

  bool sameAs(const Anim& o) const {
    return op == o.op && v == o.v && points == o.points && color == o.color && volume == o.volume &&
           pitch == o.pitch && args == o.args;
  }
};

ValueAnimations::ValueAnimations(World& world) : world_(world) {
  hook_ = world_.addHook(Phase::Animation, [this](double) { update(); }, 0);
}

ValueAnimations::~ValueAnimations() { world_.removeHook(hook_); }

namespace anim {
ValueAnimations& of(Object* o) {
  World* w = o ? &o->world() : World::current();
  return w->service<ValueAnimations>();
}
}  // namespace anim

AnimId ValueAnimations::start(std::unique_ptr<Anim> a) {
  Object* o = a->object.get();
  if (!o) return 0;
  // Leaves at most one live animation per object and kind. One that is finished but awaits its
  // completion still counts as live, so repeating the same zero-time call before the next update
  // returns 0.
  for (auto& r : anims_) {
    if (r->dead || r->kind != a->kind || r->object.get() != o) continue;
    if (r->sameAs(*a)) return 0;  // already running as asked: its completion comes once
    r->dead = true;               // replaced: its completion never comes
  }
  a->id = ++lastId_;
  a->born = updateSerial_;
  Anim& ref = *a;
  anims_.push_back(std::move(a));
  // With neither delay nor time the value is set here and finished leaves the completion to
  // update. With a delay, even a zero-time animation goes through update like the others.
  if (ref.args.delay <= 0 && ref.args.time <= 0) {
    begin(ref);
    applyFinal(ref);
    ref.finished = true;
  }
  return ref.id;
}

namespace {
std::unique_ptr<ValueAnimations::Anim> make(Object* o, AnimKind kind, Op op, const AnimArgs& args) {
  auto a = std::make_unique<ValueAnimations::Anim>();
  a->object = o;
  a->kind = kind;
  a->op = op;
  a->args = args;
  if (a->args.time < 0) a->args.time = 0;
  if (a->args.delay < 0) a->args.delay = 0;
  return a;
}
}  // namespace

AnimId ValueAnimations::moveTo(Object* o, Vec3 target, const AnimArgs& args) {
  auto a = make(o, AnimKind::Move, Op::MoveTo, args);
  a->v = target;
  return start(std::move(a));
}

AnimId ValueAnimations::moveAlong(Object* o, std::vector<Vec3> points, const AnimArgs& args) {
  if (!o) return 0;
  if (points.empty()) {
    log::warning("moveAlong: no points for \"" + o->name() + "\"; it stays where it is");
    points.push_back(args.local ? o->localPosition() : o->position());
  }
  auto a = make(o, AnimKind::Move, Op::Path, args);
  a->points = std::move(points);
  return start(std::move(a));
}

AnimId ValueAnimations::scaleTo(Object* o, Vec3 target, const AnimArgs& args) {
  auto a = make(o, AnimKind::Scale, Op::ScaleTo, args);
  a->v = target;
  return start(std::move(a));
}

AnimId ValueAnimations::rotateTo(Object* o, Vec3 degrees, const AnimArgs& args) {
  auto a = make(o, AnimKind::Rotate, Op::RotateTo, args);
  a->v = degrees;
  return start(std::move(a));
}

AnimId ValueAnimations::rotateBy(Object* o, Vec3 turns, const AnimArgs& args) {
  auto a = make(o, AnimKind::Rotate, Op::RotateBy, args);
  a->v = turns;
  return start(std::move(a));
}

AnimId ValueAnimations::fadeTo(Object* o, float alpha, const AnimArgs& args) {
  if (!o) return 0;
  auto a = make(o, AnimKind::Fade, Op::Fade, args);
  a->color.a = alpha;
  AnimId id = start(std::move(a));
  // 0 also means that an identical fade is already running on the object; the descendants are then
  // left as they are.
  if (!id) return 0;
  // Every descendant that shows something fades alike, without a completion.
  AnimArgs quiet = args;
  quiet.onComplete.clear();
  quiet.onCompleteArg = {};
  quiet.onCompleteTarget.reset();
  // Walks the tree without recursion; pushing children in reverse makes the first one come off
  // first. Each fade goes through start and so replaces a descendant's own fade, whose completion
  // is then lost.
  std::vector<Object*> stack(o->children().rbegin(), o->children().rend());
  while (!stack.empty()) {
    Object* d = stack.back();
    stack.pop_back();
    if (d->getComponent<Tintable>()) {
      auto c = make(d, AnimKind::Fade, Op::Fade, quiet);
      c->color.a = alpha;
      start(std::move(c));
    }
    for (auto it = d->children().rbegin(); it != d->children().rend(); ++it) stack.push_back(*it);
  }
  return id;
}

AnimId ValueAnimations::colorTo(Object* o, Color color, const AnimArgs& args) {
  auto a = make(o, AnimKind::Color, Op::Color, args);
  a->color = color;
  return start(std::move(a));
}

AnimId ValueAnimations::audioTo(Object* o, std::optional<float> volume, std::optional<float> pitch,
                                const AnimArgs& args) {
  auto a = make(o, AnimKind::Audio, Op::Audio, args);
  a->volume = volume;
  a->pitch = pitch;
  return start(std::move(a));
}

void ValueAnimations::stop(Object* o) {
  for (auto& a : anims_)
    if (a->object.get() == o) a->dead = true;
}

void ValueAnimations::stop(Object* o, AnimKind kind) {
  for (auto& a : anims_)
    if (a->kind == kind && a->object.get() == o) a->dead = true;
}

void ValueAnimations::pause(Object* o) {
  for (auto& a : anims_)
    if (a->object.get() == o) a->paused = true;
}

void ValueAnimations::resume(Object* o) {
  for (auto& a : anims_)
    if (a->object.get() == o) a->paused = false;
}

bool ValueAnimations::isRunning(const Object* o, AnimKind kind) const {
  // The test of o matters: an animation whose object is gone yields null too and would match a
  // null o.
  for (auto& a : anims_)
    if (!a->dead && a->kind == kind && o && a->object.get() == o) return true;
  return false;
}

bool ValueAnimations::isRunning(const Object* o) const {
  for (auto& a : anims_)
    if (!a->dead && o && a->object.get() == o) return true;
  return false;
}

size_t ValueAnimations::count() const {
  size_t n = 0;
  for (auto& a : anims_)
    if (!a->dead && a->object) ++n;
  return n;
}

void ValueAnimations::begin(Anim& a) {
  a.begun = true;
  Object* o = a.object.get();
  // Runs after the delay, so changes made to the object in the meantime are part of the start
  // values.
  switch (a.op) {
    case Op::MoveTo:
    case Op::Path: a.startV = a.args.local ? o->localPosition() : o->position(); break;
    case Op::ScaleTo: a.startV = o->localScale(); break;
    case Op::RotateTo: a.startV = a.args.local ? o->localEulerAngles() : o->eulerAngles(); break;
    case Op::RotateBy: a.startQ = o->localRotation(); break;
    case Op::Fade:
    case Op::Color:
      for (Tintable* t : o->getComponents<Tintable>())
        a.tints.push_back({dynamic_cast<Component*>(t), t, t->color()});
      break;
    case Op::Audio:
      a.source = o->getComponent<SoundSource>();
      if (a.source) {
        a.startVolume = a.source->getVolume();
        a.startPitch = a.source->pitch;
      }
      break;
  }
}

void ValueAnimations::apply(Anim& a, float e) {
  Object* o = a.object.get();
  auto place = [&](Vec3 p) { a.args.local ? o->setLocalPosition(p) : o->setPosition(p); };
  switch (a.op) {
    case Op::MoveTo: place(Vec3::lerp(a.startV, a.v, e)); break;
    case Op::Path: {
      // The start position matters just for a single point. A longer path begins at its first
      // point, wherever the object stood.
      if (a.points.size() == 1) place(Vec3::lerp(a.startV, a.points[0], e));
      else place(curvePoint(a.points, e));
      break;
    }
    case Op::ScaleTo: o->setLocalScale(Vec3::lerp(a.startV, a.v, e)); break;
    case Op::RotateTo: {
      // From 350 to 10 degrees the difference of -340 wraps to 20, so the angle runs from 350 up
      // to 370 rather than back through 180.
      Vec3 d{wrapDegrees(a.v.x - a.startV.x), wrapDegrees(a.v.y - a.startV.y), wrapDegrees(a.v.z - a.startV.z)};
      Quat q = Quat::euler(a.startV + d * e);
      a.args.local ? o->setLocalRotation(q) : o->setRotation(q);
      break;
    }
    case Op::RotateBy: o->setLocalRotation(a.startQ * Quat::euler(a.v * (360.0f * e))); break;
    case Op::Fade:
      for (auto& t : a.tints)
        if (t.owner) {
          // Reads the present colour and replaces the alpha alone, so that red, green and blue set
          // by a colour animation running beside the fade are kept.
          Color c = t.tint->color();
          c.a = t.start.a + (a.color.a - t.start.a) * e;
          t.tint->setColor(c);
        }
      break;
    case Op::Color:
      for (auto& t : a.tints)
        if (t.owner) t.tint->setColor(Color::lerp(t.start, a.color, e));
      break;
    case Op::Audio:
      if (SoundSource* s = a.source.get()) {
        if (a.volume) s->setVolume(a.startVolume + (*a.volume - a.startVolume) * e);
        if (a.pitch) s->setPitch(a.startPitch + (*a.pitch - a.startPitch) * e);
      }
      break;
  }
}

void ValueAnimations::applyFinal(Anim& a) {
  Object* o = a.object.get();
  switch (a.op) {
    case Op::MoveTo: a.args.local ? o->setLocalPosition(a.v) : o->setPosition(a.v); break;
    case Op::Path: {
      Vec3 p = a.points.back();
      a.args.local ? o->setLocalPosition(p) : o->setPosition(p);
      break;
    }
    case Op::ScaleTo: o->setLocalScale(a.v); break;
    case Op::RotateTo: a.args.local ? o->setLocalEulerAngles(a.v) : o->setEulerAngles(a.v); break;
    case Op::RotateBy: {
      // Whole turns end exactly where they began.
      Vec3 rest{std::fmod(a.v.x * 360.0f, 360.0f), std::fmod(a.v.y * 360.0f, 360.0f),
                std::fmod(a.v.z * 360.0f, 360.0f)};
      // Two turns make 720 degrees, which leaves 0, and the start rotation is put back without
      // rounding; 1.25 turns leave 90 degrees.
      o->setLocalRotation(rest == Vec3{} ? a.startQ : a.startQ * Quat::euler(rest));
      break;
    }
    case Op::Fade:
      for (auto& t : a.tints)
        if (t.owner) {
          Color c = t.tint->color();
          c.a = a.color.a;
          t.tint->setColor(c);
        }
      break;
    case Op::Color:
      for (auto& t : a.tints)
        if (t.owner) t.tint->setColor(a.color);
      break;
    case Op::Audio:
      if (SoundSource* s = a.source.get()) {
        if (a.volume) s->setVolume(*a.volume);
        if (a.pitch) s->setPitch(*a.pitch);
      }
      break;
  }
}

void ValueAnimations::complete(Anim& a) {
  if (a.args.onComplete.empty()) return;
  // A target that was set but has since been deleted gives null and cancels the call; there is no
  // falling back to the animated object.
  Object* target = a.args.onCompleteTarget.wasSet() ? a.args.onCompleteTarget.get() : a.object.get();
  if (!target) return;
  std::string call = a.args.onComplete;
  CallArg arg = a.args.onCompleteArg;
  target->invoke(call, arg);
}

void ValueAnimations::update() {
  DispatchGuard guard(world_);
  ++updating_;
  const uint64_t serial = ++updateSerial_;
  // Completions may append to the list, and the pass stops at the old length. A reference to an
  // Anim survives that growth, which moves the pointers and not the Anims.
  const size_t n = anims_.size();
  for (size_t i = 0; i < n; ++i) {
    Anim& a = *anims_[i];
    if (a.dead || a.born == serial) continue;
    if (!a.object) {
      a.dead = true;
      continue;
    }
    Object* o = a.object.get();
    // An animation of a held object stands, its completion too.
    if (world_.held(o)) continue;
    if (a.finished) {
      // Marked dead before the call, here and at the normal end below, so that a completion which
      // starts the same animation again isn't turned away by start as a duplicate.
      a.dead = true;
      complete(a);
      continue;
    }
    if (a.paused) continue;
    a.elapsed += world_.deltaTimeOf(o);
    // The small allowance absorbs rounding in summed steps: ten steps of 0.1 add up to slightly
    // less than 1 and would otherwise cost another frame.
    if (a.elapsed + 1e-9 < a.args.delay) continue;
    if (!a.begun) begin(a);
    const double time = a.args.time;
    double run = a.elapsed - a.args.delay;
    // A zero time ends the animation even if it loops, since the fractions below divide by it.
    if (time <= 0 || (a.args.loop == LoopType::none && run + 1e-9 >= time)) {
      applyFinal(a);
      a.dead = true;
      complete(a);
      continue;
    }
    double f;
    if (a.args.loop == LoopType::pingPong) {
      // One cycle is there and back. With time 2, a run of 5 folds to 1 and f is 0.5 on the way
      // out; a run of 3 gives 2 - 1.5 = 0.5 on the way back. Storing the folded run keeps elapsed
      // from growing without end.
      run = std::fmod(run, 2 * time);
      a.elapsed = a.args.delay + run;
      f = run <= time ? run / time : 2 - run / time;
    } else {
      run = std::fmod(run, time);
      a.elapsed = a.args.delay + run;
      f = run / time;
    }
    apply(a, ease(a.args.ease, static_cast<float>(f)));
  }
  --updating_;
  // If a completion calls update again, the inner pass must not erase, as the outer loop still
  // relies on its indices.
  if (updating_ == 0) compact();
}

void ValueAnimations::compact() {
  anims_.erase(std::remove_if(anims_.begin(), anims_.end(), [](const auto& a) { return a->dead || !a->object; }),
               anims_.end());
}

}  // namespace engine
