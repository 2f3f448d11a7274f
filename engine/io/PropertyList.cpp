/*
 * Parses an XML property list into a tree of PlistValue. parsePropertyList has pugixml build the
 * document, checks the root, the version and that there is exactly one root value, then passes
 * that value to Reader::read, which calls itself for the contents of arrays and dicts. A failure
 * at any depth returns false all the way up, and the caller gets a default value plus the error
 * text. The accessors answer a request that does not fit the held type with an empty or zero
 * result, not an error.
 */
#include "engine/io/PropertyList.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <pugixml.hpp>

#include "engine/io/Xml.h"

namespace engine::io {

namespace {

// Returned by reference when there is nothing to give; they must outlive the call, so they are not
// locals.
const std::string kEmpty;
const PlistValue kNone;

// Deeper nesting than this is refused rather than risking the stack.
constexpr int kMaxDepth = 200;

std::string trimmed(const char* s) {
  std::string_view v(s);
  const char* ws = " \t\r\n";
  size_t a = v.find_first_not_of(ws);
  if (a == std::string_view::npos) return {};
  size_t b = v.find_last_not_of(ws);
  return std::string(v.substr(a, b - a + 1));
}

struct Reader {
  std::string error;

  bool fail(const std::string& what) {
    if (error.empty()) error = what;
    return false;
  }

  bool read(const pugi::xml_node& node, PlistValue& out, int depth) {
    // The root value has depth 0, so a value at depth 200 is still read and one at 201 is refused.
    if (depth > kMaxDepth) return fail("nested too deeply");
    const char* name = node.name();
    if (std::strcmp(name, "string") == 0) {
      out = PlistValue::makeString(node.child_value());
      return true;
    }
    if (std::strcmp(name, "integer") == 0) {
      std::string t = trimmed(node.child_value());
      // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
      // reject a good number.
      errno = 0;
      char* end = nullptr;
      long long v = std::strtoll(t.c_str(), &end, 10);
      // Empty text needs its own test: strtoll would stop at the terminator and look finished. For
      // "12x" it stops at the x, which fails.
      if (t.empty() || *end != '\0' || errno == ERANGE) return fail("bad <integer> \"" + t + "\"");
      out = PlistValue::makeInteger(v);
      return true;
    }
    if (std::strcmp(name, "real") == 0) {
      std::string t = trimmed(node.child_value());
      char* end = nullptr;
      double v = std::strtod(t.c_str(), &end);
      if (t.empty() || *end != '\0') return fail("bad <real> \"" + t + "\"");
      out = PlistValue::makeReal(v);
      return true;
    }
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
      out = PlistValue::makeBoolean(name[0] == 't');
      return true;
    }
    if (std::strcmp(name, "array") == 0) {
      out = PlistValue::makeArray();
      for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        // Text between the items is skipped; only elements count as values.
        if (c.type() != pugi::node_element) continue;
        PlistValue item;
        if (!read(c, item, depth + 1)) return false;
        out.append(std::move(item));
      }
      return true;
    }
    if (std::strcmp(name, "dict") == 0) {
      out = PlistValue::makeDict();
      pugi::xml_node c = node.first_child();
      auto nextElement = [](pugi::xml_node n) {
        while (n && n.type() != pugi::node_element) n = n.next_sibling();
        return n;
      };
      // Takes elements in pairs: c is the key and v the value after it. Setting c to v at the end
      // makes the loop step past the value, which would otherwise be taken for the next key.
      for (c = nextElement(c); c; c = nextElement(c.next_sibling())) {
        if (std::strcmp(c.name(), "key") != 0) return fail(std::string("<") + c.name() + "> in <dict> without a <key>");
        std::string key = c.child_value();
        pugi::xml_node v = nextElement(c.next_sibling());
        if (!v) return fail("<key> \"" + key + "\" has no value");
        if (std::strcmp(v.name(), "key") == 0) return fail("<key> \"" + key + "\" is followed by another <key>");
        PlistValue value;
        if (!read(v, value, depth + 1)) return false;
        out.set(key, std::move(value));
        c = v;
      }
      return true;
    }
    return fail(std::string("unsupported element <") + name + ">");
  }
};

}  // namespace

