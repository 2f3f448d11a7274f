#pragma once
// Materials: a texture, a colour with alpha and a blend mode. Content files
// "materials/<name>.json" hold
//   {"texture": "<png path in the pack>", "atlas": "<plist path>", "color": [r, g, b, a], "blend": "alpha"}
// (every key optional; "blend" is "alpha", "additive" or "none").
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/render/GeometryBatch.h"
#include "engine/render/LiveRef.h"
#include "engine/render/Texture.h"

namespace engine {

class Material {
 public:
  Material() : serial_(nextLiveSerial()) {}
  Material(const Material& o)
      : name(o.name), texture(o.texture), textureName(o.textureName), atlas(o.atlas), color(o.color),
        blend(o.blend), serial_(nextLiveSerial()) {}
  Material& operator=(const Material&) = delete;

  std::string name;                  // the resource name it was loaded as
  std::shared_ptr<Texture> texture;  // the main texture, or none
  std::string textureName;           // what the file named, even when it failed to load
  std::string atlas;                 // the atlas description that goes with the texture
  Color color;
  BlendMode blend = BlendMode::Alpha;

  // A texture was named but could not be loaded: such a material draws nothing.
  bool textureMissing() const { return !textureName.empty() && !texture; }
  std::shared_ptr<Material> copy() const { return std::make_shared<Material>(*this); }
  uint64_t serial() const { return serial_; }

 private:
  uint64_t serial_;
};

template <>
struct IsLiveResource<Material> : std::true_type {};

class Materials : public Service {
 public:
  explicit Materials(World& world) : world_(world) {}
  // By resource name: "sprites" and "materials/sprites" both read
  // "materials/sprites.json". Null (logged once per name) when missing or broken.
  std::shared_ptr<Material> load(std::string_view name);
  // The content path a resource name stands for.
  static std::string pathFor(std::string_view name);

 private:
  World& world_;
  std::map<std::string, std::weak_ptr<Material>, std::less<>> cache_;
  std::set<std::string, std::less<>> failed_;
};

}  // namespace engine
