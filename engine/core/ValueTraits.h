#pragma once
// How each kind of setting is read from and written to a scene file.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace detail {
inline bool readFloats(const Json& j, float* out, size_t min, size_t max, std::string& err, const char* what) {
  if (j.is_array() && j.size() >= min && j.size() <= max) {
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) {
        err = std::string("expected ") + what;
        return false;
      }
      if (std::fabs(j[i].get<double>()) > static_cast<double>(std::numeric_limits<float>::max())) {
        err = std::string("expected ") + what + " (item " + std::to_string(i) + " is out of range)";
        return false;
      }
    }
    for (size_t i = 0; i < j.size(); ++i) out[i] = static_cast<float>(j[i].get<double>());
    return true;
  }
  err = std::string("expected ") + what;
  return false;
}
}  // namespace detail

template <>
struct ValueTraits<bool> {
  static bool read(bool& v, const Json& j, ReadContext&, const std::string&, std::string& err) {
    if (!j.is_boolean()) { err = "expected true or false"; return false; }
    v = j.get<bool>();
    return true;
  }
  static Json write(const bool& v, WriteContext&) { return v; }
};

// Numbers outside the setting's type are refused (the setting keeps its value):
// a conversion would be undefined, and a clamped value is no designer's intent.
template <class N>
struct ValueTraits<N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>>> {
  static bool read(N& v, const Json& j, ReadContext&, const std::string&, std::string& err) {
    if (!j.is_number()) { err = "expected a number"; return false; }
    if constexpr (std::is_integral_v<N>) {
      using Limits = std::numeric_limits<N>;
      auto outOfRange = [&] {
        err = "expected a whole number from " + std::to_string(Limits::min()) + " to " + std::to_string(Limits::max());
        return false;
      };
      if (j.is_number_unsigned()) {
        const auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(Limits::max())) return outOfRange();
        v = static_cast<N>(u);
        return true;
      }
      if (j.is_number_integer()) {
        const auto i = j.get<int64_t>();
        if (i < 0 && !std::is_signed_v<N>) return outOfRange();
        if constexpr (std::is_signed_v<N>) {
          if (i < static_cast<int64_t>(Limits::min()) || i > static_cast<int64_t>(Limits::max())) return outOfRange();
        } else if (static_cast<uint64_t>(i) > static_cast<uint64_t>(Limits::max())) {
          return outOfRange();
        }
        v = static_cast<N>(i);
        return true;
      }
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
  static Json write(const N& v, WriteContext&) { return v; }
};

template <>
struct ValueTraits<std::string> {
  static bool read(std::string& v, const Json& j, ReadContext&, const std::string&, std::string& err) {
    if (!j.is_string()) { err = "expected a text"; return false; }
    v = j.get<std::string>();
    return true;
  }
  static Json write(const std::string& v, WriteContext&) { return v; }
};

template <class E>
struct ValueTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool read(E& v, const Json& j, ReadContext&, const std::string&, std::string& err) {
    const auto& names = EnumNames<E>::list();
    if (j.is_string()) {
      for (const auto& [n, e] : names)
        if (n == j.get<std::string>()) { v = e; return true; }
      err = "unknown member \"" + j.get<std::string>() + "\"";
      return false;
    }
    if (j.is_number_integer()) {
      // Only a member's number: any other value is no member of the enumeration.
      for (const auto& [n, e] : names)
        if (static_cast<long long>(e) == j.get<long long>()) { v = e; return true; }
      err = "no member numbered " + j.dump();
      return false;
    }
    err = "expected a member name";
    return false;
  }
  static Json write(const E& v, WriteContext&) {
    for (const auto& [n, e] : EnumNames<E>::list())
      if (e == v) return n;
    return static_cast<long long>(v);
  }
};

template <>
struct ValueTraits<Vec2> {
  static bool read(Vec2& v, const Json& j, ReadContext&, const std::string&, std::string& err) {
    float f[2] = {0, 0};
    if (!detail::readFloats(j, f, 2, 2, err, "a vector [x, y]")) return false;
    v = {f[0], f[1]};
    return true;
  }
  static Json write(const Vec2& v, WriteContext&) { return Json::array({v.x, v.y}); }
};

