/*
 * Runs a row of cells that the player opens one by one while bees move among them. StartRound()
 * clones a row, puts its cells in random places, fills items from left to right and has
 * StartBees() send bees over the same list. Buttons move the beekeeper or start a climb, whose
 * midpoint calls checkUley(). That only raises addCount or addFail; Update_This() turns them into
 * bars, sounds and the next step: another row, a win or a loss. GoRound() finishes the change of
 * rows, and roundPending_ holds back checks until then.
 */
#include "game/games/arcade/GameCheckUley.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/behaviours/ObjectAnimationPlayer.h"
#include "game/behaviours/Travellers.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/common/ClipLengths.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/RowWalk.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"

namespace game {

using engine::Object;
using engine::Vec3;

// Names only the first thing found missing. The first row is built here, not in StartGame(),
// because the progress bar needs the number of cells: 10 rounds of 5 cells make a maximum of 50.
void GameCheckUley::Init() {
  progress = Lookups::progressBar(*this);
  progressFail = Lookups::failBar(*this);
  std::string missing;
  if (!segProto) missing = "row segment \"segProto\"";
  else if (!beesProto) missing = "bee \"beesProto\"";
  else if (!playerObj || !playerObj->getComponent<ObjectAnimationPlayer>())
    missing = "beekeeper \"playerObj\" with his clips";
  else if (!progress || !progressFail) missing = "bars \"PROGRESS\" and \"PROGRESS-FAIL\"";
  if (!missing.empty()) {
    engine::log::warningOnce(object().name() + ": no " + missing + "; the hive stays shut");
    inert_ = true;
    return;
  }
  beesProto->setActive(false);
  StartRound();
  if (items.empty()) {
    engine::log::warningOnce(object().name() + ": the row segment has no cells tagged \"" + itemTag +
                             "\"; the hive stays shut");
    inert_ = true;
    return;
  }
  progress->Init(maxRoundCount * static_cast<int>(items.size()), 0);
  progressFail->Init(maxFailCount, static_cast<float>(maxFailCount));
  StarDisplay::initFails(*this, maxFailCount);
}

void GameCheckUley::StartGame() {
  Game::StartGame();
  if (inert_) return;
  // Init() has already made sure that this component exists, or inert_ would have ended the method
  // above.
  player = playerObj->getComponent<ObjectAnimationPlayer>();
  playerGoToIndex(static_cast<int>(items.size()) / 2);
  Menu::AttachTouchAction(&object(), "button-left", engine::bindWeak(this, &GameCheckUley::onLeft));
  Menu::AttachTouchAction(&object(), "button-right", engine::bindWeak(this, &GameCheckUley::onRight));
  Menu::AttachTouchAction(&object(), "button-up", engine::bindWeak(this, &GameCheckUley::onClimb));
  GoRound();
}

// ---- Rows -------------------------------------------------------------------------

namespace {
// Searches the whole subtree depth first, so cells may sit at any level and a tagged cell may hold
// others.
void collectTagged(Object* o, const std::string& tag, std::vector<Object*>& out) {
  for (Object* c : o->children()) {
    if (c->tag() == tag) out.push_back(c);
    collectTagged(c, tag, out);
  }
}
void showOpen(Object* cell, bool open) {
  if (Object* o = cell->child("open")) o->setActive(open);
  if (Object* c = cell->child("closed")) c->setActive(!open);
}
}  // namespace

void GameCheckUley::StartRound() {
  Object* proto = segProto.get();
  Object* seg = world().clone(proto, &object());
  // The prototype is switched off at the end of the first call, so later clones need to be turned
  // on explicitly.
  seg->setActive(true);
  if (!currSeg) {
    seg->setPosition(proto->position());
    currSeg = seg;
  } else {
    // The new row starts one segHeight above and both rows slide down together. With the old row
    // at y 0 and segHeight 1000, the new one goes from 1000 to 0 and the old one from 0 to -1000.
    seg->setPosition(currSeg->position() + Vec3{0, segHeight, 0});
    nextSeg = seg;
    play(kWalk);
    engine::AnimArgs a;
    a.time = 1;
    a.ease = engine::EaseType::linear;
    engine::anim::moveTo(seg, seg->position() - Vec3{0, segHeight, 0}, a);
    // Set only after the new row's tween has been given its arguments, so GoRound() is called
    // once, by the old row's tween.
    a.onComplete = "GoRound";
    a.onCompleteTarget = engine::ObjectRef(&object());
    engine::anim::moveTo(currSeg.get(), currSeg->position() - Vec3{0, segHeight, 0}, a);
    roundPending_ = true;
  }
  proto->setActive(false);

  std::vector<Object*> cells;
  collectTagged(seg, itemTag, cells);
  auto& rnd = world().random();
  const int n = static_cast<int>(cells.size());
  // Shuffles by swapping world positions, each cell with itself or a later one. The objects keep
  // their identity and only stand elsewhere; with fewer than two cells nothing happens.
  for (int i = 0; i + 1 < n; ++i) {
    const int j = rnd.rangeInt(i, n);
    if (j == i) continue;
    const Vec3 a = cells[static_cast<size_t>(i)]->position(), b = cells[static_cast<size_t>(j)]->position();
    cells[static_cast<size_t>(i)]->setPosition(b);
    cells[static_cast<size_t>(j)]->setPosition(a);
  }
  // The shuffle has broken the order, and items must run by rising x: the left and right steps
  // move through it by index.
  std::stable_sort(cells.begin(), cells.end(), [](Object* a, Object* b) { return a->position().x < b->position().x; });
  items.clear();
  for (Object* c : cells) {
    items.push_back({c, false});
    c->setLocalScale(c->localScale() * rnd.range(minItemScale, 1));
    showOpen(c, false);
  }
  // Must come after items is filled, which gives the bees their places, and before roundCount
  // rises, so that the first row counts as round 0.
  StartBees();
  ++roundCount;
}

// Goes from minBeesCount towards maxBeesCount and rounds up. With 1, 3 and 10 rounds, round 0
// gives 1 bee, round 1 gives 1.2 and so 2, and round 6 gives 2.2 and so 3. A maxRoundCount of 0
// gives the maximum.
int GameCheckUley::calcBeesCount(int rounds) const {
  const float r = maxRoundCount > 0 ? std::min(1.0f, static_cast<float>(rounds) / static_cast<float>(maxRoundCount)) : 1.0f;
  return static_cast<int>(std::ceil(r * static_cast<float>(maxBeesCount - minBeesCount) + static_cast<float>(minBeesCount)));
}

void GameCheckUley::StartBees() {
  // The old bees hold places in the previous row, so they go before new ones are made.
  for (auto& b : bees)
    if (ObjectPatrol* p = b.get()) Delete(&p->object());
  bees.clear();
  Object* proto = beesProto.get();
  auto& rnd = world().random();
  const int count = calcBeesCount(roundCount);
  for (int i = 0; i < count; ++i) {
    Object* bee = world().clone(proto, &object());
    bee->setPosition(proto->position());
    bee->setActive(true);
    auto* patrol = bee->addComponent<ObjectPatrol>();
    // Same order as items; beeOn() relies on it when it compares a place index with a cell index.
    for (const ItemCell& c : items) patrol->places.emplace_back(c.cell.get());
    patrol->moveTime = beeMoveTime;
    // Each bee draws its own pause, so that they do not all move in step.
    patrol->delayTime = rnd.range(beeDelayMin, beeDelayMax);
    Vec3 s = proto->localScale() * rnd.range(0.9f, 1.1f);
    // Mirrors about half of the bees.
    if (rnd.range(-1, 1) > 0) s.x = -s.x;
    bee->setLocalScale(s);
    bees.emplace_back(patrol);
  }
}

void GameCheckUley::GoRound() {
  // The old row is deleted only now, once it has slid away. On the call from StartGame() there is
  // no next row, so currSeg stays.
  if (nextSeg) {
    Delete(currSeg.get());
    currSeg = nextSeg;
    nextSeg = nullptr;
  }
  roundPending_ = false;
  play(kIdle);
}

// ---- The beekeeper -------------------------------------------------------------------

void GameCheckUley::play(int clip) {
  if (ObjectAnimationPlayer* p = player.get()) p->Play(clip);
}

bool GameCheckUley::accepts() const { return !inert_ && !playerBusy && IsRunning(); }

void GameCheckUley::onLeft() {
  if (accepts()) playerGoToIndex(RowWalk::next(currItemIndex, -1, static_cast<int>(items.size())));
}

void GameCheckUley::onRight() {
  if (accepts()) playerGoToIndex(RowWalk::next(currItemIndex, 1, static_cast<int>(items.size())));
}

void GameCheckUley::playerGoToIndex(int index) {
  Object* cell = index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<size_t>(index)].cell.get() : nullptr;
  Object* who = playerObj.get();
  if (!cell || !who) return;
  // Already names the target while the beekeeper is still walking; playerBusy keeps a climb from
  // using it before he arrives.
  currItemIndex = index;
  playerBusy = true;
  play(kWalk);
  // The walk reports to playerStop() by name. Until that call playerBusy stays set and input is
  // refused.
  RowWalk::walkTo(*who, cell->position().x, playerMoveTime, object(), "playerStop");
}

