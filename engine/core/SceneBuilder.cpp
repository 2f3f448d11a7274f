// Scene and template files: JSON object trees with per-component settings.
//
//   {"objects": [
//     {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
//      "components": [{"type": "Camera", "halfHeight": 384}]},
//     {"name": "menu", "template": "MENU-WIN", "position": [0, 0, 0],
//      "overrides": [{"path": "button-next", "type": "Button", "message": "GO"}]},
//     {"name": "door", "id": "door-1", "active": false, "rotation": [0, 0, 90],
//      "children": [...]}
//   ]}
//
// A template file holds one object: {"object": {...}}. Object references in
// settings name an "id" or a path of the same file, else an active object of
// the world by name. Errors name the file and the JSON pointer of the value.
#include <algorithm>
#include <deque>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/DispatchGuard.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

namespace {
std::string escapePointer(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

// The deepest a text may nest lists and objects: far deeper than a scene of
// objects nested as deep as allowed, shallow enough for every recursion over
// the JSON (copies, prints, reads of nested values) to keep to a small stack.
constexpr size_t kMaxNesting = 200;

// Whether a JSON text nests lists and objects deeper than `most` (strings
// skipped); a text that is not JSON is left to the parser to describe.
bool nestsDeeperThan(std::string_view text, size_t most) {
  size_t depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > most) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

// The JSON of a scene or template text; a text that cannot be read (a syntax
// error, with the line and column where it lies; a number beyond any number's
// range; nesting too deep) is logged with the file (`label`) and the reason.
std::optional<Json> parseText(std::string_view text, std::string_view label) {
  if (nestsDeeperThan(text, kMaxNesting)) {
    log::error(std::string(label) + ": not readable: lists and objects nested deeper than " +
               std::to_string(kMaxNesting));
    return std::nullopt;
  }
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {
    // "[json.exception.parse_error.101] parse error at line 1, column 14: ..." without its tag;
    // the text it quotes from the file is cut short.
    std::string why = e.what();
    if (const size_t tag = why.find("] "); why.rfind("[json.exception", 0) == 0 && tag != std::string::npos)
      why.erase(0, tag + 2);
    constexpr size_t kMaxWhy = 200;
    if (why.size() > kMaxWhy) why = why.substr(0, kMaxWhy) + "...";
    log::error(std::string(label) + ": not valid JSON: " + why);
    return std::nullopt;
  }
}

// Where a document is not a scene (or, `asTemplate`, not a template): the
// object tree itself of a wrong shape, or objects nested deeper than
// World::kMaxObjectDepth. Empty when it is one; else `pointer` names the place.
std::string shapeError(const Json& doc, bool asTemplate, std::string& pointer) {
  struct Walk {
    std::string& at;
    std::string check(const Json& o, size_t depth) {
      if (!o.is_object()) return "expected an object";
      if (depth > World::kMaxObjectDepth)
        return "objects nested deeper than " + std::to_string(World::kMaxObjectDepth);
      const auto kids = o.find("children");
      if (kids == o.end()) return {};
      const size_t mark = at.size();
      at += "/children";
      if (!kids->is_array()) return "expected a list";
      for (size_t i = 0; i < kids->size(); ++i) {
        const size_t before = at.size();
        at += "/" + std::to_string(i);
        std::string why = check((*kids)[i], depth + 1);
        if (!why.empty()) return why;
        at.resize(before);
      }
      at.resize(mark);
      return {};
    }
  } walk{pointer};
  pointer.clear();
  if (!doc.is_object()) return asTemplate ? "expected a JSON object with \"object\"" : "expected a JSON object with \"objects\"";
  if (const auto list = doc.find("objects"); list != doc.end()) {
    pointer = "/objects";
    if (!list->is_array()) return "expected a list";
    for (size_t i = 0; i < list->size(); ++i) {
      pointer = "/objects/" + std::to_string(i);
      std::string why = walk.check((*list)[i], 1);
      if (!why.empty()) return why;
    }
    pointer.clear();
    return {};
  }
  if (const auto one = doc.find("object"); one != doc.end()) {
    pointer = "/object";
    std::string why = walk.check(*one, 1);
    if (why.empty()) pointer.clear();
    return why;
  }
  if (asTemplate && (doc.contains("name") || doc.contains("components"))) return walk.check(doc, 1);
  return "expected \"objects\" (a scene) or \"object\" (a template)";
}
}  // namespace

class SceneBuilder : public ReadContext {
 public:
  SceneBuilder(World& world, std::string label) : world_(world), label_(std::move(label)) {}

