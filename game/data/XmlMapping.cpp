/*
 * Converts single XML values between text and C++ types for the record mapping. The parsers return
 * false for text they do not accept, which fails the read of the whole record, and they expect the
 * caller to have trimmed it.
 */
#include "game/data/XmlMapping.h"

#include <cmath>

namespace game::xml::detail {

std::string_view trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

std::string formatFloat(double v, bool single) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  char buf[64];
  // Gives the shortest digits that read back to the same value; a float is narrowed first, so 0.1f
  // gives "0.1" and not the digits of its double.
  auto res = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v))
                    : std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

bool parseBool(std::string_view s, bool& out) {
  if (s == "true" || s == "1") {
    out = true;
    return true;
  }
  if (s == "false" || s == "0") {
    out = false;
    return true;
  }
  return false;
}

bool parseDouble(std::string_view s, double& out) {
  if (s == "NaN") {
    out = std::nan("");
    return true;
  }
  if (s == "INF") {
    out = HUGE_VAL;
    return true;
  }
  if (s == "-INF") {
    out = -HUGE_VAL;
    return true;
  }
  // from_chars takes no leading plus sign.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole text must be used up, so "1.5x" fails.
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace game::xml::detail
