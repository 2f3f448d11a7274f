/*
 * Runs the level as a chain of timed scroll steps, with the worker's cuts timed against the same
 * scroll speed. Each step slides the segments by one treeSegDist; when its wait ends,
 * restartTreeSegs drops the front segment, adds an entry at the back and starts the next step,
 * until segCount reaches treeSegCountFinish(). Taps fill branchToCutList, from which Update_This
 * moves the nearest twig into branchToCut_ and sends the worker to its height. A second wait,
 * timed to the twig's arrival, then calls cutBranch. Init has to find the scene parts first, or
 * the inert_ flag keeps all of this from starting.
 */
#include "game/games/tap_throw/GameCutBranches.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/behaviours/ObjectExplosion.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/common/Lookups.h"

namespace game {

namespace {
float len3(engine::Vec3 v) { return v.length(); }
float distXY(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

// Grows in step with n, with at least one twig inside the range 1 to treeSegCountMax and none
// outside it. With branchCountMax 8 and treeSegCountMax 50, n = 1 gives 0.16, raised to 1; n = 25
// gives 4 and n = 50 gives 8.
int GameCutBranches::getBranchesCount(int n) const {
  if (n < 1 || n > treeSegCountMax || treeSegCountMax <= 0) return 0;
  const float share = std::min(1.0f, static_cast<float>(n) / treeSegCountMax);
  return static_cast<int>(std::nearbyint(std::max(1.0f, share * branchCountMax)));
}

// Needs branchCountMax, so Init calls it after counting the template's children. With both maxima
// at 4 the terms are 0, 1, 2 and 3, and the sum is 6.
int GameCutBranches::getGoldCount() const {
  int sum = 0;
  for (int n = 0; n < treeSegCountMax; ++n) sum += getBranchesCount(n);
  return sum;
}

// Both lower thresholds round up: a gold count of 101 gives 91 for two stars and 76 for one.
int GameCutBranches::getSilverCount() const { return static_cast<int>(std::ceil(0.9 * branchCountGold)); }
int GameCutBranches::getCooperCount() const { return static_cast<int>(std::ceil(0.75 * branchCountGold)); }

// Blends from speedMin to speedMax, starting at n = treeSegCount, the value segCount has when the
// level begins. With the default settings n = 28 gives p = 25 / 50, so the speed is (150, 0); from
// n = 53 on it stays at speedMax.
engine::Vec2 GameCutBranches::getSpeed(int n) const {
  const float p = treeSegCountMax > 0 ? std::min(1.0f, static_cast<float>(n - treeSegCount) / treeSegCountMax) : 1.0f;
  return speedMin + (speedMax - speedMin) * p;
}

// Callers compare the result directly with the walker's local position, so the walker and the
// segments have to share one parent space. A null twig gives the zero vector.
engine::Vec3 GameCutBranches::getBranchLocalPosition(engine::Object* branch) {
  if (!branch) return {};
  engine::Object* seg = branch->parent();
  return (seg ? seg->localPosition() : engine::Vec3{}) + branch->localPosition();
}

void GameCutBranches::Init() {
  rndCutAudio = Randomizer(static_cast<int>(onCutAudios.size()));
  engine::Object* w = findWithNameDeep(bodyWalkerName);
  engine::Object* c = findWithNameDeep(bodyCutterName);
  walker = w ? w->getComponent<engine::ClipAnimation>() : nullptr;
  cutter = c ? c->getComponent<engine::ClipAnimation>() : nullptr;
  treeSegProto = findWithNameDeep(treeSegName);
  progressLen = Lookups::bar(*this, progressLenName);
  // Gathers all that is absent, so that a single warning names everything the scene still needs.
  std::string missing;
  if (!treeSegProto) missing += " the segment \"" + treeSegName + "\"";
  if (!walker) missing += " the worker \"" + bodyWalkerName + "\" with a clip animation";
  if (!cutter) missing += " the cutter \"" + bodyCutterName + "\" with a clip animation";
  if (!progressLen) missing += " the length bar \"" + progressLenName + "\"";
  // startTreeSegs divides by the speed's length, and by speedMin's for the walk clip, so zero is
  // refused here.
  if (speedMin.length() <= 0) missing += " a speedMin above zero";
  if (len3(treeSegDist) <= 0) missing += " a treeSegDist above zero";
  if (!missing.empty()) {
    // Nothing could scroll or be cut: the game stays inert.
    engine::log::warningOnce(object().name() + ": the trunk needs" + missing + "; nothing scrolls");
    inert_ = true;
    return;
  }
  engine::Object* proto = treeSegProto.get();
  // The template is only a source for clones; createTreeSeg switches each clone on.
  proto->setActive(false);
  // The template's children are the twig places, so their number is the most a segment can carry.
  // It must be known before the first getBranchesCount call below.
  branchCountMax = static_cast<int>(proto->children().size());
  segCount = treeSegCount;
  // The first segment gets n = 0 and so carries no twigs.
  for (int n = 0; n < treeSegCount; ++n) treeSegs.emplace_back(createTreeSeg(treeSegDist * static_cast<float>(n), getBranchesCount(n)));
  branchCountGold = getGoldCount();
  if (interFace) {
    interFace->InitStars(static_cast<float>(getCooperCount()), static_cast<float>(getSilverCount()),
                         static_cast<float>(branchCountGold), 0);
    interFace->SetProgressCircle(branchCountGold, 0);
    interFace->SetStars(0);
  }
  // The bar starts full, with 10 units for each step. By default that is 500, used up by the 50
  // steps that take segCount from 3 to 53.
  progressLen->Init(treeSegCountMax * 10, static_cast<float>(treeSegCountMax * 10));
  engine::log::info("cooper=" + std::to_string(getCooperCount()) + " silver=" + std::to_string(getSilverCount()) +
                    " gold=" + std::to_string(branchCountGold));
}

// Clones the template, hides the twigs beyond countBranches and makes each place tappable. A
// failed clone returns null, which the callers store as an empty entry.
engine::Object* GameCutBranches::createTreeSeg(engine::Vec3 offset, int countBranches) {
  engine::Object* proto = treeSegProto.get();
  engine::Object* seg = world().clone(proto, proto->parent());
  if (!seg) return nullptr;
  seg->setLocalPosition(proto->localPosition() + offset);
  seg->setLocalScale(proto->localScale());
  seg->setActive(true);
  std::vector<engine::Object*> places(seg->children().begin(), seg->children().end());
  const int surplus = static_cast<int>(places.size()) - countBranches;
  if (surplus > 0) {
    Randomizer bag(static_cast<int>(places.size()));
    // Eight places and three wanted twigs mean five draws. Exactly three stay visible only if the
    // draws do not repeat an index.
    for (int i = 0; i < surplus; ++i) places[bag.getRandom()]->setActive(false);
  }
  for (engine::Object* place : places) {
    TouchObject* touch = place->getComponent<TouchObject>();
    if (!touch) touch = place->addComponent<TouchObject>();
    // Holds handles instead of raw pointers, because the game or the twig may be gone when the tap
    // comes; onTapBranch accepts a null twig.
    touch->onTapActionExtern = [h = engine::Handle<GameCutBranches>(this), b = engine::ObjectRef(place)] {
      if (GameCutBranches* game = h.get()) game->onTapBranch(b.get());
    };
  }
  return seg;
}

void GameCutBranches::StartGame() {
  Game::StartGame();
  // An inert game may have no walker, so nothing below may run.
  if (inert_) return;
  walker->play();
  startTreeSegs();
}

void GameCutBranches::startTreeSegs() {
  const engine::Vec2 v = getSpeed();
  // Distance over speed: segments 300 apart at speed 150 take 2 s a step. The linear ease keeps
  // the pace even from one step to the next.
  const double stepTime = len3(treeSegDist) / v.length();
  for (auto& h : treeSegs) {
    engine::Object* seg = h.get();
    if (!seg) continue;
    engine::AnimArgs args;
    args.time = stepTime;
    args.ease = engine::EaseType::linear;
    args.local = true;
    engine::anim::moveTo(seg, seg->localPosition() - treeSegDist, args);
  }
  // Lasts exactly as long as the moves, so the segments are recycled when they reach their new
  // places.
  stepWait = waitSeconds(stepTime, [this] { restartTreeSegs(); });
  engine::ClipAnimation::State* s = walker->current();
  // The walk clip keeps pace with the trunk: at 1.5 times speedMin it plays at 1.5 times
  // walkerSpeedRate.
  if (s) s->speed = v.length() / speedMin.length() * walkerSpeedRate;
  progressLen->AddCount(-10, static_cast<float>(stepTime));
}

void GameCutBranches::restartTreeSegs() {
  if (HasEnded() || treeSegs.empty()) return;
  if (engine::Object* first = treeSegs.front().get()) Delete(first);
  ++segCount;
  treeSegs.erase(treeSegs.begin());
  engine::Object* next = nullptr;
  // After a step the last place, treeSegCount - 1, is free for a new segment. With 3 and 50 as
  // settings the limit is 51, so the steps that bring segCount to 51, 52 and 53 add none and the
  // trunk runs out.
  if (segCount < treeSegCountMax + treeSegCount / 2)
    next = createTreeSeg(treeSegDist * static_cast<float>(treeSegCount - 1), getBranchesCount(segCount));
  // An empty entry is stored as well, so the list keeps its length and each step still removes
  // exactly one place from the front.
  treeSegs.emplace_back(next);
  if (segCount < treeSegCountFinish()) {
    startTreeSegs();
    return;
  }
  engine::log::info("branchCount=" + std::to_string(branchCount) + " gold=" + std::to_string(branchCountGold));
  const int stars = currStars();
  if (stars == 0) GameFail();
  else GameWin(stars, "missed", std::max(0, branchCountGold - branchCount));
  walker->stop();
}

void GameCutBranches::onTapBranch(engine::Object* branch) {
  // Taps before the start or after the end change nothing.
  if (!IsRunning() || !branch) return;
  branchToCutList.emplace_back(branch);
  addTargetCross(branch);
}

void GameCutBranches::addTargetCross(engine::Object* branch) {
  engine::Object* proto = targetProto.get();
  // Without a mark template the twig stays queued and is cut all the same; it just shows no mark.
  if (!proto) return;
  engine::Object* mark = world().clone(proto, branch);
  if (!mark) return;
  mark->setPosition(branch->position() + engine::Vec3{0, 0, -0.5f});
  mark->setRotation(branch->rotation());
  mark->setActive(true);
  // The mark has to be the first child, because removeBackBranches deletes the front child as the
  // mark.
  mark->setSiblingIndex(0);
}

float GameCutBranches::workerDistance(engine::Object* branch) const {
  return distXY(branch->position(), walker->object().position());
}

// Rebuilds the list without deleted twigs and those whose x is greater than the worker's. It runs
// before updateBranchToCut, so that a passed twig is not chosen.
void GameCutBranches::removeBackBranches() {
  const float wx = walker->object().localPosition().x;
  std::vector<engine::ObjectRef> kept;
  for (auto& h : branchToCutList) {
    engine::Object* b = h.get();
    if (!b) continue;
    if (getBranchLocalPosition(b).x <= wx) {
      kept.push_back(h);
      continue;
    }
    // Past the worker: dropped with its mark.
    if (!b->children().empty()) Delete(b->children().front());
  }
  branchToCutList = std::move(kept);
}

void GameCutBranches::updateBranchToCut() {
  int best = -1;
  float bestDist = std::numeric_limits<float>::max();
  for (int i = 0; i < static_cast<int>(branchToCutList.size()); ++i) {
    engine::Object* b = branchToCutList[i].get();
    if (!b) continue;
    const float d = workerDistance(b);
    // On equal distances the later entry wins.
    if (d <= bestDist) {
      bestDist = d;
      best = i;
    }
  }
  if (best < 0) return;
  engine::Object* candidate = branchToCutList[best].get();
  engine::Object* current = branchToCut_.get();
  if (candidate == current) return;
  if (current) {
    const float dc = workerDistance(current);
    // The worker changes target only for a strictly nearer twig; the old one goes back into the
    // queue, half transparent.
    if (!(bestDist < dc)) return;
    engine::log::info(std::to_string(bestDist) + " vs " + std::to_string(dc));
    branchToCutList.emplace_back(current);
    SetAlpha(current, 0.5f);
    startCutAnimation(candidate);
  }
  branchToCut_ = candidate;
  walkerGoToBranch(candidate);
  // The index is still right although the old target may have been added above, since that was
  // appended at the end.
  branchToCutList.erase(branchToCutList.begin() + best);
  SetAlpha(candidate, 1);
}

// Moves the worker in y only, while the scroll brings the twig to it. The time is the x-z distance
// over the scroll speed: 300 away at speed 150 gives 2 s, after which cutBranch runs.
void GameCutBranches::walkerGoToBranch(engine::Object* branch) {
  engine::Object& w = walker->object();
  const engine::Vec3 p = w.localPosition();
  const engine::Vec3 b = getBranchLocalPosition(branch);
  const double t = std::hypot(b.x - p.x, b.z - p.z) / getSpeed().length();
  engine::AnimArgs args;
  args.time = t;
  args.ease = engine::EaseType::linear;
  args.local = true;
  engine::anim::moveTo(&w, {p.x, b.y, p.z}, args);
  // Drops the wait for an earlier target, which would otherwise cut the new twig too soon.
  if (walkWait) cancelWait(walkWait);
  walkWait = waitSeconds(t, [this] {
    walkWait = 0;
    cutBranch();
  });
  playAudio(onWalkAudio);
}

bool GameCutBranches::startCutAnimation(engine::Object* branch) {
  engine::ClipAnimation* c = cutter.get();
  engine::ClipAnimation::State* s = c ? c->current() : nullptr;
  if (!branch || !s) return false;
  const double t = std::fabs(walker->object().localPosition().x - getBranchLocalPosition(branch).x) / getSpeed().length();
  // The clip starts only when the twig will arrive within the clip's own length; a t of zero is
  // refused because it divides below.
  if (!(t > 0 && t <= s->length())) return false;
  s->time = 0;
  // Fits the clip to the time left: a 1 s clip with 0.5 s to go plays at speed 2 and ends as the
  // twig arrives.
  s->speed = static_cast<float>(s->length() / t);
  c->play();
  if (!onCutAudios.empty()) playAudio(onCutAudios[rndCutAudio.GetRandom()]);
  // Remembered so that updateCutAnimation does not start the clip again for the same twig.
  branchJustCut = branch;
  return true;
}

// Tried on each update until the twig is close enough for startCutAnimation to accept it, and not
// while an earlier cut is still playing.
void GameCutBranches::updateCutAnimation() {
  engine::ClipAnimation* c = cutter.get();
  engine::Object* b = branchToCut_.get();
  if (!c || !b || c->isPlaying() || b == branchJustCut.get()) return;
  startCutAnimation(b);
}

void GameCutBranches::cutBranch() {
  engine::Object* b = branchToCut_.get();
  // Cleared before the checks, so the next update can pick a new target even when this twig is
  // gone and nothing is counted.
  branchToCut_.reset();
  if (!b || HasEnded()) return;
  auto* burst = b->addComponent<ObjectExplosionSprite>();
  burst->pieceName = branchPieceName;
  burst->pieceNFrom = branchPieceNFrom;
  burst->pieceNTo = branchPieceNTo;
  burst->pieceLifeTime = 1;
  burst->pieceNumber = branchPieceCount;
  burst->pieceSpeed = branchPieceSpeed;
  burst->Explode();
  ++branchCount;
  if (interFace) {
    interFace->SetStars(currStars());
    interFace->SetProgressCircle(branchCountGold, branchCount);
  }
}

// Tests the highest threshold first. With a gold count of 101, 91 cuts give two stars and 76 give
// one; 75 give zero, which restartTreeSegs turns into a fail.
int GameCutBranches::currStars() {
  if (branchCount >= branchCountGold) return 3;
  if (branchCount >= getSilverCount()) return 2;
  if (branchCount >= getCooperCount()) return 1;
  return 0;
}

void GameCutBranches::Update_This() {
  if (inert_ || !IsRunning()) return;
  if (!branchToCutList.empty()) {
    removeBackBranches();
    updateBranchToCut();
  }
  // Kept outside the list check, because the chosen twig has already left the list and the list
  // may now be empty.
  if (branchToCut_) updateCutAnimation();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameCutBranches, game::Game, "GameCutBranches") {
  using T = game::GameCutBranches;
  t.setting("treeSegName", &T::treeSegName);
  t.setting("treeSegDist", &T::treeSegDist);
  t.count("treeSegCount", &T::treeSegCount, engine::kMostCopies);
  t.count("treeSegCountMax", &T::treeSegCountMax, engine::kMostCopies);
  t.setting("speedMin", &T::speedMin);
  t.setting("speedMax", &T::speedMax);
  t.setting("bodyWalkerName", &T::bodyWalkerName);
  t.setting("onWalkAudio", &T::onWalkAudio);
  t.setting("bodyCutterName", &T::bodyCutterName);
  t.setting("onCutAudios", &T::onCutAudios);
  t.setting("walkerSpeedRate", &T::walkerSpeedRate);
  t.setting("branchPieceName", &T::branchPieceName);
  t.setting("branchPieceNFrom", &T::branchPieceNFrom);
  t.setting("branchPieceNTo", &T::branchPieceNTo);
  t.count("branchPieceCount", &T::branchPieceCount, engine::kMostCopies);
  t.setting("branchPieceSpeed", &T::branchPieceSpeed);
  t.setting("progressLenName", &T::progressLenName);
  t.setting("targetProto", &T::targetProto);
}