  struct Scope {
    std::map<std::string, Object*> ids;
    std::vector<Object*> roots;
    Scope* parent = nullptr;
  };

  // The document must have passed shapeError.
  std::vector<Object*> buildDocument(const Json& doc, Object* parent, bool asTemplate) {
    currentLabel_ = label_;
    path_.clear();
    Scope* scope = newScope(nullptr);
    std::vector<Object*> roots;
    if (const auto list = doc.find("objects"); list != doc.end()) {
      At objects(*this, "objects");
      for (size_t i = 0; i < list->size(); ++i) {
        At item(*this, i);
        if (Object* o = buildObject((*list)[i], parent, *scope)) roots.push_back(o);
      }
    } else if (const auto one = doc.find("object"); one != doc.end()) {
      At object(*this, "object");
      if (Object* o = buildObject(*one, parent, *scope)) roots.push_back(o);
    } else if (asTemplate) {
      if (Object* o = buildObject(doc, parent, *scope)) roots.push_back(o);
    }
    scope->roots = roots;
    return roots;
  }

  // Runs the deferred object references (of one scope, or all) once their tree exists.
  void resolve(Scope* only = nullptr) {
    std::vector<Fixup> later;
    for (auto& f : fixups_) {
      if (only && f.scope != only) {
        later.push_back(std::move(f));
        continue;
      }
      Object* o = lookup(f.ref, *f.scope);
      if (!o) {
        log::error(f.label + ": " + f.pointer + ": no object \"" + describe(f.ref) + "\"");
      }
      f.assign(o);
    }
    fixups_ = std::move(later);
  }

  void deferObject(const Json& ref, std::string pointer, std::function<void(Object*)> assign) override {
    fixups_.push_back({ref, std::move(pointer), currentLabel_, currentScope_, currentSlot_, std::move(assign)});
  }

  void note(const std::string& pointer, const std::string& text) override {
    log::warning(currentLabel_ + ": " + (pointer.empty() ? "/" : pointer) + ": " + text);
  }

 private:
  struct Fixup {
    Json ref;
    std::string pointer;
    std::string label;
    Scope* scope;
    // The setting the reference is written into: a later read of the same
    // setting replaces the storage the earlier fix-ups point into.
    std::pair<const Component*, const SettingDesc*> slot;
    std::function<void(Object*)> assign;
  };

  // One step down the JSON pointer of the value being read, for the scope of
  // the guard: the builder keeps one pointer text and no level copies it.
  class At {
   public:
    At(SceneBuilder& b, std::string_view key) : b_(b), mark_(b.path_.size()) {
      b.path_ += '/';
      b.path_ += escapePointer(std::string(key));
    }
    At(SceneBuilder& b, size_t index) : b_(b), mark_(b.path_.size()) {
      b.path_ += '/';
      b.path_ += std::to_string(index);
    }
    ~At() { b_.path_.resize(mark_); }
    At(const At&) = delete;
    At& operator=(const At&) = delete;

   private:
    SceneBuilder& b_;
    size_t mark_;
  };

  // A bad value at the current pointer.
  void error(const std::string& text) {
    log::error(currentLabel_ + ": " + (path_.empty() ? "/" : path_) + ": " + text);
  }
  void error(std::string_view key, const std::string& text) {
    At at(*this, key);
    error(text);
  }

  Scope* newScope(Scope* parent) {
    scopes_.emplace_back();
    scopes_.back().parent = parent;
    currentScope_ = &scopes_.back();
    return currentScope_;
  }

  static std::string describe(const Json& ref) {
    return ref.is_string() ? ref.get<std::string>() : ref.dump();
  }

  Object* lookup(const Json& ref, Scope& scope) {
    if (ref.is_object()) {
      uint64_t id = ref["instance"].get<uint64_t>();
      for (Object* r : world_.roots()) {
        if (Object* o = findById(r, id)) return o;
      }
      return nullptr;
    }
    std::string name = ref.get<std::string>();
    for (Scope* s = &scope; s; s = s->parent) {
      auto it = s->ids.find(name);
      if (it != s->ids.end() && !it->second->destroyed()) return it->second;
      // A path from the scope's roots: "menu/button-ok".
      auto slash = name.find('/');
      for (Object* r : s->roots) {
        if (r->destroyed()) continue;
        if (slash == std::string::npos) {
          if (r->name() == name) return r;
          if (Object* o = r->find(name)) return o;
        } else if (r->name() == name.substr(0, slash)) {
          if (Object* o = r->find(name.substr(slash + 1))) return o;
        }
      }
    }
    return world_.find(name);
  }

