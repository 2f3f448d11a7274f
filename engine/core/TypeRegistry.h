#pragma once
// The table of component types: one registration per class with its settings
// (read and written by scene files) and its calls by name.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/CallArg.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"

namespace engine {

class Component;
class Object;
using Json = nlohmann::json;

// What reading settings needs of the loader: object references are resolved
// after the whole tree is built, so they are handed over as fix-ups.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  virtual void deferObject(const Json& ref, std::string pointer, std::function<void(Object*)> assign) = 0;
  // A value taken but changed (a count held to its bound): one line naming the file and the pointer.
  virtual void note(const std::string& pointer, const std::string& text) = 0;
};

// What writing settings needs: how to name a referenced object.
class WriteContext {
 public:
  virtual ~WriteContext() = default;
  virtual Json objectRef(const Object* o) = 0;
};

// The bounds of counts read by TypeBuilder::count, far above any scene of the
// content: copies, pieces, dots or segments of one kind, and the rows or
// columns of a board.
inline constexpr int kMostCopies = 1000;
inline constexpr int kMostPiecesPerSide = 100;

// Reads one value; on a wrong type sets `error` ("expected a number") and leaves the value.
template <class T, class Enable = void>
struct ValueTraits;

struct SettingDesc {
  std::string name;
  std::function<bool(Component&, const Json&, ReadContext&, const std::string& pointer, std::string& error)> read;
  // Writes the setting's value into `out` (a null value on entry).
  std::function<void(const Component&, WriteContext&, Json& out)> write;
};

struct CallDesc {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const CallArg&)> invoke;
};

class TypeInfo {
 public:
  const std::string& name() const { return name_; }
  const TypeInfo* base() const;
  bool isA(const TypeInfo* other) const;
  const SettingDesc* findSetting(std::string_view name) const;
  const CallDesc* findCall(std::string_view name) const;
  // Every setting, the base's first.
  void forEachSetting(const std::function<void(const SettingDesc&)>& fn) const;
  std::unique_ptr<Component> create() const { return factory_ ? factory_() : nullptr; }
  bool creatable() const { return static_cast<bool>(factory_); }
  std::type_index type() const { return type_; }

 private:
  friend class TypeRegistry;
  template <class T>
  friend class TypeBuilder;
  TypeInfo(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}
  std::string name_;
  std::type_index type_;
  std::type_index baseType_ = typeid(void);
  mutable const TypeInfo* base_ = nullptr;
  mutable bool baseResolved_ = false;
  std::function<std::unique_ptr<Component>()> factory_;
  std::vector<SettingDesc> settings_;
  std::vector<CallDesc> calls_;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A setting kept in a public member.
  template <class M>
  TypeBuilder& setting(const std::string& name, M T::*member) {
    SettingDesc d;
    d.name = name;
    d.read = [member](Component& c, const Json& j, ReadContext& ctx, const std::string& ptr, std::string& err) {
      return ValueTraits<M>::read(static_cast<T&>(c).*member, j, ctx, ptr, err);
    };
    d.write = [member](const Component& c, WriteContext& ctx, Json& out) {
      ValueTraits<M>::write(static_cast<const T&>(c).*member, ctx, out);
    };
    info_.settings_.push_back(std::move(d));
    return *this;
  }

  // A count that sizes what is made (pieces, rows, columns, copies), kept in
  // a whole-number member: a value above `most` is held to it, with one line.
  template <class M>
  TypeBuilder& count(const std::string& name, M T::*member, M most) {
    static_assert(std::is_integral_v<M>, "a count is a whole number");
    setting(name, member);
    SettingDesc& d = info_.settings_.back();
    d.read = [member, most](Component& c, const Json& j, ReadContext& ctx, const std::string& ptr, std::string& err) {
      M& value = static_cast<T&>(c).*member;
      if (!ValueTraits<M>::read(value, j, ctx, ptr, err)) return false;
      if (value > most) {
        ctx.note(ptr, std::to_string(value) + " is more than " + std::to_string(most) + "; held to " +
                          std::to_string(most));
        value = most;
      }
      return true;
    };
    return *this;
  }

