/*
 * Turns a drag on an own item into a throw, drives struck enemies to the gates and wins when none
 * are left. A touch sets currItemIndex, Update_This follows the drag and throws on release, and
 * throwItemIndex then blocks a new choice until that item reports its stop. A scored enemy leaves
 * an empty handle in its list, so indexes stay valid and the live handles give the score.
 */
#include "game/games/arcade/GameHockey.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/arcade/GameHockey_Item.h"
#include "game/games/common/FlickAim.h"
#include "game/games/common/Lookups.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

// Pieces lacking the item component get one here. Only own items receive the stop report and the
// touch callback, so enemies can be neither aimed nor waited for.
GameHockey::Items GameHockey::getItemsList(const std::string& containerName, bool mine) {
  Items out;
  for (engine::Object* piece : Lookups::sortedContainer(*this, containerName)) {
    auto* item = piece->getOrAddComponent<GameHockey_Item>();
    item->Init(engine::bindWeak(this, &GameHockey::onItemBump), engine::bindWeak(this, &GameHockey::onItemOut),
               mine ? GameHockey_Item::Report(engine::bindWeak(this, &GameHockey::onItemStop)) : nullptr,
               maxMoveTime, kStopSpeed, borderTag);
    if (mine) item->onTouchActionExternId = engine::bindWeak(this, &GameHockey::onItemTouch);
    out.emplace_back(item);
  }
  return out;
}

void GameHockey::Init() {
  gates = world().findWithTag(borderTag);
  itemsMy = getItemsList(myItemsContainer, true);
  // The first own item in sorted order carries the player's animation; updatePlayer reads its
  // speed as well.
  if (!itemsMy.empty()) player = itemsMy.front()->object().getOrAddComponent<engine::ClipAnimation>();
  itemsEnemy = getItemsList(enemyItemsContainer, false);
  trace = FlickAim::makeTrace(object(), dotProto.get(), dotsCount, 1, 0.2f);
  if (engine::Object* line = trace.get()) line->setActive(false);
  progressBar = Lookups::bar(*this, progressBarName);
  if (ProgressBar* bar = progressBar.get()) bar->Init(static_cast<int>(itemsEnemy.size()), 0);
  // Checked after the setup, whose steps cope with missing parts. inert_ then keeps touches,
  // aiming and scoring switched off.
  if (itemsMy.empty() || itemsEnemy.empty() || !gates || !dotProto || onBumpAudios.empty()) {
    engine::log::error(object().name() + ": the rink needs own and enemy items, gates tagged \"" + borderTag +
                       "\", a dot template and bump sounds; the game does nothing");
    inert_ = true;
  }
}

// Returns -1 for an id not in the list, which callers use to tell own items from enemies. Emptied
// slots are passed over.
int GameHockey::getItemIndex(const Items& items, int64_t id) {
  for (size_t i = 0; i < items.size(); ++i)
    if (GameHockey_Item* item = items[i].get(); item && item->instanceId() == id) return static_cast<int>(i);
  return -1;
}

int GameHockey::getItemsCount(const Items& items) {
  return static_cast<int>(std::count_if(items.begin(), items.end(), [](const auto& h) { return h.get() != nullptr; }));
}

// Refused while another item is aimed or still moving. An id that is not an own item gives -1,
// which leaves nothing chosen.
void GameHockey::onItemTouch(int64_t id) {
  if (!IsRunning() || inert_ || currItemIndex >= 0 || throwItemIndex >= 0) return;
  currItemIndex = getItemIndex(itemsMy, id);
  engine::log::info("Touch: " + std::to_string(currItemIndex));
}

// Clearing startTouchPos makes the next aim take its own starting point.
void GameHockey::endAim() {
  currItemIndex = -1;
  startTouchPos = TouchObject::NULL_VECTOR2;
  if (engine::Object* line = trace.get()) line->setActive(false);
}

void GameHockey::drawTrace(Vec2 d) { FlickAim::drawTrace(trace.get(), d, maxTraceLenght, maxDragDist); }

// Runs before the start and after the end too. When a clip such as the strike has run out, gliding
// resumes, at a pace set by the first own item: speed 5 with maxForce 10 plays at half speed.
void GameHockey::updatePlayer() {
  engine::ClipAnimation* anime = player.get();
  if (!anime) return;
  if (!anime->isPlaying()) {
    ObjBase::PlayAnimation(anime, clipGlide);
    currPlayerClip = clipGlide.name;
  }
  if (currPlayerClip == clipGlide.name && !itemsMy.empty())
    if (GameHockey_Item* first = itemsMy.front().get())
      if (engine::Rigidbody* body = first->getRigidBody())
        ObjBase::SetAnimationSpeed(anime, body->velocity().length() / maxForce);
}

