/*
 * Turns clip JSON into curves, works out their values at a given time and writes those values to
 * objects. AnimationClips::get reads the text from the world's content, hands it to parse and
 * keeps the result by name. A player then calls apply with one object per curve, which samples
 * each curve and sets the matching property. Parsing is all or nothing: the first broken entry is
 * logged with its place in the document, and no clip comes back.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/anim/Tintable.h"
#include "engine/core/Log.h"

namespace engine {

// Holds the first value before the first key and the last value after the last; a curve without
// keys gives a zero vector.
Vec3 ClipCurve::sample(float time) const {
  if (times.empty()) return {};
  if (time <= times.front()) return values.front();
  if (time >= times.back()) return values.back();
  // upper_bound finds the first key strictly later than time, so i-1 and i enclose it. With keys
  // at 0, 1, 1 and 2, time 1 gives i = 3 and f = 0, hence the second key at 1: two keys at one
  // time make a jump.
  size_t i = std::upper_bound(times.begin(), times.end(), time) - times.begin();
  float t0 = times[i - 1], t1 = times[i];
  float f = t1 > t0 ? (time - t0) / (t1 - t0) : 1.0f;
  return Vec3::lerp(values[i - 1], values[i], f);
}

std::shared_ptr<AnimationClip> AnimationClip::parse(std::string name, std::string_view json, std::string_view label) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<AnimationClip> {
    log::error("clip " + std::string(label) + ": " + why);
    return nullptr;
  };
  // The false argument turns exceptions off, so broken text arrives as a discarded value and is
  // tested below.
  Json doc = Json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  if (doc.contains("wrap")) {
    const Json& w = doc["wrap"];
    if (w == "loop") clip->wrap = WrapMode::loop;
    else if (w == "once") clip->wrap = WrapMode::once;
    else return fail("/wrap: expected \"once\" or \"loop\"");
  }
  double lastKey = 0;
  const Json& curves = doc.value("curves", Json::array());
  if (!curves.is_array()) return fail("/curves: expected a list");
  for (size_t ci = 0; ci < curves.size(); ++ci) {
    const Json& c = curves[ci];
    std::string at = "/curves/" + std::to_string(ci);
    if (!c.is_object()) return fail(at + ": expected an object");
    ClipCurve curve;
    curve.path = c.value("path", std::string());
    std::string prop = c.value("property", std::string());
    if (prop == "position") curve.property = ClipProperty::position;
    else if (prop == "rotation") curve.property = ClipProperty::rotation;
    else if (prop == "scale") curve.property = ClipProperty::scale;
    else if (prop == "alpha") curve.property = ClipProperty::alpha;
    else return fail(at + "/property: expected position, rotation, scale or alpha");
    const Json& keys = c.value("keys", Json::array());
    if (!keys.is_array() || keys.empty()) return fail(at + "/keys: expected a list of keys");
    for (size_t ki = 0; ki < keys.size(); ++ki) {
      const Json& k = keys[ki];
      std::string kat = at + "/keys/" + std::to_string(ki);
      if (!k.is_object() || !k.contains("time") || !k["time"].is_number()) return fail(kat + "/time: expected a number");
      float t = k["time"].get<float>();
      // Equal times pass, since they express a jump; a smaller one is refused because sample does
      // a binary search over times.
      if (!curve.times.empty() && t < curve.times.back()) return fail(kat + "/time: keys must not go back in time");
      const Json& v = k.contains("value") ? k["value"] : Json();
      Vec3 value;
      if (curve.property == ClipProperty::alpha) {
        if (!v.is_number()) return fail(kat + "/value: expected a number");
        value.x = v.get<float>();
      } else {
        if (!v.is_array() || v.size() < 2 || v.size() > 3 ||
            !std::all_of(v.begin(), v.end(), [](const Json& x) { return x.is_number(); }))
          return fail(kat + "/value: expected [x, y, z]");
        value = {v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : 0.0f};
      }
      curve.times.push_back(t);
      curve.values.push_back(value);
    }
    lastKey = std::max(lastKey, static_cast<double>(curve.times.back()));
    clip->curves.push_back(std::move(curve));
  }
  // An explicit length wins over the keys and may leave a held tail or cut them short. Without it
  // the latest key of any curve counts: curves ending at 0.5 and 1.5 give 1.5, and no curves give
  // 0.
  if (doc.contains("length")) {
    if (!doc["length"].is_number() || doc["length"].get<double>() < 0) return fail("/length: expected a number >= 0");
    clip->length = doc["length"].get<double>();
  } else {
    clip->length = lastKey;
  }
  return clip;
}

// Targets pair with curves by index, so the caller's list must keep the curves' order; curves
// beyond the end of a shorter list are skipped.
void AnimationClip::apply(const std::vector<Object*>& targets, double time) const {
  const float t = static_cast<float>(time);
  for (size_t i = 0; i < curves.size() && i < targets.size(); ++i) {
    Object* o = targets[i];
    if (!o) continue;
    const ClipCurve& c = curves[i];
    Vec3 v = c.sample(t);
    switch (c.property) {
      case ClipProperty::position: o->setLocalPosition(v); break;
      case ClipProperty::rotation: o->setLocalEulerAngles(v); break;
      case ClipProperty::scale: o->setLocalScale(v); break;
      case ClipProperty::alpha:
        // Alpha goes to every Tintable on the object itself, leaving the other colour channels as
        // they are.
        for (Tintable* tint : o->getComponents<Tintable>()) {
          Color col = tint->color();
          col.a = v.x;
          tint->setColor(col);
        }
        break;
    }
  }
}

std::shared_ptr<const AnimationClip> AnimationClips::get(std::string_view name) {
  auto it = cache_.find(name);
  if (it != cache_.end()) return it->second;
  std::string file = "clips/" + std::string(name) + ".json";
  std::shared_ptr<const AnimationClip> clip;
  if (auto text = world_.content().readText(file)) clip = AnimationClip::parse(std::string(name), *text, file);
  else log::error("clip: no file \"" + file + "\" in the content");
  // A failed load is stored as nullptr too, so later requests neither read the file nor log the
  // error again.
  cache_.emplace(std::string(name), clip);
  return clip;
}

}  // namespace engine