  TypeBuilder& call(const std::string& name, void (T::*fn)()) {
    return add(name, ArgKind::None, [fn](T& t, const CallArg&) { (t.*fn)(); });
  }
  TypeBuilder& call(const std::string& name, void (T::*fn)(bool)) {
    return add(name, ArgKind::Bool, [fn](T& t, const CallArg& a) { (t.*fn)(a.asBool()); });
  }
  TypeBuilder& call(const std::string& name, void (T::*fn)(int)) {
    return add(name, ArgKind::Number,
               [fn](T& t, const CallArg& a) { (t.*fn)(static_cast<int>(a.asNumber())); });
  }
  TypeBuilder& call(const std::string& name, void (T::*fn)(float)) {
    return add(name, ArgKind::Number,
               [fn](T& t, const CallArg& a) { (t.*fn)(static_cast<float>(a.asNumber())); });
  }
  TypeBuilder& call(const std::string& name, void (T::*fn)(double)) {
    return add(name, ArgKind::Number, [fn](T& t, const CallArg& a) { (t.*fn)(a.asNumber()); });
  }
  TypeBuilder& call(const std::string& name, void (T::*fn)(const std::string&)) {
    return add(name, ArgKind::Text, [fn](T& t, const CallArg& a) { (t.*fn)(a.asText()); });
  }
  TypeBuilder& call(const std::string& name, void (T::*fn)(std::string)) {
    return add(name, ArgKind::Text, [fn](T& t, const CallArg& a) { (t.*fn)(a.asText()); });
  }
  TypeBuilder& call(const std::string& name, void (T::*fn)(Object*)) {
    return add(name, ArgKind::Object, [fn](T& t, const CallArg& a) { (t.*fn)(a.asObject()); });
  }
  // Any callable taking (T&, const CallArg&).
  TypeBuilder& callWith(const std::string& name, ArgKind kind, std::function<void(T&, const CallArg&)> fn) {
    return add(name, kind, std::move(fn));
  }

 private:
  TypeBuilder& add(const std::string& name, ArgKind kind, std::function<void(T&, const CallArg&)> fn) {
    CallDesc d;
    d.name = name;
    d.arg = kind;
    d.invoke = [fn = std::move(fn)](Component& c, const CallArg& a) { fn(static_cast<T&>(c), a); };
    info_.calls_.push_back(std::move(d));
    return *this;
  }
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  static TypeRegistry& instance();

  template <class T, class Base>
  bool add(const std::string& name, void (*describe)(TypeBuilder<T>&)) {
    TypeInfo& info = addInfo(name, typeid(T), typeid(Base));
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      info.factory_ = [] { return std::unique_ptr<Component>(new T()); };
    }
    TypeBuilder<T> b(info);
    if (describe) describe(b);
    return true;
  }

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  template <class T>
  const TypeInfo* of() const {
    return find(typeid(T));
  }
  // Info for a class nobody registered (a test's local component): a name, no settings.
  const TypeInfo& anonymous(std::type_index type);
  std::vector<std::string> names() const;

 private:
  TypeInfo& addInfo(const std::string& name, std::type_index type, std::type_index base);
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  std::map<std::type_index, TypeInfo*> byType_;
  std::map<std::type_index, std::unique_ptr<TypeInfo>> anonymous_;
};

// Names of an enumeration's members, for settings kept as that enumeration.
template <class E>
struct EnumNames {
  static const std::vector<std::pair<std::string, E>>& list() {
    static std::vector<std::pair<std::string, E>> none;
    return none;
  }
};

}  // namespace engine

#define ENGINE_CAT2_(a, b) a##b
#define ENGINE_CAT_(a, b) ENGINE_CAT2_(a, b)

// Registers a component class under a name; the body that follows describes
// its settings and calls through `t`:
//   ENGINE_COMPONENT_NAMED(game::Spinner, engine::Component, "Spinner") {
//     t.setting("speed", &game::Spinner::speed);
//     t.call("Stop", &game::Spinner::Stop);
//   }
#define ENGINE_COMPONENT_NAMED(Type, Base, Name)                                                     \
  static void ENGINE_CAT_(engineDescribe_, __LINE__)(::engine::TypeBuilder<Type> & t);              \
  [[maybe_unused]] static const bool ENGINE_CAT_(engineRegistered_, __LINE__) =                     \
      ::engine::TypeRegistry::instance().add<Type, Base>(Name, &ENGINE_CAT_(engineDescribe_, __LINE__)); \
  static void ENGINE_CAT_(engineDescribe_, __LINE__)([[maybe_unused]] ::engine::TypeBuilder<Type> & t)

#define ENGINE_COMPONENT(Type, Base) ENGINE_COMPONENT_NAMED(Type, Base, #Type)

// Names the members of an enumeration for scene files:
//   ENGINE_ENUM_NAMES(game::SpinType, {"NONE", game::SpinType::NONE}, {"ROTATE", game::SpinType::ROTATE})
// Use at global scope in a header seen by the registering file.
#define ENGINE_ENUM_NAMES(E, ...)                                        \
  template <>                                                            \
  struct engine::EnumNames<E> {                                          \
    static const std::vector<std::pair<std::string, E>>& list() {        \
      static const std::vector<std::pair<std::string, E>> names{__VA_ARGS__}; \
      return names;                                                      \
    }                                                                    \
  };

#include "engine/core/ValueTraits.h"
