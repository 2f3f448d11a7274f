#pragma once
// Components that make a scene follow the current language without game code:
// a canvas text showing an interface text by key, an atlas sprite switching
// to its "-ru" picture in Russian, and a parent showing only its children
// named for the current language ("-ru" or "-en"). Each notices a change of
// language within one frame.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Canvas.h"
#include "game/data/DataHooks.h"
#include "game/framework/root/ObjBase.h"

namespace game {

// Translates the interface-text key typed into its object's canvas text.
class TextLocalized : public engine::Component {
 public:
  std::string key;  // the key now shown
  std::string str;  // what it last wrote into the canvas text
  engine::Handle<engine::CanvasText> text;
  Language language = Language::Unknown;

  void OnFrame() override { Check(); }
  void Check();
};

// Shows the sprite's picture "NAME-ru.png" in Russian and "NAME.png" otherwise.
class ObjectLocalized : public ObjBase {
 public:
  Language language = Language::Unknown;
  std::string basePicName;  // the picture at the first frame: the English one

  void OnFirstFrame() override;
  void OnFrame() override;
  void updateSprite();
};

// Switches on the direct children whose names carry the current language's suffix.
class ObjectLocalizedComplex : public ObjBase {
 public:
  Language language = Language::Unknown;

  void OnFirstFrame() override;
  void OnFrame() override;
  void updateObject();
  static std::string getSuffix(Language lang) { return lang == Language::Russian ? "-ru" : "-en"; }
};

}  // namespace game
