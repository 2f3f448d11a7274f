#pragma once
// Value animations: an object's position, scale, rotation, alpha, colour or
// sound volume carried to a target over time along an ease curve.
//
// Rules every kind follows:
// - One animation of a kind per object: a second one replaces the running one,
//   whose completion is then never called; one identical in every argument to
//   the running one is dropped, so the completion comes once.
// - A zero time sets the final value at once and calls the completion at the
//   next animation update, never inside the call that started it.
// - The last step sets the target exactly.
// - The completion is called by name on every component of the completion
//   target (the animated object unless another is given), with the argument;
//   it never reaches a deleted object. Deleting an object drops its animations.
// - Looping animations (loop, pingPong) run until replaced or stopped and
//   never complete.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/core/World.h"

namespace engine {

// The kinds that replace each other: a move along a path replaces a move to a
// point, a rotate-by a rotate-to, and so on.
enum class AnimKind { Move, Scale, Rotate, Fade, Color, Audio };

struct AnimArgs {
  double time = 1;                       // seconds
  double delay = 0;                      // seconds before it starts
  EaseType ease = EaseType::easeOutExpo;
  LoopType loop = LoopType::none;
  bool local = false;                    // moves and rotations: parent's coordinates
  std::string onComplete{};              // call name; empty: none
  CallArg onCompleteArg{};
  ObjectRef onCompleteTarget{};          // unset: the animated object
  bool operator==(const AnimArgs&) const = default;
};

using AnimId = uint64_t;

class ValueAnimations : public Service {
 public:
  explicit ValueAnimations(World& world);
  ~ValueAnimations() override;

  // Each returns the animation's id, or 0 when none was started (no object,
  // or dropped as identical to the running one).
  AnimId moveTo(Object* o, Vec3 target, const AnimArgs& args = {});
  // Along a smooth curve through the points (world coordinates unless local),
  // from the first to the last.
  AnimId moveAlong(Object* o, std::vector<Vec3> points, const AnimArgs& args = {});
  AnimId scaleTo(Object* o, Vec3 target, const AnimArgs& args = {});
  // To Euler angles in degrees, each axis the short way round.
  AnimId rotateTo(Object* o, Vec3 degrees, const AnimArgs& args = {});
  // By turns of 360 degrees about the object's own axes.
  AnimId rotateBy(Object* o, Vec3 turns, const AnimArgs& args = {});
  // The alpha of every Tintable of the object and of all its descendants; only
  // the object's own animation completes.
  AnimId fadeTo(Object* o, float alpha, const AnimArgs& args = {});
  // The colour of every Tintable of the object.
  AnimId colorTo(Object* o, Color color, const AnimArgs& args = {});
  // The volume and/or pitch of the object's sound source.
  AnimId audioTo(Object* o, std::optional<float> volume, std::optional<float> pitch, const AnimArgs& args = {});

  // Stops every animation of the object where it is (no completion).
  void stop(Object* o);
  void stop(Object* o, AnimKind kind);
  void pause(Object* o);
  void resume(Object* o);
  bool isRunning(const Object* o, AnimKind kind) const;
  bool isRunning(const Object* o) const;
  // Animations that are running, delayed or paused.
  size_t count() const;

  // The per-frame step (a Phase::Animation hook): each animation moves on by
  // its object's clock; those of held objects stand (World::holdLevel).
  void update();

  struct Anim;

 private:
  AnimId start(std::unique_ptr<Anim> a);
  void begin(Anim& a);
  void apply(Anim& a, float eased);
  void applyFinal(Anim& a);
  void complete(Anim& a);
  void compact();

  World& world_;
  std::vector<std::unique_ptr<Anim>> anims_;
  AnimId lastId_ = 0;
  uint64_t updateSerial_ = 0;
  int updating_ = 0;
  World::HookId hook_ = 0;
};

// Shorthands over the object's world.
namespace anim {
ValueAnimations& of(Object* o);
inline AnimId moveTo(Object* o, Vec3 p, const AnimArgs& a = {}) { return of(o).moveTo(o, p, a); }
inline AnimId moveAlong(Object* o, std::vector<Vec3> pts, const AnimArgs& a = {}) {
  return of(o).moveAlong(o, std::move(pts), a);
}
inline AnimId scaleTo(Object* o, Vec3 s, const AnimArgs& a = {}) { return of(o).scaleTo(o, s, a); }
inline AnimId rotateTo(Object* o, Vec3 deg, const AnimArgs& a = {}) { return of(o).rotateTo(o, deg, a); }
inline AnimId rotateBy(Object* o, Vec3 turns, const AnimArgs& a = {}) { return of(o).rotateBy(o, turns, a); }
inline AnimId fadeTo(Object* o, float alpha, const AnimArgs& a = {}) { return of(o).fadeTo(o, alpha, a); }
inline AnimId colorTo(Object* o, Color c, const AnimArgs& a = {}) { return of(o).colorTo(o, c, a); }
inline AnimId volumeTo(Object* o, float v, const AnimArgs& a = {}) { return of(o).audioTo(o, v, std::nullopt, a); }
inline void stop(Object* o) { of(o).stop(o); }
inline void pause(Object* o) { of(o).pause(o); }
inline void resume(Object* o) { of(o).resume(o); }
}  // namespace anim

}  // namespace engine
