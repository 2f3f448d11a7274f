/*
 * Builds the object's text for the current language as glyph sprites under one "text-data" child,
 * and rebuilds it when the language or a property changes. Without a width the whole string goes
 * to the font code at once. With a width, text is split into paragraphs, words are built as
 * separate objects, packed into lines and spread, and each temporary level is dissolved into the
 * one above. Either way the glyphs end up as direct children of the text object. Rotation, layer
 * and colour are put back after each full redraw.
 */
#include "game/framework/sprites/ObjectText.h"

#include <algorithm>
#include <limits>

#include "engine/core/DispatchGuard.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/root/ResourceManager.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"

namespace game {

using engine::Object;
using engine::Quat;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;

namespace {

// Keeps empty pieces: "a  b" split at spaces gives "a", "" and "b", and an empty string gives one
// empty piece.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    if (at == std::string::npos) {
      out.push_back(s.substr(start));
      return out;
    }
    out.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

}  // namespace

// ---- engine calls ----------------------------------------------------------

void ObjectText::OnCreated() {
  // Clears children the object already has, so the text is not built on top of them.
  deleteChilds(&object());
  redraw();
}

void ObjectText::OnFrame() {
  if (language != PUBLIC::language) redraw();
}

// ---- building --------------------------------------------------------------

Object* ObjectText::getText(int size, FONT::FontType type, FONT::Align a, FONT::VAlign va, const std::string& str) {
  return FONT::getText(world(), size, FONT::getMatName(type), FONT::BASE, a, va, FONT::SIZE_BASE, str);
}

Vec2 ObjectText::getSpaceSize(int s) { return FONT::getSpaceSize(world(), s, FONT::BASE, FONT::SIZE_BASE); }

const std::string& ObjectText::currentText() const {
  return PUBLIC::language == Language::Russian ? textRus : text;
}

void ObjectText::redraw() {
  // Read before the old text object is deleted and given to its replacement at the end.
  const Quat rotation = textObject ? textObject->rotation() : Quat::identity();
  // A width below 1 means no wrapping.
  if (width < 1) {
    const std::string picked = currentText();
    language = PUBLIC::language;
    Delete(textObject.get());
    textObject.reset();
    Object* built = getText(size, fontType, align, valign, picked);
    if (built) {
      // Parented without keeping the world placement, so the text keeps the local scale that sets
      // its size and follows the object's own transform.
      built->setParent(&object(), false);
      built->setLocalPosition(Vec3{});
      textObject = built;
    }
  } else {
    redraw(width);
  }
  if (Object* t = textObject.get()) t->setRotation(rotation);
  setLayer(&object());
  // The glyphs are new sprites, so a colour set earlier has to be applied again.
  applyColor();
}

// Builds the wrapped form only; the version without arguments calls it and then restores rotation,
// child layers and colour.
void ObjectText::redraw(int wrapWidth) {
  const std::string picked = currentText();
  language = PUBLIC::language;
  Delete(textObject.get());
  textObject.reset();

  const Vec2 space = getSpaceSize(size);
  const float w = static_cast<float>(wrapWidth);
  // A backslash takes precedence as the paragraph mark. Line feeds in such a text stay inside the
  // words, where FONT::getText breaks them.
  const std::vector<std::string> paragraphs =
      split(picked, picked.find('\\') != std::string::npos ? '\\' : '\n');

  Object* container = nullptr;
  if (paragraphs.size() > 1) {
    container = world().createObject("text-data");
    float height = 0;
    for (const std::string& p : paragraphs) {
      Vec2 pSize;
      Object* abzac = createAbzac(p, w, space.x, space.y, pSize);
      // The container is still at its creation position without a parent, so each paragraph is
      // offset in plain world units by the height of those before it.
      abzac->setPosition(container->position() - Vec3{0, height, 0});
      attachTo(abzac, container);
      height += pSize.y;
    }
  } else {
    Vec2 pSize;
    container = createAbzac(picked, w, space.x, space.y, pSize);
  }
  container->setName("text-data");
  container->setParent(&object(), false);
  container->setLocalPosition(Vec3{});
  container->setLayer(object().layer());
  textObject = container;
}

