#include "engine/core/ValueTraits.h"

#include "engine/core/Log.h"

namespace engine {

bool isObjectRefJson(const Json& j) {
  return j.is_string() || (j.is_object() && j.contains("instance") && j["instance"].is_number_integer());
}

bool ValueTraits<Color>::read(Color& v, const Json& j, ReadContext&, const std::string&, std::string& err) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9)) {
      auto hex = [&](size_t at, float& out) {
        char* end = nullptr;
        std::string part = s.substr(at, 2);
        long n = std::strtol(part.c_str(), &end, 16);
        if (end != part.c_str() + 2) return false;
        out = static_cast<float>(n) / 255.0f;
        return true;
      };
      Color c;
      if (hex(1, c.r) && hex(3, c.g) && hex(5, c.b) && (s.size() == 7 || hex(7, c.a))) {
        v = c;
        return true;
      }
    }
    err = "expected a colour \"#rrggbb\" or [r, g, b, a]";
    return false;
  }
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
      ctx.deferObject(a["object"], ptr + "/arg/object", [&v](Object* o) { v.arg = CallArg(o); });
    } else if (!a.is_null()) {
      err = "arg: expected true/false, a number, a text or {\"object\": <object>}";
      return false;
    }
  }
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

Json ValueTraits<BoundCall>::write(const BoundCall& v, WriteContext& ctx) {
  if (v.call.empty()) return Json();
  Json out;
  out["target"] = v.target ? ctx.objectRef(v.target.get()) : Json();
  out["call"] = v.call;
  switch (v.arg.kind()) {
    case ArgKind::Bool: out["arg"] = v.arg.asBool(); break;
    case ArgKind::Number: out["arg"] = v.arg.asNumber(); break;
    case ArgKind::Text: out["arg"] = v.arg.asText(); break;
    case ArgKind::Object:
      if (v.arg.asObject()) out["arg"] = Json{{"object", ctx.objectRef(v.arg.asObject())}};
      break;
    default: break;
  }
  return out;
}

bool BoundCall::invoke() const {
  Object* t = target.get();
  if (!t || call.empty()) return false;
  t->invoke(call, arg);
  return true;
}

}  // namespace engine
