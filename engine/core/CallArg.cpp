/*
 * Reads a stored call argument as the type the callee wants, and compares two arguments. Each
 * reader switches on the kind held, so std::get meets the matching alternative; a kind with no
 * such reading gives false, 0, empty text or nullptr. Objects are reached through their handle, so
 * a deleted one reads as absent.
 */
#include "engine/core/CallArg.h"

#include <cmath>
#include <sstream>

#include "engine/core/Object.h"

namespace engine {

bool CallArg::asBool() const {
  switch (kind()) {
    case ArgKind::Bool: return std::get<bool>(value_);
    case ArgKind::Number: return std::get<double>(value_) != 0;
    // Only the exact text "true" counts; "True" and "1" give false.
    case ArgKind::Text: return std::get<std::string>(value_) == "true";
    case ArgKind::Object: return std::get<Handle<Object>>(value_).get() != nullptr;
    default: return false;
  }
}

double CallArg::asNumber() const {
  switch (kind()) {
    case ArgKind::Bool: return std::get<bool>(value_) ? 1 : 0;
    case ArgKind::Number: return std::get<double>(value_);
    case ArgKind::Text: {
      const auto& s = std::get<std::string>(value_);
      char* end = nullptr;
      // Takes the leading number: "12px" gives 12, while "abc" leaves end at the start and gives
      // 0.
      double v = std::strtod(s.c_str(), &end);
      return end == s.c_str() ? 0 : v;
    }
    default: return 0;
  }
}

std::string CallArg::asText() const {
  switch (kind()) {
    case ArgKind::Bool: return std::get<bool>(value_) ? "true" : "false";
    case ArgKind::Number: {
      double v = std::get<double>(value_);
      std::ostringstream ss;
      // The default stream precision keeps six significant digits: 1234567 becomes 1.23457e+06.
      ss << v;
      return ss.str();
    }
    case ArgKind::Text: return std::get<std::string>(value_);
    case ArgKind::Object: {
      Object* o = std::get<Handle<Object>>(value_).get();
      return o ? o->name() : std::string();
    }
    default: return {};
  }
}

Object* CallArg::asObject() const {
  if (kind() != ArgKind::Object) return nullptr;
  return std::get<Handle<Object>>(value_).get();
}

bool CallArg::operator==(const CallArg& o) const {
  // Nothing is converted between kinds: true differs from 1.
  if (kind() != o.kind()) return false;
  switch (kind()) {
    case ArgKind::None: return true;
    case ArgKind::Bool: return asBool() == o.asBool();
    case ArgKind::Number: return asNumber() == o.asNumber();
    case ArgKind::Text: return asText() == o.asText();
    case ArgKind::Object: return asObject() == o.asObject();
  }
  return false;
}

}  // namespace engine
