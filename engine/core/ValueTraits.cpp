/*
 * Converts setting values between JSON and C++ types. The detail functions do the shared work on
 * numbers, enumerations, lists and references, and the ValueTraits specialisations build on them
 * for each value type. Readers return false with a message in err when the JSON doesn't fit.
 * References to objects can't be settled while reading, so they are passed to the ReadContext with
 * a function that stores the object later. BoundCall combines these parts: it is read as a target,
 * a call name and an argument, and invoke() then uses them.
 */
#include "engine/core/ValueTraits.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace detail {
namespace {
// Accepts an array of min to max numbers. Slots of out past the array's end keep what the caller
// put there, which is how callers supply defaults for optional items.
bool readFloats(const Json& j, float* out, size_t min, size_t max, std::string& err, const char* what) {
  if (j.is_array() && j.size() >= min && j.size() <= max) {
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) {
        err = std::string("expected ") + what;
        return false;
      }
      // Converting a double beyond float's range is undefined, so 1e39 is refused here, before any
      // cast.
      if (std::fabs(j[i].get<double>()) > static_cast<double>(std::numeric_limits<float>::max())) {
        err = std::string("expected ") + what + " (item " + std::to_string(i) + " is out of range)";
        return false;
      }
    }
    // A second pass, so that out is untouched if a later item turns out to be wrong.
    for (size_t i = 0; i < j.size(); ++i) out[i] = static_cast<float>(j[i].get<double>());
    return true;
  }
  err = std::string("expected ") + what;
  return false;
}
}  // namespace

// The JSON library stores a number as unsigned, signed or floating, and each kind needs its own
// range check before the cast to N. The value is written only after the check passes: 300 for an
// unsigned char is refused, as 300 > 255, and v stays as it was.
template <class N>
bool readNumber(N& v, const Json& j, std::string& err) {
  if (!j.is_number()) { err = "expected a number"; return false; }
  if constexpr (std::is_integral_v<N>) {
    using Limits = std::numeric_limits<N>;
    auto outOfRange = [&] {
      err = "expected a whole number from " + std::to_string(Limits::min()) + " to " + std::to_string(Limits::max());
      return false;
    };
    // Must come before is_number_integer(), which is also true for unsigned values: one above the
    // int64_t range would not survive being read as signed.
    if (j.is_number_unsigned()) {
      const auto u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(Limits::max())) return outOfRange();
      v = static_cast<N>(u);
      return true;
    }
    if (j.is_number_integer()) {
      const auto i = j.get<int64_t>();
      // Refuses negatives for unsigned types first, so the cast to uint64_t below can't turn -1
      // into a huge positive number.
      if (i < 0 && !std::is_signed_v<N>) return outOfRange();
      if constexpr (std::is_signed_v<N>) {
        if (i < static_cast<int64_t>(Limits::min()) || i > static_cast<int64_t>(Limits::max())) return outOfRange();
      } else if (static_cast<uint64_t>(i) > static_cast<uint64_t>(Limits::max())) {
        return outOfRange();
      }
      v = static_cast<N>(i);
      return true;
    }
    // A number written with a point or exponent is still taken if it is whole: 3.0 gives 3, while
    // 2.5 is refused.
    const double d = j.get<double>();
    if (d != std::trunc(d)) { err = "expected a whole number"; return false; }
    // Both bounds as doubles: min() is exact, max() + 1 is a power of two.
    if (d < static_cast<double>(Limits::min()) || d >= std::ldexp(1.0, Limits::digits)) return outOfRange();
    v = static_cast<N>(d);
    return true;
  } else {
    const double d = j.get<double>();
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<N>::max())) {
      char range[64];
      std::snprintf(range, sizeof range, "%g to %g", -static_cast<double>(std::numeric_limits<N>::max()),
                    static_cast<double>(std::numeric_limits<N>::max()));
      err = std::string("expected a number from ") + range;
      return false;
    }
    v = static_cast<N>(d);
    return true;
  }
}

