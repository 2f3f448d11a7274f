/*
 * Peels one container at a time, driven by animation callbacks and the pieces' own touches. Init
 * collects the containers and their chunk sprites by name, and startContainer slides one in and
 * turns its pieces into GamePeelingItem objects. These report each step of a stroke to onPeel,
 * which runs the chunk animation, while Update_This counts the pieces left and starts the next
 * container or wins. The flag containerReady ties this together: it is false during a slide, and
 * peeling and counting both wait for it.
 */
#include "game/games/puzzles/GamePeeling.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/sprites/AnimatedSprite.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"
#include "game/games/common/Lookups.h"
#include "game/games/puzzles/GamePeelingItem.h"

namespace game {

void GamePeeling::Init() {
  for (const std::string& name : containersNames) {
    engine::log::info(name);
    if (engine::Object* o = findWithNameDeep(name)) containers.emplace_back(o);
    else engine::log::warningOnce(object().name() + ": no container \"" + name + "\"");
  }
  for (const std::string& name : chanksNames) {
    engine::Object* o = findWithNameDeep(name);
    // A sprite that is not found still takes a slot, as null, so the later ones keep the index of
    // their name; currChank then returns null and no chunk shows.
    chanks.emplace_back(o ? o->getComponent<AnimatedSprite>() : nullptr);
    if (o) o->setActive(false);
  }
  progressPeel = Lookups::bar(*this, "SLIDER");
  progressContainer = Lookups::progressBar(*this);
  // The bar starts at 1 because the first container counts as reached, not as done; startContainer
  // later sets n + 1.
  if (ProgressBar* bar = progressContainer.get()) bar->Init(static_cast<int>(containers.size()), 1);
  if (containers.empty()) engine::log::warningOnce(object().name() + ": no containers: the game does not play");
}

void GamePeeling::StartGame() {
  Game::StartGame();
  startContainer(0);
}

AnimatedSprite* GamePeeling::currChank() const {
  if (currContainerN < 0 || static_cast<size_t>(currContainerN) >= chanks.size()) return nullptr;
  return chanks[static_cast<size_t>(currContainerN)].get();
}

void GamePeeling::showChank(bool on) {
  if (AnimatedSprite* c = currChank()) c->object().setActive(on);
}

void GamePeeling::startContainer(int n) {
  engine::log::info("startContainer: " + std::to_string(n) + " vs " + std::to_string(containers.size()));
  // The initial currContainerN of -1 lets container 0 through. A repeated call for the container
  // in play is ignored, so its pieces are not set up twice.
  if (n == currContainerN || n < 0 || static_cast<size_t>(n) >= containers.size()) return;
  engine::AnimArgs a;
  a.time = 1;
  if (currContainerN >= 0) {
    // Must come before currContainerN changes, since showChank finds the sprite through it;
    // afterwards the old chunk would stay visible.
    showChank(false);
    if (engine::Object* done = containers[static_cast<size_t>(currContainerN)].get())
      engine::anim::moveTo(done, done->position() + engine::Vec3{-1500, 0, 0}, a);
  }
  currContainerN = n;
  engine::Object* c = containers[static_cast<size_t>(n)].get();
  items.clear();
  for (engine::Object* piece : GetChilds(c, "ITEMS")) {
    engine::log::info(c->name() + " -> " + piece->name());
    if (!piece->getComponent<engine::Collider>()) Menu::attachTapAction(piece, std::function<void()>{});
    auto* item = piece->getOrAddComponent<GamePeelingItem>();
    // The game's angles and distance replace those set on the piece itself.
    item->Init(dragAngleMin, dragAngleMax, maxDragDist, engine::bindWeak(this, &GamePeeling::onPeel));
    // The handle is tested first, so a piece that outlives the game is refused instead of calling
    // into a deleted object.
    item->canPeel = [h = engine::Handle<GamePeeling>(this)] { return h && h->IsRunning() && h->containerReady; };
    items.emplace_back(piece);
  }
  const int pieces = static_cast<int>(items.size());
  // This bar runs down: with 5 pieces it starts at 5 of 5 and reaches 0 when the container is
  // bare.
  if (ProgressBar* bar = progressPeel.get()) bar->Init(pieces, static_cast<float>(pieces));
  if (ProgressBar* bar = progressContainer.get()) bar->SetCount(static_cast<float>(n + 1));
  containerReady = false;
  engine::AnimArgs in = a;
  // The animation calls back by this string, so it must match the name registered at the end of
  // the file; otherwise containerReady stays false and the game stalls.
  in.onComplete = "startContainerComplete";
  in.onCompleteTarget = &object();
  engine::anim::moveTo(c, {0, 0, c->position().z}, in);
}

void GamePeeling::startContainerComplete() {
  // The game may have stopped during the one-second slide; then peeling stays closed.
  if (IsRunning()) containerReady = true;
}

void GamePeeling::onPeel(int64_t /*id*/, float /*r*/) {
  if (!IsRunning() || !containerReady) return;
  if (!IsAudioPlaying()) {
    if (onPeelSound.empty())
      engine::log::warningOnce(object().name() + ": the list \"onPeelSound\" is empty; nothing plays");
    else
      playAudio(onPeelSound);
  }
  AnimatedSprite* chank = currChank();
  showChank(true);
  const engine::Vec2 p = TouchObject::getTouchPointScreen();
  if (chank && startPointScreen != TouchObject::NULL_VECTOR2 && p != TouchObject::NULL_VECTOR2) {
    const engine::Vec3 a = TouchObject::screenToWorld3({p.x, p.y, 0});
    const engine::Vec3 b = TouchObject::screenToWorld3({startPointScreen.x, startPointScreen.y, 0});
    // Share of the full stroke, capped at 1. With maxDragDist 50, frames 1 to 11 and a stroke of
    // 20 units, run is 0.4 and the frame is 1 + 4 = 5.
    const float run = std::min(1.0f, (a - b).length() / std::max(maxDragDist, 1e-3f));
    const int frame = chank->firstCader +
                      static_cast<int>(std::nearbyint(run * static_cast<float>(chank->lastCader - chank->firstCader)));
    if (auto* spr = chank->object().getComponent<SpriteTextureMap2D>())
      spr->setPictureName(chank->cadersName + std::to_string(frame) + ".png");
    // Until the last frame the start point stays put, so the frame follows the whole stroke. At
    // the last frame the start moves to the finger and a longer stroke plays the animation again.
    if (frame < chank->lastCader) return;
  }
  startPointScreen = p;
}

bool GamePeeling::IsContainerComplete() {
  // Counts the handles that still point to a piece, and updates the bar on the way. A container
  // without pieces is complete as soon as it has slid in.
  int left = 0;
  for (const auto& h : items)
    if (h) ++left;
  if (ProgressBar* bar = progressPeel.get()) bar->SetCount(static_cast<float>(left));
  return left == 0;
}

void GamePeeling::Update_This() {
  if (!IsRunning() || !containerReady) return;
  if (!TouchObject::isGlobalTouch()) {
    showChank(false);
    // Forgets the start, so the next stroke is not measured from where the last one began.
    startPointScreen = TouchObject::NULL_VECTOR2;
  }
  if (!IsContainerComplete()) return;
  if (static_cast<size_t>(currContainerN) + 1 < containers.size()) {
    if (onOkSound.empty())
      engine::log::warningOnce(object().name() + ": the list \"onOkSound\" is empty; nothing plays");
    else
      playAudio(onOkSound);
    startContainer(currContainerN + 1);
    return;
  }
  // Closes the gate before winning, so the next frame returns early and does not win again.
  containerReady = false;
  showChank(false);
  finished = true;
  GameWin();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GamePeeling, game::Game, "GamePeeling") {
  using T = game::GamePeeling;
  t.setting("containersNames", &T::containersNames);
  t.setting("chanksNames", &T::chanksNames);
  t.setting("dragAngleMin", &T::dragAngleMin);
  t.setting("dragAngleMax", &T::dragAngleMax);
  t.setting("maxDragDist", &T::maxDragDist);
  t.setting("onPeelSound", &T::onPeelSound);
  t.setting("onOkSound", &T::onOkSound);
  t.call("startContainerComplete", &T::startContainerComplete);
}