  static Object* findById(Object* o, uint64_t id) {
    if (o->id() == id) return o;
    for (Object* c : o->children())
      if (Object* f = findById(c, id)) return f;
    return nullptr;
  }

  // The field `key` of the object at the current pointer, read as T.
  template <class T>
  bool readField(const Json& j, std::string_view key, T& out) {
    At at(*this, key);
    std::string err;
    ReadContext& self = *this;
    if (ValueTraits<T>::read(out, j, self, path_, err)) return true;
    error(err);
    return false;
  }

  void applyObjectFields(Object* o, const Json& j, Scope& scope) {
    if (j.contains("name")) {
      if (j["name"].is_string()) o->setName(j["name"].get<std::string>());
      else error("name", "expected a text");
    }
    if (j.contains("tag")) {
      if (j["tag"].is_string()) o->setTag(j["tag"].get<std::string>());
      else error("tag", "expected a text");
    }
    if (j.contains("layer")) {
      int layer = 0;
      if (readField(j["layer"], "layer", layer)) o->setLayer(layer);
    }
    if (j.contains("active")) {
      if (j["active"].is_boolean()) o->setActive(j["active"].get<bool>());
      else error("active", "expected true or false");
    }
    if (j.contains("id")) {
      if (j["id"].is_string()) scope.ids[j["id"].get<std::string>()] = o;
      else error("id", "expected a text");
    }
    Vec3 v;
    if (j.contains("position") && readField(j["position"], "position", v)) o->setLocalPosition(v);
    if (j.contains("scale") && readField(j["scale"], "scale", v)) o->setLocalScale(v);
    Quat q;
    if (j.contains("rotation") && readField(j["rotation"], "rotation", q)) o->setLocalRotation(q);
  }

  // The settings of a component's JSON at the current pointer; "type" (and,
  // in an override, "path") name the component, not a setting.
  void readSettings(Component* c, const Json& j, bool isOverride) {
    const TypeInfo& info = c->typeInfo();
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      if (key == "type" || (isOverride && key == "path")) continue;
      At at(*this, key);
      if (key == "enabled") {
        if (it->is_boolean()) c->setEnabled(it->get<bool>());
        else error("expected true or false");
        continue;
      }
      const SettingDesc* d = info.findSetting(key);
      if (!d) {
        error("unknown setting \"" + key + "\" of " + info.name());
        continue;
      }
      // A setting read again (a placed template's components, then its
      // overrides) replaces the storage the earlier read's references point
      // into; a refused value leaves the setting as it was, and the references
      // read into the discarded value must not be written later.
      const std::pair<const Component*, const SettingDesc*> slot{c, d};
      currentSlot_ = slot;
      const size_t before = fixups_.size();
      std::string err;
      const bool ok = d->read(*c, *it, *this, path_, err);
      auto fresh = fixups_.begin() + static_cast<std::ptrdiff_t>(before);
      if (ok) {
        fixups_.erase(std::remove_if(fixups_.begin(), fresh, [&](const Fixup& f) { return f.slot == slot; }), fresh);
      } else {
        fixups_.erase(fresh, fixups_.end());
        error(err);
      }
      currentSlot_ = {};
    }
  }

  void buildComponents(Object* o, const Json& list, bool mergeByType) {
    At at(*this, "components");
    if (!list.is_array()) {
      error("expected a list");
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      At item(*this, i);
      buildComponent(o, list[i], mergeByType, false);
    }
  }

  // One component's JSON at the current pointer: added to `o`, or with
  // `mergeByType` read into the component of its type that `o` has.
  void buildComponent(Object* o, const Json& cj, bool mergeByType, bool isOverride) {
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
      error("expected a component {\"type\": <name>, ...}");
      return;
    }
    std::string type = cj["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::instance().find(type);
    if (!info || !info->creatable()) {
      error("type", "unknown component type \"" + type + "\"");
      return;
    }
    Component* c = nullptr;
    if (mergeByType) {
      for (auto& existing : o->components())
        if (!existing->removed() && &existing->typeInfo() == info) {
          c = existing.get();
          break;
        }
    }
    if (!c) c = o->addComponent(type);
    if (c) readSettings(c, cj, isOverride);
  }

