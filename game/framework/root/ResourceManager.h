#pragma once
// Process-wide caches of materials and atlas descriptions, and the factory of
// atlas sprites made in code (fonts, progress bars, explosions, digit displays).
// Only statics; nothing makes an instance. Static calls work on the world most
// recently created (engine::World::current()).
//
// Both caches are keyed by what the name resolves to in the current world's
// content, so worlds with other content never see each other's entries.
// Refresh() empties them (tests call it between worlds when they like).
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "game/framework/sprites/TextureMapPlist.h"

namespace game {

class SpriteNumber2D;

class ResourceManager {
 public:
  ResourceManager() = delete;

  // A material by name: "materials/" + name when the name holds no "/", else
  // the name itself is the path. nullptr when it cannot be loaded (not cached).
  static std::shared_ptr<engine::Material> getMaterial(const std::string& matName);
  static std::shared_ptr<engine::Material> getMaterial(engine::World& world, const std::string& matName);
  // The atlas of that name, loaded once and kept; never nullptr (an atlas whose
  // description is missing has no table).
  static std::shared_ptr<TextureMapPlist> getAtlas(const std::string& atlasName);
  static std::shared_ptr<TextureMapPlist> getAtlas(engine::World& world, const std::string& atlasName);
  // Empties both caches.
  static void Refresh();

  // A new object (no parent, at the origin) showing one atlas picture; ".png"
  // is added when the name holds none. Without an object name it is called
  // "SPR-" + picture name without ".png" + "-" + a random number 0..999.
  // Sprites made here share the material until one sets its alpha.
  static engine::Object* createSprite(std::shared_ptr<engine::Material> mat, const std::string& picName,
                                      const std::string& objName = "");
  static engine::Object* createSprite(const std::string& matName, const std::string& picName,
                                      const std::string& objName);
  static engine::Object* createSprite(const std::string& matName, const std::string& picName);
  // The same in a given world.
  static engine::Object* createSprite(engine::World& world, std::shared_ptr<engine::Material> mat,
                                      const std::string& picName, const std::string& objName = "");
  static engine::Object* createSprite(engine::World& world, const std::string& matName, const std::string& picName,
                                      const std::string& objName = "");

  // Digit sprites of the "interface" material for n (prefix + digit); returns
  // the highest digit's object, the lower digits follow to its right as its
  // descendants. nullptr for a negative n.
  static engine::Object* createNumberSprExtra(int n, const std::string& prefix);
  static engine::Object* createNumberSprExtra(engine::World& world, int n, const std::string& prefix);
  static engine::Object* createNumberSpr(int n) { return createNumberSprExtra(n, "num-"); }
  static engine::Object* createNumberSpriteWhite(int n) { return createNumberSprExtra(n, "numWhite-"); }
  static engine::Object* createNumberSpriteBrown(int n) { return createNumberSprExtra(n, "numBrown-"); }
  // A new object with a SpriteNumber2D of that prefix showing n.
  static SpriteNumber2D* createSpriteNumber2D(int n, const std::string& skinPrefix);
  // createSprite plus a box collider fitted to the picture and a TouchObject
  // whose tap message is onTapMessage.
  static engine::Object* createButton(const std::string& matName, const std::string& picName,
                                      const std::string& onTapMessage);
};

}  // namespace game