template <>
struct ValueTraits<Vec3> {
  static bool read(Vec3& v, const Json& j, ReadContext&, const std::string&, std::string& err) {
    float f[3] = {0, 0, 0};
    if (!detail::readFloats(j, f, 2, 3, err, "a vector [x, y, z]")) return false;
    v = {f[0], f[1], f[2]};
    return true;
  }
  static Json write(const Vec3& v, WriteContext&) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct ValueTraits<Rect> {
  static bool read(Rect& v, const Json& j, ReadContext&, const std::string&, std::string& err) {
    float f[4] = {0, 0, 0, 0};
    if (!detail::readFloats(j, f, 4, 4, err, "a rectangle [x, y, width, height]")) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
  }
  static Json write(const Rect& v, WriteContext&) { return Json::array({v.x, v.y, v.width, v.height}); }
};

// Colours: [r, g, b] or [r, g, b, a] from 0 to 1, or "#rrggbb" / "#rrggbbaa".
template <>
struct ValueTraits<Color> {
  static bool read(Color& v, const Json& j, ReadContext&, const std::string&, std::string& err);
  static Json write(const Color& v, WriteContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <>
struct ValueTraits<Quat> {
  // Euler degrees [x, y, z] or a quaternion [x, y, z, w].
  static bool read(Quat& v, const Json& j, ReadContext&, const std::string&, std::string& err) {
    float f[4] = {0, 0, 0, 1};
    if (!detail::readFloats(j, f, 3, 4, err, "a rotation [x, y, z] in degrees")) return false;
    v = j.size() == 3 ? Quat::euler({f[0], f[1], f[2]}) : Quat{f[0], f[1], f[2], f[3]}.normalized();
    return true;
  }
  static Json write(const Quat& v, WriteContext&) {
    Vec3 e = v.eulerAngles();
    return Json::array({e.x, e.y, e.z});
  }
};

template <ResourceKind K>
struct ValueTraits<ResourceRef<K>> {
  static bool read(ResourceRef<K>& v, const Json& j, ReadContext&, const std::string&, std::string& err) {
    if (j.is_null()) { v.name.clear(); return true; }
    if (!j.is_string()) { err = "expected a resource name"; return false; }
    v.name = j.get<std::string>();
    return true;
  }
  static Json write(const ResourceRef<K>& v, WriteContext&) { return v.name.empty() ? Json() : Json(v.name); }
};

bool isObjectRefJson(const Json& j);

// Object references: null, a name or path inside the same file, or {"instance": id}.
template <>
struct ValueTraits<ObjectRef> {
  static bool read(ObjectRef& v, const Json& j, ReadContext& ctx, const std::string& ptr, std::string& err) {
    if (j.is_null()) { v.reset(); return true; }
    if (!isObjectRefJson(j)) { err = "expected an object reference"; return false; }
    ctx.deferObject(j, ptr, [&v](Object* o) { v = o; });
    return true;
  }
  static Json write(const ObjectRef& v, WriteContext& ctx) { return v ? ctx.objectRef(v.get()) : Json(); }
};

// Component references name the object; the first component of the type is taken.
template <class C>
struct ValueTraits<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static bool read(Handle<C>& v, const Json& j, ReadContext& ctx, const std::string& ptr, std::string& err) {
    if (j.is_null()) { v.reset(); return true; }
    if (!isObjectRefJson(j)) { err = "expected an object reference"; return false; }
    ctx.deferObject(j, ptr, [&v](Object* o) { v = o ? o->template getComponent<C>() : nullptr; });
    return true;
  }
  static Json write(const Handle<C>& v, WriteContext& ctx) { return v ? ctx.objectRef(&v->object()) : Json(); }
};

// {"target": <object>, "call": "Name", "arg": <bool, number, text or object>}
template <>
struct ValueTraits<BoundCall> {
  static bool read(BoundCall& v, const Json& j, ReadContext& ctx, const std::string& ptr, std::string& err);
  static Json write(const BoundCall& v, WriteContext& ctx);
};

template <class T>
struct ValueTraits<std::vector<T>> {
  static bool read(std::vector<T>& v, const Json& j, ReadContext& ctx, const std::string& ptr, std::string& err) {
    if (!j.is_array()) { err = "expected a list"; return false; }
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      std::string itemErr;
      if (!ValueTraits<T>::read(out[i], j[i], ctx, ptr + "/" + std::to_string(i), itemErr)) {
        err = "item " + std::to_string(i) + ": " + itemErr;
        return false;
      }
    }
    // Deferred fix-ups point into `out`; move keeps element addresses only for
    // the vector's buffer, so swap the buffer itself into place.
    v.swap(out);
    return true;
  }
  static Json write(const std::vector<T>& v, WriteContext& ctx) {
    Json a = Json::array();
    for (const auto& x : v) a.push_back(ValueTraits<T>::write(x, ctx));
    return a;
  }
};

}  // namespace engine
