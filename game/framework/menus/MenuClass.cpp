/*
 * Fills named descendants of an object with texts and pictures and hands tap callbacks or tap
 * messages to named buttons. The plain-string forms of SetText convert their argument step by step
 * until they reach the form taking a StringLocalized pointer, which does the showing, hiding and
 * redrawing; the form with a font has its own loop and leaves visibility untouched. The non-static
 * text and picture forms pass this component's own object as the parent. Names are searched anew
 * on each call, so no result is kept between calls.
 */
#include "game/framework/menus/MenuClass.h"

#include "engine/core/TypeRegistry.h"
#include "game/framework/sprites/ObjectText.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

using engine::Object;

std::vector<Object*> MenuClass::SetText(Object* objParent, const std::string& objName,
                                        const StringLocalized* strLoc) {
  if (!objParent) return {};
  std::vector<Object*> objs = findWithNameDeepSet(objParent, objName);
  for (Object* obj : objs) {
    // A null strLoc skips the component lookup, so the child takes the same hiding branch as one
    // without an ObjectText.
    ObjectText* text = strLoc ? obj->getComponent<ObjectText>() : nullptr;
    if (!text) {
      obj->setActive(false);
      continue;
    }
    // An earlier call may have hidden this child, so it has to be switched on again.
    obj->setActive(true);
    text->setText(*strLoc);
    text->redraw();
  }
  return objs;
}

std::vector<Object*> MenuClass::SetText(Object* objParent, const std::string& objName,
                                        const StringLocalized& strLoc) {
  return SetText(objParent, objName, &strLoc);
}

std::vector<Object*> MenuClass::SetText(Object* objParent, const std::string& objName,
                                        const std::optional<std::string>& str) {
  // A missing string becomes "", yet the pointer passed on is not null, so the child is shown with
  // an empty text instead of being hidden.
  StringLocalized both;
  both.en = str.value_or("");
  both.ru = both.en;
  return SetText(objParent, objName, &both);
}

std::vector<Object*> MenuClass::SetText(Object* objParent, const std::string& objName, const std::string& str) {
  // The explicit optional selects the overload above; passing str itself would pick this same
  // overload again and recurse without end.
  return SetText(objParent, objName, std::optional<std::string>(str));
}

std::vector<Object*> MenuClass::SetText(Object* objParent, const std::string& objName, const char* str) {
  // A null pointer must not reach the std::string constructor, so it becomes nullopt and ends as
  // an empty text.
  return SetText(objParent, objName, str ? std::optional<std::string>(str) : std::nullopt);
}

std::vector<Object*> MenuClass::SetText(Object* objParent, const std::string& objName, const std::string& str,
                                        FONT::FontType fontType) {
  if (!objParent) return {};
  std::vector<Object*> objs = findWithNameDeepSet(objParent, objName);
  for (Object* obj : objs) {
    ObjectText* text = obj->getComponent<ObjectText>();
    if (!text) continue;
    text->setTextAll(str);
    // A child with a glow font still gets the new text but keeps its own font.
    if (text->fontType != FONT::FontType::GLOW_BLACK && text->fontType != FONT::FontType::GLOW_WHITE)
      text->fontType = fontType;
    text->redraw();
  }
  return objs;
}

std::vector<Object*> MenuClass::SetPicture(Object* objParent, const std::string& objName,
                                           const std::string& picName) {
  if (!objParent) return {};
  std::vector<Object*> objs = findWithNameDeepSet(objParent, objName);
  for (Object* obj : objs)
    if (auto* sprite = obj->getComponent<SpriteTextureMap2D>()) sprite->setPictureName(picName);
  return objs;
}

std::vector<Object*> MenuClass::SetText(const std::string& objName, const std::string& str) {
  return SetText(&object(), objName, str);
}

std::vector<Object*> MenuClass::SetText(const std::string& objName, int val) {
  return SetText(&object(), objName, std::to_string(val));
}

std::vector<Object*> MenuClass::SetPicture(const std::string& objName, const std::string& picName) {
  return SetPicture(&object(), objName, picName);
}

std::vector<Object*> MenuClass::setButton(const std::string& buttonName, std::function<void()> action) {
  std::vector<Object*> objs = findWithNameDeepSet(buttonName);
  // Each button gets its own copy of the action, replacing the one set before; matches without a
  // TouchObject are skipped but still returned.
  for (Object* obj : objs)
    if (auto* touch = obj->getComponent<TouchObject>()) touch->onTapActionExtern = action;
  return objs;
}

std::vector<Object*> MenuClass::setButton(const std::string& buttonName, const std::string& message) {
  std::vector<Object*> objs = findWithNameDeepSet(buttonName);
  // This writes a different field from the callback form, so a callback already set on the button
  // stays in place.
  for (Object* obj : objs)
    if (auto* touch = obj->getComponent<TouchObject>()) touch->onTapMessage = message;
  return objs;
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::MenuClass, game::ObjBase, "MenuClass") {}