// The template's body is visible only in this file, so other files link against these
// instantiations; a further number type needs its own line. The built-in types are listed rather
// than aliases such as int64_t, which would repeat one of them.
template bool readNumber(char&, const Json&, std::string&);
template bool readNumber(signed char&, const Json&, std::string&);
template bool readNumber(unsigned char&, const Json&, std::string&);
template bool readNumber(short&, const Json&, std::string&);
template bool readNumber(unsigned short&, const Json&, std::string&);
template bool readNumber(int&, const Json&, std::string&);
template bool readNumber(unsigned&, const Json&, std::string&);
template bool readNumber(long&, const Json&, std::string&);
template bool readNumber(unsigned long&, const Json&, std::string&);
template bool readNumber(long long&, const Json&, std::string&);
template bool readNumber(unsigned long long&, const Json&, std::string&);
template bool readNumber(float&, const Json&, std::string&);
template bool readNumber(double&, const Json&, std::string&);
template bool readNumber(long double&, const Json&, std::string&);

void writeNumber(Json& out, long double v) { out = static_cast<double>(v); }
void writeNumber(Json& out, double v) { out = v; }
// JSON holds floating numbers as double, so the float's exact value is kept: 0.1f comes out as
// 0.10000000149011612.
void writeNumber(Json& out, float v) { out = v; }
void writeNumber(Json& out, long long v) { out = v; }
void writeNumber(Json& out, unsigned long long v) { out = v; }
void writeText(Json& out, const std::string& v) { out = v; }
void writeNull(Json& out) { out = Json(); }

// Knows the enumeration only through two callbacks that give the name and number at a position.
// The result is that position, not the member's number, and if two members share a number the
// first listed is chosen. index is left alone on failure.
bool readEnum(const Json& j, size_t count, const std::function<const std::string&(size_t)>& name,
              const std::function<long long(size_t)>& number, size_t& index, std::string& err) {
  if (j.is_string()) {
    const auto& text = j.get_ref<const std::string&>();
    for (size_t i = 0; i < count; ++i)
      if (name(i) == text) { index = i; return true; }
    err = "unknown member \"" + text + "\"";
    return false;
  }
  if (j.is_number_integer()) {
    // Only a member's number: any other value is no member of the enumeration.
    for (size_t i = 0; i < count; ++i)
      if (number(i) == j.get<long long>()) { index = i; return true; }
    err = "no member numbered " + j.dump();
    return false;
  }
  err = "expected a member name";
  return false;
}

bool listSize(const Json& j, size_t& size) {
  if (!j.is_array()) return false;
  size = j.size();
  return true;
}
// Unchecked access: i must be below the size that listSize() reported.
const Json& listItem(const Json& j, size_t i) { return j[i]; }
void makeList(Json& out) { out = Json::array(); }
// The returned reference is good only until the next append, which may move the array's items.
// Fill each item before adding another.
Json& appendItem(Json& out) {
  out.push_back(Json());
  return out.back();
}

// Null stands for no resource and gives an empty name; writeResourceName() turns an empty name
// back into null.
bool readResourceName(std::string& name, const Json& j, std::string& err) {
  if (j.is_null()) { name.clear(); return true; }
  if (!j.is_string()) { err = "expected a resource name"; return false; }
  name = j.get<std::string>();
  return true;
}
void writeResourceName(Json& out, const std::string& name) { out = name.empty() ? Json() : Json(name); }

bool isNull(const Json& j) { return j.is_null(); }

// Null is assigned at once. For anything else, true means only that the JSON has the shape of a
// reference; assign is handed to the context, so whatever it captures must live until the fix-ups
// run.
bool readObjectRef(const Json& j, ReadContext& ctx, const std::string& ptr, std::string& err,
                   std::function<void(Object*)> assign) {
  if (j.is_null()) { assign(nullptr); return true; }
  if (!isObjectRefJson(j)) { err = "expected an object reference"; return false; }
  ctx.deferObject(j, ptr, std::move(assign));
  return true;
}
void writeObjectRef(Json& out, const Object* o, WriteContext& ctx) { out = o ? ctx.objectRef(o) : Json(); }
}  // namespace detail

