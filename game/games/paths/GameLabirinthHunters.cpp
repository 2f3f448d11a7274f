/*
 * Sends hunters on an endless random walk over the maze's graph and counts their catches of the
 * walker. startHunter begins a timed move to a neighbouring node, and the end of that move calls
 * stopHunter by name, which starts the next one. checkAttack runs at each set-out and, through
 * Update_This, every frame on the way; its catches raise failCount, which drives the bar, the
 * stars and the failure. Moves refer to hunters by index, so the list must not be reordered or
 * shortened once StartGame has run.
 */
#include "game/games/paths/GameLabirinthHunters.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/behaviours/ObjectAnimationPlayer.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"

namespace game {

using engine::Object;
using engine::Vec3;

void GameLabirinthHunters::Init_This() {
  progressFail = Lookups::failBar(*this);
  // The bar starts full and counts down the tries left.
  if (ProgressBar* bar = progressFail.get()) bar->Init(failCountMax, static_cast<float>(failCountMax));
  StarDisplay::initFails(*this, failCountMax);

  NodeVec candidates = currNode->GetNodeList();
  for (const engine::ObjectRef& proto : hunterProtos) {
    const int n = static_cast<int>(candidates.size());
    if (!proto || n < 3) {
      engine::log::warning(object().name() + (proto ? ": too few free junctions for another hunter; it is left out"
                                                    : ": a hunter template is missing; it is left out"));
      continue;
    }
    // Entry 0 is never drawn, and longer lists skip their first fifth: with 12 candidates lo is 2,
    // with 4 it is 1.
    const int lo = n > 5 ? std::max(1, n / 5) : 1;
    const int index = engine::Random::global().rangeInt(lo, n - 1);
    Object* copy = world().clone(proto.get());
    copy->setActive(true);
    Hunter h;
    // Kept unscaled, because every later size is this base times the rate of a point; scaling the
    // current size instead would compound from node to node.
    h.base_scale = copy->localScale();
    h.curr_node = candidates[index];
    copy->setParent(&object(), false);
    copy->setLocalPosition(h.curr_node->point);
    copy->setLocalScale(h.base_scale * getScaleRate(h.curr_node->point));
    h.obj = engine::ObjectRef(copy);
    // Two hunters never start on the same junction, and the next template draws from a shorter
    // list.
    candidates.erase(candidates.begin() + index);
    hunters.push_back(h);
  }
}

void GameLabirinthHunters::StartGame() {
  GameLabirinth::StartGame();
  if (!Playable()) return;
  for (size_t k = 0; k < hunters.size(); ++k) startHunter(static_cast<int>(k));
}

int GameLabirinthHunters::currStars() { return StarRules::byMistakes(failCount, failCountMax); }

void GameLabirinthHunters::startHunter(int k) {
  Hunter& h = hunters[k];
  Object* obj = h.obj.get();
  if (!obj) return;
  // The old curr_node must be saved before it is overwritten. After a move from A to B this leaves
  // last_node A and curr_node B. On the first start both are the starting node, so no neighbour is
  // ruled out as the way back.
  h.last_node = h.curr_node;
  if (h.next_node) h.curr_node = h.next_node;
  Node* next = getRandomNextNode(h);
  if (!next) {
    // A junction without corridors: the hunter stands there.
    h.next_node = nullptr;
    return;
  }
  h.next_node = next;
  const Vec3 d = next->point - h.curr_node->point;
  const float vx = std::abs(hunterSpeed.x), vy = std::abs(hunterSpeed.y);
  // Only an axis the corridor really uses needs a speed; the test keeps the division below from
  // dividing by zero. Returning here starts no move, so stopHunter is not called and the hunter's
  // walk ends.
  if ((d.x != 0 && vx <= 0) || (d.y != 0 && vy <= 0)) {
    engine::log::warningOnce(object().name() + ": a hunter speed is 0; the hunters stand");
    return;
  }
  // The times of both axes add up: a corridor of 300 by 100 at speeds 200 and 100 takes 1.5 + 1 =
  // 2.5 seconds.
  const double time = (d.x != 0 ? std::abs(d.x) / vx : 0) + (d.y != 0 ? std::abs(d.y) / vy : 0);
  engine::AnimArgs a;
  a.time = time;
  a.ease = engine::EaseType::linear;
  a.local = true;
  a.onComplete = "stopHunter";
  a.onCompleteArg = engine::CallArg(k);
  a.onCompleteTarget = engine::ObjectRef(&object());
  engine::anim::moveTo(obj, next->point, a);
  engine::AnimArgs s;
  s.time = time;
  s.ease = engine::EaseType::linear;
  // Runs for the same time as the move, so the size fits the node on arrival.
  engine::anim::scaleTo(obj, h.base_scale * getScaleRate(next->point), s);
  // A hunter that has just caught the walker skips this one set-out check, so the same meeting is
  // not counted again at the node; clearing the flag lets it catch on the new corridor.
  if (h.attacked) h.attacked = false;
  else checkAttack(h, false);
}

void GameLabirinthHunters::stopHunter(int k) {
  if (k >= 0 && k < static_cast<int>(hunters.size())) startHunter(k);
}

// Picks from the best group that is not empty: neighbours that are neither the way back nor
// another hunter's goal, then those that are not the way back, then all. A dead end has one
// neighbour, so the hunter turns round there. `h` must be the element of `hunters` itself, since
// it is told apart from the others by address.
Node* GameLabirinthHunters::getRandomNextNode(const Hunter& h) const {
  const NodeList& around = h.curr_node ? h.curr_node->nodes : nullptr;
  if (!around || around->empty()) return nullptr;
  auto pick = [](const NodeVec& from) { return from[engine::Random::global().below(static_cast<int>(from.size()))]; };
  if (h.last_node && around->size() > 1) {
    NodeVec free, notBack;
    for (Node* n : *around) {
      if (n == h.last_node) continue;
      notBack.push_back(n);
      const bool taken = std::any_of(hunters.begin(), hunters.end(),
                                     [&](const Hunter& o) { return &o != &h && o.next_node == n; });
      if (!taken) free.push_back(n);
    }
    if (!free.empty()) return pick(free);
    if (!notBack.empty()) return pick(notBack);
  }
  return pick(*around);
}

void GameLabirinthHunters::checkAttack(Hunter& h, bool onWay) {
  if (!IsRunning() || !fromNode) return;
  bool sameWay;
  // On the way, the hunter's corridor must have the same two ends as the walker's, in either
  // direction. At a set-out, the walker's two nodes must be one and the same, the node the hunter
  // leaves.
  if (onWay)
    sameWay = (h.curr_node == currNode && h.next_node == fromNode) || (h.curr_node == fromNode && h.next_node == currNode);
  else
    sameWay = fromNode == currNode && h.curr_node == currNode;
  if (!sameWay) return;
  Object* w = walkerObject();
  Object* obj = h.obj.get();
  if (!w || !obj) return;
  const Vec3 a = w->position(), b = obj->position();
  // Distance in x and y only; exactly kCatchDistance is not yet a catch.
  if (std::hypot(a.x - b.x, a.y - b.y) >= kCatchDistance) return;
  // Stops Update_This from counting the same catch again every frame.
  h.attacked = true;
  ++failCount;
  if (ProgressBar* bar = progressFail.get()) bar->SetCount(static_cast<float>(failCountMax - failCount));
  StarDisplay::showTriesLeft(*this, failCountMax, failCount);
  if (failCount < failCountMax) playAudio(onCatchAudio);
  else GameFail();
}

void GameLabirinthHunters::Update_This() {
  if (!fromNode || !IsRunning()) return;
  for (Hunter& h : hunters)
    if (!h.attacked) checkAttack(h, true);
}

void GameLabirinthHunters::onGoComplete() {
  standStill();
  checkButtonsState();
  if (!IsRunning()) return;
  if (items.empty()) {
    if (currNode == lastNode()) winAtGoal();
    return;
  }
  Object* w = walkerObject();
  const int n = getNearestItemIndex(w ? w->position() : MazeGraph::worldOf(*this, currNode->point));
  const bool atGoal = lastNode() && currNode->name == lastNode()->name;
  // An item in reach comes first; the goal is looked at only when there is none.
  if (n >= 0) {
    playAudio(onGetItemSound);
    ++itemsCount;
    if (ProgressBar* bar = itemsPorgress.get()) bar->SetCount(static_cast<float>(itemsCount));
    flyAway(n);
  } else if (!atGoal) {
    playAudio(onStopSound);
  } else if (!itemsCollected()) {
    onIncomplete();
  } else {
    winAtGoal();
  }
}

void GameLabirinthHunters::winAtGoal() {
  GameWin(currStars(), "mistakes", failCount);
  finished = true;
}

void GameLabirinthHunters::Pause_This() {
  // A paused move does not reach its end, so no new corridor is started until the game resumes.
  for (Hunter& h : hunters)
    if (Object* o = h.obj.get()) engine::anim::pause(o);
}

void GameLabirinthHunters::Unpause_This() {
  for (Hunter& h : hunters)
    if (Object* o = h.obj.get()) engine::anim::resume(o);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameLabirinthHunters, game::GameLabirinth, "GameLabirinthHunters") {
  using T = game::GameLabirinthHunters;
  t.setting("onCatchAudio", &T::onCatchAudio);
  t.setting("hunterProtos", &T::hunterProtos);
  t.setting("hunterSpeed", &T::hunterSpeed);
  t.setting("failCountMax", &T::failCountMax);
  // The moves name this call as a string in startHunter, so both spellings must agree.
  t.call("stopHunter", &T::stopHunter);
}
