/*
 * Stores the argument in a variant whose active index is also its kind, so that implicit
 * constructors accept plain values and the readers convert on demand.
 */
#pragma once
// The one optional argument of a call by name: none, bool, number, text or object.
#include <string>
#include <variant>

#include "engine/core/Handle.h"

namespace engine {

class Object;

// The order must match the alternatives of value_, since kind() casts the variant's index: a
// double sits at index 2, Number.
enum class ArgKind { None, Bool, Number, Text, Object };

class CallArg {
 public:
  CallArg() = default;
  CallArg(bool b) : value_(b) {}
  CallArg(int n) : value_(static_cast<double>(n)) {}
  CallArg(float n) : value_(static_cast<double>(n)) {}
  CallArg(double n) : value_(n) {}
  // Keeps a string literal from converting to bool; s must not be null.
  CallArg(const char* s) : value_(std::string(s)) {}
  CallArg(std::string s) : value_(std::move(s)) {}
  CallArg(Object* o) : value_(Handle<Object>(o)) {}
  CallArg(Handle<Object> o) : value_(std::move(o)) {}

  ArgKind kind() const { return static_cast<ArgKind>(value_.index()); }
  bool isNone() const { return kind() == ArgKind::None; }
  bool asBool() const;
  double asNumber() const;
  std::string asText() const;
  Object* asObject() const;
  bool operator==(const CallArg& o) const;

 private:
  std::variant<std::monostate, bool, double, std::string, Handle<Object>> value_;
};

}  // namespace engine
