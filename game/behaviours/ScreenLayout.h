#pragma once
// Components that fit a layout drawn for the 1024 by 768 design area to the
// real screen. The camera always shows 768 world units of height; the visible
// width W follows the screen's aspect (about 1024 on 4:3, about 1365 on 16:9).
// The visible area is measured through the touch conversion (world units per
// screen pixel) and taken around the world origin.
// - ObjectFitToScreen stretches a quad sprite, an atlas sprite or any object
//   to the visible width and/or height, every frame;
// - ObjectOnSide pins an object to an edge of the visible area at its first frame;
// - ObjectOnScreen wraps an object that leaves the visible area to the other side;
// - Border adapts a page frame ("page-bg", "tracery-1", "tracery-2", "tracery-3")
//   to the screen's aspect at its first frame.
#include <functional>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class Sprite2D;
class SpriteTextureMap2D;

// The visible area in world units: the screen's pixels times world units per pixel.
engine::Vec2 visibleWorldSize(const engine::World& world);

class ObjectFitToScreen : public ObjBase {
 public:
  bool fitX = true;
  bool fitY = true;
  bool proportional = false;  // the fitted side goes to both (the height wins when both are fitted)
  std::function<void()> onResize;  // the step chosen at the first frame

  engine::Handle<Sprite2D> spr;
  engine::Handle<SpriteTextureMap2D> sprTex;
  engine::Vec3 scale{1, 1, 1};  // the local scale at the first frame (plain objects)

  void OnFirstFrame() override;
  void OnFrame() override;

  void onResizeSprite2D();
  void onResizeSpriteTextureMap();
  void onResizeObj();
};

class ObjectOnSide : public TouchObject {
 public:
  enum class AlignX { NONE = 0, LEFT = 1, RIGHT = 2 };
  enum class AlignY { NONE = 0, BOTTOM = 1, TOP = 2 };

  float DX = 0;  // half the visible width, as last applied
  float DY = 0;  // half the visible height, as last applied
  AlignX alignX = AlignX::NONE;
  AlignY alignY = AlignY::NONE;

  static float screen2World(float xy) { return screenToWorldX(xy); }

  void OnFirstFrame() override;
  void Redraw();
};

class ObjectOnScreen : public ObjBase {
 public:
  float dx = 0;  // how far beyond the visible edge it may go before it wraps
  float dy = 0;

  void OnFrame() override;
};

class Border : public ObjBase {
 public:
  void OnFirstFrame() override { Resize(); }
  void Resize();
  // Local y scale times k, the screen's aspect against 4:3 portrait-wise.
  void fitSize(engine::Object* obj);
  // Moves an ornament toward or away from the centre for the changed page height.
  void shift(engine::Object* obj);

 private:
  float aspectFactor() const;
};

}  // namespace game

ENGINE_ENUM_NAMES(game::ObjectOnSide::AlignX, {"NONE", game::ObjectOnSide::AlignX::NONE},
                  {"LEFT", game::ObjectOnSide::AlignX::LEFT}, {"RIGHT", game::ObjectOnSide::AlignX::RIGHT})
ENGINE_ENUM_NAMES(game::ObjectOnSide::AlignY, {"NONE", game::ObjectOnSide::AlignY::NONE},
                  {"BOTTOM", game::ObjectOnSide::AlignY::BOTTOM}, {"TOP", game::ObjectOnSide::AlignY::TOP})
