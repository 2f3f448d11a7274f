/*
 * Lays out canvas rectangles, draws images and text into them and runs button presses. A rectangle
 * is resolved from its parent's, up to the screen at the root, and CanvasRect::update() reconciles
 * offsets and object position with the help of the parent rectangle remembered from the last
 * placement. Graphics take their rectangle in the object's own space, send its points through
 * CanvasSystem::screenMatrix and flip y as they write vertices to the shared batch. Pictures are
 * cached by name and rendered text by a key, so changed fields take effect at the next draw.
 */
#include "engine/render/Canvas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/CanvasSystem.h"
#include "engine/render/Display.h"

namespace engine {

namespace {
Rect screenRect(const World& w) {
  int sw, sh;
  Display::screenSizeOf(w, sw, sh);
  return {0, 0, float(sw), float(sh)};
}

// Adds a quad given by its corners in screen pixels (origin bottom left) in
// the order lower left, upper left, upper right, lower right.
void addQuad(CanvasDrawContext& ctx, SDL_Texture* tex, const Mat4& m, Rect r, SDL_Color c, Rect uv = {0, 0, 1, 1}) {
  int base = ctx.batch->begin(tex, BlendMode::Alpha);
  const Vec3 corners[4] = {{r.x, r.y, 0}, {r.x, r.y + r.height, 0}, {r.x + r.width, r.y + r.height, 0}, {r.x + r.width, r.y, 0}};
  // Texture v runs downward while the corners run upward, so the lower corners take the larger v.
  const Vec2 uvs[4] = {{uv.x, uv.y + uv.height}, {uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}};
  for (int i = 0; i < 4; ++i) {
    Vec3 p = m.transformPoint(corners[i]);
    ctx.batch->vertex(p.x, float(ctx.screenHeight) - p.y, c, uvs[i].x, uvs[i].y);
  }
  ctx.batch->triangle(base, base + 1, base + 2);
  ctx.batch->triangle(base, base + 2, base + 3);
}
}  // namespace

// ---- CanvasRect ----

namespace {
// The outermost canvas of a tree covers the screen whatever its rectangle says.
bool isCanvasRoot(const Object& o) {
  return o.getComponent<Canvas>() && !(o.parent() && o.parent()->getComponentInParent<Canvas>());
}
}  // namespace

Rect CanvasRect::rectOf(const Object& o) {
  if (isCanvasRoot(o) || !o.parent()) return screenRect(o.world());
  if (auto* cr = o.getComponent<CanvasRect>()) return cr->localRect();
  // An object without a CanvasRect fills its parent's rectangle, shifted into its own space: with
  // the parent at x -100 and the object at local x 30, the result starts at -130. Only the
  // position is taken out, not rotation or scale.
  Rect r = rectOf(*o.parent());
  Vec3 lp = o.localPosition();
  return {r.x - lp.x, r.y - lp.y, r.width, r.height};
}

Rect CanvasRect::parentRect() const {
  return object().parent() ? rectOf(*object().parent()) : screenRect(world());
}

Vec2 CanvasRect::size() const {
  if (isCanvasRoot(object())) {
    Rect r = screenRect(world());
    return {r.width, r.height};
  }
  Rect p = parentRect();
  // The anchors give a share of the parent and the offsets correct it: in a parent 800 wide,
  // anchors 0.25 and 0.75 with offsets 10 and -10 give 400 - 20 = 380. With equal anchors the size
  // is the offset difference alone, whatever the parent's size.
  return {p.width * (anchorMax.x - anchorMin.x) + offsetMax.x - offsetMin.x,
          p.height * (anchorMax.y - anchorMin.y) + offsetMax.y - offsetMin.y};
}

Rect CanvasRect::localRect() const {
  if (isCanvasRoot(object())) return screenRect(world());
  Vec2 s = size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

// Finds where the pivot belongs in the parent's space. For a parent starting at -400 and 800 wide,
// the 380 wide example in size() starts at -400 + 200 + 10 = -190, and a pivot of 0.5 puts the
// object at 0. The parent rectangle is an argument because readBack() needs the earlier one.
Vec2 CanvasRect::anchorReference(const Rect& p) const {
  Vec2 s{p.width * (anchorMax.x - anchorMin.x) + offsetMax.x - offsetMin.x,
         p.height * (anchorMax.y - anchorMin.y) + offsetMax.y - offsetMin.y};
  return {p.x + anchorMin.x * p.width + offsetMin.x + pivot.x * s.x,
          p.y + anchorMin.y * p.height + offsetMin.y + pivot.y * s.y};
}

void CanvasRect::place(const Rect& parent) {
  if (isCanvasRoot(object())) return;
  Vec2 at = anchorReference(parent);
  Vec3 lp = object().localPosition();
  // Only x and y come from the layout; z stays as the object has it.
  object().setLocalPosition({at.x, at.y, lp.z});
  lastParent_ = parent;
  placed_ = true;
}

// Treats the gap between the object's position and its expected place as a move. Both offsets
// shift by the same amount, so the size is kept: an object found 15 to the right adds 15 to both x
// offsets. The argument must be the parent rectangle of the last place(), or a resize would be
// mistaken for a move.
void CanvasRect::readBack(const Rect& parent) {
  Vec2 at = anchorReference(parent);
  Vec3 lp = object().localPosition();
  Vec2 d{lp.x - at.x, lp.y - at.y};
  offsetMin += d;
  offsetMax += d;
}

void CanvasRect::update() {
  if (isCanvasRoot(object())) return;
  Rect p = parentRect();
  // The first pass trusts the offsets and overwrites the position; there is no earlier placement
  // to compare with.
  if (!placed_) {
    place(p);
    return;
  }
  // Moves are read against the old parent before the new one is applied. In the other order,
  // place() would overwrite a move made by code.
  readBack(lastParent_);
  if (!(p == lastParent_)) place(p);
}

void CanvasRect::setAnchors(Vec2 min, Vec2 max) {
  // Stores a pending move in the offsets while the old anchors still hold; after the change it
  // could not be told apart from the anchors' own effect.
  update();
  anchorMin = min;
  anchorMax = max;
  place(parentRect());
}

// No update() comes first: the offsets are replaced as a whole, so a move not yet read back is
// dropped.
void CanvasRect::setOffsets(Vec2 min, Vec2 max) {
  offsetMin = min;
  offsetMax = max;
  place(parentRect());
}

// The rectangle stays where it is in the parent, since its lower-left corner does not depend on
// the pivot; the object moves to the new pivot point.
void CanvasRect::setPivot(Vec2 p) {
  update();
  pivot = p;
  place(parentRect());
}

// ---- CanvasImage ----

void CanvasImage::OnCreated() {
  // A texture set before creation is kept.
  if (!texture_ && !picture.empty()) setPicture(picture.name);
}

void CanvasImage::setPicture(const std::string& name) {
  picture.name = name;
  // Noted even if the load yields nothing, so that draw() does not try again every frame.
  loadedName_ = name;
  texture_ = name.empty() ? nullptr : world().service<Textures>().load(name);
}

void CanvasImage::setTexture(std::shared_ptr<Texture> t) {
  texture_ = std::move(t);
  // Both names follow the texture, otherwise draw() would see a difference and load the old
  // picture over it.
  loadedName_ = picture.name = texture_ ? texture_->name() : std::string();
}

void CanvasImage::draw(CanvasDrawContext& ctx) {
  // Catches a name written straight to the public field, which is also what the "picture" setting
  // points to.
  if (picture.name != loadedName_) setPicture(picture.name);
  if (!picture.empty() && !texture_) return;  // a missing picture shows nothing
  SDL_Texture* tex = texture_ ? texture_->sdl(ctx.sdl) : nullptr;
  if (texture_ && !tex) return;
  Rect r = CanvasRect::rectOf(object());
  Mat4 m = CanvasSystem::screenMatrix(object());
  SDL_Color c = toSdlColor(tint);
  if (fillMethod == FillMethod::None || fillAmount >= 1.0f) {
    addQuad(ctx, tex, m, r, c);
    return;
  }
  float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (amount <= 0) return;
  // Angles clockwise from the top, in the rectangle scaled to a square of side 2.
  float origin = fillOrigin == FillOrigin::Top ? 0 : fillOrigin == FillOrigin::Right ? 90 : fillOrigin == FillOrigin::Bottom ? 180 : 270;
  // Example: a quarter fill from the top, clockwise, runs from 0 to 90 degrees; counter-clockwise
  // it runs from -90 to 0.
  float sweep = amount * 360.0f;
  float a0 = fillClockwise ? origin : origin - sweep;
  float a1 = a0 + sweep;
  std::vector<float> angles{a0};
  // Adds the square's corners that lie within the sweep, since a triangle across one would cut it
  // off: 0 to 90 becomes 0, 45, 90. The start of -675 is a corner angle below the lowest possible
  // a0, which stays above -360.
  for (float corner = 45 - 720; corner < a1; corner += 90)
    if (corner > a0) angles.push_back(corner);
  angles.push_back(a1);
  auto point = [&](float deg, float& u, float& v) {
    float rad = deg * kDegToRad;
    float dx = std::sin(rad), dy = std::cos(rad);
    // Stretches the direction until it meets the square's edge: at 45 degrees both parts grow from
    // 0.707 to 1, giving the upper right corner, u = v = 1.
    float s = 1.0f / std::max(std::fabs(dx), std::fabs(dy));
    u = (dx * s + 1) * 0.5f;  // 0..1 from the left
    v = (dy * s + 1) * 0.5f;  // 0..1 from the bottom
  };
  auto emit = [&](float u, float v) {
    Vec3 p = m.transformPoint({r.x + u * r.width, r.y + v * r.height, 0});
    ctx.batch->vertex(p.x, float(ctx.screenHeight) - p.y, c, u, 1 - v);
  };
  int base = ctx.batch->begin(tex, BlendMode::Alpha);
  // The centre goes first and becomes the hub at index base; outline point i then sits at base + 1
  // + i, as the triangles below rely on.
  emit(0.5f, 0.5f);
  for (float a : angles) {
    float u, v;
    point(a, u, v);
    emit(u, v);
  }
  for (size_t i = 1; i < angles.size(); ++i) {
    ctx.batch->triangle(base, base + int(i), base + int(i) + 1);
  }
}

// ---- CanvasText ----

void CanvasText::draw(CanvasDrawContext& ctx) {
  if (text.empty() || fontSize <= 0) return;
  TTF_Font* f = ctx.system->font(font, fontSize);
  if (!f) return;
  Rect r = CanvasRect::rectOf(object());
  // SDL_ttf takes a width of 0 as breaking at newlines only, so a wrapped text in a very narrow
  // rectangle gets at least 1.
  int wrapWidth = wrap ? std::max(1, int(r.width)) : 0;
  // Relies on the order of TextAlignment, three columns to a row: LowerCenter is 7, so column 1
  // and row 2. New values must keep that pattern.
  int column = int(alignment) % 3;  // 0 left, 1 centre, 2 right
  int row = int(alignment) / 3;     // 0 upper, 1 middle, 2 lower
  // Holds what shapes the bitmap; the separator keeps neighbouring fields from running together.
  // Tint and row are left out because they are applied on each draw, so changing them renders
  // nothing anew.
  std::string key = text + '\x1f' + font + '\x1f' + std::to_string(fontSize) + '\x1f' + std::to_string(wrapWidth) +
                    '\x1f' + std::to_string(column);
  if (key != renderedKey_) {
    texture_.reset();
    // Set before rendering, so a text that fails is not tried again until its key changes.
    renderedKey_ = key;
    TTF_SetFontWrappedAlign(f, column == 0 ? TTF_WRAPPED_ALIGN_LEFT : column == 1 ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_RIGHT);
    // Rendered in white so that the vertex colour alone decides the tint, and a fade reuses the
    // same texture.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, wrapWidth);
    if (!s) {
      log::warningOnce(std::string("canvas text: could not render (") + TTF_GetError() + ")");
      return;
    }
    texture_ = std::make_unique<Texture>("text of " + object().name(), s);
  }
  if (!texture_) return;
  SDL_Texture* tex = texture_->sdl(ctx.sdl);
  if (!tex) return;
  float tw = float(texture_->width()), th = float(texture_->height());
  // Text 100 wide centred in a rectangle from -150 to 150 starts at -50. Text larger than the
  // rectangle is not cut here and hangs over.
  float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - tw) * 0.5f : r.x + r.width - tw;
  float y = row == 0 ? r.y + r.height - th : row == 1 ? r.y + (r.height - th) * 0.5f : r.y;
  addQuad(ctx, tex, CanvasSystem::screenMatrix(object()), {x, y, tw, th}, toSdlColor(tint));
}

// Zero until a draw has rendered the text, and after a failed rendering.
Vec2 CanvasText::renderedSize() const {
  return texture_ ? Vec2{float(texture_->width()), float(texture_->height())} : Vec2{};
}

// ---- CanvasButton ----

bool CanvasButton::canClick() const {
  if (!enabled() || !created() || removed() || !interactable || !object().activeInHierarchy()) return false;
  Canvas* canvas = object().getComponentInParent<Canvas>();
  if (!canvas || !canvas->enabled()) return false;
  // Starts at the button's own object and goes to the top of the tree, past the canvas too. A
  // group that is itself disabled blocks nothing.
  for (const Object* o = &object(); o; o = o->parent())
    for (CanvasGroup* g : o->getComponents<CanvasGroup>())
      if (g->enabled() && !g->interactable) return false;
  return true;
}

void CanvasButton::click() {
  // The bound call may remove this button, so the handle is tested before any member is touched
  // again.
  Handle<Component> self(this);
  // A failed call is only logged; the code listeners still run.
  if (!onClick.empty() && !onClick.invoke())
    log::warning("button \"" + object().name() + "\": the object of its call \"" + onClick.call + "\" is gone");
  if (!self) return;
  // Works on a copy, so a listener may add or clear listeners, or remove the button, without
  // disturbing the loop.
  auto listeners = listeners_;
  for (auto& fn : listeners)
    if (fn) fn();
}

}  // namespace engine

