#pragma once
// The record <-> XML mapping of the stored files.
//
// A record type declares its element name and its fields, in the order of
// their elements:
//
//   struct RecordResult {
//     static constexpr const char* kXmlName = "RecordResult";
//     std::optional<std::string> scene_id;
//     int32_t stars = 0;
//     template <class V> void fields(V& v) { v("scene_id", scene_id); v("stars", stars); }
//   };
//
// Field types: std::string (always written; empty gives an empty element),
// std::optional<X> (absent is left out), bool ("true"/"false"), 32/64-bit
// integers, float, double, enumerations with ENGINE_ENUM_NAMES (by member
// name), nested records, and std::vector<X> (one element per item, named
// after the item type: "int", "string", "long", ..., or the record's name).
//
// Reading matches elements by name; unknown elements are skipped and a
// missing element leaves the field as the record's constructor made it. A
// value that does not parse, or a root element of another name, fails the
// whole read.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/io/Xml.h"

namespace game::xml {

template <class T>
concept Record = requires(T& t) {
  { T::kXmlName } -> std::convertible_to<const char*>;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// The element name of one array item of type T.
template <class T>
std::string typeName() {
  if constexpr (Record<T>) return T::kXmlName;
  else if constexpr (std::is_same_v<T, std::string>) return "string";
  else if constexpr (std::is_same_v<T, bool>) return "boolean";
  else if constexpr (std::is_same_v<T, int32_t>) return "int";
  else if constexpr (std::is_same_v<T, uint32_t>) return "unsignedInt";
  else if constexpr (std::is_same_v<T, int64_t>) return "long";
  else if constexpr (std::is_same_v<T, uint64_t>) return "unsignedLong";
  else if constexpr (std::is_same_v<T, float>) return "float";
  else if constexpr (std::is_same_v<T, double>) return "double";
  else if constexpr (IsOptional<T>::value) return typeName<typename T::value_type>();
  else static_assert(!sizeof(T), "no XML item name for this type");
}

namespace detail {

std::string_view trim(std::string_view s);
std::string formatFloat(double v, bool single);
bool parseBool(std::string_view s, bool& out);
bool parseDouble(std::string_view s, double& out);

template <class T>
std::string scalarText(const T& v) {
  if constexpr (std::is_same_v<T, std::string>) return v;
  else if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
  else if constexpr (std::is_enum_v<T>) {
    for (const auto& [name, value] : engine::EnumNames<T>::list())
      if (value == v) return name;
    return std::to_string(static_cast<long long>(v));
  } else if constexpr (std::is_integral_v<T>) return std::to_string(v);
  else if constexpr (std::is_floating_point_v<T>) return formatFloat(static_cast<double>(v), std::is_same_v<T, float>);
  else static_assert(!sizeof(T), "not a scalar XML type");
}

template <class T>
bool parseScalar(std::string_view text, T& out) {
  if constexpr (std::is_same_v<T, std::string>) {
    out = std::string(text);
    return true;
  } else if constexpr (std::is_same_v<T, bool>) {
    return parseBool(trim(text), out);
  } else if constexpr (std::is_enum_v<T>) {
    const auto t = trim(text);
    for (const auto& [name, value] : engine::EnumNames<T>::list())
      if (name == t) {
        out = value;
        return true;
      }
    return false;
  } else if constexpr (std::is_integral_v<T>) {
    auto t = trim(text);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    T v{};
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size() || t.empty()) return false;
    out = v;
    return true;
  } else if constexpr (std::is_floating_point_v<T>) {
    double d = 0;
    if (!parseDouble(trim(text), d)) return false;
    out = static_cast<T>(d);
    return true;
  } else {
    static_assert(!sizeof(T), "not a scalar XML type");
  }
}

}  // namespace detail

class Writer;
class Reader;

template <class T>
void writeValue(pugi::xml_node parent, const std::string& name, const T& v);
template <class T>
bool readValue(pugi::xml_node node, T& v);

class Writer {
 public:
  explicit Writer(pugi::xml_node node) : node_(node) {}
  template <class T>
  void operator()(const char* name, const T& value) {
    writeValue(node_, name, value);
  }