void GameHockey::Update_This() {
  updatePlayer();
  if (!IsRunning() || inert_ || currItemIndex < 0) return;
  GameHockey_Item* aimed = itemsMy[static_cast<size_t>(currItemIndex)].get();
  if (!aimed) {
    endAim();
    return;
  }
  if (TouchObject::getTouchPointScreen() != TouchObject::NULL_VECTOR2) {
    const Vec2 p = TouchObject::getTouchPoint();
    // The first frame with a touch fixes the drag's origin and shows the trace at the aimed item.
    if (startTouchPos == TouchObject::NULL_VECTOR2) {
      startTouchPos = lastTouchPos = p;
      if (engine::Object* line = trace.get()) {
        line->setPosition(aimed->object().position() + Vec3{0, 0, -5});
        line->setActive(true);
      }
    }
    // The length is tested on lastTouchPos, the point that a release also measures; up to
    // kLeastDrag the trace gets a zero vector.
    drawTrace((lastTouchPos - startTouchPos).length() > kLeastDrag ? p - startTouchPos : Vec2{});
    lastTouchPos = p;
    return;
  }
  // The item was chosen but no touch point has been seen yet, so the aim stays open.
  if (startTouchPos == TouchObject::NULL_VECTOR2) return;
  const Vec2 d = lastTouchPos - startTouchPos;
  // Strength grows with the drag up to maxDragDist. With 300 and maxForce 10, a drag of 150 gives
  // 5, and one of 600 still gives 10. Taking the larger length also avoids dividing by a zero
  // drag.
  const Vec2 v = d * (maxForce / std::max(maxDragDist, d.length()));
  if (d.length() > kLeastDrag) {
    // Negated, because the item flies opposite to the pull.
    aimed->Throw({-v.x, -v.y, 0});
    // Must be set before endAim, which clears currItemIndex.
    throwItemIndex = currItemIndex;
  }
  endAim();
}

// Every bump sounds, but only an own item reporting an enemy drives it off. A report with an
// enemy's id gives m = -1 and adds no push.
void GameHockey::onItemBump(int64_t id, int64_t otherId) {
  playAudio(onBumpAudios);
  const int m = getItemIndex(itemsMy, id);
  const int e = getItemIndex(itemsEnemy, otherId);
  if (m >= 0 && e >= 0 && IsRunning()) {
    GameHockey_Item* enemy = itemsEnemy[static_cast<size_t>(e)].get();
    engine::Rigidbody* body = enemy->getRigidBody();
    const engine::Object* g = gates.get();
    if (body && g) {
      Vec3 dir = g->position() - enemy->object().position();
      dir.z = 0;
      const float len = dir.length();
      // The speed left from the collision is cleared first, so the enemy heads straight for the
      // gates at maxForce / 2. With maxForce 10 and the gates 400 away, dir is scaled by 5 / 400,
      // giving speed 5. A zero distance gets no push.
      body->setVelocity({});
      if (len > 0) body->addForce(dir * (maxForce / 2 / len), engine::ForceMode::VelocityChange);
    }
    if (engine::ClipAnimation* anime = player.get()) {
      ObjBase::PlayAnimation(anime, clipStrike);
      // Gliding may have slowed the animation, so the strike is set back to normal speed.
      ObjBase::SetAnimationSpeed(anime, 1);
      currPlayerClip = clipStrike.name;
    }
  }
  engine::log::info("bump myIndex=" + std::to_string(m));
}

// Empties the slot instead of erasing it, so the other indexes and the list's size, which the bar
// relies on, do not change.
bool GameHockey::clearItem(Items& items, int64_t id, const engine::SoundRef& sound) {
  const int i = getItemIndex(items, id);
  if (i < 0) return false;
  ObjBase::Delete(&items[static_cast<size_t>(i)]->object());
  items[static_cast<size_t>(i)].reset();
  playAudio(sound);
  return true;
}

void GameHockey::onItemOut(int64_t id) {
  // Items reaching the gates before the start or after the end score nothing.
  if (!IsRunning() || inert_) return;
  // An own item at the gates is left alone, with no sound and no message.
  if (getItemIndex(itemsMy, id) < 0 && clearItem(itemsEnemy, id, onEnemyOutAudio)) SendMessage(onEnemyOutMessage);
  // Scored enemies are the starting number less the live ones: 5 with 2 left shows 3.
  if (ProgressBar* bar = progressBar.get())
    bar->SetCount(static_cast<float>(itemsEnemy.size()) - static_cast<float>(getItemsCount(itemsEnemy)));
  // While a thrown item is still moving the win waits for onItemStop, so one throw can score
  // several enemies first.
  if (throwItemIndex < 0) checkFinish();
}

// Frees the player to aim again before checking for the win that onItemOut may have put off.
void GameHockey::onItemStop(int64_t /*id*/) {
  engine::log::info("stop");
  throwItemIndex = -1;
  checkFinish();
}

void GameHockey::checkFinish() {
  if (!IsRunning() || inert_) return;
  if (getItemsCount(itemsEnemy) > 0) return;
  GameWin();
  started = false;
  // Drops an aim still open at the win and hides its trace.
  endAim();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameHockey, game::Game, "GameHockey") {
  using T = game::GameHockey;
  t.setting("myItemsContainer", &T::myItemsContainer);
  t.setting("enemyItemsContainer", &T::enemyItemsContainer);
  t.setting("clipGlide", &T::clipGlide);
  t.setting("clipStrike", &T::clipStrike);
  t.setting("borderTag", &T::borderTag);
  t.setting("dotProto", &T::dotProto);
  // Registered with a limit, since Init asks for this many copies of the dot.
  t.count("dotsCount", &T::dotsCount, engine::kMostCopies);
  t.setting("maxForce", &T::maxForce);
  t.setting("maxDragDist", &T::maxDragDist);
  t.setting("maxTraceLenght", &T::maxTraceLenght);
  t.setting("maxMoveTime", &T::maxMoveTime);
  t.setting("onBumpAudios", &T::onBumpAudios);
  t.setting("onMyOutAudio", &T::onMyOutAudio);
  t.setting("onEnemyOutAudio", &T::onEnemyOutAudio);
  t.setting("onEnemyOutMessage", &T::onEnemyOutMessage);
  t.setting("progressBarName", &T::progressBarName);
}
