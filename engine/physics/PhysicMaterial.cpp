/*
 * Combines the surface values of two touching colliders, and carries materials to and from scene
 * JSON. Reading fills a copy and hands it over only once each key has been accepted.
 */
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace engine {

float combinePhysic(float a, PhysicCombine ra, float b, PhysicCombine rb) {
  // The larger enum number wins, whichever side asks for it: 0.2 with Minimum against 0.5 with
  // Multiply gives 0.1.
  switch (std::max(ra, rb)) {
    case PhysicCombine::Average: return (a + b) * 0.5f;
    case PhysicCombine::Minimum: return std::min(a, b);
    case PhysicCombine::Multiply: return a * b;
    case PhysicCombine::Maximum: return std::max(a, b);
  }
  return (a + b) * 0.5f;
}

bool ValueTraits<PhysicMaterial>::read(PhysicMaterial& v, const Json& j, ReadContext& ctx, const std::string& ptr,
                                       std::string& err) {
  if (!j.is_object()) {
    err = "expected a material {\"friction\": ..., \"bounciness\": ...}";
    return false;
  }
  // Starting from v lets absent keys keep their present values, and an error halfway leaves v
  // untouched.
  PhysicMaterial m = v;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    std::string e;
    bool ok = true;
    if (key == "friction") ok = ValueTraits<float>::read(m.friction, *it, ctx, ptr + "/friction", e);
    else if (key == "bounciness") ok = ValueTraits<float>::read(m.bounciness, *it, ctx, ptr + "/bounciness", e);
    else if (key == "frictionCombine")
      ok = ValueTraits<PhysicCombine>::read(m.frictionCombine, *it, ctx, ptr + "/frictionCombine", e);
    else if (key == "bounceCombine")
      ok = ValueTraits<PhysicCombine>::read(m.bounceCombine, *it, ctx, ptr + "/bounceCombine", e);
    else {
      ok = false;
      e = "unknown key";
    }
    if (!ok) {
      // The key goes in front, as in "colour: unknown key".
      err = key + ": " + e;
      return false;
    }
  }
  v = m;
  return true;
}

void ValueTraits<PhysicMaterial>::write(const PhysicMaterial& v, WriteContext& ctx, Json& out) {
  // This assignment replaces the whole of out, so the two combine rules have to be added after it.
  out = Json{{"friction", v.friction}, {"bounciness", v.bounciness}};
  ValueTraits<PhysicCombine>::write(v.frictionCombine, ctx, out["frictionCombine"]);
  ValueTraits<PhysicCombine>::write(v.bounceCombine, ctx, out["bounceCombine"]);
}

}  // namespace engine
