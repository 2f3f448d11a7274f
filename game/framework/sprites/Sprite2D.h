#pragma once
// Quad sprites: a whole texture (or a pixel rectangle of it) on a quad of an
// explicit size; the full-screen fitter; the whole-number display of digit
// pictures of the "interface" atlas.
#include <array>
#include <memory>
#include <string>

#include "engine/anim/Tintable.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/framework/root/ObjBase.h"

namespace game {

class SpriteTextureMap2D;

class Sprite2D : public ObjBase, public engine::Tintable {
 public:
  // Settings.
  engine::Vec2 size{1, 1};                 // quad size in world units
  engine::Vec2 zero{0.5f, 0.5f};           // pivot, fraction of the quad from its lower left
  engine::Rect textureCoords{0, 0, 1, 1};  // fractions of the texture, y from the top
  bool pixelCorrect = true;                // stored only
  float alfa = 1;                          // stored only; the shown alpha is the material's

  // State.
  engine::Handle<engine::MeshFilter> meshFilter;
  engine::Handle<engine::MeshRenderer> meshRenderer;

  // Adding the component adds a mesh holder and a mesh renderer when missing.
  void OnCreated() override;
  void OnFirstFrame() override;

  // Replaces the holder's mesh with a new quad for the current fields.
  void InitializeMesh();
  void UpdateMesh() { InitializeMesh(); }
  static std::shared_ptr<engine::Mesh> CreateMesh(engine::Vec2 size, engine::Vec2 pivot, engine::Rect coords);
  // Stores the size and rewrites the present mesh's corners in place around the same pivot.
  void setSize(engine::Vec2 s);
  // Gives the holder a newly built quad; the previous mesh stays with whoever else holds it.
  void Redraw();
  engine::Vec2 getSize() const { return size; }
  engine::Vec2 Size() const { return size; }
  void Size(engine::Vec2 s) { size = s; }
  engine::Vec2 Zero() const { return {zero.x * size.x, zero.y * size.y}; }
  void Zero(engine::Vec2 v);
  // In texture pixels (unchanged fractions without a texture).
  engine::Rect TextureCoords() const { return NonNormalizedTextureCoords(); }
  void TextureCoords(engine::Rect pixels);
  engine::Rect NonNormalizedTextureCoords() const;
  engine::Vec2 TextureSize() const;
  bool PixelCorrect() const { return pixelCorrect; }
  void PixelCorrect(bool v) { pixelCorrect = v; }
  float Alfa() const { return alfa; }
  void Alfa(float v) { alfa = v; }
  // Alpha of the object's own copy of its material.
  void setAlfa(float a);
  float getAlfa() const;
  engine::Color color() const override;
  void setColor(engine::Color c) override;

 private:
  void fetchParts();
};

// Keeps the quad sprite or atlas sprite of its own object as large as the visible area.
class Sprite2DFullScreen : public ObjBase {
 public:
  engine::Handle<Sprite2D> spr2D;
  engine::Handle<SpriteTextureMap2D> sprTex;

  void OnFirstFrame() override;
  void OnFrame() override;
  // The visible area in world units: the screen size times world units per screen pixel.
  engine::Vec2 getFullSize() const;
  void resize2D(Sprite2D* spr);
  void resizeTex(SpriteTextureMap2D* spr);
};

// A whole number as a row of digit pictures (prefix + digit + ".png" of the
// "interface" atlas), centred on its object, highest digit on the left.
class SpriteNumber2D : public ObjBase {
 public:
  static constexpr int kMaxDigits = 50;
  // Index 0 is the units digit; each digit object is a child of the next higher one.
  std::array<engine::Handle<engine::Object>, kMaxDigits> sprs{};
  std::string prefix = "num-";
  int currValue = -1;  // -1: nothing shown yet

  // Shows n. A negative n is ignored, with one log line.
  void setValue(int n);
  void setPrefixName(const std::string& newPrefix);
  engine::Object* updateDigit(int n, int v);
  // Digits 1..49 only.
  void clearDigit(int n);
  void Clear();
  // Sum of widths and largest height of the digits present; getOffset leaves the units digit out.
  engine::Vec2 getSize() const;
  engine::Vec2 getOffset() const;

 private:
  engine::Vec2 sizeFrom(int first) const;
  bool negativeLogged_ = false;
};

}  // namespace game
