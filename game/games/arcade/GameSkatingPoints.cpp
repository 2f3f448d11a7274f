/*
 * Plays timed rounds in which the skater has to reach the one point named by text and voice.
 * StartRound draws the target and shows all points faintly, and Update_This ends the round through
 * StopRound with true for a hit or false for a time-out. A miss schedules the next round directly,
 * while a hit goes through the skater's fade-out, StopRoundComplete and StopRoundCompleteIE first.
 * currPointIndex and playerSpeed carry the reached point and the old motion across that pause.
 */
#include "game/games/arcade/GameSkatingPoints.h"

#include <utility>

#include "engine/anim/ValueAnimations.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/behaviours/ObjectInfo.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/sprites/ObjectText.h"
#include "game/games/common/StarDisplay.h"

namespace game {

namespace {

engine::AnimArgs linearFade(double time) {
  engine::AnimArgs a;
  a.time = time;
  a.ease = engine::EaseType::linear;
  return a;
}

}  // namespace

// Eases the level by its fails in a row. With step times of 6 and 10, two or three fails raise the
// minimum to 8 and four or more raise it to 10; both cases add two allowed mistakes. The changes
// are made to the settings themselves, so a second call would add to the first.
void GameSkatingPoints::correctParams() {
  const RecordLevel* level = GetCurrLevel();
  const int fails = level ? ACCOUNT::GetFailsInRow(level->id) : 0;
  if (fails < 2) return;
  maxFailCount += 2;
  stepTimeMin = fails <= 3 ? (stepTimeMin + stepTimeMax) / 2 : stepTimeMax;
}

void GameSkatingPoints::showTask(const std::string& text) {
  if (ObjectText* t = txtTask.get()) {
    t->setTextAll(text);
    t->redraw();
  }
}

engine::Object* GameSkatingPoints::targetPoint() const {
  // The index is -1 until the first round starts. Callers must also expect null for a point whose
  // object is gone.
  if (currPointIndex < 0 || currPointIndex >= static_cast<int>(points.size())) return nullptr;
  return points[static_cast<size_t>(currPointIndex)].get();
}

void GameSkatingPoints::Init() {
  correctParams();
  rndCorrectAudios = Randomizer(static_cast<int>(correctAudios.size()));
  rndWrongAudios = Randomizer(static_cast<int>(wrongAudios.size()));
  if (engine::Object* t = findWithNameDeep(txtTaskName)) txtTask = t->getComponent<ObjectText>();
  showTask(kNoTask);
  points.clear();
  for (engine::Object* p : GetChildsList(&object(), pointsContainer)) {
    ObjBase::SetAlpha(p, 0);
    p->setActive(false);
    points.emplace_back(p);
  }
  rndPoints = Randomizer(static_cast<int>(points.size()));
  initSkater();
  // StopRound draws from these lists without testing their size, so an empty one has to be caught
  // here.
  if (points.empty() || correctAudios.empty() || wrongAudios.empty()) {
    engine::log::error(object().name() + ": the rink needs points under \"" + pointsContainer +
                       "\" and both praise and wrong sounds; the game does nothing");
    inert_ = true;
  }
}

void GameSkatingPoints::StartRound() {
  stepStartTime = world().time();
  stepEndTime = stepStartTime + roundTime();
  currPointIndex = rndPoints.GetRandom();
  for (const engine::ObjectRef& p : points)
    if (engine::Object* o = p.get()) {
      // The points were switched off in Init and stay on from here; later rounds only change their
      // alpha.
      o->setActive(true);
      engine::anim::fadeTo(o, kFaintAlpha, linearFade(1));
    }
  playGlide();
  engine::Object* target = targetPoint();
  ObjectInfo* info = target ? target->getComponent<ObjectInfo>() : nullptr;
  if (info) {
    // The task is written in Russian whatever the language; the voice follows it.
    showTask(info->txt_rus);
    playAudio(info->getAudio());
  } else {
    engine::log::warningOnce(object().name() + ": a point has no ObjectInfo to name it");
  }
  SendMessage(onStartRoundMessage);
  // canPush reads this flag, so pushes are accepted from here until StopRound clears it.
  roundStarted = true;
}

void GameSkatingPoints::Update_This() {
  updateFacing();
  if (!roundRunning() || !IsRunning()) return;
  if (roundTimeLeft() <= 0) {
    StopRound(false);
    return;
  }
  engine::Object* target = targetPoint();
  engine::Object* skater = skaterObject();
  if (!target || !skater) return;
  const engine::Vec3 a = target->position(), b = skater->position();
  if (engine::Vec2{a.x - b.x, a.y - b.y}.length() < pointRadius) StopRound(true);
}

void GameSkatingPoints::StopRound(bool correct) {
  roundStarted = false;
  stepStartTime = stepEndTime = -1;
  showTask(kNoTask);
  engine::Object* target = targetPoint();
  // After a hit the target goes to full alpha while the rest vanish; after a miss the target
  // vanishes with them.
  for (const engine::ObjectRef& p : points)
    if (engine::Object* o = p.get()) engine::anim::fadeTo(o, correct && o == target ? 1.0f : 0.0f, linearFade(0.5));
  const std::vector<engine::SoundRef>& sounds = correct ? correctAudios : wrongAudios;
  Randomizer& bag = correct ? rndCorrectAudios : rndWrongAudios;
  const engine::SoundRef clip = sounds[static_cast<size_t>(bag.GetRandom())];
  // Stays 0 when the audio service has no such clip, and the next step then follows without
  // waiting for a sound.
  double length = 0;
  if (auto c = world().service<engine::Audio>().clip(clip.name)) length = c->length();
  ProgressBar* bar = progress.get();
  if (correct) {
    if (engine::Rigidbody* body = player.get()) {
      // The speed must be saved before it is zeroed, since StopRoundCompleteIE gives it back to
      // the body.
      playerSpeed = body->velocity();
      body->setVelocity({});
      body->sleep();
      engine::AnimArgs vanish = linearFade(0.5);
      vanish.onComplete = "StopRoundComplete";
      // The praise's length travels with the fade and comes back as the delay of
      // StopRoundComplete, so the skater stays hidden for the half-second fade's end plus that
      // length.
      vanish.onCompleteArg = length;
      vanish.onCompleteTarget = &object();
      engine::anim::fadeTo(&body->object(), 0, vanish);
    }
    ++count;
    if (bar) bar->SetCount(static_cast<float>(count));
  } else {
    ++failCount;
    if (bar) bar->SetCross(count);
    ++count;
    if (bar) bar->SetCount(static_cast<float>(count));
    StarDisplay::showTriesLeft(*this, maxFailCount, failCount);
    // This must follow both increments, as the miss just counted may be the last one allowed or
    // the last round.
    if (failCount < maxFailCount && count < maxCount) StartRoundAfter(length);
    else GameOver(length);
  }
  playAudio(clip);
  setTimeCounter(-1);
}

void GameSkatingPoints::StopRoundComplete(double delay) {
  waitSeconds(delay, [this] { StopRoundCompleteIE(); });
}

void GameSkatingPoints::StopRoundCompleteIE() {
  // currPointIndex has not changed since the hit, so this is still the lit point; the next
  // StartRound draws a new one.
  if (engine::Object* target = targetPoint()) engine::anim::fadeTo(target, 0, linearFade(0.5));
  if (engine::Rigidbody* body = player.get()) {
    engine::anim::fadeTo(&body->object(), 1, linearFade(0.5));
    body->wakeUp();
    body->setVelocity(playerSpeed);
  }
  // Only count is tested, because a hit leaves failCount as it was.
  if (count < maxCount) StartRoundAfter(1);
  else GameOver(1);
}

void GameSkatingPoints::remixPoints() {
  const int n = static_cast<int>(points.size());
  auto& random = world().random();
  // Stopping at half the list keeps i + 1 below n: five points give i = 0 and 1, with partners
  // from 1 to 4 and 2 to 4, and a single point gives no swap. Only positions change hands, so the
  // order in the list and currPointIndex stay valid.
  for (int i = 0; i < n / 2; ++i) {
    const int j = random.rangeInt(i + 1, n);
    engine::Object* a = points[static_cast<size_t>(i)].get();
    engine::Object* b = points[static_cast<size_t>(j)].get();
    if (!a || !b) continue;
    const engine::Vec3 pa = a->localPosition();
    a->setLocalPosition(b->localPosition());
    b->setLocalPosition(pa);
  }
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameSkatingPoints, game::SkatingGame, "GameSkatingPoints") {
  using T = game::GameSkatingPoints;
  t.setting("onStartRoundMessage", &T::onStartRoundMessage);
  t.setting("correctAudios", &T::correctAudios);
  t.setting("wrongAudios", &T::wrongAudios);
  t.setting("pointsContainer", &T::pointsContainer);
  t.setting("txtTaskName", &T::txtTaskName);
  t.setting("pointRadius", &T::pointRadius);
  t.setting("rinkRange", &T::rinkRange);
  // The fade in StopRound calls this by its text name, so the two strings must stay equal.
  t.call("StopRoundComplete", &T::StopRoundComplete);
}