// Fills lines greedily with whole words and returns a paragraph that holds the glyphs directly.
// outSize.y is the number of lines times 1.6 * sy, which places the next paragraph; three lines at
// sy 40 make 192.
Object* ObjectText::createAbzac(const std::string& abzac, float w, float sx, float sy, Vec2& outSize) {
  std::vector<Object*> words;
  for (const std::string& word : split(abzac, ' ')) {
    Object* wo = getText(size, fontType, align, valign, word);
    if (!wo) continue;
    wo->setName("txt-word=" + word);
    words.push_back(wo);
  }
  Object* paragraph = world().createObject("text-abzac");
  float top = 0, lineWidth = 0;
  std::vector<Object*> line;
  auto closeLine = [&](bool forced) {
    // The line is parented and lowered first; attachTo then lifts its glyphs into the paragraph at
    // that placement and deletes the line object.
    Object* lineObj = createLine(line, w, sx, forced);
    lineObj->setParent(paragraph, false);
    lineObj->setLocalPosition(Vec3{0, -top, 0});
    attachTo(lineObj, paragraph);
    line.clear();
    top += 1.6f * sy;
  };
  for (Object* word : words) {
    // getObjSize gives an unscaled width, hence the factor.
    const float ww = getObjSize(word).width * word->localScale().x;
    // With w 300, a gap of 10 and 200 already used, a word of 95 makes 305 and opens a new line.
    // The first test keeps a word wider than w from closing an empty line, so it simply overflows.
    if (lineWidth > 0 && lineWidth + sx + ww >= w) {
      closeLine(true);
      lineWidth = 0;
    }
    line.push_back(word);
    lineWidth = lineWidth == 0 ? ww : lineWidth + sx + ww;
  }
  // The last line is not forced to the full width.
  closeLine(false);
  outSize = Vec2{lineWidth, top};
  return paragraph;
}

Object* ObjectText::createLine(const std::vector<Object*>& words, float lineWidth, float gap, bool forced) {
  // Sums the scaled word widths to find the free space. In a line of 300, three words totalling
  // 250 get gaps of (300 - 250) / 2 = 25. A line that is not forced is stretched too when its
  // words fill more than 80 percent of it; otherwise it keeps the normal gap.
  float sum = 0;
  for (Object* word : words) sum += getObjSize(word).width * word->localScale().x;
  const size_t n = words.size();
  // A line of one word has no gap to stretch.
  if (n >= 2 && (forced || (lineWidth > 0 && sum / lineWidth > 0.8f)))
    gap = std::max(0.0f, (lineWidth - sum) / static_cast<float>(n - 1));

  Object* lineObj = world().createObject("text-line");
  float x = 0;
  for (Object* word : words) {
    const float ownWidth = getObjSize(word).width;
    // The line takes the word's scale before adopting it, so the word's local scale becomes 1 and
    // x can run in unscaled glyph pixels.
    lineObj->setLocalScale(word->localScale());
    word->setParent(lineObj, true);
    word->setLocalPosition(Vec3{x + ownWidth / 2.0f, 0, 0});
    attachTo(word, lineObj);
    const float sxLine = lineObj->localScale().x;
    // The gap is in scaled units and is divided back: a gap of 30 at scale 0.5 adds 60 to x.
    x += ownWidth + (sxLine != 0 ? gap / sxLine : 0.0f);
  }
  return lineObj;
}

// Unites the boxes of the direct children that carry a sprite; null, childless or spriteless
// objects give an empty rectangle, so an empty word has no width.
Rect ObjectText::getObjSize(Object* obj) {
  if (!obj || obj->children().empty()) return Rect{};
  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  bool any = false;
  for (Object* child : obj->children()) {
    auto* spr = child->getComponent<SpriteTextureMap2D>();
    if (!spr) continue;
    const Vec2 s = spr->getSize();
    const Vec3 p = child->localPosition();
    minX = std::min(minX, p.x - s.x / 2);
    maxX = std::max(maxX, p.x + s.x / 2);
    minY = std::min(minY, p.y - s.y / 2);
    maxY = std::max(maxY, p.y + s.y / 2);
    any = true;
  }
  if (!any) return Rect{};
  const Vec3 scale = obj->localScale();
  // The corner is scaled but the width and height are not; callers multiply by the object's scale
  // themselves.
  return Rect{minX * scale.x, minY * scale.y, maxX - minX, maxY - minY};
}

