/*
 * Adds a spoken task to the maze walk: reach the named point, then get the next one. StartGame
 * draws the first point, and HideCloud hides the cloud and schedules showTask, which displays and
 * speaks the task. When a step ends near the asked point, OnSuccess draws the next one and calls
 * HideCloud again, until the count equals the number of points. nPoint links these steps and is -1
 * until a playable game starts.
 */
#include "game/games/paths/GameLabirinthCheckPoints.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "game/behaviours/ObjectInfo.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/sprites/ObjectText.h"

namespace game {

// Later code uses the points, the cheers and the text without full checks of its own, so anything
// missing here makes the game inert and StartGame then draws no point.
void GameLabirinthCheckPoints::Init_This() {
  bool pointsOk = !points.empty();
  for (const auto& p : points) pointsOk = pointsOk && p;
  if (!pointsOk) return goInert("the check points are missing");
  if (audioSuccess.empty()) return goInert("the cheers (audioSuccess) are missing");
  if (engine::Animator* cloud = textCloud.get()) txtTask = cloud->object().getComponentInChildren<ObjectText>(true);
  if (!txtTask) return goInert("the task cloud has no text");
}

engine::Object* GameLabirinthCheckPoints::dictorObject() const {
  engine::Animator* d = dictor.get();
  return d ? &d->object() : nullptr;
}

void GameLabirinthCheckPoints::StartGame() {
  GameLabirinth::StartGame();
  // Returning here leaves nPoint at -1, which keeps showTask and OnSuccess from indexing the
  // points.
  if (!Playable()) return;
  rndPoints.emplace(static_cast<int>(points.size()));
  nPoint = rndPoints->GetRandom();
  HideCloud();
  if (ProgressBar* bar = progress.get()) bar->Init(static_cast<int>(points.size()), 0);
}

void GameLabirinthCheckPoints::HideCloud() {
  if (engine::Animator* cloud = textCloud.get()) cloud->setTrigger("hide");
  IEShowCloud(kTaskDelay);
}

void GameLabirinthCheckPoints::IEShowCloud(double delay) {
  waitSeconds(delay, [this] { showTask(); });
}

void GameLabirinthCheckPoints::showTask() {
  // This runs after a delay, in which the level may have ended.
  if (!IsRunning() || nPoint < 0) return;
  ObjectInfo* info = points[nPoint].get();
  if (ObjectText* txt = txtTask.get()) {
    txt->setTextAll(info->getText());
    txt->redraw();
  }
  if (engine::Animator* cloud = textCloud.get()) cloud->setTrigger("show");
  if (engine::Animator* d = dictor.get()) d->setTrigger("talking");
  PlayAudio(dictorObject() ? dictorObject() : &object(), info->getAudio());
}

void GameLabirinthCheckPoints::onGoComplete() {
  if (!IsRunning()) {
    standStill();
    return;
  }
  GameLabirinth::onGoComplete();
  // The base step can itself end the level through its item rules, and a point must not be
  // credited after that.
  if (!IsRunning()) return;
  engine::Object* w = walkerObject();
  // GetPointIndex answers -1 for a miss, which would equal an nPoint of -1, hence the extra test
  // for a real point.
  if (w && GetPointIndex(w->position()) == nPoint && nPoint >= 0) OnSuccess();
}

int GameLabirinthCheckPoints::GetPointIndex(engine::Vec3 pos) const {
  // The asked point is tested on its own, so that another point in reach
  // cannot hide it.
  if (nPoint < 0 || nPoint >= static_cast<int>(points.size())) return -1;
  const ObjectInfo* p = points[nPoint].get();
  if (!p) return -1;
  const engine::Vec3 q = p->object().position();
  // Depth is ignored and the bound is included: with a radius of 20, an offset of 12 and 16 gives
  // a distance of exactly 20 and counts.
  return std::hypot(q.x - pos.x, q.y - pos.y) <= pointRadius ? nPoint : -1;
}

// The reached point has to be hidden before nPoint is drawn anew, or the wrong one would vanish.
// With three points, the first two successes lead to another task and the third to the win.
void GameLabirinthCheckPoints::OnSuccess() {
  points[nPoint]->object().setActive(false);
  engine::Object* who = dictorObject() ? dictorObject() : &object();
  // The index is valid only for a list that is not empty, which Init_This has ensured.
  const auto& cheer = audioSuccess[engine::Random::global().below(static_cast<int>(audioSuccess.size()))];
  engine::SoundSource* voice = PlayAudio(who, cheer);
  if (engine::Animator* d = dictor.get()) d->setTrigger("success");
  nPoint = rndPoints->GetRandom();
  ++count;
  if (ProgressBar* bar = progress.get()) bar->SetCount(static_cast<float>(count));
  if (count < static_cast<int>(points.size())) {
    HideCloud();
    return;
  }
  finished = true;
  // The win waits for the cheer plus one second: a clip of 2.5 seconds gives 3.5, and no voice
  // gives 1.
  const double cheerLength = voice ? voice->clipLength() : 0;
  waitSeconds(cheerLength + 1, [this] { GameWin(); });
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameLabirinthCheckPoints, game::GameLabirinth, "GameLabirinthCheckPoints") {
  using T = game::GameLabirinthCheckPoints;
  t.setting("progress", &T::progress);
  t.setting("points", &T::points);
  t.setting("pointRadius", &T::pointRadius);
  t.setting("textCloud", &T::textCloud);
  t.setting("dictor", &T::dictor);
  t.setting("audioSuccess", &T::audioSuccess);
  t.call("OutTask", &T::OutTask);
}
