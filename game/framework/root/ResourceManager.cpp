/*
 * Looks up materials and atlas descriptions in two process-wide lists and builds sprite objects
 * from them. A lookup resolves the name to a file in the world's content, then scans the list for
 * an entry with both that name and that path; a miss loads and appends. Sprites asked for by
 * material name go through the same lookup and so share one material, and digit chains and buttons
 * are built on createSprite. Calls that create objects without being given a world use
 * World::current(), and log an error and return null when there is none.
 */
#include "game/framework/root/ResourceManager.h"

#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/sprites/Sprite2D.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

using engine::Material;
using engine::Object;
using engine::World;

namespace {

// A cached entry is found by its name and by the file that name stood for in
// the content it was loaded from (empty when there was none), so worlds over
// other content do not share entries.
struct MaterialEntry {
  std::string name;
  std::string source;
  std::shared_ptr<Material> material;
};

std::vector<MaterialEntry>& matList() {
  static std::vector<MaterialEntry> list;
  return list;
}

std::vector<std::shared_ptr<TextureMapPlist>>& atlasList() {
  static std::vector<std::shared_ptr<TextureMapPlist>> list;
  return list;
}

// An empty path and a path the content cannot resolve both give an empty string, so a name with no
// file behind it is keyed by the name alone.
std::string resolvedPath(World& world, const std::string& contentPath) {
  if (contentPath.empty()) return {};
  auto p = world.content().resolve(contentPath);
  return p ? p->string() : std::string();
}

World* currentWorld(const char* what) {
  World* w = World::current();
  if (!w) engine::log::error(std::string("ResourceManager.") + what + ": no world");
  return w;
}

}  // namespace

std::shared_ptr<Material> ResourceManager::getMaterial(const std::string& matName) {
  World* w = currentWorld("getMaterial");
  return w ? getMaterial(*w, matName) : nullptr;
}

std::shared_ptr<Material> ResourceManager::getMaterial(World& world, const std::string& matName) {
  if (matName.empty()) return nullptr;
  const std::string source = resolvedPath(world, engine::Materials::pathFor(matName));
  // The same name resolving to another file is a miss: the new entry is added beside the old one,
  // which stays until Refresh.
  for (const MaterialEntry& e : matList())
    if (e.name == matName && e.source == source) return e.material;
  auto m = world.service<engine::Materials>().load(matName);
  if (m) matList().push_back({matName, source, m});  // a failed load is tried again next time
  return m;
}

std::shared_ptr<TextureMapPlist> ResourceManager::getAtlas(const std::string& atlasName) {
  if (World* w = World::current()) return getAtlas(*w, atlasName);
  // With no current world there is no content to resolve against, so only an atlas with an empty
  // sourcePath can match.
  for (const auto& a : atlasList())
    if (a->plistFileName == atlasName && a->sourcePath.empty()) return a;
  auto atlas = std::make_shared<TextureMapPlist>();
  atlas->init(atlasName);
  atlasList().push_back(atlas);
  return atlas;
}

std::shared_ptr<TextureMapPlist> ResourceManager::getAtlas(World& world, const std::string& atlasName) {
  const std::string source = resolvedPath(world, TextureMapPlist::descriptionPath(world, atlasName));
  // The match relies on init leaving in sourcePath the same path that is resolved here; if the two
  // differed, each call would add another atlas.
  for (const auto& a : atlasList())
    if (a->plistFileName == atlasName && a->sourcePath == source) return a;
  auto atlas = std::make_shared<TextureMapPlist>();
  atlas->init(world, atlasName);
  atlasList().push_back(atlas);
  return atlas;
}

// Drops only the lists' own shares: a material or atlas still held elsewhere lives on, while the
// next request by name makes a new entry.
void ResourceManager::Refresh() {
  matList().clear();
  atlasList().clear();
}

Object* ResourceManager::createSprite(std::shared_ptr<Material> mat, const std::string& picName,
                                      const std::string& objName) {
  World* w = currentWorld("createSprite");
  return w ? createSprite(*w, std::move(mat), picName, objName) : nullptr;
}

