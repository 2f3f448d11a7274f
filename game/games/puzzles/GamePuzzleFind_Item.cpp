/*
 * Plays a flip as two chained scalings: the width shrinks to zero, the back side is switched while
 * the piece has no width, and the width returns to one. The names handed to ScaleTo carry control
 * from one half to the next, and the last step calls the owner's callback with the piece's id.
 * isOpen changes as a flip begins, so a repeated request in the same direction is dropped.
 */
#include "game/games/puzzles/GamePuzzleFind_Item.h"

#include "engine/anim/ValueAnimations.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"

namespace game {

namespace {

// Attaches a copy of proto to the piece, shifted by dz along z, or returns null when cloning
// fails. The scale is set after the parent because it is local: at 1, 1, 1 the copy narrows
// together with the piece during a flip.
engine::Object* copyOnto(engine::Object& piece, engine::Object* proto, float dz) {
  engine::Object* copy = piece.world().clone(proto);
  if (!copy) return nullptr;
  copy->setActive(true);
  copy->setPosition(piece.position() + engine::Vec3{0, 0, dz});
  copy->setRotation(piece.rotation());
  copy->setParent(&piece, true);
  copy->setLocalScale({1, 1, 1});
  return copy;
}

}  // namespace

void GamePuzzleFind_Item::Init(engine::Object* border, engine::Object* back, std::function<void(int64_t)> onOpen,
                               std::function<void(int64_t)> onClose) {
  onOpenAction = std::move(onOpen);
  onCloseAction = std::move(onClose);
  if (border) copyOnto(object(), border, -1);
  if (back) objBackSide = copyOnto(object(), back, -0.5f);
  if (!object().getComponent<engine::Collider>()) object().addComponent<engine::BoxCollider>()->fitToBounds();
}

void GamePuzzleFind_Item::ScaleTo(engine::Vec3 scale, const std::string& completion) {
  engine::AnimArgs a;
  a.time = timeSwitch;
  a.ease = engine::EaseType::linear;
  a.local = true;
  a.onComplete = completion;
  engine::anim::scaleTo(&object(), scale, a);
}

void GamePuzzleFind_Item::OpenItem() {
  if (isOpen) return;
  ScaleTo({0, 1, 1}, "onOpenPrepare");
  isOpen = true;
}

void GamePuzzleFind_Item::onOpenPrepare() {
  if (engine::Object* back = objBackSide.get()) back->setActive(!active);
  ScaleTo({1, 1, 1}, "onOpenComplete");
}

void GamePuzzleFind_Item::onOpenComplete() {
  // The local copy keeps the callback alive while it runs, even if the call replaces the member or
  // destroys the piece.
  if (auto action = onOpenAction) action(instanceId());
}

void GamePuzzleFind_Item::CloseItem() {
  if (!isOpen) return;
  ScaleTo({0, 1, 1}, "onClosePrepare");
  isOpen = false;
}

void GamePuzzleFind_Item::closeItem(float delay) {
  const engine::Handle<GamePuzzleFind_Item> self(this);
  // The piece may be deleted during the wait, so the timer holds a handle and checks it.
  waitSeconds(delay, [self] {
    if (GamePuzzleFind_Item* item = self.get()) item->CloseItem();
  });
}

void GamePuzzleFind_Item::onClosePrepare() {
  if (engine::Object* back = objBackSide.get()) back->setActive(true);
  ScaleTo({1, 1, 1}, "onCloseComplete");
}

void GamePuzzleFind_Item::onCloseComplete() {
  if (auto action = onCloseAction) action(instanceId());
}

void GamePuzzleFind_Item::onTapAction() { OpenItem(); }

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GamePuzzleFind_Item, game::TouchObject, "GamePuzzleFind_Item") {
  using I = game::GamePuzzleFind_Item;
  t.setting("timeSwitch", &I::timeSwitch);
  t.call("OpenItem", &I::OpenItem);
  t.call("CloseItem", &I::CloseItem);
  // The next four names must match the strings given to ScaleTo, or a flip would stop halfway.
  t.call("onOpenPrepare", &I::onOpenPrepare);
  t.call("onOpenComplete", &I::onOpenComplete);
  t.call("onClosePrepare", &I::onClosePrepare);
  t.call("onCloseComplete", &I::onCloseComplete);
}
