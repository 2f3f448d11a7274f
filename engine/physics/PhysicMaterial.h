#pragma once
// Surface properties of a collider: friction and bounciness, and how two
// touching surfaces combine theirs.
#include "engine/core/TypeRegistry.h"

namespace engine {

// When the two sides ask for different rules, the later one in this list wins
// (Maximum over Multiply over Minimum over Average).
enum class PhysicCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicMaterial {
  float friction = 0.6f;
  float bounciness = 0;  // 0: no bounce, 1: keeps all of its speed
  PhysicCombine frictionCombine = PhysicCombine::Average;
  PhysicCombine bounceCombine = PhysicCombine::Average;
  bool operator==(const PhysicMaterial&) const = default;
};

// The combined value of two surfaces' values a and b.
float combinePhysic(float a, PhysicCombine ruleA, float b, PhysicCombine ruleB);

}  // namespace engine

ENGINE_ENUM_NAMES(engine::PhysicCombine, {"Average", engine::PhysicCombine::Average},
                  {"Minimum", engine::PhysicCombine::Minimum}, {"Multiply", engine::PhysicCombine::Multiply},
                  {"Maximum", engine::PhysicCombine::Maximum})

namespace engine {

// Scene files: {"friction": 0.2, "bounciness": 1, "frictionCombine": "Minimum", "bounceCombine": "Maximum"};
// keys left out keep their defaults.
template <>
struct ValueTraits<PhysicMaterial> {
  static bool read(PhysicMaterial& v, const Json& j, ReadContext& ctx, const std::string& ptr, std::string& err);
  static void write(const PhysicMaterial& v, WriteContext& ctx, Json& out);
};

}  // namespace engine
