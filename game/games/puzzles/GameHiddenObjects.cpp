/*
 * Runs a search game: a tap on a hidden thing sends the walker to it, or takes it at once when
 * there is no walker or no distance to cover. Init fills two parallel lists, things and progress
 * dots, and position in the list is the only link between them. A tap arrives as an object id,
 * becomes an index, and that index travels through the walk into takeItem. A take empties its
 * handles and raises takesUnderWay, and onTakeItemComplete lowers it again. The win is tested at
 * the end of each take.
 */
#include "game/games/puzzles/GameHiddenObjects.h"

#include <cmath>

#include "engine/anim/ClipAnimation.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/puzzles/GameHiddenObjects_Item.h"
#include "game/games/puzzles/PicturePuzzle.h"

namespace game {

namespace {
// Sorting gives both lists a fixed order, so the thing at index 2 is paired with the dot at index
// 2.
std::vector<engine::Handle<engine::Object>> sortedChildren(engine::Object* parent, const std::string& name) {
  std::vector<engine::Object*> objs = ObjBase::GetChilds(parent, name);
  PUBLIC::SortByIndex(objs);
  return {objs.begin(), objs.end()};
}
}  // namespace

void GameHiddenObjects::Init() {
  dots = sortedChildren(&object(), "PROGRESS");
  items = sortedChildren(&object(), itemsContainerName);
  if (items.empty()) engine::log::warningOnce(object().name() + ": nothing hidden in \"" + itemsContainerName + "\"");
  // The range must equal the number of sounds, because takeItem uses the random number directly as
  // an index into takeAudio.
  if (!takeAudio.empty()) rndTake = Randomizer(static_cast<int>(takeAudio.size()));
  for (const auto& h : items) {
    engine::Object* o = h.get();
    // The action given here is empty because the tap is handled through the id callback set below,
    // which tells onTapItem which thing was hit.
    if (!o->getComponent<engine::Collider>()) Menu::attachTapAction(o, std::function<void()>{});
    auto* touch = o->getOrAddComponent<TouchObject>();
    touch->onTapActionExternId = engine::bindWeak(this, &GameHiddenObjects::onTapItem);
  }
  if (engine::Object* w = findWithNameDeep(walkerName)) {
    walker = w->getOrAddComponent<engine::ClipAnimation>();
    playOnWalker(walkerIdleClip);
  }
}

void GameHiddenObjects::playOnWalker(const engine::ClipRef& clip) {
  if (engine::ClipAnimation* w = walker.get()) PlayAnimation(w, clip);
}

engine::Object* GameHiddenObjects::getItem(int64_t id) const {
  const int i = getItemIndex(id);
  return i < 0 ? nullptr : items[static_cast<size_t>(i)].get();
}

// Emptied handles are skipped, so a thing already taken gives -1 just like an unknown id.
int GameHiddenObjects::getItemIndex(int64_t id) const {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i] && static_cast<int64_t>(items[i]->id()) == id) return static_cast<int>(i);
  return -1;
}

// Counts the handles still filled. The size of items cannot serve, since a take empties its entry
// without erasing it.
int GameHiddenObjects::getItemsCount() const {
  int n = 0;
  for (const auto& h : items)
    if (h) ++n;
  return n;
}

// Divides the distance by a speed blended from both axes according to direction. At speed 150, 100
// an offset of 300, 0 gives 90000 / 45000 = 2 seconds, and 300, 400 gives 250000 / 85000, about
// 2.9 seconds.
float GameHiddenObjects::walkTime(engine::Vec2 d) const {
  const float across = std::fabs(d.x) * walkerSpeed.x + std::fabs(d.y) * walkerSpeed.y;
  // No offset, or no speed along it: there is no walk to make.
  if (!(across > 0)) return 0;
  return (d.x * d.x + d.y * d.y) / across;
}

// The sign of the local z scale is read as the facing, positive going with a move to the right. A
// target straight above or below leaves the walker as it is.
void GameHiddenObjects::flipWalker(engine::Vec3 posTo) {
  engine::ClipAnimation* w = walker.get();
  if (!w) return;
  engine::Object& o = w->object();
  const float x = o.position().x, zs = o.localScale().z;
  if ((posTo.x < x && zs > 0) || (posTo.x > x && zs < 0)) flip(&o);
}

void GameHiddenObjects::onTapItem(int64_t id) {
  if (!IsRunning()) return;
  const int index = getItemIndex(id);
  if (index < 0) return;
  engine::ClipAnimation* w = walker.get();
  if (!w) {
    takeItem(index);
    return;
  }
  engine::Object& wo = w->object();
  const engine::Vec3 thing = items[static_cast<size_t>(index)]->position();
  // The walker keeps its own z, so the walk does not change its depth in the scene.
  const engine::Vec3 target{thing.x, thing.y, wo.position().z};
  const float time = walkTime({target.x - wo.position().x, target.y - wo.position().y});
  if (time <= 0) {
    takeItem(index);
    return;
  }
  flipWalker(target);
  playOnWalker(walkerGoClip);
  playAudio(walkerGoAudio);
  engine::AnimArgs a;
  a.time = time;
  a.ease = engine::EaseType::linear;
  // The walk ends by calling takeItem by name with the index, so the string has to match the name
  // registered at the end of the file.
  a.onComplete = "takeItem";
  a.onCompleteArg = engine::CallArg(index);
  a.onCompleteTarget = &object();
  engine::anim::moveTo(&wo, target, a);
}