  // The object at the current pointer, of a tree shapeError passed.
  Object* buildObject(const Json& j, Object* parent, Scope& scope) {
    Object* o = nullptr;
    if (j.contains("template")) {
      At at(*this, "template");
      if (!j["template"].is_string()) {
        error("expected a template name");
        return nullptr;
      }
      o = buildTemplate(j["template"].get<std::string>(), parent, scope);
      if (!o) return nullptr;
    } else {
      std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "object";
      o = world_.createObject(name, parent);
    }
    Scope* saved = currentScope_;
    currentScope_ = &scope;
    applyObjectFields(o, j, scope);
    if (j.contains("components")) buildComponents(o, j["components"], j.contains("template"));
    if (j.contains("overrides")) applyOverrides(o, j["overrides"]);
    if (const auto kids = j.find("children"); kids != j.end()) {
      At at(*this, "children");
      for (size_t i = 0; i < kids->size(); ++i) {
        At item(*this, i);
        buildObject((*kids)[i], o, scope);
      }
    }
    currentScope_ = saved;
    return o;
  }

  void applyOverrides(Object* o, const Json& list) {
    At at(*this, "overrides");
    if (!list.is_array()) {
      error("expected a list");
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& e = list[i];
      At item(*this, i);
      if (!e.is_object()) {
        error("expected an object");
        continue;
      }
      Object* target = o;
      if (e.contains("path")) {
        if (!e["path"].is_string()) {
          error("path", "expected a text");
          continue;
        }
        target = o->find(e["path"].get<std::string>());
        if (!target) {
          error("path", "no child \"" + e["path"].get<std::string>() + "\"");
          continue;
        }
      }
      if (e.contains("type")) buildComponent(target, e, true, true);
      else applyObjectFields(target, e, *currentScope_);
    }
  }

  // A placed template, its pointer (".../template") current; a template that
  // cannot be read was logged once when it was first read and is left out.
  Object* buildTemplate(const std::string& name, Object* parent, Scope& outer) {
    if (depth_ > 16) {
      error("templates nested too deep (\"" + name + "\" includes itself?)");
      return nullptr;
    }
    auto doc = world_.templateJson(name);
    if (!doc) {
      if (!world_.templateRefused(name)) error("no template \"" + name + "\"");
      return nullptr;
    }
    ++depth_;
    std::string savedLabel = currentLabel_;
    std::string savedPath = std::move(path_);
    currentLabel_ = "templates/" + name + ".json";
    path_.clear();
    Scope* scope = newScope(&outer);
    Object* o = nullptr;
    if (const auto one = doc->find("object"); one != doc->end()) {
      At at(*this, "object");
      o = buildObject(*one, parent, *scope);
    } else if (const auto list = doc->find("objects"); list != doc->end()) {
      At at(*this, "objects");
      At first(*this, size_t{0});
      o = buildObject(list->front(), parent, *scope);
    } else {
      o = buildObject(*doc, parent, *scope);
    }
    if (o) scope->roots.push_back(o);
    // References inside a template mean its own objects by their names in the
    // template, before the placing file renames them.
    resolve(scope);
    currentLabel_ = savedLabel;
    path_ = std::move(savedPath);
    currentScope_ = &outer;
    --depth_;
    return o;
  }

  World& world_;
  std::string label_;
  std::string currentLabel_;
  // The JSON pointer of the value being read.
  std::string path_;
  std::deque<Scope> scopes_;
  Scope* currentScope_ = nullptr;
  std::vector<Fixup> fixups_;
  std::pair<const Component*, const SettingDesc*> currentSlot_{};
  int depth_ = 0;
};