// Moves the children over with their world placement and then deletes the emptied holder. Deleting
// first would lose the children.
void ObjectText::attachTo(Object* from, Object* to) {
  if (!from || !to) return;
  // A copy, since setParent edits the list being walked.
  for (Object* child : std::vector<Object*>(from->children())) {
    child->setParent(to, true);
    child->setLayer(to->layer());
  }
  Delete(from);
}

void ObjectText::setLayer(Object* obj) const {
  if (!obj) return;
  obj->setLayer(object().layer());
  for (Object* child : obj->children()) setLayer(child);
}

// ---- settings --------------------------------------------------------------

void ObjectText::init(int s, FONT::FontType t, FONT::Align a, const StringLocalized& str) {
  // All fields are stored before the single redraw, so no intermediate state is built.
  size = s;
  fontType = t;
  align = a;
  setText(str);
  redraw();
}

void ObjectText::init(int s, FONT::FontType t, FONT::Align a, const std::string& str) {
  size = s;
  fontType = t;
  align = a;
  setTextAll(str);
  redraw();
}

// Stores both languages without rebuilding; the shown text changes at the next redraw.
void ObjectText::setText(const StringLocalized& str) {
  text = str.en.value_or("");
  textRus = str.ru.value_or("");
}

void ObjectText::setText(const std::string& en, const std::string& ru) {
  text = en;
  textRus = ru;
}

// Drops the children and the handle before a rebuild. With the handle empty, the redraw that
// follows starts from the identity rotation.
void ObjectText::clearForProperty() {
  deleteChildsInEdit(&object());
  textObject.reset();
}

// The property setters share this order: an unchanged value returns early, otherwise the old text
// is cleared, the value stored and the text rebuilt.
void ObjectText::FontType(FONT::FontType v) {
  if (v == fontType) return;
  clearForProperty();
  fontType = v;
  redraw();
}

void ObjectText::FontAlign(FONT::Align v) {
  if (v == align) return;
  clearForProperty();
  align = v;
  redraw();
}

void ObjectText::FontVAlign(FONT::VAlign v) {
  if (v == valign) return;
  clearForProperty();
  valign = v;
  redraw();
}

void ObjectText::FontSize(int v) {
  if (v == size) return;
  clearForProperty();
  size = v;
  redraw();
}

void ObjectText::TextWidth(int v) {
  if (v == width) return;
  clearForProperty();
  width = v;
  redraw();
}

void ObjectText::Text(const std::string& v) {
  if (v == text) return;
  clearForProperty();
  text = v;
  redraw();
}

void ObjectText::TextRus(const std::string& v) {
  if (v == textRus) return;
  // The Russian text is not on screen in other languages, so storing it is enough.
  if (PUBLIC::language != Language::Russian) {
    textRus = v;
    return;
  }
  clearForProperty();
  textRus = v;
  redraw();
}

void ObjectText::setAlpha(float a) {
  // Also kept in the stored colour, so a later redraw does not bring the old alpha back.
  if (color_) color_->a = a;
  Object* t = textObject.get();
  if (!t) return;
  for (Object* child : t->children()) {
    if (auto* spr = child->getComponent<SpriteTextureMap2D>()) spr->setAlpha(a);
    else engine::log::info(child->name() + " has no SpriteTextureMap2D");
  }
}

// Walks the tree depth first with its own stack. Children are pushed in reverse so that they come
// out in their list order, which makes the front element the first glyph.
std::vector<SpriteTextureMap2D*> ObjectText::glyphs() const {
  std::vector<SpriteTextureMap2D*> out;
  std::vector<Object*> open;
  if (Object* t = textObject.get()) open.push_back(t);
  while (!open.empty()) {
    Object* o = open.back();
    open.pop_back();
    if (auto* spr = o->getComponent<SpriteTextureMap2D>()) out.push_back(spr);
    const auto& children = o->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) open.push_back(*it);
  }
  return out;
}