Object* ResourceManager::createSprite(const std::string& matName, const std::string& picName,
                                      const std::string& objName) {
  World* w = currentWorld("createSprite");
  return w ? createSprite(*w, matName, picName, objName) : nullptr;
}

Object* ResourceManager::createSprite(const std::string& matName, const std::string& picName) {
  return createSprite(matName, picName, std::string());
}

Object* ResourceManager::createSprite(World& world, const std::string& matName, const std::string& picName,
                                      const std::string& objName) {
  return createSprite(world, getMaterial(world, matName), picName, objName);
}

Object* ResourceManager::createSprite(World& world, std::shared_ptr<Material> mat, const std::string& picName,
                                      const std::string& objName) {
  std::string name = objName;
  // Numbered, not drawn: a sprite made by a menu over a paused level must not
  // move the level's random source on.
  static unsigned serial = 0;
  // The counter is shared by all worlds and wraps, so the numbers repeat after 1000 unnamed
  // sprites and the name is no unique key. Picture "num-3" with the counter at 1002 gives
  // "SPR-num-3-2".
  if (name.empty()) name = "SPR-" + picName + "-" + std::to_string(serial++ % 1000);
  std::string pic = picName;
  if (pic.find(".png") == std::string::npos) pic += ".png";
  Object* obj = world.createObject(name, nullptr);
  auto* renderer = obj->addComponent<engine::MeshRenderer>();
  obj->addComponent<engine::MeshFilter>();
  renderer->setSharedMaterial(std::move(mat));
  auto* spr = obj->addComponent<SpriteTextureMap2D>();
  spr->setPictureName(pic);
  return obj;
}

Object* ResourceManager::createNumberSprExtra(int n, const std::string& prefix) {
  World* w = currentWorld("createNumberSprExtra");
  return w ? createNumberSprExtra(*w, n, prefix) : nullptr;
}

// Builds the number from its lowest digit up, each new digit becoming the parent of the one
// before. For 305 it makes 5, then 0 with 5 under it, then 3 with 0 under it, and returns 3, so
// moving that object moves the whole number.
Object* ResourceManager::createNumberSprExtra(World& world, int n, const std::string& prefix) {
  if (n < 0) return nullptr;
  // Zero needs its own case: the loop below starts at place 1, would not run for it and would
  // leave null to return.
  if (n == 0) return createSprite(world, PUBLIC::INTERFACE_MAT, prefix + "0");
  Object* last = nullptr;
  // place is 64 bits wide because for n of 1000000000 or more it reaches 10000000000 before the
  // loop ends, which a 32-bit int cannot hold.
  for (int64_t place = 1; place <= n; place *= 10) {
    const int digit = static_cast<int>((n / place) % 10);
    Object* spr = createSprite(world, PUBLIC::INTERFACE_MAT, prefix + std::to_string(digit));
    if (last) {
      engine::Vec3 pos = spr->position();
      // The shift is the width of the new digit, not of the one being moved; digits already
      // chained under last move along with it.
      pos.x += PUBLIC::getSpriteSize(spr).x;
      last->setPosition(pos);
      last->setParent(spr, true);
    }
    last = spr;
  }
  return last;
}

SpriteNumber2D* ResourceManager::createSpriteNumber2D(int n, const std::string& skinPrefix) {
  World* w = currentWorld("createSpriteNumber2D");
  if (!w) return nullptr;
  Object* obj = w->createObject("GameObject", nullptr);
  auto* num = obj->addComponent<SpriteNumber2D>();
  // The prefix goes in first, so it is already in place when setValue runs.
  num->prefix = skinPrefix;
  num->setValue(n);
  return num;
}

Object* ResourceManager::createButton(const std::string& matName, const std::string& picName,
                                      const std::string& onTapMessage) {
  Object* obj = createSprite(matName, picName);
  if (!obj) return nullptr;
  auto* box = obj->addComponent<engine::BoxCollider>();
  // Fitted only after createSprite has set the picture, since the box is taken from the object's
  // bounds.
  box->fitToBounds();
  auto* touch = obj->addComponent<TouchObject>();
  touch->onTapMessage = onTapMessage;
  return obj;
}

}  // namespace game