void GameCheckUley::playerStop() {
  playerBusy = false;
  play(kIdle);
}

void GameCheckUley::onClimb() {
  if (!accepts()) return;
  ObjectAnimationPlayer* p = player.get();
  // The size check guards the index into clips; without a climb clip the length is 0 and both
  // waits below are zero.
  const double d = p && p->clips.size() > kClimb ? ClipLengths::clip(&p->object(), p->clips[kClimb]) : 0;
  play(kClimb);
  playerBusy = true;
  const int index = currItemIndex;
  waitSeconds(d, [this] { playerStop(); });
  // The cell is checked halfway through: a 2 s clip checks after 1 s and frees the beekeeper after
  // 2 s. The bees keep moving meanwhile, so what counts is where they are at that moment, not at
  // the button press.
  waitSeconds(d / 2, [this, index] { checkUley(index); });
}

bool GameCheckUley::beeOn(int index) const {
  return std::any_of(bees.begin(), bees.end(), [index](const auto& b) {
    const ObjectPatrol* p = b.get();
    return p && p->currentPlaceIndex == index;
  });
}

void GameCheckUley::checkUley(int index) {
  // Nothing counts once the level has ended or while the next row comes in.
  if (!IsRunning() || roundPending_ || index < 0 || index >= static_cast<int>(items.size())) return;
  // Comes before the test for an open cell, so a bee makes the check a mistake even there. An open
  // cell without a bee changes nothing.
  if (beeOn(index)) {
    addFail = 1;
    return;
  }
  ItemCell& c = items[static_cast<size_t>(index)];
  if (!c.open) {
    addCount = 1;
    c.open = true;
    if (Object* o = c.cell.get()) showOpen(o, true);
  }
}