 private:
  pugi::xml_node node_;
};

class Reader {
 public:
  explicit Reader(pugi::xml_node node) : node_(node) {}
  template <class T>
  void operator()(const char* name, T& value) {
    pugi::xml_node e = node_.child(name);
    if (e && !readValue(e, value)) ok_ = false;
  }
  bool ok() const { return ok_; }

 private:
  pugi::xml_node node_;
  bool ok_ = true;
};

template <class T>
void writeValue(pugi::xml_node parent, const std::string& name, const T& v) {
  if constexpr (IsOptional<T>::value) {
    if (v) writeValue(parent, name, *v);
  } else if constexpr (IsVector<T>::value) {
    pugi::xml_node e = parent.append_child(name.c_str());
    const std::string item = typeName<typename T::value_type>();
    for (const auto& x : v) writeValue(e, item, x);
  } else if constexpr (Record<T>) {
    pugi::xml_node e = parent.append_child(name.c_str());
    Writer w(e);
    const_cast<T&>(v).fields(w);  // fields() only reads through a Writer
  } else {
    pugi::xml_node e = parent.append_child(name.c_str());
    const std::string text = detail::scalarText(v);
    if (!text.empty()) e.append_child(pugi::node_pcdata).set_value(text.c_str());
  }
}

template <class T>
bool readValue(pugi::xml_node node, T& v) {
  if constexpr (IsOptional<T>::value) {
    typename T::value_type x{};
    if (!readValue(node, x)) return false;
    v = std::move(x);
    return true;
  } else if constexpr (IsVector<T>::value) {
    T items;
    const std::string item = typeName<typename T::value_type>();
    for (pugi::xml_node c = node.child(item.c_str()); c; c = c.next_sibling(item.c_str())) {
      typename T::value_type x{};
      if (!readValue(c, x)) return false;
      items.push_back(std::move(x));
    }
    v = std::move(items);
    return true;
  } else if constexpr (Record<T>) {
    Reader r(node);
    v.fields(r);
    return r.ok();
  } else {
    return detail::parseScalar(node.text().get(), v);
  }
}

// The root element name of a document holding T.
template <class T>
std::string rootName() {
  if constexpr (IsVector<T>::value) return "ArrayOf" + typeName<typename T::value_type>();
  else return typeName<T>();
}

// Builds the document of `value`: the declaration (naming `encoding`) and
// the root element with the usual schema namespace declarations.
template <class T>
void toDocument(pugi::xml_document& doc, const T& value, const char* encoding = "utf-8") {
  engine::io::addDeclaration(doc, encoding);
  const std::string root = rootName<T>();
  pugi::xml_node r = doc.append_child(root.c_str());
  r.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  r.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
  if constexpr (IsVector<T>::value) {
    const std::string item = typeName<typename T::value_type>();
    for (const auto& x : value) writeValue(r, item, x);
  } else {
    Writer w(r);
    const_cast<T&>(value).fields(w);
  }
}

// The XML text of `value` (no byte-order mark).
template <class T>
std::string toXmlText(const T& value, const char* encoding = "utf-8") {
  pugi::xml_document doc;
  toDocument(doc, value, encoding);
  return engine::io::writeXml(doc);
}

// Reads a T from a parsed document; nullopt when the root is of another type
// or a value does not parse.
template <class T>
std::optional<T> fromDocument(const pugi::xml_document& doc) {
  pugi::xml_node r = doc.document_element();
  if (!r || rootName<T>() != r.name()) return std::nullopt;
  T value{};
  if constexpr (IsVector<T>::value) {
    if (!readValue(r, value)) return std::nullopt;
  } else {
    Reader rd(r);
    value.fields(rd);
    if (!rd.ok()) return std::nullopt;
  }
  return value;
}

// Reads a T from XML text (a leading byte-order mark is skipped).
template <class T>
std::optional<T> fromXmlText(std::string_view text) {
  pugi::xml_document doc;
  if (!engine::io::parseXml(doc, text)) return std::nullopt;
  return fromDocument<T>(doc);
}

}  // namespace game::xml
