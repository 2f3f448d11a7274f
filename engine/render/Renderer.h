#pragma once
// What draws in the world: the mesh renderer (a mesh holder's mesh with a
// material) and the sprite renderer (a whole picture with a colour).
#include <memory>
#include <string>

#include "engine/anim/Tintable.h"
#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryBatch.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

struct SDL_Renderer;

namespace engine {

// Fade and colour animations drive a renderer through Tintable.
class Renderer : public Component, public Tintable {
 public:
  // Adds this renderer's triangles to the batch; toScreen takes its local
  // points to SDL's pixel space (the view's screen matrix times its object's
  // world matrix).
  virtual void draw(GeometryBatch& batch, const Mat4& toScreen, SDL_Renderer* sdl) = 0;

  // One quad, projected, ready for the batch.
  struct Quad {
    SDL_Vertex corners[4];
    int triangles[6];
    SDL_Texture* texture;
    BlendMode blend;
  };
  enum class Prepared { Nothing, Quad, Draw };
  // The frame first asks every renderer this, in the order the renderers come,
  // and draws far to near afterwards: a renderer that shows one quad hands it
  // over in `out` (Quad), one with nothing to show says so (Nothing); any
  // other is drawn by draw() (Draw, the default).
  virtual Prepared prepare(const Mat4& toScreen, SDL_Renderer* sdl, Quad& out);
  Color color() const override = 0;
  void setColor(Color c) override = 0;
  float alpha() const { return color().a; }
  void setAlpha(float a) {
    Color c = color();
    c.a = a;
    setColor(c);
  }
};

class MeshRenderer : public Renderer {
 public:
  MaterialRef material;                      // resource name, loaded at creation
  std::shared_ptr<Material> liveMaterial;    // the material in use (shared by copies)

  void OnBuilt() override;  // loads the material, so the set-up of a game above can measure and fade
  void OnCreated() override;
  // The material as shared with other objects.
  Material* sharedMaterial() const { return liveMaterial.get(); }
  void setSharedMaterial(std::shared_ptr<Material> m);
  // Loads a material by resource name and uses it; false when it cannot be loaded.
  bool setMaterialName(const std::string& name);
  // This object's own copy of its material, made on first use, so changes do
  // not reach others that shared it. Null without a material.
  Material* ownMaterial();

  Color color() const override;
  void setColor(Color c) override;  // on the object's own copy
  void draw(GeometryBatch& batch, const Mat4& toScreen, SDL_Renderer* sdl) override;
  Prepared prepare(const Mat4& toScreen, SDL_Renderer* sdl, Quad& out) override;
  bool localBounds(Vec3& center, Vec3& size) const override;

 private:
  // The object's mesh holder, looked up again only after a component or the
  // hierarchy changed.
  MeshFilter* filter() const;
  bool ownCopy_ = false;
  mutable MeshFilter* filter_ = nullptr;
  mutable uint64_t filterVersion_ = 0;
};

class SpriteRenderer : public Renderer {
 public:
  PictureRef picture;   // a PNG of the pack; shown at one world unit per pixel
  Color tint;           // colour and alpha (setting "color")
  Vec2 pivot{0.5f, 0.5f};

  void OnCreated() override;
  void setPicture(const std::string& name);
  void setTexture(std::shared_ptr<Texture> t);
  Texture* texture() const { return texture_.get(); }

  Color color() const override { return tint; }
  void setColor(Color c) override { tint = c; }
  void draw(GeometryBatch& batch, const Mat4& toScreen, SDL_Renderer* sdl) override;
  Prepared prepare(const Mat4& toScreen, SDL_Renderer* sdl, Quad& out) override;
  bool localBounds(Vec3& center, Vec3& size) const override;

 private:
  std::shared_ptr<Texture> texture_;
  std::string loadedName_;
};

// Draws the world's renderers through one view, far to near along the view,
// then in hierarchy order.
void drawWorld(World& world, const CameraView& view, SDL_Renderer* sdl);

}  // namespace engine
