/*
 * Runs a search level in which a tap on an object either finds a hidden thing or costs a life. An
 * object's collider doubles as its state: on means still in play, and onTapItem switches it off as
 * the object leaves. The same method updates the counters and bars and decides the ending. Each
 * frame Update_This may ask checkHelp for a hint, which a new find makes possible again by
 * clearing helpOn.
 */
#include "game/games/puzzles/GameHiddenObject.h"

#include <algorithm>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/screens/ObjectScale.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/common/Lookups.h"
#include "game/games/puzzles/PicturePuzzle.h"

namespace game {

bool GameHiddenObject::isOn(engine::Object* o) {
  auto* c = o ? o->getComponent<engine::Collider>() : nullptr;
  return c && c->enabled();
}

void GameHiddenObject::Init() {
  for (engine::Object* o : GetChilds(&object(), itemsContainer)) {
    items.emplace_back(o);
    auto* touch = o->getOrAddComponent<TouchObject>();
    touch->onTapActionExternId = engine::bindWeak(this, &GameHiddenObject::onTapItem);
    if (!o->getComponent<engine::Collider>()) Menu::attachTapAction(o, std::function<void()>{});
    // Decoys are in items too, but only the things to find make up the winning total.
    if (o->tag() != kDecoyTag) ++maxCount;
  }
  if (maxCount == 0) {
    // With nothing to find the first tap would "find everything".
    engine::log::warningOnce(object().name() + ": nothing hidden in \"" + itemsContainer + "\": the game does not play");
    inert = true;
  }
  progress = Lookups::progressBar(*this);
  if (ProgressBar* bar = progress.get()) bar->Init(maxCount, 0);
  if (engine::Object* fail = findWithNameDeep(Lookups::kProgressFail)) {
    progressFail = fail->getComponent<ProgressBar>();
    if (ProgressBar* bar = progressFail.get()) bar->Init(maxFailCount, static_cast<float>(maxFailCount));
  }
  rnd = Randomizer(static_cast<int>(onFoundAudios.size()));
}

int GameHiddenObject::getItemIndex(int64_t id) const {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i] && static_cast<int64_t>(items[i]->id()) == id) return static_cast<int>(i);
  return -1;
}

void GameHiddenObject::onTapItem(int64_t id) {
  // Taps before the start or after the end (a win or a fail) count nothing.
  if (inert || !IsRunning()) return;
  const int index = getItemIndex(id);
  if (index < 0) return;
  engine::Object* o = items[static_cast<size_t>(index)].get();
  // The collider goes off with the first accepted tap, so a second tap during the fade isn't
  // counted twice.
  if (!isOn(o)) return;
  engine::SoundRef clip;
  float dir = 1;
  bool lost = false;
  if (o->tag() == kDecoyTag) {
    ++failCount;
    if (ProgressBar* bar = progressFail.get()) bar->SetCount(static_cast<float>(maxFailCount - failCount));
    clip = onObstacleAudio;
    // Reverses the flight: a found thing moves by +300 in y, a decoy by -300.
    dir = -1;
    lost = failCount >= maxFailCount;
  } else {
    ++count;
    if (ProgressBar* bar = progress.get()) bar->SetCount(static_cast<float>(count));
    if (onFoundAudios.empty())
      engine::log::warningOnce(object().name() + ": the list \"onFoundAudios\" is empty; nothing plays");
    else
      clip = onFoundAudios[static_cast<size_t>(rnd.GetRandom())];
    SendMessage(onFoundMessage);
    lastFoundTime = world().time();
    helpOn = false;
  }
  playAudio(clip);
  engine::AnimArgs move;
  move.time = 0.5;
  engine::anim::moveTo(o, o->position() + engine::Vec3{0, 300 * dir, 0}, move);
  engine::AnimArgs fade;
  fade.time = 0.5;
  engine::anim::fadeTo(o, 0, fade);
  if (auto* c = o->getComponent<engine::Collider>()) c->setEnabled(false);
  if (auto* pulse = o->getComponent<ObjectScale>()) pulse->Stop();
  if (lost) {
    GameFail();
    return;
  }
  if (count >= maxCount) {
    // The level is marked finished at once, while the win itself waits for the length of the found
    // sound so that it can be heard.
    finished = true;
    const double delay = PicturePuzzle::clipLength(world(), clip);
    waitSeconds(delay, [this] { GameWin(); });
  }
}

void GameHiddenObject::Update_This() {
  if (!IsRunning()) return;
  const RecordLevel* level = GetCurrLevel();
  // Hints need at least two failures in a row on this level.
  if (level && ACCOUNT::GetFailsInRow(level->id) > 1) checkHelp();
}

void GameHiddenObject::checkHelp() {
  if (helpOn || world().time() - startTime <= timeGold) return;
  // A find restarts the wait, because lastFoundTime moves forward with it.
  if (world().time() <= lastFoundTime + getHelpDelay()) return;
  helpOn = true;
  // The hint shows a hidden thing, never a decoy, and one pulse an object.
  for (const auto& h : items) {
    engine::Object* o = h.get();
    if (!isOn(o) || o->tag() == kDecoyTag) continue;
    // If the player found something else, the object hinted earlier may still be pulsing. It is
    // still the first one left in the list, so the search stops here without adding a second
    // pulse.
    if (o->getComponent<ObjectScale>()) return;
    auto* pulse = o->addComponent<ObjectScale>();
    pulse->loop = true;
    pulse->scaleTo = 1.4f;
    pulse->scaleTime = 0.5f;
    pulse->Play();
    return;
  }
}

// Works out the wait between a find and the next hint on first use and keeps it; the negative
// start value means not yet computed. The span between the silver and copper times, less 3 but at
// least 2, is shared among the objects left, decoys included. With silver 40, copper 60, ten
// objects and two found, it is 17 / 8 = 2.125 seconds.
float GameHiddenObject::getHelpDelay() {
  if (helpDelay < 0) {
    // The lower limit of 1 keeps the division valid when nothing is left.
    const float left = static_cast<float>(std::max<int>(1, static_cast<int>(items.size()) - count));
    helpDelay = std::max(2.0f, timeCopper - timeSilver - 3) / left;
  }
  return helpDelay;
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameHiddenObject, game::Game, "GameHiddenObject") {
  using T = game::GameHiddenObject;
  t.setting("itemsContainer", &T::itemsContainer);
  t.setting("onFoundAudios", &T::onFoundAudios);
  t.setting("onObstacleAudio", &T::onObstacleAudio);
  t.setting("onFoundMessage", &T::onFoundMessage);
  t.setting("maxFailCount", &T::maxFailCount);
}
