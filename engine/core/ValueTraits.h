#pragma once
// How each kind of setting is read from and written to a scene file.
//
// Only the JSON library's forward declarations are seen here: every reading
// and writing that touches a JSON value lives in ValueTraits.cpp, and the
// templates below reach it through the small helpers of `detail`. A file that
// registers components therefore does not compile the JSON library.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace detail {
// Reads j as a number of the setting's type; numbers outside the type are refused.
template <class N>
bool readNumber(N& v, const Json& j, std::string& err);
void writeNumber(Json& out, long double v);
void writeNumber(Json& out, double v);
void writeNumber(Json& out, float v);
void writeNumber(Json& out, long long v);
void writeNumber(Json& out, unsigned long long v);
void writeText(Json& out, const std::string& v);
void writeNull(Json& out);

// A member of an enumeration: by name, or by the number of one of its members.
// `count` members, named by name(i) and numbered by number(i); sets `index`.
bool readEnum(const Json& j, size_t count, const std::function<const std::string&(size_t)>& name,
              const std::function<long long(size_t)>& number, size_t& index, std::string& err);

// A list: its size (false when j is no list) and its items.
bool listSize(const Json& j, size_t& size);
const Json& listItem(const Json& j, size_t i);
void makeList(Json& out);
// A new null item at the end of the list `out`, to be written.
Json& appendItem(Json& out);

// Null, or a resource's name.
bool readResourceName(std::string& name, const Json& j, std::string& err);
void writeResourceName(Json& out, const std::string& name);

bool isNull(const Json& j);
// An object reference: handed to the context as a fix-up that calls `assign`.
bool readObjectRef(const Json& j, ReadContext& ctx, const std::string& ptr, std::string& err,
                   std::function<void(Object*)> assign);
void writeObjectRef(Json& out, const Object* o, WriteContext& ctx);
}  // namespace detail

template <>
struct ValueTraits<bool> {
  static bool read(bool& v, const Json& j, ReadContext&, const std::string&, std::string& err);
  static void write(const bool& v, WriteContext&, Json& out);
};

// Numbers outside the setting's type are refused (the setting keeps its value):
// a conversion would be undefined, and a clamped value is no designer's intent.
template <class N>
struct ValueTraits<N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>>> {
  static bool read(N& v, const Json& j, ReadContext&, const std::string&, std::string& err) {
    return detail::readNumber(v, j, err);
  }
  static void write(const N& v, WriteContext&, Json& out) {
    if constexpr (std::is_floating_point_v<N>) detail::writeNumber(out, v);
    else if constexpr (std::is_signed_v<N>) detail::writeNumber(out, static_cast<long long>(v));
    else detail::writeNumber(out, static_cast<unsigned long long>(v));
  }
};

template <>
struct ValueTraits<std::string> {
  static bool read(std::string& v, const Json& j, ReadContext&, const std::string&, std::string& err);
  static void write(const std::string& v, WriteContext&, Json& out) { detail::writeText(out, v); }
};

template <class E>
struct ValueTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool read(E& v, const Json& j, ReadContext&, const std::string&, std::string& err) {
    const auto& names = EnumNames<E>::list();
    size_t index = 0;
    if (!detail::readEnum(
            j, names.size(), [&](size_t i) -> const std::string& { return names[i].first; },
            [&](size_t i) { return static_cast<long long>(names[i].second); }, index, err))
      return false;
    v = names[index].second;
    return true;
  }
  static void write(const E& v, WriteContext&, Json& out) {
    for (const auto& [n, e] : EnumNames<E>::list())
      if (e == v) return detail::writeText(out, n);
    detail::writeNumber(out, static_cast<long long>(v));
  }
};

template <>
struct ValueTraits<Vec2> {
  static bool read(Vec2& v, const Json& j, ReadContext&, const std::string&, std::string& err);
  static void write(const Vec2& v, WriteContext&, Json& out);
};

