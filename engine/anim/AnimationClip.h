#pragma once
// A clip: keyframed curves of local position, rotation (Euler degrees), scale
// and alpha for an object and its named descendants, with a length and a wrap
// mode. Stored as content "clips/<name>.json":
//   {"length": 1, "wrap": "loop",
//    "curves": [{"path": "", "property": "position",
//                "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [10, 0, 0]}]},
//               {"path": "arm/hand", "property": "alpha", "keys": [{"time": 0, "value": 1}]}]}
// "path" is empty for the object itself; values between keys are interpolated linearly.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

enum class WrapMode { once, loop };

enum class ClipProperty { position, rotation, scale, alpha };

struct ClipCurve {
  std::string path;
  ClipProperty property = ClipProperty::position;
  std::vector<float> times;   // increasing
  std::vector<Vec3> values;   // alpha in x
  Vec3 sample(float time) const;
};

class AnimationClip {
 public:
  std::string name;
  double length = 0;
  WrapMode wrap = WrapMode::once;
  std::vector<ClipCurve> curves;

  // Parses a clip file; nullptr with a log line naming `label` when it is broken.
  static std::shared_ptr<AnimationClip> parse(std::string name, std::string_view json, std::string_view label);
  // Sets the pose at `time` on the given objects, one per curve (nullptr: skipped).
  void apply(const std::vector<Object*>& targets, double time) const;
};

// The clips of a world, loaded by name on first use.
class AnimationClips : public Service {
 public:
  explicit AnimationClips(World& world) : world_(world) {}
  // nullptr (logged once) when "clips/<name>.json" is missing or broken.
  std::shared_ptr<const AnimationClip> get(std::string_view name);

 private:
  World& world_;
  std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> cache_;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::WrapMode, {"once", engine::WrapMode::once}, {"loop", engine::WrapMode::loop})
