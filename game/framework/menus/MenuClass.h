#pragma once
// The base of the template menus: helpers that fill named descendants of any
// object with texts and pictures and give named buttons their tap callbacks or
// tap messages. A named child is every descendant of that name, depth first,
// as findWithNameDeepSet finds them. Every helper returns the children it
// found (empty when there are none).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/data/StringLocalized.h"
#include "game/framework/sprites/FONT.h"
#include "game/framework/root/ObjBase.h"

namespace game {

class MenuClass : public ObjBase {
 public:
  // A text in both languages. Each named child with an ObjectText is shown and
  // redrawn with it; a named child without one is hidden. With no text
  // (nullptr) every named child is hidden. Nothing happens without a parent.
  static std::vector<engine::Object*> SetText(engine::Object* objParent, const std::string& objName,
                                              const StringLocalized* strLoc);
  static std::vector<engine::Object*> SetText(engine::Object* objParent, const std::string& objName,
                                              const StringLocalized& strLoc);
  // The same text in both languages; no text shows an empty one.
  static std::vector<engine::Object*> SetText(engine::Object* objParent, const std::string& objName,
                                              const std::optional<std::string>& str);
  static std::vector<engine::Object*> SetText(engine::Object* objParent, const std::string& objName,
                                              const std::string& str);
  static std::vector<engine::Object*> SetText(engine::Object* objParent, const std::string& objName,
                                              const char* str);
  // The text in both languages and, unless the child draws with a glow font,
  // the font; children without an ObjectText are left alone.
  static std::vector<engine::Object*> SetText(engine::Object* objParent, const std::string& objName,
                                              const std::string& str, FONT::FontType fontType);
  // Each named child's atlas sprite shows the picture ("star-full.png").
  static std::vector<engine::Object*> SetPicture(engine::Object* objParent, const std::string& objName,
                                                 const std::string& picName);

  // The same on this component's own object.
  std::vector<engine::Object*> SetText(const std::string& objName, const std::string& str);
  std::vector<engine::Object*> SetText(const std::string& objName, int val);
  std::vector<engine::Object*> SetPicture(const std::string& objName, const std::string& picName);
  // The tap callback, or the tap message, of each named child's touchable component.
  std::vector<engine::Object*> setButton(const std::string& buttonName, std::function<void()> action);
  std::vector<engine::Object*> setButton(const std::string& buttonName, const std::string& message);
};

}  // namespace game
