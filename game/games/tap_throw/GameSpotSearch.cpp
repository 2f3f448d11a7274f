/*
 * Names items one at a time and checks, whenever a dragged spot is released, whether the spots are
 * gathered over the named one. Init collects the spots and items and hooks the drag callbacks;
 * startRound draws the index currN, shows its text and restarts the hint clock. onReleaseSpot does
 * the judging and either calls startRound again or wins. Slots in items keep their index for the
 * whole game, since currN and the random draw both refer to them, so a found item's slot is
 * emptied rather than erased.
 */
#include "game/games/tap_throw/GameSpotSearch.h"

#include <cmath>

#include "engine/anim/ClipAnimation.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "game/behaviours/ObjectDrag.h"
#include "game/behaviours/ObjectInfo.h"
#include "game/framework/menus/MenuClass.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/screens/ObjectScale.h"
#include "game/games/common/Lookups.h"

namespace game {

using engine::Object;
using engine::Vec3;

namespace {
// Passed to setSpotColliders in place of a spot's id to enable every collider.
constexpr int64_t kAll = -1;
// Ignores z, so objects at different depths still count as lying over each other.
float distXY(Vec3 a, Vec3 b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

void GameSpotSearch::Init() {
  for (Object* spot : GetChildsList(&object(), spotsContainer)) {
    auto* drag = spot->getComponent<ObjectDrag>();
    // Children without an ObjectDrag can't be moved and aren't counted as spots.
    if (!drag) continue;
    drag->onTouchActionExternId = engine::bindWeak(this, &GameSpotSearch::onTouchSpot);
    drag->onReleaseAction = engine::bindWeak(this, &GameSpotSearch::onReleaseSpot);
    spots.emplace_back(drag);
  }
  for (Object* item : GetChildsList(&object(), itemsContainer)) items.emplace_back(item);
  countMax = static_cast<int>(items.size());
  progress = Lookups::progressBar(*this);
  if (ProgressBar* bar = progress.get()) bar->Init(countMax, 0);
  rnd.emplace(countMax);
  MenuClass::SetText(&object(), "txt-task", std::string(kNoText));
  if (spots.empty() || items.empty()) {
    engine::log::warningOnce(object().name() + ": spot search needs spots under \"" + spotsContainer +
                             "\" and items under \"" + itemsContainer + "\"; it does nothing");
    inert_ = true;
  }
}

void GameSpotSearch::StartGame() {
  Game::StartGame();
  if (!inert_) startRound();
}

void GameSpotSearch::startRound() {
  currN = rnd->GetRandom();
  // Stays as the shown text if the slot is empty or the item carries no ObjectInfo.
  std::string text = kNoText;
  if (Object* item = items[static_cast<size_t>(currN)].get()) {
    if (auto* info = item->getComponent<ObjectInfo>()) {
      text = info->getText();
      info->PlayAudio();
    }
  }
  MenuClass::SetText(&object(), "txt-task", text);
  if (Object* cloud = findWithNameDeep("cloud-task")) {
    ObjectScale* pulse = cloud->getComponent<ObjectScale>();
    // Added once, on the first round; an ObjectScale already on the object keeps its own values.
    if (!pulse) {
      pulse = cloud->addComponent<ObjectScale>();
      pulse->number = 3;
      pulse->scaleTo = 1.1f;
      pulse->scaleTime = 1;
    }
    pulse->Play();
  }
  startRoundTime = world().time();
}

// While one spot is held the others' colliders are off, so spots lying on top of each other don't
// compete for the touch. The id compared is the drag component's instanceId.
void GameSpotSearch::setSpotColliders(int64_t onlyId) {
  for (const auto& h : spots)
    if (h)
      if (auto* c = h->object().getComponent<engine::Collider>()) c->setEnabled(onlyId == kAll || h->instanceId() == onlyId);
}

void GameSpotSearch::onTouchSpot(int64_t id) { setSpotColliders(id); }

// Compares neighbours in list order, not every pair. With catchSpotDist 50, spots at x 0, 40 and
// 80 count as gathered although the outer two are 80 apart. A single spot always does.
bool GameSpotSearch::isSpotCatch() const {
  for (size_t i = 1; i < spots.size(); ++i) {
    if (!spots[i] || !spots[i - 1]) continue;
    if (distXY(spots[i]->object().position(), spots[i - 1]->object().position()) > catchSpotDist) return false;
  }
  return true;
}

// Returns the first item in list order within the radius, not the closest one; a distance equal to
// the radius is outside. Emptied slots are passed over.
int GameSpotSearch::getNearBook(Vec3 pos, float radius) const {
  for (size_t i = 0; i < items.size(); ++i)
    if (Object* item = items[i].get(); item && distXY(item->position(), pos) < radius) return static_cast<int>(i);
  return -1;
}

void GameSpotSearch::onReleaseSpot(int64_t /*id*/) {
  if (finished || HasEnded()) return;
  // Comes before the running check, so a spot dropped before the start still gives the other spots
  // their colliders back.
  setSpotColliders(kAll);
  // Before the first item is named nothing can be found.
  if (!IsRunning() || currN < 0 || !isSpotCatch()) return;
  Vec3 c{};
  int n = 0;
  for (const auto& h : spots)
    if (h) {
      c = c + h->object().position();
      ++n;
    }
  // The mean of the live spots: two at x 90 and 110 give 100.
  if (n > 0) c = c * (1.0f / static_cast<float>(n));
  const int found = getNearBook(c, catchRadius);
  // Covers both gathering over no item and gathering over one that wasn't named; neither changes
  // the count or the task.
  if (found < 0 || found != currN) {
    playAudio(onWrongAudio);
    return;
  }
  ++count;
  itemFlyOut(items[static_cast<size_t>(found)].get());
  // Emptied at once, so getNearBook can't find the item again while it is still flying.
  items[static_cast<size_t>(found)].reset();
  if (ProgressBar* bar = progress.get()) bar->SetCount(static_cast<float>(count));
  if (!onCatchMessage.empty()) SendMessage(onCatchMessage);
  // The last find returns here, without the catch sound and without drawing another index.
  if (count >= countMax) {
    StopGame();
    GameWin();
    return;
  }
  playAudio(onCatchAudio);
  startRound();
}

void GameSpotSearch::itemFlyOut(Object* obj) {
  if (!obj) return;
  // The hint clip may be running by now and could go on posing the item against the move and the
  // scaling below.
  stopBookAnime(obj);
  const Vec3 p = obj->position();
  obj->setPosition({p.x, p.y, 0});
  engine::AnimArgs a;
  a.time = 1;
  engine::anim::moveTo(obj, {0, 384, 0}, a);
  engine::anim::scaleTo(obj, {0, 0, 0}, a);
}

void GameSpotSearch::playBookAnime(int n) {
  if (n < 0 || n >= static_cast<int>(items.size())) return;
  if (Object* item = items[static_cast<size_t>(n)].get())
    if (auto* anim = item->getComponent<engine::ClipAnimation>()) anim->play();
}

void GameSpotSearch::stopBookAnime(Object* obj) {
  if (auto* anim = obj ? obj->getComponent<engine::ClipAnimation>() : nullptr) anim->stop();
}

void GameSpotSearch::Update_This() {
  if (!IsRunning()) return;
  // Plays the hint once per round, as -1 marks the clock as spent. With waitTime 5, a round begun
  // at 12 plays the named item's clip at 17.
  if (startRoundTime >= 0 && waitTime >= 0 && world().time() - startRoundTime >= waitTime) {
    startRoundTime = -1;
    playBookAnime(currN);
  }
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameSpotSearch, game::Game, "GameSpotSearch") {
  using T = game::GameSpotSearch;
  t.setting("spotsContainer", &T::spotsContainer);
  t.setting("itemsContainer", &T::itemsContainer);
  t.setting("catchRadius", &T::catchRadius);
  t.setting("catchSpotDist", &T::catchSpotDist);
  t.setting("onCatchAudio", &T::onCatchAudio);
  t.setting("onWrongAudio", &T::onWrongAudio);
  t.setting("onCatchMessage", &T::onCatchMessage);
  // The default of -1 turns the hint off; 0 plays it on the first update after the round starts.
  t.setting("waitTime", &T::waitTime);
}