bool ValueTraits<bool>::read(bool& v, const Json& j, ReadContext&, const std::string&, std::string& err) {
  if (!j.is_boolean()) { err = "expected true or false"; return false; }
  v = j.get<bool>();
  return true;
}
void ValueTraits<bool>::write(const bool& v, WriteContext&, Json& out) { out = v; }

bool ValueTraits<std::string>::read(std::string& v, const Json& j, ReadContext&, const std::string&,
                                    std::string& err) {
  if (!j.is_string()) { err = "expected a text"; return false; }
  v = j.get<std::string>();
  return true;
}

bool ValueTraits<Vec2>::read(Vec2& v, const Json& j, ReadContext&, const std::string&, std::string& err) {
  float f[2] = {0, 0};
  if (!detail::readFloats(j, f, 2, 2, err, "a vector [x, y]")) return false;
  v = {f[0], f[1]};
  return true;
}
void ValueTraits<Vec2>::write(const Vec2& v, WriteContext&, Json& out) { out = Json::array({v.x, v.y}); }

bool ValueTraits<Vec3>::read(Vec3& v, const Json& j, ReadContext&, const std::string&, std::string& err) {
  float f[3] = {0, 0, 0};
  // Two items are enough: [1, 2] leaves z at 0.
  if (!detail::readFloats(j, f, 2, 3, err, "a vector [x, y, z]")) return false;
  v = {f[0], f[1], f[2]};
  return true;
}
void ValueTraits<Vec3>::write(const Vec3& v, WriteContext&, Json& out) { out = Json::array({v.x, v.y, v.z}); }

bool ValueTraits<Rect>::read(Rect& v, const Json& j, ReadContext&, const std::string&, std::string& err) {
  float f[4] = {0, 0, 0, 0};
  if (!detail::readFloats(j, f, 4, 4, err, "a rectangle [x, y, width, height]")) return false;
  v = {f[0], f[1], f[2], f[3]};
  return true;
}
void ValueTraits<Rect>::write(const Rect& v, WriteContext&, Json& out) {
  out = Json::array({v.x, v.y, v.width, v.height});
}

bool ValueTraits<Quat>::read(Quat& v, const Json& j, ReadContext&, const std::string&, std::string& err) {
  float f[4] = {0, 0, 0, 1};
  if (!detail::readFloats(j, f, 3, 4, err, "a rotation [x, y, z] in degrees")) return false;
  // The item count picks the meaning: three are Euler angles in degrees, four are a quaternion's
  // x, y, z, w, scaled to unit length. write() gives the three-angle form, so a rotation read from
  // four numbers is saved as three.
  v = j.size() == 3 ? Quat::euler({f[0], f[1], f[2]}) : Quat{f[0], f[1], f[2], f[3]}.normalized();
  return true;
}
void ValueTraits<Quat>::write(const Quat& v, WriteContext&, Json& out) {
  Vec3 e = v.eulerAngles();
  out = Json::array({e.x, e.y, e.z});
}

void ValueTraits<Color>::write(const Color& v, WriteContext&, Json& out) { out = Json::array({v.r, v.g, v.b, v.a}); }

bool isObjectRefJson(const Json& j) {
  // contains() has to come before the index, since [] on a const object requires the key to exist.
  return j.is_string() || (j.is_object() && j.contains("instance") && j["instance"].is_number_integer());
}

