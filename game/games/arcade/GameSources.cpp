/*
 * Runs a timed contest between leaks that fill and workers sent to close them. StartSource opens a
 * leak and schedules itself again at shrinking intervals, while OnSourceTap picks a free worker
 * and WalkTo and WalkToComplete take it to the leak and back into the free pool. Update_This turns
 * the summed fill into progress and stars, and ends the level by loss or by time. busyList and
 * trips_ tie the worker steps together, and everything depends on checkScene having passed in
 * Init.
 */
#include "game/games/arcade/GameSources.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/ClipAnimation.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "game/data/RecordLocalization.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/arcade/ItemSource.h"
#include "game/games/arcade/ItemWalker.h"
#include "game/games/common/StarRules.h"

namespace game {

namespace {

float distXY(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Turns the worker toward x: +1 when it stands left of it, else -1.
void face(engine::Object& worker, float x) {
  engine::Vec3 s = worker.localScale();
  // The x scale is overwritten with exactly 1 or -1, so any other width set on the worker is lost;
  // y and z are kept. A worker exactly at x gets -1.
  s.x = worker.position().x < x ? 1.0f : -1.0f;
  worker.setLocalScale(s);
}

}  // namespace

bool GameSources::checkScene() {
  const std::string me = object().name() + ": ";
  // Empty handles are dropped first, so the size tests below count real objects and Init can use
  // the entries without testing each one.
  std::erase_if(sources, [](const engine::Handle<ItemSource>& s) { return !s; });
  std::erase_if(walkers, [](const engine::Handle<ItemWalker>& w) { return !w; });
  if (sources.empty()) {
    engine::log::warningOnce(me + "no leaks (\"sources\"): the game does not play");
    return false;
  }
  if (walkers.empty()) {
    engine::log::warningOnce(me + "no workers (\"walkers\"): the game does not play");
    return false;
  }
  for (const auto& s : sources)
    if (s->maxTime <= 0) {
      engine::log::warningOnce(me + "the leak " + s->object().name() +
                               " has no positive \"maxTime\": the game does not play");
      return false;
    }
  if (gameTime <= 0) {
    engine::log::warningOnce(me + "no positive \"gameTime\": the game does not play");
    return false;
  }
  return true;
}

void GameSources::Init() {
  inert = !checkScene();
  if (inert) return;
  rndSources = Randomizer(static_cast<int>(sources.size()));
  // Both bounds start from a real source rather than 0, which would distort the range when all
  // sources lie above or below zero.
  yFar = yNear = sources.front()->object().position().y;
  for (const auto& s : sources) {
    s->Close();
    s->onTapActionExternId = engine::bindWeak(this, &GameSources::OnSourceTap);
    const float y = s->object().position().y;
    yFar = std::max(yFar, y);
    yNear = std::min(yNear, y);
  }
  for (const auto& w : walkers) {
    engine::Vec3 p = w->object().position();
    // This needs the final yFar and yNear, so the workers are placed only after the loop over the
    // sources.
    p.z = GetZ(p);
    w->object().setPosition(p);
  }
  const float n = static_cast<float>(sources.size());
  if (interFace) {
    const int full = CalcProgress(n);
    interFace->SetProgressCircle(full, full, std::to_string(full) + "%");
    interFace->InitStars(static_cast<float>(CalcProgress(0.5f * n)), static_cast<float>(CalcProgress(0.4f * n)),
                         static_cast<float>(CalcProgress(0.3f * n)), static_cast<float>(full));
  }
  if (ProgressBar* bar = progressTime.get()) bar->Init(static_cast<int>(std::lrint(gameTime)), 0);
}

void GameSources::StartGame() {
  Game::StartGame();
  if (!inert) StartSource();
}

void GameSources::RoomShake() {
  if (auto* anim = object().getComponent<engine::ClipAnimation>()) anim->play();
}

// Opens one leak and sets the wait for the next, so there is one chain of openings for the whole
// game. The end of play is tested both here and when the wait is over, because the level may
// finish in between.
void GameSources::StartSource() {
  if (finished || HasEnded()) return;
  RoomShake();
  sources[static_cast<size_t>(rndSources.GetRandom())]->Open();
  // The delay is worked out anew at each opening, which is how the pace rises during play.
  ieStartSource = waitSeconds(Delay(), [this] {
    if (!finished && !HasEnded()) StartSource();
  });
}

ItemSource* GameSources::GetSource(int64_t id) {
  for (const auto& s : sources)
    if (s && s->instanceId() == id) return s.get();
  return nullptr;
}

// Picks the closest worker in x and y that is not in busyList; on equal distances the earlier one
// in the list wins. Returns null when all are busy, and the tap then has no effect.
ItemWalker* GameSources::GetFreeWalker(engine::Vec3 position) {
  ItemWalker* best = nullptr;
  float bestDist = 0;
  for (const auto& w : walkers) {
    if (!w || std::find(busyList.begin(), busyList.end(), w) != busyList.end()) continue;
    const float d = distXY(w->object().position(), position);
    if (!best || d < bestDist) {
      best = w.get();
      bestDist = d;
    }
  }
  return best;
}

void GameSources::OnSourceTap(int64_t id) {
  if (inert || !IsRunning()) return;
  ItemSource* source = GetSource(id);
  if (!source) return;
  engine::log::info(source->object().name() + " tapped");
  engine::Object* place = source->place.get();
  // The distance is measured to the spot where the worker will stand, when the source has one, not
  // to the leak itself.
  const engine::Vec3 at = place ? place->position() : source->object().position();
  if (ItemWalker* w = GetFreeWalker(at)) WalkTo(*w, *source);
}

void GameSources::WalkTo(ItemWalker& walker, ItemSource& source) {
  walker.SetTrigger("walk");
  walker.playAudio(walker.walkAudio);
  // Marked busy before the walk begins, so a tap during the walk or the work cannot pick this
  // worker again.
  busyList.emplace_back(&walker);
  engine::Object* place = source.place.get();
  engine::Vec3 target = place ? place->position() : source.object().position();
  engine::Object& w = walker.object();
  face(w, target.x);
  target.z = GetZ(target);
  // The end of the move hands back only the worker's object, so the leak it was sent to is kept
  // here under that object.
  trips_[&w] = engine::Handle<ItemSource>(&source);
  engine::AnimArgs a;
  // Constant speed whatever the distance: 500 units at 1000 take half a second. The change of
  // depth adds no time, and a speed of zero or less gives a move of no length instead of a
  // division by zero.
  a.time = walkerSpeed > 0 ? distXY(w.position(), target) / walkerSpeed : 0;
  a.ease = engine::EaseType::linear;
  a.onComplete = "WalkToComplete";
  a.onCompleteArg = engine::CallArg(&w);
  a.onCompleteTarget = &object();
  engine::anim::moveTo(&w, target, a);
}

void GameSources::WalkToComplete(engine::Object* walkerObject) {
  if (!walkerObject) return;
  auto trip = trips_.find(walkerObject);
  if (trip == trips_.end()) return;
  engine::Handle<ItemSource> source = trip->second;
  // The entry is removed once read, so a repeated call for the same walk finds no trip and stops
  // above.
  trips_.erase(trip);
  auto* walker = walkerObject->getComponent<ItemWalker>();
  if (!walker || !source) return;
  face(*walkerObject, source->object().position().x);
  const float dy = source->object().position().y - walkerObject->position().y;
  // The height of the leak above the worker chooses the gesture: under 10 is down, over 50 is up,
  // and 10 to 50 inclusive is front, so a leak 30 higher gives do-front.
  const char* trigger = dy < 10 ? "do-down" : dy > 50 ? "do-up" : "do-front";
  engine::log::info(trigger);
  walker->SetTrigger(trigger);
  walker->playAudio(walker->actionAudio);
  // The leak stays open during this second of work. Both are held as handles, since either object
  // may be gone when the wait ends, and the worker becomes free only afterwards.
  waitSeconds(1, [this, source, w = engine::Handle<ItemWalker>(walker)] {
    if (ItemSource* s = source.get()) s->Close();
    std::erase(busyList, w);
  });
}

void GameSources::showProgress() {
  if (!interFace) return;
  // The kept part is the number of sources less their summed fill: four sources with a total fill
  // of 1 keep 3, which shows as 50%.
  const int v = CalcProgress(static_cast<float>(sources.size()) - FillCount());
  interFace->SetProgressCircle(CalcProgress(static_cast<float>(sources.size())), v, std::to_string(v) + "%");
  interFace->SetStars(currStars());
}

void GameSources::Update_This() {
  if (inert || !IsRunning()) return;
  showProgress();
  const double elapsed = world().time() - startTime;
  if (ProgressBar* bar = progressTime.get()) bar->SetCount(static_cast<float>(elapsed));
  // Loss is tested before the time, so a level with no stars left in its last update is lost, not
  // won.
  if (currStars() <= 0) {
    finished = true;
    GameFail();
    return;
  }
  if (elapsed >= gameTime) {
    // Set before the result is shown, so that an opening still waiting in StartSource does
    // nothing.
    finished = true;
    for (const auto& s : sources) s->Close();
    const auto missed = RecordLocalization::getStringLoc("missed").getString();
    // The share is rounded to a whole percent: a fill rate of 0.237 reads as 24%, after the
    // localized word or plain "missed" when there is none.
    const std::string text =
        missed.value_or("missed") + " " + std::to_string(std::lrint(FillRate() * 100)) + "%";
    GameWin(currStars(), text);
  }
}

int GameSources::currStars() {
  if (inert || sources.empty()) return 0;
  // A hair of slack so that a kept share of exactly 0.7 reads as 0.7.
  return StarRules::byKeptShare(1 - FillRate() + 1e-5f);
}

// Sums the fill of the sources that still exist. FillRate divides by the full list, so a source
// that is gone counts as one with no fill.
float GameSources::FillCount() const {
  float sum = 0;
  for (const auto& s : sources)
    if (s) sum += s->FillRate();
  return sum;
}

float GameSources::FillRate() const { return sources.empty() ? 0 : FillCount() / static_cast<float>(sources.size()); }

// Maps a kept amount to percent with half the sources as zero: of four sources, 4 gives 100, 3
// gives 50 and 2 gives 0. Less than half gives a negative number, as nothing is clamped.
int GameSources::CalcProgress(float count) const {
  const float n = static_cast<float>(sources.size());
  if (n <= 0) return 0;
  return static_cast<int>(std::lrint((count - 0.5f * n) * 100 / (n - 0.5f * n)));
}

float GameSources::Delay() const {
  // With the default times, 30 of 60 seconds gives 0.5 and a delay of 3 seconds. The clamp keeps
  // the delay between the two settings once the time has passed.
  const double p = std::clamp((world().time() - startTime) / gameTime, 0.0, 1.0);
  return delayMax - static_cast<float>(p) * (delayMax - delayMin);
}

float GameSources::GetZ(engine::Vec3 position) const {
  // Sources all at one height (or a single one) have no depth range: the near depth.
  if (yFar - yNear <= 0) return zNear;
  // Straight line between the two depths: with heights from -100 to 100 and the default depths, a
  // height of 0 gives 20 - 10 * 100 / 200 = 15. Positions outside the heights run on past zFar or
  // zNear.
  return zFar - (zFar - zNear) * (yFar - position.y) / (yFar - yNear);
}

float GameSources::Rate(int stars) {
  switch (stars) {
    case 1: return 0.5f;
    case 2: return 0.6f;
    case 3: return 0.7f;
    default: return 0;
  }
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameSources, game::Game, "GameSources") {
  using T = game::GameSources;
  t.setting("progressTime", &T::progressTime);
  t.setting("progressFail", &T::progressFail);
  t.setting("walkers", &T::walkers);
  t.setting("walkerSpeed", &T::walkerSpeed);
  t.setting("sources", &T::sources);
  t.setting("gameTime", &T::gameTime);
  t.setting("delayMax", &T::delayMax);
  t.setting("delayMin", &T::delayMin);
  t.setting("zFar", &T::zFar);
  t.setting("zNear", &T::zNear);
  // WalkTo names this method as text for the end of its move, so a rename must be made in both
  // places.
  t.call("WalkToComplete", &T::WalkToComplete);
}
