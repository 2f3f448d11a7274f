#pragma once
// The text component of the scenes: an English and a Russian text, the one of
// the current language drawn with a bitmap font under the component's object
// (a child "text-data" holding one sprite per visible character). Drawn as one
// block whose rows break only at line breaks, or, with a wrap width, as
// justified paragraphs. Redraws itself in the first frame after the language
// changes; owners that change its texts call redraw().
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "game/data/DataHooks.h"
#include "game/data/StringLocalized.h"
#include "game/framework/sprites/FONT.h"
#include "game/framework/root/ObjBase.h"

namespace game {

class SpriteTextureMap2D;

class ObjectText : public ObjBase {
 public:
  // Settings.
  FONT::FontType fontType = FONT::FontType::BASE;
  FONT::Align align = FONT::Align::CENTER;
  FONT::VAlign valign = FONT::VAlign::TOP;
  std::string text = "text eng";
  std::string textRus = "text rus";
  int size = 30;
  int width = -1;  // wrap width in the object's own units; below 1: one block

  // State.
  Language language = Language::Unknown;  // of the text object now shown
  engine::Handle<engine::Object> textObject;

  void OnCreated() override;
  void OnFrame() override;

  // Builds one text object (measuring atlas "font-base", size base 90 here).
  virtual engine::Object* getText(int size, FONT::FontType fontType, FONT::Align align, FONT::VAlign valign,
                                  const std::string& text);
  // x: the gap between words, y: the unit of line spacing.
  virtual engine::Vec2 getSpaceSize(int size);

  void redraw();
  void init(int size, FONT::FontType fontType, FONT::Align align, const StringLocalized& text);
  void init(int size, FONT::FontType fontType, FONT::Align align, const std::string& text);

  // Setters that leave the drawing alone (call redraw afterwards).
  void setText(const StringLocalized& str);
  void setText(const std::string& en, const std::string& ru);
  void setText_Rus(const std::string& ru) { textRus = ru; }
  void setTextAll(const std::string& str) { text = textRus = str; }
  void setFontType(FONT::FontType t) { fontType = t; }
  void setAlign(FONT::Align a) { align = a; }
  void setVAlign(FONT::VAlign a) { valign = a; }
  void setSize(int s) { size = s; }
  void setWidth(int w) { width = w; }

  // Properties: a different value clears the object's children, is stored and
  // drawn; an equal value does nothing.
  FONT::FontType FontType() const { return fontType; }
  void FontType(FONT::FontType v);
  FONT::Align FontAlign() const { return align; }
  void FontAlign(FONT::Align v);
  FONT::VAlign FontVAlign() const { return valign; }
  void FontVAlign(FONT::VAlign v);
  int FontSize() const { return size; }
  void FontSize(int v);
  int TextWidth() const { return width; }
  void TextWidth(int v);
  const std::string& Text() const { return text; }
  void Text(const std::string& v);
  const std::string& TextRus() const { return textRus; }
  // Only stored, without drawing, while the language is not Russian.
  void TextRus(const std::string& v);

  // Alpha of every glyph of the text now shown.
  void setAlpha(float a);
  // The colour of the text as a whole: the one set last, else its first
  // glyph's own (its font material's), else white.
  engine::Color color() const;
  // Colours every glyph; kept when the text is drawn again.
  void setColor(engine::Color c);
  // The product of the local scales of the object and its ancestors.
  engine::Vec3 getScale() const { return getScale(&object()); }
  static engine::Vec3 getScale(const engine::Object* obj);

  static void deleteChilds(engine::Object* obj);
  // Delete a tree at once with its meshes.
  static void deleteChildsInEdit(engine::Object* obj);
  static void deleteInEdit(engine::Object* obj);

  // Layout of wrapped text.
  // Bounding box of the children's sprites in obj's space; x and y times obj's local scale.
  static engine::Rect getObjSize(engine::Object* obj);
  // Moves the children of `from` under `to` (world placement and `to`'s layer kept), deletes `from`.
  static void attachTo(engine::Object* from, engine::Object* to);
  engine::Object* createLine(const std::vector<engine::Object*>& words, float width, float gap, bool forced);
  // A "text-abzac" object; `outSize` gets the width of its last line and its height.
  engine::Object* createAbzac(const std::string& abzac, float w, float sx, float sy, engine::Vec2& outSize);
  void redraw(int width);
  // obj and its descendants take this object's layer.
  void setLayer(engine::Object* obj) const;

  // The text of the current language.
  const std::string& currentText() const;

 protected:
  // Clears the object's children at once before a property change redraws.
  void clearForProperty();

 private:
  // Every glyph sprite of the text now shown.
  std::vector<SpriteTextureMap2D*> glyphs() const;
  void applyColor();
  std::optional<engine::Color> color_;
};

// The same text drawn with a font material chosen in the scene.
class ObjectTextMaterial : public ObjectText {
 public:
  engine::MaterialRef fontMaterial;
  int sizeBase = 100;

  engine::Object* getText(int size, FONT::FontType fontType, FONT::Align align, FONT::VAlign valign,
                          const std::string& text) override;
  engine::Vec2 getSpaceSize(int size) override;

  const engine::MaterialRef& FontMaterial() const { return fontMaterial; }
  void FontMaterial(const engine::MaterialRef& v);

 private:
  // The measuring atlas: the name of the material's texture.
  std::string measuringAtlasName() const;
};

}  // namespace game
