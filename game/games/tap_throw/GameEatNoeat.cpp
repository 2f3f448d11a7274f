/*
 * Runs turns in which one edible picture is hidden among inedible ones and a single tap decides
 * the turn. StartRound deals the pictures and opens the turn with turnOpen; OnItemTap closes it
 * and counts a hit or a mistake. A hit flies to a random character and goes on in OnFlyComplete,
 * while a mistake goes straight to IEStartRound; both paths meet in its delayed call, which
 * updates the progress and starts the next turn if the level still runs. Tapped slots and
 * eat_index are both positions in items, so its order must not change during a turn.
 */
#include "game/games/tap_throw/GameEatNoeat.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "game/behaviours/FlyToTarget.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"

namespace game {

using engine::Object;

namespace {
// Needs a list with entries and a bag already created by Init. The remainder keeps the index
// inside the list, and the result refers to the list's own element.
template <class T>
const T& fromBag(const std::vector<T>& list, std::optional<Randomizer>& bag) {
  return list[static_cast<size_t>(bag->GetRandom()) % list.size()];
}
}  // namespace

void GameEatNoeat::Init() {
  if (ProgressBar* bar = progress.get()) bar->Init(rounds, 0);
  // Counts down from full, as it shows the mistakes still allowed.
  if (ProgressBar* bar = progressFail.get()) bar->Init(maxFailCount, static_cast<float>(maxFailCount));
  StarDisplay::initFails(*this, maxFailCount);

  Object* row = itemsContainer ? &itemsContainer->object() : nullptr;
  if (row) {
    std::vector<Object*> slots(row->children().begin(), row->children().end());
    for (Object* slot : PUBLIC::SortByIndex(slots)) {
      if (!slot->getComponent<engine::Collider>()) slot->addComponent<engine::BoxCollider>();
      auto* touch = slot->getOrAddComponent<TouchObject>();
      touch->onTapActionExternId = engine::bindWeak(this, &GameEatNoeat::OnItemTap);
      items.emplace_back(touch);
    }
  }
  std::vector<engine::Handle<engine::Animator>> live;
  // Drops empty handles, so the random pick in OnItemTap draws only from characters that were
  // there at Init.
  for (const auto& h : persons)
    if (h) live.push_back(h);
  persons = live;
  if (items.empty() || spritesEat.empty() || spritesNoEat.empty() || persons.empty()) {
    engine::log::warningOnce(object().name() +
                             ": edible or not needs its row of slots, both picture lists and a character; it does nothing");
    // Keeps StartGame from opening a round, which would draw from an empty list.
    inert_ = true;
  }
  if (!items.empty() && static_cast<int>(items.size()) < show_count)
    engine::log::warningOnce(object().name() + ": only " + std::to_string(items.size()) + " slots; fewer pictures a turn");
  // The bags are made here because the sizes of the lists are not known before.
  rndEat.emplace(static_cast<int>(spritesEat.size()));
  rndNoEat.emplace(static_cast<int>(spritesNoEat.size()));
  rndEatAudio.emplace(static_cast<int>(eatAudio.size()));
  rndNoEatAudio.emplace(static_cast<int>(noEatAudio.size()));
}

void GameEatNoeat::StartGame() {
  Game::StartGame();
  if (!inert_) StartRound();
}

// Searches depth first, beginning with the parent itself, and returns the first object with the
// tag, or null.
engine::Object* GameEatNoeat::FindObject(Object* parent, const std::string& tag) {
  if (!parent) return nullptr;
  if (parent->tag() == tag) return parent;
  for (Object* child : parent->children())
    if (Object* found = FindObject(child, tag)) return found;
  return nullptr;
}

// Sets the picture on the object and on everything below it that has a SpriteTextureMap2D, so the
// sprite may sit at any depth.
void GameEatNoeat::SetSprite(Object* obj, const engine::PictureRef& sprite) {
  if (!obj) return;
  if (auto* s = obj->getComponent<SpriteTextureMap2D>()) s->setPictureName(sprite.name);
  for (Object* child : obj->children()) SetSprite(child, sprite);
}

// Returns -1 for an id that belongs to no live slot; OnItemTap ignores such a tap.
int GameEatNoeat::GetItemIndex(int64_t id) const {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i] && items[i]->instanceId() == id) return static_cast<int>(i);
  return -1;
}