namespace {
class TreeWriter : public WriteContext {
 public:
  explicit TreeWriter(Object* root) { number(root); }
  Json objectRef(const Object* o) override {
    auto it = ids_.find(o);
    if (it != ids_.end()) return "#" + std::to_string(it->second);
    return Json{{"instance", o->id()}};
  }
  Json write(Object* o) {
    Json j;
    j["name"] = o->name();
    j["id"] = "#" + std::to_string(ids_[o]);
    if (o->tag() != "Untagged") j["tag"] = o->tag();
    if (o->layer() != 0) j["layer"] = o->layer();
    if (!o->activeSelf()) j["active"] = false;
    Vec3 p = o->localPosition(), s = o->localScale();
    Quat q = o->localRotation();
    j["position"] = Json::array({p.x, p.y, p.z});
    j["rotation"] = Json::array({q.x, q.y, q.z, q.w});
    j["scale"] = Json::array({s.x, s.y, s.z});
    Json comps = Json::array();
    for (auto& c : o->components()) {
      if (c->removed()) continue;
      const TypeInfo& info = c->typeInfo();
      if (!info.creatable() || TypeRegistry::instance().find(info.name()) != &info) {
        log::warning("clone: component of \"" + o->name() + "\" has no registered type and is not copied");
        continue;
      }
      Json cj;
      cj["type"] = info.name();
      if (!c->enabled()) cj["enabled"] = false;
      info.forEachSetting([&](const SettingDesc& d) { d.write(*c, *this, cj[d.name]); });
      comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    Json kids = Json::array();
    for (Object* k : o->children()) kids.push_back(write(k));
    if (!kids.empty()) j["children"] = std::move(kids);
    return j;
  }

 private:
  void number(Object* o) {
    ids_[o] = static_cast<int>(ids_.size());
    for (Object* k : o->children()) number(k);
  }
  std::map<const Object*, int> ids_;
};
}  // namespace

std::shared_ptr<Json> World::parseFile(std::string_view relative, bool quietMissing) {
  auto text = content_.readText(relative);
  if (!text) {
    if (!quietMissing) log::error(std::string(relative) + ": file not found");
    return nullptr;
  }
  std::optional<Json> doc = parseText(*text, relative);
  if (!doc) return nullptr;
  return std::make_shared<Json>(std::move(*doc));
}

bool World::checkShape(const Json& doc, std::string_view label, bool asTemplate) {
  std::string pointer;
  std::string why = shapeError(doc, asTemplate, pointer);
  if (why.empty() && asTemplate && doc.is_object() && doc.contains("objects") && doc["objects"].size() != 1) {
    pointer = "/objects";
    why = "expected one object";
  }
  if (why.empty()) return true;
  log::error(std::string(label) + ": " + (pointer.empty() ? "/" : pointer) + ": " + why + "; not " +
             (asTemplate ? "placed" : "loaded"));
  return false;
}

std::shared_ptr<Json> World::templateJson(std::string_view name) {
  auto it = templateCache_.find(name);
  if (it != templateCache_.end()) return it->second;
  const std::string rel = "templates/" + std::string(name) + ".json";
  // A missing template may still be written; one that cannot be read or is
  // no template is said once and left out from then on.
  if (!content_.exists(rel)) return nullptr;
  auto doc = parseFile(rel, true);
  if (doc && !checkShape(*doc, rel, true)) doc = nullptr;
  templateCache_.emplace(std::string(name), doc);
  return doc;
}

bool World::templateRefused(std::string_view name) const {
  auto it = templateCache_.find(name);
  return it != templateCache_.end() && !it->second;
}

bool World::templateExists(std::string_view name) { return templateJson(name) != nullptr; }

std::vector<Object*> World::build(const Json& doc, std::string_view label, Object* parent, bool asTemplate) {
  ++buildDepth_;
  SceneBuilder b(*this, std::string(label));
  auto roots = b.buildDocument(doc, parent, asTemplate);
  b.resolve();
  --buildDepth_;
  if (buildDepth_ == 0) {
    std::vector<Component*> built;
    for (Object* r : roots)
      if (r) r->collect<Component>(built, true);
    for (Component* c : built) c->OnBuilt();
  }
  return roots;
}

void World::commit(const std::vector<Object*>& roots) {
  DispatchGuard guard(*this);
  std::vector<Handle<Object>> hs(roots.begin(), roots.end());
  for (auto& h : hs)
    if (Object* o = h.get())
      if (o->activeInHierarchy()) awaken(o);
}

void World::unloadForSingle(const std::vector<Object*>& keep) {
  std::set<Object*> keepSet(keep.begin(), keep.end());
  // From the last: each leaves the end of the roots' list.
  auto rs = roots_;
  for (auto r = rs.rbegin(); r != rs.rend(); ++r)
    if (!(*r)->keepAcrossScenes_ && !keepSet.count(*r)) destroy(*r);
}

bool World::loadScene(std::string_view name, LoadMode mode, std::vector<Object*>* built) {
  std::string rel = "scenes/" + std::string(name) + ".json";
  if (!content_.exists(rel)) {
    log::error("Scene \"" + std::string(name) + "\" not found");
    return false;
  }
  auto doc = parseFile(rel, false);
  if (!doc || !checkShape(*doc, rel, false)) return false;
  DispatchGuard guard(*this);
  lastScene_ = std::string(name);
  auto roots = build(*doc, rel, nullptr, false);
  if (mode == LoadMode::Single) unloadForSingle(roots);
  commit(roots);
  if (built) *built = roots;
  return true;
}

std::vector<Object*> World::loadSceneFromString(std::string_view json, std::string_view label, LoadMode mode) {
  std::optional<Json> doc = parseText(json, label);
  if (!doc || !checkShape(*doc, label, false)) return {};
  DispatchGuard guard(*this);
  auto roots = build(*doc, label, nullptr, false);
  if (mode == LoadMode::Single) unloadForSingle(roots);
  commit(roots);
  std::vector<Object*> alive;
  for (Object* r : roots)
    if (!r->destroyed()) alive.push_back(r);
  return alive;
}

std::shared_ptr<SceneLoad> World::loadSceneAsync(std::string_view name, LoadMode mode) {
  auto load = std::make_shared<SceneLoad>();
  load->name = std::string(name);
  PendingLoad p;
  p.load = load;
  p.mode = mode;
  loads_.push_back(std::move(p));
  return load;
}

void World::advanceLoads() {
  // Each pending load moves one stage a frame: read, parse, ready, build and start.
  auto pending = std::move(loads_);
  loads_.clear();
  for (auto& p : pending) {
    std::string rel = "scenes/" + p.load->name + ".json";
    if (p.stage == 0) {
      auto text = content_.readText(rel);
      if (!text) {
        log::error("Scene \"" + p.load->name + "\" not found");
        p.load->done = true;
        continue;
      }
      p.text = std::move(*text);
      p.stage = 1;
      p.load->progress = 0.3f;
    } else if (p.stage == 1) {
      std::optional<Json> doc = parseText(p.text, rel);
      if (!doc || !checkShape(*doc, rel, false)) {
        p.load->done = true;
        continue;
      }
      p.doc = std::make_shared<Json>(std::move(*doc));
      p.text.clear();
      p.stage = 2;
      p.load->progress = 0.6f;
    } else if (p.stage == 2) {
      // Read and parsed: a frame at the full mark before the build, so a
      // screen replaced by the scene it loads shows its load complete.
      p.stage = 3;
      p.load->progress = 1.0f;
    } else {
      lastScene_ = p.load->name;
      auto roots = build(*p.doc, rel, nullptr, false);
      if (p.mode == LoadMode::Single) unloadForSingle(roots);
      commit(roots);
      for (Object* r : roots)
        if (!r->destroyed()) p.load->roots.emplace_back(r);
      p.load->progress = 1.0f;
      p.load->ok = true;
      p.load->done = true;
      continue;
    }
    loads_.push_back(std::move(p));
  }
}

Object* World::instantiate(std::string_view templateName, Object* parent) {
  auto doc = templateJson(templateName);
  if (!doc) {
    if (!templateRefused(templateName)) log::error("Template \"" + std::string(templateName) + "\" not found");
    return nullptr;
  }
  DispatchGuard guard(*this);
  auto roots = build(*doc, "templates/" + std::string(templateName) + ".json", parent, true);
  if (roots.empty()) return nullptr;
  commit(roots);
  return roots.front()->destroyed() ? nullptr : roots.front();
}

Object* World::instantiateFromString(std::string_view json, std::string_view label, Object* parent) {
  std::optional<Json> doc = parseText(json, label);
  if (!doc || !checkShape(*doc, label, true)) return nullptr;
  DispatchGuard guard(*this);
  auto roots = build(*doc, label, parent, true);
  if (roots.empty()) return nullptr;
  commit(roots);
  return roots.front()->destroyed() ? nullptr : roots.front();
}

Json World::serialize(Object* object) {
  if (!object) return Json();
  TreeWriter w(object);
  return Json{{"object", w.write(object)}};
}

Object* World::clone(Object* source, Object* parent) {
  if (!source || source->destroyed()) return nullptr;
  Json doc = serialize(source);
  DispatchGuard guard(*this);
  auto roots = build(doc, "clone of " + source->name(), parent, true);
  if (roots.empty()) return nullptr;
  commit(roots);
  return roots.front()->destroyed() ? nullptr : roots.front();
}

}  // namespace engine