PlistValue PlistValue::makeString(std::string s) {
  PlistValue v;
  v.type_ = Type::String;
  v.string_ = std::move(s);
  return v;
}
PlistValue PlistValue::makeInteger(int64_t i) {
  PlistValue v;
  v.type_ = Type::Integer;
  v.integer_ = i;
  return v;
}
PlistValue PlistValue::makeReal(double d) {
  PlistValue v;
  v.type_ = Type::Real;
  v.real_ = d;
  return v;
}
PlistValue PlistValue::makeBoolean(bool b) {
  PlistValue v;
  v.type_ = Type::Boolean;
  v.boolean_ = b;
  return v;
}
PlistValue PlistValue::makeArray() {
  PlistValue v;
  v.type_ = Type::Array;
  return v;
}
PlistValue PlistValue::makeDict() {
  PlistValue v;
  v.type_ = Type::Dict;
  return v;
}

const std::string& PlistValue::asString() const { return type_ == Type::String ? string_ : kEmpty; }

int64_t PlistValue::asInteger() const {
  if (type_ == Type::Integer) return integer_;
  // Casting a double outside the int64_t range is undefined, so infinities, NaN and anything from
  // 9.2e18 up, just short of 2^63, give 0. Others are cut towards zero: -2.7 gives -2.
  if (type_ == Type::Real && std::isfinite(real_) && std::fabs(real_) < 9.2e18) return static_cast<int64_t>(real_);
  return 0;
}

double PlistValue::asReal() const {
  if (type_ == Type::Real) return real_;
  if (type_ == Type::Integer) return static_cast<double>(integer_);
  return 0;
}

// A dict keeps its values in array_ too, but the type test hides them here; they are reached by
// key through find.
const PlistValue& PlistValue::at(size_t i) const {
  return type_ == Type::Array && i < array_.size() ? array_[i] : kNone;
}

void PlistValue::append(PlistValue v) {
  if (type_ == Type::Array) array_.push_back(std::move(v));
}

// The pointer leads into array_, so a later set or append on this value can leave it dangling.
const PlistValue* PlistValue::find(std::string_view key) const {
  if (type_ != Type::Dict) return nullptr;
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &array_[it->second];
}

// Keeps three members in step: keys_[i] names array_[i], and index_ maps the key to i. A repeated
// key replaces the value but keeps its first place: setting a, b, then a again leaves two entries,
// with a still at 0.
void PlistValue::set(const std::string& key, PlistValue v) {
  if (type_ != Type::Dict) return;
  if (auto it = index_.find(key); it != index_.end()) {
    array_[it->second] = std::move(v);
    return;
  }
  // The size is taken before the push below, so it is the position the new value will get.
  index_.emplace(key, array_.size());
  keys_.push_back(key);
  array_.push_back(std::move(v));
}

PlistValue parsePropertyList(std::string_view text, std::string* error) {
  auto failed = [&](const std::string& what) {
    if (error) *error = what;
    return PlistValue();
  };
  text = stripBom(text);
  pugi::xml_document doc;
  // parse_ws_pcdata_single keeps whitespace that is an element's only content, so a <string> of
  // two spaces stays two spaces, while indentation between elements is dropped.
  pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(),
                                             pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
  if (!r) return failed(std::string("not XML: ") + r.description() + " at offset " + std::to_string(r.offset));
  pugi::xml_node root = doc.document_element();
  if (!root || std::strcmp(root.name(), "plist") != 0) return failed("not a property list (no <plist> root)");
  // A missing attribute reads as empty text and so fails the version test too.
  std::string version = root.attribute("version").value();
  if (version != "1.0") return failed("property list version \"" + version + "\" is not \"1.0\"");
  pugi::xml_node value;
  for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (value) return failed("property list holds more than one root value");
    value = c;
  }
  if (!value) return failed("property list holds no root value");
  Reader reader;
  PlistValue out;
  // On failure out may be half filled; failed returns a fresh value, so no partial tree reaches
  // the caller.
  if (!reader.read(value, out, 0)) return failed(reader.error);
  return out;
}

}  // namespace engine::io