template <>
struct ValueTraits<Vec3> {
  static bool read(Vec3& v, const Json& j, ReadContext&, const std::string&, std::string& err);
  static void write(const Vec3& v, WriteContext&, Json& out);
};

template <>
struct ValueTraits<Rect> {
  static bool read(Rect& v, const Json& j, ReadContext&, const std::string&, std::string& err);
  static void write(const Rect& v, WriteContext&, Json& out);
};

// Colours: [r, g, b] or [r, g, b, a] from 0 to 1, or "#rrggbb" / "#rrggbbaa".
template <>
struct ValueTraits<Color> {
  static bool read(Color& v, const Json& j, ReadContext&, const std::string&, std::string& err);
  static void write(const Color& v, WriteContext&, Json& out);
};

template <>
struct ValueTraits<Quat> {
  // Euler degrees [x, y, z] or a quaternion [x, y, z, w].
  static bool read(Quat& v, const Json& j, ReadContext&, const std::string&, std::string& err);
  static void write(const Quat& v, WriteContext&, Json& out);
};

template <ResourceKind K>
struct ValueTraits<ResourceRef<K>> {
  static bool read(ResourceRef<K>& v, const Json& j, ReadContext&, const std::string&, std::string& err) {
    return detail::readResourceName(v.name, j, err);
  }
  static void write(const ResourceRef<K>& v, WriteContext&, Json& out) { detail::writeResourceName(out, v.name); }
};

bool isObjectRefJson(const Json& j);

// Object references: null, a name or path inside the same file, or {"instance": id}.
template <>
struct ValueTraits<ObjectRef> {
  static bool read(ObjectRef& v, const Json& j, ReadContext& ctx, const std::string& ptr, std::string& err) {
    return detail::readObjectRef(j, ctx, ptr, err, [&v](Object* o) { v = o; });
  }
  static void write(const ObjectRef& v, WriteContext& ctx, Json& out) {
    detail::writeObjectRef(out, v ? v.get() : nullptr, ctx);
  }
};

// Component references name the object; the first component of the type is taken.
template <class C>
struct ValueTraits<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static bool read(Handle<C>& v, const Json& j, ReadContext& ctx, const std::string& ptr, std::string& err) {
    return detail::readObjectRef(j, ctx, ptr, err,
                                 [&v](Object* o) { v = o ? o->template getComponent<C>() : nullptr; });
  }
  static void write(const Handle<C>& v, WriteContext& ctx, Json& out) {
    detail::writeObjectRef(out, v ? &v->object() : nullptr, ctx);
  }
};

// {"target": <object>, "call": "Name", "arg": <bool, number, text or object>}
template <>
struct ValueTraits<BoundCall> {
  static bool read(BoundCall& v, const Json& j, ReadContext& ctx, const std::string& ptr, std::string& err);
  static void write(const BoundCall& v, WriteContext& ctx, Json& out);
};

template <class T>
struct ValueTraits<std::vector<T>> {
  static bool read(std::vector<T>& v, const Json& j, ReadContext& ctx, const std::string& ptr, std::string& err) {
    size_t size = 0;
    if (!detail::listSize(j, size)) { err = "expected a list"; return false; }
    std::vector<T> out(size);
    for (size_t i = 0; i < size; ++i) {
      std::string itemErr;
      if (!ValueTraits<T>::read(out[i], detail::listItem(j, i), ctx, ptr + "/" + std::to_string(i), itemErr)) {
        err = "item " + std::to_string(i) + ": " + itemErr;
        return false;
      }
    }
    // Deferred fix-ups point into `out`; move keeps element addresses only for
    // the vector's buffer, so swap the buffer itself into place.
    v.swap(out);
    return true;
  }
  static void write(const std::vector<T>& v, WriteContext& ctx, Json& out) {
    detail::makeList(out);
    for (const auto& x : v) ValueTraits<T>::write(x, ctx, detail::appendItem(out));
  }
};

}  // namespace engine