engine::Color ObjectText::color() const {
  // A colour set explicitly wins over the first glyph's; with no glyphs the default colour is
  // returned.
  if (color_) return *color_;
  const auto all = glyphs();
  return all.empty() ? engine::Color{} : all.front()->color();
}

void ObjectText::setColor(engine::Color c) {
  color_ = c;
  applyColor();
}

void ObjectText::applyColor() {
  // With no colour set, the glyphs keep the one they were created with.
  if (!color_) return;
  for (SpriteTextureMap2D* glyph : glyphs()) glyph->setColor(*color_);
}

// Multiplies local scales up to the root: 0.5 under a parent of 2 gives 1. Rotation plays no part.
Vec3 ObjectText::getScale(const Object* obj) {
  Vec3 s{1, 1, 1};
  for (const Object* o = obj; o; o = o->parent()) s = Vec3::scale(s, o->localScale());
  return s;
}

void ObjectText::deleteChilds(Object* obj) {
  if (!obj) return;
  for (Object* child : std::vector<Object*>(obj->children())) Delete(child);
}

void ObjectText::deleteChildsInEdit(Object* obj) {
  if (!obj) return;
  for (Object* child : std::vector<Object*>(obj->children())) deleteInEdit(child);
}

void ObjectText::deleteInEdit(Object* obj) { Delete(obj); }

// ---- the material variant --------------------------------------------------

std::string ObjectTextMaterial::measuringAtlasName() const {
  // Prefers the name of the loaded texture and falls back to the name the material stores; an
  // unknown material gives an empty name.
  auto mat = ResourceManager::getMaterial(world(), fontMaterial.name);
  if (!mat) return {};
  if (mat->texture) return mat->texture->name();
  return mat->textureName;
}

// The font type is ignored, because the material decides the look.
Object* ObjectTextMaterial::getText(int s, FONT::FontType, FONT::Align a, FONT::VAlign va, const std::string& str) {
  if (fontMaterial.empty()) {
    engine::log::warning("ObjectTextMaterial \"" + object().name() + "\": no font material, nothing drawn");
    // An empty object rather than null lets the layout code carry on; having no children, it
    // measures as zero width.
    Object* empty = world().createObject("text-data");
    const float k = sizeBase != 0 ? static_cast<float>(s) / static_cast<float>(sizeBase) : 0.0f;
    empty->setLocalScale(Vec3{k, k, k});
    return empty;
  }
  return FONT::getText(world(), s, fontMaterial.name, measuringAtlasName(), a, va, sizeBase, str);
}

Vec2 ObjectTextMaterial::getSpaceSize(int s) {
  // Uses the same atlas and size base as getText, so gaps and line steps match the glyphs.
  return FONT::getSpaceSize(world(), s, measuringAtlasName(), sizeBase);
}

void ObjectTextMaterial::FontMaterial(const engine::MaterialRef& v) {
  if (v == fontMaterial) return;
  clearForProperty();
  fontMaterial = v;
  redraw();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectText, game::ObjBase, "ObjectText") {
  using T = game::ObjectText;
  t.setting("fontType", &T::fontType);
  t.setting("align", &T::align);
  t.setting("valign", &T::valign);
  t.setting("text", &T::text);
  t.setting("textRus", &T::textRus);
  t.setting("size", &T::size);
  t.setting("width", &T::width);
  // The cast picks the overload without arguments.
  t.call("redraw", static_cast<void (T::*)()>(&T::redraw));
  t.call("setTextAll", &T::setTextAll);
}

ENGINE_COMPONENT_NAMED(game::ObjectTextMaterial, game::ObjectText, "ObjectTextMaterial") {
  using T = game::ObjectTextMaterial;
  t.setting("fontMaterial", &T::fontMaterial);
  t.setting("sizeBase", &T::sizeBase);
}
