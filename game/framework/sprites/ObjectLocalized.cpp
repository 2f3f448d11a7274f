/*
 * Three components poll PUBLIC::language and compare it with the language they last applied, so
 * nothing has to notify them. The text one looks up a string by key and also watches its canvas
 * for new text; the sprite one rebuilds a picture name from the name it started with; the last one
 * toggles children by name.
 */
#include "game/framework/sprites/ObjectLocalized.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "game/data/RecordLocalization.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"

namespace game {

void TextLocalized::Check() {
  if (!text) text = object().getComponent<engine::CanvasText>();
  engine::CanvasText* canvasText = text.get();
  if (!canvasText) return;
  // Skips the lookup unless the language changed or the canvas no longer holds what was last
  // written.
  if (str == canvasText->text && language == PUBLIC::language) return;
  language = PUBLIC::language;
  // Someone put new text there: it is the key from now on.
  if (canvasText->text != str) key = canvasText->text;
  // A missing string blanks the canvas, but the key is kept for the next language change.
  str = RecordLocalization::getStringLoc(key).getString().value_or("");
  canvasText->text = str;
}

void ObjectLocalized::OnFirstFrame() {
  language = PUBLIC::language;
  if (auto* spr = object().getComponent<SpriteTextureMap2D>()) basePicName = spr->getPictureName();
  updateSprite();
}

void ObjectLocalized::OnFrame() {
  if (PUBLIC::language == language) return;
  auto* renderer = object().getComponent<engine::Renderer>();
  // The stored language is left old here, so a disabled sprite catches up once its renderer is
  // enabled.
  if (!renderer || !renderer->enabled()) return;
  language = PUBLIC::language;
  updateSprite();
}

void ObjectLocalized::updateSprite() {
  auto* spr = object().getComponent<SpriteTextureMap2D>();
  if (!spr) return;
  // Cuts at the first dot, so "door.png" becomes "door" plus the suffix plus ".png"; a name
  // without a dot is used whole.
  const std::string picName = basePicName.substr(0, basePicName.find('.')) + PUBLIC::getLocalSuffix() + ".png";
  engine::log::info("ObjectLocolized.updateSprite, picName=" + picName + " lang=" + languageName(language));
  spr->setPictureName(picName);
}

void ObjectLocalizedComplex::OnFirstFrame() {
  language = PUBLIC::language;
  updateObject();
}

void ObjectLocalizedComplex::OnFrame() {
  if (PUBLIC::language == language) return;
  language = PUBLIC::language;
  updateObject();
}

void ObjectLocalizedComplex::updateObject() {
  const std::string suffix = getSuffix(language);
  // The suffix may stand anywhere in the name; children without it are switched off.
  for (engine::Object* child : std::vector<engine::Object*>(object().children()))
    child->setActive(child->name().find(suffix) != std::string::npos);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::TextLocalized, engine::Component, "TextLocalized") {}
ENGINE_COMPONENT_NAMED(game::ObjectLocalized, game::ObjBase, "ObjectLocalized") {
  t.call("updateSprite", &game::ObjectLocalized::updateSprite);
}
ENGINE_COMPONENT_NAMED(game::ObjectLocalizedComplex, game::ObjBase, "ObjectLocalizedComplex") {
  t.call("updateObject", &game::ObjectLocalizedComplex::updateObject);
}
