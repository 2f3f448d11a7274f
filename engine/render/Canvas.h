#pragma once
// Screen-space panels drawn over the world. A `Canvas` marks the root of a
// panel tree; below it, `CanvasRect`s place rectangles by anchors (fractions of
// the parent rectangle) and offsets (pixels), and images, texts and buttons
// fill their rectangle. Canvas units are screen pixels with the origin at the
// bottom left; an element's transform position is its pivot in its parent's
// space, so moving the object moves its rectangle.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Tintable.h"
#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/GeometryBatch.h"
#include "engine/render/Texture.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Canvas : public Component {
 public:
  int sortOrder = 0;  // canvases draw in rising order, then in hierarchy order
};

// A panel's switch for its buttons: with `interactable` false no button below it reacts.
class CanvasGroup : public Component {
 public:
  bool interactable = true;
};

class CanvasRect : public Component {
 public:
  // Settings; code changes them through setAnchors/setOffsets/setPivot.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 offsetMin{-50, -50};  // lower-left corner from the lower-left anchor, pixels
  Vec2 offsetMax{50, 50};    // upper-right corner from the upper-right anchor
  Vec2 pivot{0.5f, 0.5f};

  void OnCreated() override { placed_ = false; }
  // Keeps the offsets: the rectangle follows the new anchors.
  void setAnchors(Vec2 min, Vec2 max);
  // Places the rectangle (and moves the object).
  void setOffsets(Vec2 min, Vec2 max);
  void setPivot(Vec2 p);
  // Width and height in pixels.
  Vec2 size() const;
  // The rectangle in the object's own space (around its pivot).
  Rect localRect() const;
  // Brings offsets and transform in step: a moved object carries its offsets
  // along; a resized parent keeps the offsets and moves the object.
  void update();

  // The rectangle an object fills, in its own space: its CanvasRect's, the
  // screen for a canvas root, otherwise its parent's.
  static Rect rectOf(const Object& o);

 private:
  Rect parentRect() const;
  Vec2 anchorReference(const Rect& parent) const;
  void place(const Rect& parent);
  void readBack(const Rect& parent);
  bool placed_ = false;
  Rect lastParent_;
};

// Sizes a layout group would read; it does nothing by itself, and callers that
// want an element left alone by layout remove it.
class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
};

// What the canvas system hands a graphic to draw with.
struct CanvasDrawContext {
  SDL_Renderer* sdl = nullptr;
  GeometryBatch* batch = nullptr;
  int screenWidth = 0, screenHeight = 0;
  class CanvasSystem* system = nullptr;
};

// Base of what draws on a canvas: a colour with alpha over its rectangle.
// Fade and colour animations drive it through Tintable.
class CanvasGraphic : public Component, public Tintable {
 public:
  Color tint;  // setting "color"
  Color color() const override { return tint; }
  void setColor(Color c) override { tint = c; }
  float alpha() const { return tint.a; }
  void setAlpha(float a) { tint.a = a; }
  virtual void draw(CanvasDrawContext& ctx) = 0;
};

enum class FillMethod { None, Radial360 };
enum class FillOrigin { Bottom, Right, Top, Left };

class CanvasImage : public CanvasGraphic {
 public:
  PictureRef picture;                 // a PNG of the pack; none draws a plain rectangle
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;               // 0..1 of the radial fill
  FillOrigin fillOrigin = FillOrigin::Top;
  bool fillClockwise = true;

  void OnCreated() override;
  void setPicture(const std::string& name);
  void setTexture(std::shared_ptr<Texture> t);
  // A picture is named and loaded.
  bool hasPicture() const { return texture_ != nullptr; }
  void draw(CanvasDrawContext& ctx) override;

 private:
  std::shared_ptr<Texture> texture_;
  std::string loadedName_;
};

enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                           LowerLeft, LowerCenter, LowerRight };

class CanvasText : public CanvasGraphic {
 public:
  CanvasText() { tint = {0, 0, 0, 1}; }
  std::string text;
  int fontSize = 24;
  std::string font = "DejaVuSans.ttf";  // "fonts/<name>" in the pack, else the system's DejaVu
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool wrap = true;  // wrap lines at the rectangle's width

  void draw(CanvasDrawContext& ctx) override;
  // Size in pixels of the rendered text (after the last draw).
  Vec2 renderedSize() const;

 private:
  std::string renderedKey_;
  std::unique_ptr<Texture> texture_;
};

class CanvasButton : public Component {
 public:
  BoundCall onClick;
  bool interactable = true;

  // A code listener called after onClick.
  void addListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void clearListeners() { listeners_.clear(); }
  // Enabled, interactable, active, on an enabled canvas, and no panel above it switched off.
  bool canClick() const;
  // Presses the button as a finger would.
  void click();

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::FillMethod, {"None", engine::FillMethod::None}, {"Radial360", engine::FillMethod::Radial360})
ENGINE_ENUM_NAMES(engine::FillOrigin, {"Bottom", engine::FillOrigin::Bottom}, {"Right", engine::FillOrigin::Right},
                  {"Top", engine::FillOrigin::Top}, {"Left", engine::FillOrigin::Left})
ENGINE_ENUM_NAMES(engine::TextAlignment, {"UpperLeft", engine::TextAlignment::UpperLeft},
                  {"UpperCenter", engine::TextAlignment::UpperCenter}, {"UpperRight", engine::TextAlignment::UpperRight},
                  {"MiddleLeft", engine::TextAlignment::MiddleLeft}, {"MiddleCenter", engine::TextAlignment::MiddleCenter},
                  {"MiddleRight", engine::TextAlignment::MiddleRight}, {"LowerLeft", engine::TextAlignment::LowerLeft},
                  {"LowerCenter", engine::TextAlignment::LowerCenter}, {"LowerRight", engine::TextAlignment::LowerRight})
