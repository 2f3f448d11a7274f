#pragma once
// Reader of XML property lists of version "1.0": a root element "plist" with
// the attribute version="1.0" holding one value. Values are dictionaries
// (<dict> of <key> and value pairs), arrays, strings, integers, reals and the
// booleans <true/> and <false/>; any other element is an error.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine::io {

class PlistValue {
 public:
  enum class Type { None, String, Integer, Real, Boolean, Array, Dict };

  PlistValue() = default;
  static PlistValue makeString(std::string s);
  static PlistValue makeInteger(int64_t v);
  static PlistValue makeReal(double v);
  static PlistValue makeBoolean(bool v);
  static PlistValue makeArray();
  static PlistValue makeDict();

  Type type() const { return type_; }
  bool isNone() const { return type_ == Type::None; }
  bool isString() const { return type_ == Type::String; }
  bool isDict() const { return type_ == Type::Dict; }
  bool isArray() const { return type_ == Type::Array; }
  bool isBoolean() const { return type_ == Type::Boolean; }
  bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }

  // The text of a string; empty for any other type.
  const std::string& asString() const;
  // True only for <true/>.
  bool asBool() const { return type_ == Type::Boolean && boolean_; }
  // Integers and reals as numbers; 0 for other types.
  int64_t asInteger() const;
  double asReal() const;

  // Arrays.
  size_t size() const { return type_ == Type::Array ? array_.size() : keys_.size(); }
  const PlistValue& at(size_t i) const;  // a None value when out of range
  void append(PlistValue v);

  // Dictionaries: keys in document order; a repeated key keeps its last value.
  const std::vector<std::string>& keys() const { return keys_; }
  // The value under the key, or nullptr when missing or when this is no dictionary.
  const PlistValue* find(std::string_view key) const;
  void set(const std::string& key, PlistValue v);

 private:
  Type type_ = Type::None;
  std::string string_;
  int64_t integer_ = 0;
  double real_ = 0;
  bool boolean_ = false;
  std::vector<PlistValue> array_;  // array items, or dictionary values in key order
  std::vector<std::string> keys_;
  std::map<std::string, size_t, std::less<>> index_;
};

// Parses a property list. On failure returns a None value and, when `error` is
// given, a description of what is wrong (not XML, not a plist, wrong version,
// no root value, a bad element).
PlistValue parsePropertyList(std::string_view text, std::string* error = nullptr);

}  // namespace engine::io
