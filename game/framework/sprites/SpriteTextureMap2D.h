#pragma once
// An atlas sprite: a quad mesh built in code showing one picture of the atlas
// that its renderer's material draws. The centre of the untrimmed picture sits
// on the object's origin; sizes are atlas pixels, which are world units.
#include <memory>
#include <string>

#include "engine/anim/Tintable.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/sprites/TextureMapPlist.h"

namespace game {

class SpriteTextureMap2D : public ObjBase, public engine::Tintable {
 public:
  // Settings.
  std::string pictureName = "none";        // a key of the atlas's "frames"
  engine::Vec2 zero{0.5f, 0.5f};           // pivot, fraction of the quad from its lower left
  engine::Vec2 zeroOffset{0, 0};           // further pivot shift, fraction of the quad
  engine::Vec2 size{1, 1};                 // the picture's own size (spriteSize)
  engine::Vec2 scale{1, 1};                // quad size = size * scale
  engine::Rect textureCoords{0, 0, 1, 1};  // fractions of the texture, y from the top

  // State.
  std::shared_ptr<TextureMapPlist> texMap;
  std::shared_ptr<TextureMapItem> mapItem;  // nullptr while the picture is not found
  std::string lastPictureName;
  engine::Handle<engine::MeshFilter> meshFilter;
  engine::Handle<engine::MeshRenderer> meshRenderer;
  std::shared_ptr<engine::Mesh> meshSample;

  // Engine calls. Adding the component adds a mesh holder and a mesh renderer when missing.
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;

  // Picture and geometry.
  void setPictureName(const std::string& str);
  const std::string& getPictureName() const { return pictureName; }
  const std::string& PictureName() const { return pictureName; }
  // Writing the property: a mesh built for another picture is emptied and taken
  // off the holder first, then setPictureName.
  void PictureName(const std::string& str);
  // Scales the quad to exactly `requested` (world units). Ignored, with one log
  // line, while the picture's own size has a zero side.
  void setSize(engine::Vec2 requested);
  engine::Vec2 getSize() const { return size; }
  engine::Vec2 getSourceSize() const;
  engine::Vec2 getOffset() const;
  const std::shared_ptr<TextureMapPlist>& getTexMap() const { return texMap; }
  const std::shared_ptr<TextureMapItem>& getMapItem() const { return mapItem; }
  // The pivot in world units (zero * size); writing is ignored while a side of size is 0.
  engine::Vec2 Zero() const { return {zero.x * size.x, zero.y * size.y}; }
  void Zero(engine::Vec2 v);
  engine::Vec2 ZeroOffset() const { return {zeroOffset.x * size.x, zeroOffset.y * size.y}; }
  void ZeroOffset(engine::Vec2 v);
  void setZeroOffset(engine::Vec2 v) { zeroOffset = v; }
  engine::Vec2 getZeroOffset() const { return zeroOffset; }
  // zero from the current item's offset (kept while a side of size is 0).
  void setZero();
  // A rectangle in texture pixels, stored as fractions when the material has a texture.
  void setTextureCoords(engine::Rect pixels);
  engine::Rect NonNormalizedTextureCoords() const;
  // The main texture's size in pixels; (0, 0) without renderer, material or texture.
  engine::Vec2 TextureSize() const;
  // The atlas the renderer's material draws: its description path, else its
  // texture's name; empty without renderer, material or texture.
  std::string atlasName() const;

  void rebuild();
  void Redraw() { rebuild(); }
  void UpdateMesh() { rebuild(); }
  // Collapses the quad to a point.
  void initEmpty();
  void InitializeMesh();
  static std::shared_ptr<engine::Mesh> CreateMesh(engine::Vec2 size, engine::Vec2 pivot, engine::Rect coords,
                                                  bool rotated);
  static void ResizeMesh(engine::Mesh& mesh, engine::Vec2 size, engine::Vec2 pivot, engine::Rect coords,
                         bool rotated);

  // Alpha and colour of the object's own copy of its material (made on first use).
  void setAlpha(float a);
  float getAlpha() const;
  engine::Color color() const override;
  void setColor(engine::Color c) override;

  // Answers PUBLIC::getSpriteSize: the size of the object's atlas sprite (size
  // without scale); false when it has none.
  static bool spriteSizeOf(engine::Object* obj, engine::Vec2& out);

 private:
  void fetchParts();
  bool zeroSizeLogged_ = false;
  std::string missingLogged_;  // the missing picture already reported
};

}  // namespace game