void GameEatNoeat::StartRound() {
  engine::log::info("StartRound");
  eat_index = -1;
  const int n = static_cast<int>(items.size());
  // With fewer slots than show_count, fewer inedible pictures are drawn.
  const int shown = std::min(show_count, n);
  // The edible picture is always among those placed, also with few slots.
  currEatSprite = fromBag(spritesEat, rndEat);
  std::vector<engine::PictureRef> list{currEatSprite};
  for (int k = 1; k < shown; ++k) {
    list.push_back(fromBag(spritesNoEat, rndNoEat));
    engine::log::info(list.back().name);
  }
  // Centres the pictures in the row. Five slots and three pictures use 1 to 3; with four slots the
  // division rounds down and they use 0 to 2. The slots outside are hidden and lose their
  // collider.
  const int first = (n - shown) / 2;
  const int last = first + shown - 1;
  auto& random = world().random();
  for (int d = 0; d < n; ++d) {
    TouchObject* slot = items[static_cast<size_t>(d)].get();
    if (!slot) continue;
    Object& obj = slot->object();
    auto* collider = obj.getComponent<engine::Collider>();
    if (d < first || d > last) {
      if (collider) collider->setEnabled(false);
      obj.setActive(false);
      continue;
    }
    // Drawing and removing deals the list in random order, each entry to one slot.
    const int pick = random.below(static_cast<int>(list.size()));
    const engine::PictureRef picture = list[static_cast<size_t>(pick)];
    list.erase(list.begin() + pick);
    SetSprite(&obj, picture);
    // Found by comparison, since the shuffle decides where the edible picture lands; the first
    // match is kept.
    if (picture == currEatSprite && eat_index < 0) eat_index = d;
    if (collider) collider->setEnabled(true);
    obj.setActive(true);
  }
  engine::log::info(std::to_string(first) + " to " + std::to_string(last) + " eat_index=" + std::to_string(eat_index));
  trigger(itemsContainer.get(), "show");
  // Opened last, when all slots and eat_index are set for this turn.
  turnOpen = true;
}

void GameEatNoeat::OnItemTap(int64_t id) {
  const int d = GetItemIndex(id);
  engine::log::info(std::to_string(d));
  // One tap a turn, and only while the level runs.
  if (!IsRunning() || !turnOpen || d < 0) return;
  // Closed before anything else happens, so further taps during the flight or the pause count
  // nothing.
  turnOpen = false;
  if (d == eat_index) {
    ++count;
    // Kept in a member because OnFlyComplete needs the same character after the flight.
    currPerson = persons[static_cast<size_t>(world().random().below(static_cast<int>(persons.size())))];
    Object* target = FindObject(currPerson ? &currPerson->object() : nullptr, kItemTag);
    if (target) {
      FlyToTarget::GoTo(&items[static_cast<size_t>(d)]->object(), target, 0.5f,
                        engine::bindWeak(this, &GameEatNoeat::OnFlyComplete), nullptr, 0.75f, true);
    } else {
      // Nowhere to fly: the pick still counts and the next turn comes.
      engine::log::warningOnce(object().name() + ": a character has no \"ITEM\" object; its picks do not fly");
      OnFlyComplete(nullptr);
    }
    playAudio(eatFlyAudio);
  } else {
    ++failCount;
    // A mistake shows at once and may end the level here, hence the check before the next turn is
    // planned. A hit shows later, through IEStartRound.
    UpdateProgress();
    if (IsRunning()) {
      if (!noEatAudio.empty()) playAudio(fromBag(noEatAudio, rndNoEatAudio));
      IEStartRound(1);
    }
  }
  trigger(itemsContainer.get(), "hide");
}

// The argument is not used, so OnItemTap can call this directly with null when there is no target
// to fly to.
void GameEatNoeat::OnFlyComplete(Object* /*param*/) {
  engine::log::info("FlyComplete");
  engine::Animator* person = currPerson.get();
  trigger(person, "eat");
  // The character's item takes on the picture just eaten. currEatSprite still holds it, because
  // the next StartRound comes only after the wait below.
  SetSprite(FindObject(person ? &person->object() : nullptr, kItemTag), currEatSprite);
  if (!eatAudio.empty()) playAudio(fromBag(eatAudio, rndEatAudio));
  IEStartRound(2);
}

// The progress is updated after the delay, so the hit that wins the level ends it 2 s after the
// flight and not in the middle of the eating.
void GameEatNoeat::IEStartRound(float delay) {
  waitSeconds(delay, [this] {
    UpdateProgress();
    if (IsRunning()) StartRound();
  });
}

void GameEatNoeat::UpdateProgress() {
  // Keeps an ended level from being ended a second time by a later call.
  if (HasEnded()) return;
  if (ProgressBar* bar = progress.get()) bar->SetCount(static_cast<float>(count));
  if (ProgressBar* bar = progressFail.get()) bar->SetCount(static_cast<float>(maxFailCount - failCount));
  StarDisplay::showTriesLeft(*this, maxFailCount, failCount);
  // Mistakes are tested first, so running out of them outweighs a full count. With maxFailCount 3,
  // the third mistake fails the level.
  if (failCount >= maxFailCount) {
    finished = true;
    GameFail();
  } else if (count >= rounds) {
    finished = true;
    GameWin(currStars(), "mistakes", failCount);
  }
}

int GameEatNoeat::currStars() { return StarRules::byMistakes(failCount, maxFailCount); }

// Accepts null, so callers can pass a handle's object on without checking it.
void GameEatNoeat::trigger(engine::Animator* a, const char* name) {
  if (a) a->setTrigger(name);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameEatNoeat, game::Game, "GameEatNoeat") {
  using T = game::GameEatNoeat;
  t.setting("progress", &T::progress);
  t.setting("progressFail", &T::progressFail);
  t.setting("itemsContainer", &T::itemsContainer);
  t.setting("spritesEat", &T::spritesEat);
  t.setting("spritesNoEat", &T::spritesNoEat);
  t.setting("eatFlyAudio", &T::eatFlyAudio);
  t.setting("eatAudio", &T::eatAudio);
  t.setting("noEatAudio", &T::noEatAudio);
  t.setting("persons", &T::persons);
  t.setting("rounds", &T::rounds);
  t.setting("maxFailCount", &T::maxFailCount);
}