void GameCheckUley::Update_This() {
  if (addCount == 0 && addFail == 0) return;
  engine::SoundRef sound;
  if (addCount) {
    sound = onCorrectAudio;
    if (ProgressBar* b = progress.get()) b->AddCount();
  }
  if (addFail) {
    ++failCount;
    if (ProgressBar* b = progressFail.get()) b->SetCount(static_cast<float>(maxFailCount - failCount));
    StarDisplay::showTriesLeft(*this, maxFailCount, failCount);
    // Replaces the correct sound if both flags are set, so one sound plays and its length sets the
    // delay below.
    sound = onWrongAudio;
  }
  addCount = addFail = 0;
  playAudio(sound);
  const double delay = ClipLengths::sound(world(), sound);
  // Losing is decided before the row is looked at, so the last mistake ends the level whatever the
  // cells show.
  if (failCount >= maxFailCount) {
    gameFailAfter(delay);
    return;
  }
  if (!std::all_of(items.begin(), items.end(), [](const ItemCell& c) { return c.open; })) return;
  // roundCount includes the row in play: with maxRoundCount 10, finishing the ninth builds the
  // tenth and finishing the tenth wins.
  if (roundCount < maxRoundCount) {
    // Set before the wait, so no check counts while the sound plays out; StartRound() and
    // GoRound() carry it on from there.
    roundPending_ = true;
    waitSeconds(delay, [this] { StartRound(); });
  } else {
    gameWinAfter(delay);
  }
}

void GameCheckUley::gameWinAfter(double delay) {
  // The flags change at once and only the result waits for the sound. gameFailAfter() does the
  // same.
  finished = true;
  started = false;
  waitSeconds(delay, [this] { GameWin(currStars(), "mistakes", failCount); });
}

void GameCheckUley::gameFailAfter(double delay) {
  finished = true;
  started = false;
  waitSeconds(delay, [this] { GameFail(); });
}

int GameCheckUley::currStars() { return StarRules::byMistakes(failCount, maxFailCount); }

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameCheckUley, game::Game, "GameCheckUley") {
  using T = game::GameCheckUley;
  t.setting("onCorrectAudio", &T::onCorrectAudio);
  t.setting("onWrongAudio", &T::onWrongAudio);
  t.setting("playerObj", &T::playerObj);
  t.setting("playerMoveTime", &T::playerMoveTime);
  t.setting("segProto", &T::segProto);
  t.setting("segHeight", &T::segHeight);
  t.setting("itemTag", &T::itemTag);
  t.setting("minItemScale", &T::minItemScale);
  t.setting("beesProto", &T::beesProto);
  t.setting("beeMoveTime", &T::beeMoveTime);
  t.setting("beeDelayMin", &T::beeDelayMin);
  t.setting("beeDelayMax", &T::beeDelayMax);
  // The bee counts are registered with engine::kMostCopies, as each unit becomes a cloned object.
  t.count("minBeesCount", &T::minBeesCount, engine::kMostCopies);
  t.count("maxBeesCount", &T::maxBeesCount, engine::kMostCopies);
  t.setting("maxRoundCount", &T::maxRoundCount);
  t.setting("maxFailCount", &T::maxFailCount);
  // Both names are used as text by the tweens in playerGoToIndex() and StartRound(), so a rename
  // has to change them there too.
  t.call("playerStop", &T::playerStop);
  t.call("GoRound", &T::GoRound);
}
