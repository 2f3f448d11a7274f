/*
 * Turns holding and releasing the slider into shots of the puck and keeps the score. Init finds
 * the scene objects and hands three callbacks to the puck's GameHockey_Item, which reports bumps,
 * border contacts and the end of a throw. A goal or a miss changes its count and sets
 * toUpdateProgress; Update_This then refreshes the bars and either restarts the puck or ends the
 * game. shaibaIsGlide ties these steps together: a shot sets it, a goal or a miss clears it, and
 * no new aim can begin in between.
 */
#include "game/games/arcade/GameHockeyThrow.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/arcade/GameHockey_Item.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"

namespace game {

void GameHockeyThrow::Init() {
  gates = findWithNameDeep(gatesName);
  engine::Object* puck = findWithNameDeep(shaibaName);
  if (puck) {
    auto* item = puck->getOrAddComponent<GameHockey_Item>();
    item->Init(engine::bindWeak(this, &GameHockeyThrow::onShaibaBump),
               engine::bindWeak(this, &GameHockeyThrow::onShaibaBorder),
               engine::bindWeak(this, &GameHockeyThrow::onShaibaStop), kMoveTime, kMinSpeed, kBorderTag);
    shaiba = item;
    // Kept before the first shot, because ThrowShaiba moves the puck to another parent and
    // RestartShaiba needs both values to put it back.
    shaibaParent = puck->parent();
    shaibaBasePosition = puck->localPosition();
    shaibaRigid = item->getRigidBody();
    if (engine::Object* line = createTrace(traceDotsCount)) {
      line->setParent(puck, false);
      line->setLocalPosition({0, 0, 1});
      trace = line;
    }
  }
  engine::Object* sliderObj = findWithNameDeep(sliderName);
  if (auto* touch = sliderObj ? sliderObj->getComponent<TouchObject>() : nullptr) {
    touch->onTouchActionExtern = engine::bindWeak(this, &GameHockeyThrow::onSliderTouch);
    slider = touch;
  }
  rndGoalAudio = Randomizer(static_cast<int>(onGoalAudio.size()));
  progressBar = Lookups::progressBar(*this);
  progressFail = Lookups::failBar(*this);
  if (ProgressBar* bar = progressBar.get()) bar->Init(maxCount, 0);
  if (ProgressBar* bar = progressFail.get()) bar->Init(maxFailCount, static_cast<float>(maxFailCount));
  StarDisplay::initFails(*this, maxFailCount);
  // The bars may be missing, as their handles are tested at each use, but these five may not. With
  // inert_ set no aim can begin, so no puck glides and onShaibaBump never picks from an empty
  // onGoalAudio.
  if (!gates || !shaiba || !slider || !traceDotProto || onGoalAudio.empty()) {
    engine::log::error(object().name() + ": the shots need \"" + gatesName + "\", \"" + shaibaName + "\", \"" +
                       sliderName + "\", a dot template and goal sounds; the game does nothing");
    inert_ = true;
  }
}

engine::Object* GameHockeyThrow::createTrace(int n) {
  engine::Object* line = world().createObject("TRACE", &object());
  engine::Object* proto = traceDotProto.get();
  for (int i = 0; i < n && proto; ++i) {
    engine::Object* dot = world().clone(proto, line);
    dot->setActive(true);
    dot->setLocalPosition({});
    // Dots shrink along the line: with n = 20 the first keeps its full scale and the last, i = 19,
    // has 1 - 0.9 * 19 / 20 = 0.145 of it.
    dot->setLocalScale(dot->localScale() * (1 - 0.9f * static_cast<float>(i) / static_cast<float>(n)));
    dot->setName(proto->name() + std::to_string(i + 1));
  }
  return line;
}

// Gives the flat offset from the puck's line to the gates at its full length, so callers scale it
// themselves. They must also accept the zero vector, which comes back when either object is gone.
engine::Vec3 GameHockeyThrow::getThrowDir() const {
  const engine::Object* g = gates.get();
  const engine::Object* line = trace.get();
  if (!g || !line) return {};
  engine::Vec3 d = g->position() - line->position();
  d.z = 0;
  return d;
}

void GameHockeyThrow::updateTrace() {
  engine::Object* line = trace.get();
  if (!line) return;
  const engine::Vec3 dir = getThrowDir();
  const float len = dir.length();
  const engine::Vec3 unit = len > 0 ? dir * (1 / len) : engine::Vec3{};
  const auto& dots = line->children();
  const float k = static_cast<float>(dots.size());
  // The first dot sits on the puck and the last stops one gap short of the gates: 20 dots over 400
  // units stand at 0, 20 and so on up to 380.
  for (size_t i = 0; i < dots.size(); ++i) dots[i]->setLocalPosition(unit * (len * static_cast<float>(i) / k));
}

void GameHockeyThrow::onSliderTouch() {
  if (!IsRunning() || inert_ || shaibaIsGlide) return;
  sliderTouched = true;
  if (engine::Object* line = trace.get()) line->setActive(true);
}

void GameHockeyThrow::ThrowShaiba(bool again) {
  GameHockey_Item* item = shaiba.get();
  if (!item) return;
  // Taken from its resting parent first, so that moving that parent no longer carries the puck in
  // flight.
  item->object().setParent(&object(), true);
  engine::Vec3 dir = getThrowDir();
  const float len = dir.length();
  // The speed is the same at whatever distance: an offset of (300, 400) has length 500 and with a
  // force of 100 gives (60, 80).
  const engine::Vec3 v = len > 0 ? dir * (shaibeThrowForce / len) : engine::Vec3{};
  if (again) {
    item->Push(v);
  } else {
    item->Throw(v);
    ++shots;
  }
  shaibaIsGlide = true;
  // A re-shot renews this too, which gives the puck time to get away before Update_This tests for
  // a return again.
  throwShaibaTime = world().time();
  playAudio(onThrowAudio);
}

void GameHockeyThrow::onShaibaBump(int64_t id, int64_t otherId) {
  if (!shaibaIsGlide || !IsRunning()) return;
  const engine::Object* g = gates.get();
  if (!g || static_cast<int64_t>(g->id()) != otherId) {
    onShaibaBorder(id);
    return;
  }
  // Cleared at once, so that a second contact with the gates, or the stop report that comes when
  // the puck has been put back and stands still, is not counted as well.
  shaibaIsGlide = false;
  playAudio(onGoalAudio[static_cast<size_t>(rndGoalAudio.GetRandom())]);
  ++count;
  toUpdateProgress = true;
}

void GameHockeyThrow::onShaibaBorder(int64_t /*id*/) {
  if (shaibaIsGlide && !onBumpAudios.empty()) playAudio(onBumpAudios);
}

void GameHockeyThrow::onShaibaStop(int64_t /*id*/) {
  engine::log::info("onShaibaStop");
  if (!shaibaIsGlide || !IsRunning()) return;
  shaibaIsGlide = false;
  playAudio(onFailAudio);
  toUpdateProgress = true;
  ++failCount;
  engine::log::info("Shaiba stopped");
}

void GameHockeyThrow::updateProgress() {
  toUpdateProgress = false;
  if (ProgressBar* bar = progressBar.get()) bar->SetCount(static_cast<float>(count));
  if (ProgressBar* bar = progressFail.get()) bar->SetCount(static_cast<float>(maxFailCount - failCount));
  StarDisplay::showTriesLeft(*this, maxFailCount, failCount);
  // Misses decide first: reaching maxFailCount loses the game whatever the goals.
  if (failCount < maxFailCount && count < maxCount) {
    RestartShaiba();
  } else if (failCount < maxFailCount) {
    finished = true;
    GameWin(currStars(), "mistakes", failCount);
  } else {
    finished = true;
    GameFail();
  }
}

void GameHockeyThrow::RestartShaiba() {
  engine::log::info("Restart");
  shaibaIsGlide = false;
  if (engine::Rigidbody* body = shaibaRigid.get()) body->setVelocity({});
  if (GameHockey_Item* item = shaiba.get()) {
    // The parent comes before the position, since shaibaBasePosition is local to that parent.
    item->object().setParent(shaibaParent.get(), false);
    item->object().setLocalPosition(shaibaBasePosition);
  }
  sliderTouched = false;
}

void GameHockeyThrow::Update_This() {
  if (!IsRunning() || inert_) return;
  // Settled before the aim is looked at, so the puck is back in place, and a game that has just
  // ended does nothing more in this frame.
  if (toUpdateProgress) {
    updateProgress();
    if (!IsRunning()) return;
  }
  engine::Rigidbody* body = shaibaRigid.get();
  GameHockey_Item* item = shaiba.get();
  // Finds a puck that has bounced back to its start. The time test keeps a fresh shot, still close
  // to the start, from being pushed again in every frame.
  if (shaibaIsGlide && body && item && body->velocity().length() > 0 &&
      world().time() - throwShaibaTime > GameHockey_Item::kLeastMoveTime) {
    const engine::Object* parent = shaibaParent.get();
    const engine::Vec3 start = (parent ? parent->position() : engine::Vec3{}) + shaibaBasePosition;
    if ((item->object().position() - start).length() < kBackToStart) ThrowShaiba(true);
  }
  if (!sliderTouched || shaibaIsGlide) return;
  // The dots are laid anew once the line has moved more than 0.1 from where they were last laid;
  // slow moves add up, as lastTracePos stays put until then.
  if (engine::Object* line = trace.get(); line && (line->position() - lastTracePos).length() > 0.1f) {
    lastTracePos = line->position();
    updateTrace();
  }
  if (!TouchObject::isGlobalTouch()) {
    sliderTouched = false;
    if (engine::Object* line = trace.get()) line->setActive(false);
    ThrowShaiba(false);
  }
}

int GameHockeyThrow::currStars() { return StarRules::byMistakes(failCount, maxFailCount); }

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameHockeyThrow, game::Game, "GameHockeyThrow") {
  using T = game::GameHockeyThrow;
  t.setting("traceDotProto", &T::traceDotProto);
  t.count("traceDotsCount", &T::traceDotsCount, engine::kMostCopies);
  t.setting("sliderName", &T::sliderName);
  t.setting("gatesName", &T::gatesName);
  t.setting("shaibaName", &T::shaibaName);
  t.setting("shaibeThrowForce", &T::shaibeThrowForce);
  t.setting("onThrowAudio", &T::onThrowAudio);
  t.setting("onBumpAudios", &T::onBumpAudios);
  t.setting("onGoalAudio", &T::onGoalAudio);
  t.setting("onFailAudio", &T::onFailAudio);
  t.setting("maxCount", &T::maxCount);
  t.setting("maxFailCount", &T::maxFailCount);
}