bool ValueTraits<Color>::read(Color& v, const Json& j, ReadContext&, const std::string&, std::string& err) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // Seven characters are # and three pairs; nine add a pair for alpha.
    if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9)) {
      auto hex = [&](size_t at, float& out) {
        char* end = nullptr;
        std::string part = s.substr(at, 2);
        long n = std::strtol(part.c_str(), &end, 16);
        // strtol stops at the first character that isn't a hex digit, so "4g" ends after one and
        // is refused. A pair such as "80" is 128, giving 128 / 255, about 0.502.
        if (end != part.c_str() + 2) return false;
        out = static_cast<float>(n) / 255.0f;
        return true;
      };
      // Parsed into a separate colour so that a bad later pair leaves v unchanged. With only three
      // pairs, alpha keeps Color's own default.
      Color c;
      if (hex(1, c.r) && hex(3, c.g) && hex(5, c.b) && (s.size() == 7 || hex(7, c.a))) {
        v = c;
        return true;
      }
    }
    err = "expected a colour \"#rrggbb\" or [r, g, b, a]";
    return false;
  }
  // An array of three numbers leaves alpha at 1.
  float f[4] = {1, 1, 1, 1};
  if (!detail::readFloats(j, f, 3, 4, err, "a colour [r, g, b, a]")) return false;
  v = {f[0], f[1], f[2], f[3]};
  return true;
}

bool ValueTraits<BoundCall>::read(BoundCall& v, const Json& j, ReadContext& ctx, const std::string& ptr,
                                  std::string& err) {
  if (j.is_null()) {
    v = {};
    return true;
  }
  if (!j.is_object() || !j.contains("call") || !j["call"].is_string()) {
    err = "expected {\"target\": <object>, \"call\": <name>}";
    return false;
  }
  v.call = j["call"].get<std::string>();
  v.arg = {};
  if (j.contains("arg")) {
    const Json& a = j["arg"];
    if (a.is_boolean()) v.arg = CallArg(a.get<bool>());
    else if (a.is_number()) v.arg = CallArg(a.get<double>());
    else if (a.is_string()) v.arg = CallArg(a.get<std::string>());
    else if (a.is_object() && a.contains("object")) {
      // The function keeps a reference to v, so the BoundCall must stay at the same address until
      // the loader has resolved its references. The one for the target below has the same need.
      ctx.deferObject(a["object"], ptr + "/arg/object", [&v](Object* o) { v.arg = CallArg(o); });
    } else if (!a.is_null()) {
      err = "arg: expected true/false, a number, a text or {\"object\": <object>}";
      return false;
    }
  }
  // Cleared first so that a missing or null target doesn't leave an earlier one in place.
  v.target.reset();
  if (j.contains("target") && !j["target"].is_null()) {
    if (!isObjectRefJson(j["target"])) {
      err = "target: expected an object reference";
      return false;
    }
    ctx.deferObject(j["target"], ptr + "/target", [&v](Object* o) { v.target = o; });
  }
  return true;
}

void ValueTraits<BoundCall>::write(const BoundCall& v, WriteContext& ctx, Json& out) {
  out = Json();
  // A binding without a call name is written as null, which read() turns back into an empty
  // BoundCall.
  if (v.call.empty()) return;
  out["target"] = v.target ? ctx.objectRef(v.target.get()) : Json();
  out["call"] = v.call;
  switch (v.arg.kind()) {
    case ArgKind::Bool: out["arg"] = v.arg.asBool(); break;
    case ArgKind::Number: out["arg"] = v.arg.asNumber(); break;
    case ArgKind::Text: out["arg"] = v.arg.asText(); break;
    case ArgKind::Object:
      if (v.arg.asObject()) out["arg"] = Json{{"object", ctx.objectRef(v.arg.asObject())}};
      break;
    // A call without an argument gets no "arg" key, and read() takes its absence as no argument.
    default: break;
  }
}

// Returns false when there is no target or no call name. True means only that the call was passed
// to the target, not that the target knew the name.
bool BoundCall::invoke() const {
  Object* t = target.get();
  if (!t || call.empty()) return false;
  t->invoke(call, arg);
  return true;
}

}  // namespace engine