void GameHiddenObjects::fadeOut(engine::Object* o, double time) {
  if (!o) return;
  engine::AnimArgs a;
  a.time = time;
  engine::anim::fadeTo(o, 0, a);
}

void GameHiddenObjects::takeItem(int index) {
  // The checks are repeated here because the call may come at the end of a walk, when the game may
  // have ended or the thing may already be gone.
  if (!IsRunning() || index < 0 || static_cast<size_t>(index) >= items.size()) return;
  engine::Object* o = items[static_cast<size_t>(index)].get();
  if (!o) return;
  engine::Object* dot = static_cast<size_t>(index) < dots.size() ? dots[static_cast<size_t>(index)].get() : nullptr;
  // The entry is emptied but stays in place; erasing it would shift later things away from their
  // dots and spoil an index carried by a walk.
  items[static_cast<size_t>(index)].reset();
  if (static_cast<size_t>(index) < dots.size()) dots[static_cast<size_t>(index)].reset();
  ++takesUnderWay;
  if (auto* c = o->getComponent<engine::Collider>()) c->setEnabled(false);
  if (auto* item = o->getComponent<GameHiddenObjects_Item>()) {
    // The box centre is added so that the walker turns towards the touchable part of the thing,
    // which may lie off its origin.
    engine::Vec3 at = o->position();
    if (auto* box = o->getComponent<engine::BoxCollider>()) at = at + box->center;
    flipWalker(at);
    playAudio(item->takeAudioClip);
    // The take lasts as long as the walker's clip. Without a walker or a matching clip state the
    // length stays 0, and the fades and the wait get that 0.
    double length = 0;
    if (engine::ClipAnimation* w = walker.get()) {
      PlayAnimation(w, item->takeAnimationClip);
      if (auto* st = w->state(item->takeAnimationClip.name)) length = st->length();
    }
    fadeOut(dot, length);
    fadeOut(o, length);
    waitSeconds(length, [this] { onTakeItemComplete(); });
    return;
  }
  const auto& input = world().service<engine::Input>();
  const float h = TouchObject::screenToWorldY(static_cast<float>(input.screenHeight()) / 2.0f);
  // The flight time grows with the distance from the game object's own y to the top, h. With that
  // object at y 0 it is h * 0.5 / h = 0.5 seconds; the test on h avoids dividing by zero.
  const double time = h > 0 ? std::fabs(object().position().y - h) * 0.5 / h : 0;
  const engine::Vec3 p = o->position();
  engine::AnimArgs a;
  a.time = time;
  a.ease = engine::EaseType::linear;
  a.onComplete = "onTakeItemComplete";
  a.onCompleteTarget = &object();
  engine::anim::moveTo(o, {p.x, h, p.z}, a);
  engine::AnimArgs f;
  f.time = time;
  f.ease = engine::EaseType::linear;
  engine::anim::fadeTo(o, 0, f);
  if (dot) engine::anim::fadeTo(dot, 0, f);
  if (!takeAudio.empty()) playAudio(takeAudio[static_cast<size_t>(rndTake.GetRandom())]);
}

void GameHiddenObjects::onTakeItemComplete() {
  // Balances the increment in takeItem and must come before checkFinish, which refuses the win
  // while a take is counted.
  if (takesUnderWay > 0) --takesUnderWay;
  playOnWalker(walkerIdleClip);
  checkFinish();
}

void GameHiddenObjects::checkFinish() {
  // The win comes when nothing is left and the last take has ended, not
  // while a thing taken earlier still fades.
  if (!IsRunning() || getItemsCount() > 0 || takesUnderWay > 0) return;
  finished = true;
  GameWin();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameHiddenObjects, game::Game, "GameHiddenObjects") {
  using T = game::GameHiddenObjects;
  t.setting("itemsContainerName", &T::itemsContainerName);
  t.setting("walkerName", &T::walkerName);
  t.setting("walkerSpeed", &T::walkerSpeed);
  t.setting("walkerIdleClip", &T::walkerIdleClip);
  t.setting("walkerGoClip", &T::walkerGoClip);
  t.setting("walkerTakeDownClip", &T::walkerTakeDownClip);
  t.setting("walkerTakeUpClip", &T::walkerTakeUpClip);
  t.setting("walkerGoAudio", &T::walkerGoAudio);
  t.setting("takeAudio", &T::takeAudio);
  // These two are called by name from finished animations, so renaming them here means changing
  // the onComplete strings as well.
  t.call("takeItem", &T::takeItem);
  t.call("onTakeItemComplete", &T::onTakeItemComplete);
}