ENGINE_COMPONENT_NAMED(engine::Canvas, engine::Component, "Canvas") {
  t.setting("sortOrder", &engine::Canvas::sortOrder);
}
ENGINE_COMPONENT_NAMED(engine::CanvasGroup, engine::Component, "CanvasGroup") {
  t.setting("interactable", &engine::CanvasGroup::interactable);
}
ENGINE_COMPONENT_NAMED(engine::CanvasRect, engine::Component, "CanvasRect") {
  t.setting("anchorMin", &engine::CanvasRect::anchorMin);
  t.setting("anchorMax", &engine::CanvasRect::anchorMax);
  t.setting("offsetMin", &engine::CanvasRect::offsetMin);
  t.setting("offsetMax", &engine::CanvasRect::offsetMax);
  t.setting("pivot", &engine::CanvasRect::pivot);
}
ENGINE_COMPONENT_NAMED(engine::LayoutElement, engine::Component, "LayoutElement") {
  t.setting("ignoreLayout", &engine::LayoutElement::ignoreLayout);
  t.setting("minWidth", &engine::LayoutElement::minWidth);
  t.setting("minHeight", &engine::LayoutElement::minHeight);
  t.setting("preferredWidth", &engine::LayoutElement::preferredWidth);
  t.setting("preferredHeight", &engine::LayoutElement::preferredHeight);
  t.setting("flexibleWidth", &engine::LayoutElement::flexibleWidth);
  t.setting("flexibleHeight", &engine::LayoutElement::flexibleHeight);
}
ENGINE_COMPONENT_NAMED(engine::CanvasGraphic, engine::Component, "CanvasGraphic") {
  // The setting's name differs from the field because color() is already the Tintable accessor.
  t.setting("color", &engine::CanvasGraphic::tint);
}
ENGINE_COMPONENT_NAMED(engine::CanvasImage, engine::CanvasGraphic, "CanvasImage") {
  t.setting("picture", &engine::CanvasImage::picture);
  t.setting("fillMethod", &engine::CanvasImage::fillMethod);
  t.setting("fillAmount", &engine::CanvasImage::fillAmount);
  t.setting("fillOrigin", &engine::CanvasImage::fillOrigin);
  t.setting("fillClockwise", &engine::CanvasImage::fillClockwise);
}
ENGINE_COMPONENT_NAMED(engine::CanvasText, engine::CanvasGraphic, "CanvasText") {
  t.setting("text", &engine::CanvasText::text);
  t.setting("fontSize", &engine::CanvasText::fontSize);
  t.setting("font", &engine::CanvasText::font);
  t.setting("alignment", &engine::CanvasText::alignment);
  t.setting("wrap", &engine::CanvasText::wrap);
}
ENGINE_COMPONENT_NAMED(engine::CanvasButton, engine::Component, "CanvasButton") {
  t.setting("onClick", &engine::CanvasButton::onClick);
  t.setting("interactable", &engine::CanvasButton::interactable);
  // Leads straight to click(), which does not consult canClick(); a caller that wants the check
  // makes it first.
  t.call("Click", &engine::CanvasButton::click);
}
