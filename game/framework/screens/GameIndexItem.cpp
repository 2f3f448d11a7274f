/*
 * Shows one level on a tile of the index: its number, picture, stars and whether it can be opened.
 * Init stores the level and the tap callback, then Redraw derives everything visible from that
 * record and the stars in ACCOUNT. A tap only passes the level's id to the callback, and the index
 * decides what follows.
 */
#include "game/framework/screens/GameIndexItem.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Colliders.h"
#include "game/data/ACCOUNT.h"
#include "game/data/LEVELS.h"
#include "game/framework/sprites/ObjectText.h"

namespace game {

namespace {

// Every "txt-number" below the tile shows the text, in both languages.
void setTextAll(engine::Object* parent, const std::string& name, const std::string& text) {
  for (engine::Object* o : ObjBase::findWithNameDeepArray(parent, name)) {
    if (auto* t = o->getComponent<ObjectText>()) {
      t->setTextAll(text);
      t->redraw();
    }
  }
}

}  // namespace

void GameIndexItem::Init(const RecordLevel* level, std::function<void(const std::string& levelId)> tap) {
  // The tile keeps its own copy of the record. With null, Redraw stops early and taps do nothing.
  if (level)
    recordLevel = *level;
  else
    recordLevel.reset();
  onTap = std::move(tap);
  Redraw();
}

bool GameIndexItem::IsOpenable(const std::string& levelId) {
  // The first level is open from the start; index 5, for example, opens once the level at index 4
  // has at least one star.
  if (LEVELS::GetLevelIndex(levelId) <= 0) return true;
  const RecordLevel* previous = LEVELS::GetPreviousLevel(levelId);
  return previous && ACCOUNT::GetStars(previous->id) > 0;
}

void GameIndexItem::Redraw() {
  // Searches by name only for parts that are not already set, so later redraws reuse what was
  // found.
  if (!txtLockObj) txtLockObj = findWithNameDeep("txt-locked");
  if (!lockObj) lockObj = findWithNameDeep("lock");
  if (!pic)
    if (engine::Object* p = findWithNameDeep("pic")) pic = p->getComponent<engine::SpriteRenderer>();
  // Without a level the number, lock, stars and collider stay as the template had them.
  if (!recordLevel) return;

  const int i = LEVELS::GetLevelIndex(recordLevel->id);
  setTextAll(&object(), "txt-number", std::to_string(i + 1));

  if (engine::SpriteRenderer* sprite = pic.get()) {
    sprite->object().setActive(true);
    SetPicture(sprite, recordLevel->pic);
  }
  if (engine::Object* locked = txtLockObj.get()) locked->setActive(false);

  const bool openable = IsOpenable(recordLevel->id);
  if (engine::SpriteRenderer* sprite = pic.get()) sprite->setAlpha(openable ? 1.0f : kLockedAlpha);
  // The lock stands in front of the faded picture, so an open tile hides it.
  if (engine::Object* lock = lockObj.get()) lock->setActive(!openable);
  // onTapAction does not test the lock itself; a locked tile relies on its collider being off.
  if (auto* collider = object().getComponent<engine::Collider>()) collider->setEnabled(openable);

  SetStars(ACCOUNT::GetStars(recordLevel->id));
}

void GameIndexItem::SetPicture(engine::SpriteRenderer* sprite, const std::string& picName) {
  if (!sprite) return;
  sprite->setPicture(kPictureFolder + picName);
}

void GameIndexItem::SetStars(int stars) {
  // Sprite k stands for star k + 1: with 2 stars, sprites 0 and 1 show and a third is hidden.
  for (size_t k = 0; k < starsSprites.size(); ++k)
    if (engine::Renderer* star = starsSprites[k].get()) star->object().setActive(static_cast<int>(k) + 1 <= stars);
}

void GameIndexItem::onTapAction() {
  if (recordLevel && onTap) onTap(recordLevel->id);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameIndexItem, game::TouchObject, "GameIndexItem") {
  using C = game::GameIndexItem;
  t.setting("pic", &C::pic);
  t.setting("starsSprites", &C::starsSprites);
  t.setting("txtLockObj", &C::txtLockObj);
  t.setting("lockObj", &C::lockObj);
  // Stars are read afresh on each call, so this also updates a tile after the account has changed.
  t.call("Redraw", &C::Redraw);
}
