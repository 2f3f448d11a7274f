/*
 * Slides a row of places under a walker who keeps returning to one base spot. onStep and onJump
 * move the row by one or two place sizes; onMoveComplete then refills it, looks for a place at the
 * walker and either accepts it or calls OnFailStep. Update_This also fails a standing walker whose
 * place stops being available. isMoving holds back taps and that check during a slide, and
 * prevStep keeps the place to return to after a mistake.
 */
#include "game/games/arcade/GameStepJump.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/arcade/GameStepJump_Step.h"
#include "game/games/common/ClipLengths.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"

namespace game {

using engine::Object;
using engine::Vec3;

namespace {
constexpr int kDrawsForKind = 8;  // draws for the wanted kind before any place will do
GameStepJump_Step* placeOf(Object* o) { return o ? o->getComponent<GameStepJump_Step>() : nullptr; }
int lengthOf(Object* o) {
  GameStepJump_Step* s = placeOf(o);
  return s ? s->length() : 1;
}
}  // namespace

void GameStepJump::Init() {
  // The longest prototype decides how far UpdateSteps builds past the screen edge and how long a
  // place may be after a single one.
  for (const auto& p : stepProtos)
    if (GameStepJump_Step* s = placeOf(p.get())) maxStepsCount = std::max(maxStepsCount, s->length());
  for (const auto& p : stepProtos)
    if (Object* o = p.get()) o->setActive(false);

  Object* walker = findWithNameDeep(walkerName);
  progress = Lookups::progressBar(*this);
  progressFail = Lookups::failBar(*this);
  std::string missing;
  if (!walker) missing = "walker \"" + walkerName + "\"";
  else if (!progress || !progressFail) missing = "bars \"PROGRESS\" and \"PROGRESS-FAIL\"";
  else if (std::none_of(stepProtos.begin(), stepProtos.end(), [](const auto& p) { return placeOf(p.get()); }))
    missing = "place prototypes";
  else if (!(stepSize > 0)) missing = "positive place size";
  // Leaving here keeps the buttons unbound and the row unbuilt, and inert_ stops Update_This and
  // onMove. The size test matters because UpdateSteps divides by stepSize.
  if (!missing.empty()) {
    engine::log::warningOnce(object().name() + ": no " + missing + "; the walker stays");
    inert_ = true;
    return;
  }
  Menu::attachTapAction(&object(), "button-jump", engine::bindWeak(this, &GameStepJump::onJump));
  Menu::attachTapAction(&object(), "button-step", engine::bindWeak(this, &GameStepJump::onStep));

  walkerObj = walker;
  walkerBasePos = walker->position();
  Game::setAnimation(walker, clipIdle);

  Object* row = world().createObject("STEPS", &object());
  // The row starts at the walker's x, so the first place, built at offset 0, lies under the walker
  // and FindStep can find it there.
  row->setPosition(walkerBasePos + Vec3{0, 0, 5});
  steps = row;
  UpdateSteps();
  // The walker starts on the first place (without riding on it).
  currStep = FindStep(walkerBasePos);

  progress->Init(maxCount, 0);
  progressFail->Init(maxFailCount, static_cast<float>(maxFailCount));
  StarDisplay::initFails(*this, maxFailCount);
}

// ---- The row -----------------------------------------------------------------------

void GameStepJump::UpdateSteps() {
  Object* row = steps.get();
  if (!row) return;
  auto& input = world().service<engine::Input>();
  const float w = TouchObject::screenToWorldX(static_cast<float>(input.screenWidth()));
  const float xl = -w / 2, xr = w / 2;

  Vec3 p = row->position();
  int lastLen = 1;
  // With an empty row this makes the first place asked for a still one.
  bool lastMoving = true;
  std::vector<Object*> gone;
  Object* last = nullptr;
  for (Object* child : row->children()) {
    const int k = lengthOf(child);
    const float x = child->position().x;
    // Longer places are kept further out: with a place size of 100, a place of length 2 goes only
    // when it is more than 500 past the edge.
    const float reach = 2 * stepSize + stepSize * static_cast<float>(k + 1);
    if ((stepDir < 0 && x > xr + reach) || (stepDir > 0 && x < xl - reach)) {
      // Only collected here and deleted after the loop, so the list of children does not change
      // while it is being walked.
      gone.push_back(child);
      continue;
    }
    if (!last || (stepDir < 0 ? x < last->position().x : x > last->position().x)) last = child;
  }
  if (last) {
    lastLen = lengthOf(last);
    GameStepJump_Step* s = placeOf(last);
    lastMoving = s ? s->moving : true;
    // The next free spot begins after the whole length of the last place, not one size further on.
    p = last->position() + Vec3{stepDir * stepSize * static_cast<float>(lastLen), 0, 0};
  }
  for (Object* o : gone) ObjBase::Delete(o);

  // The distance still to fill, up to two place sizes past the edge. For a size of 100, a right
  // edge at 500 and a free spot at 350 it is 350, so m is 4; zero or less means the row is long
  // enough.
  const float room = stepDir < 0 ? p.x - (xl - 2 * stepSize) : (xr + 2 * stepSize) - p.x;
  if (room <= 0) return;
  const int m = static_cast<int>(std::ceil(room / stepSize));
  int prevLen = lastLen;
  bool prevMoving = lastMoving;
  // o counts place sizes, not places, and grows by each place's length. The extra 2 *
  // maxStepsCount builds further than needed: with m = 4 and a longest place of 2, places are
  // added until 8 sizes are covered.
  for (int o = 0; o < m + 2 * maxStepsCount;) {
    // A moving place is asked for only after a still one, and then about half the time.
    const bool moving = prevMoving ? false : world().random().range(-1, 1) > 0;
    // After a place longer than 1 the next may not be longer than it; after a single one any
    // length goes. With a longest place of 4, a length of 2 allows up to 2 next and a length of 1
    // allows up to 4.
    const int limit = prevLen <= 1 ? maxStepsCount : prevLen;
    Object* place = GetStep(moving, limit);
    if (!place) {
      engine::log::warningOnce(object().name() + ": no place qualifies at " + std::to_string(count) +
                               " places; the row ends here");
      // onMove refuses all taps once this is set, so the walker cannot run off the end of the row.
      noPlace_ = true;
      return;
    }
    // True only for the first place built, which gives OnFailStep somewhere to return to from the
    // start.
    if (!prevStep) {
      prevStep = placeOf(place);
      engine::log::info("prevStep=" + place->name());
    }
    place->setPosition(p + Vec3{stepDir * stepSize * static_cast<float>(o), 0, 0});
    place->setParent(row, true);
    prevLen = lengthOf(place);
    GameStepJump_Step* s = placeOf(place);
    prevMoving = s && s->moving;
    o += prevLen;
  }
}

// Copies a random prototype that fits both the progress of the level and the length limit, or
// returns null when none does. The wanted kind is a preference, so the caller must read the real
// kind from the copy.
Object* GameStepJump::GetStep(bool moving, int maxSteps) {
  // Progress decides which prototypes are open: a count of 5 out of 20 gives 0.25, which bars one
  // that starts at 0.3. Both ends of a prototype's range are included.
  const float s = maxCount > 0 ? static_cast<float>(count) / static_cast<float>(maxCount) : 1.0f;
  std::vector<Object*> candidates;
  bool anyMoving = false;
  for (const auto& ref : stepProtos) {
    GameStepJump_Step* st = placeOf(ref.get());
    if (!st || st->wayRateFrom > s || s > st->wayRateTo || st->length() > maxSteps) continue;
    candidates.push_back(ref.get());
    anyMoving = anyMoving || st->moving;
  }
  if (candidates.empty()) return nullptr;
  auto draw = [&] { return candidates[static_cast<size_t>(world().random().rangeInt(0, static_cast<int>(candidates.size())))]; };
  Object* proto = draw();
  // Of the wanted kind when one comes up in a few draws, else the last drawn.
  for (int i = 1; i < kDrawsForKind && anyMoving && placeOf(proto)->moving != moving; ++i) proto = draw();
  ++stepItemCount;
  Object* copy = world().clone(proto, proto->parent());
  // The prototypes were switched off in Init, so the copy has to be switched on.
  copy->setActive(true);
  copy->setName(proto->name() + "-" + std::to_string(stepItemCount));
  return copy;
}

// ---- Moves -------------------------------------------------------------------------

float GameStepJump::walkTime(const engine::ClipRef& clip) {
  const double len = ClipLengths::clip(walkerObj.get(), clip);
  // A clip of no known length still needs a slide that takes time, here 0.4 seconds.
  return len > 0 ? static_cast<float>(len) : 0.4f;
}

void GameStepJump::onStep() { onMove(clipStep, onStepAudio, stepSize); }
void GameStepJump::onJump() { onMove(clipJump, onJumpAudio, 2 * stepSize); }

void GameStepJump::onMove(const engine::ClipRef& clip, const engine::SoundRef& audio, float dx) {
  Object* walker = walkerObj.get();
  Object* row = steps.get();
  if (inert_ || noPlace_ || isMoving || !IsRunning() || !walker || !row) return;
  // Kept only when there is a current place, so an older place to return to is not overwritten
  // with null.
  if (currStep) prevStep = currStep;
  currStep = nullptr;
  playAudio(audio);
  // The walker is taken off its place first; as a child of the row it would be carried along and
  // never change places.
  walker->setParent(&object(), true);
  Game::setAnimation(walker, clip);

  engine::AnimArgs a;
  a.time = walkTime(clip);
  a.ease = engine::EaseType::linear;
  a.local = true;
  a.onComplete = "onMoveComplete";
  a.onCompleteTarget = engine::ObjectRef(&object());
  // The row moves against stepDir, so the walker seems to go forward: with stepDir 1 and a size of
  // 100, a jump shifts the row by -200.
  engine::anim::moveTo(row, row->localPosition() + Vec3{-stepDir * dx, 0, 0}, a);
  isMoving = true;
}

// Compares x only and returns the first child closer than stepRadius, or null over a gap. Height
// and depth play no part, so walker and places need not share them.
GameStepJump_Step* GameStepJump::FindStep(Vec3 pos) {
  Object* row = steps.get();
  if (!row) return nullptr;
  for (Object* child : row->children())
    if (GameStepJump_Step* s = placeOf(child); s && std::fabs(s->GetPlace().x - pos.x) < stepRadius) return s;
  return nullptr;
}

// Decides the result of a slide. isMoving stays true on the ways out through a mistake or a
// correction and is cleared here only for an accepted place.
void GameStepJump::onMoveComplete() {
  Object* walker = walkerObj.get();
  if (!walker) return;
  UpdateSteps();
  GameStepJump_Step* p = FindStep(walker->position());
  Game::setAnimation(walker, clipIdle, 1);
  // The walker has moved since it was put back, so its place is again subject to the check in
  // Update_This.
  putBackOn_ = nullptr;
  if (!IsRunning()) return;
  if (!p) {
    engine::log::info("step == null");
    OnFailStep();
    return;
  }
  currStep = p;
  p->Attach(walker);
  playAudio(onCorrectAudio);
  // On a still place the walker must be near its base spot again before the place is counted, so
  // this pass leaves count alone and slides the row. A moving place is let through, since it would
  // carry the walker off again.
  if (!p->moving && (walker->position() - walkerBasePos).length() > stepRadius) {
    CorrectWalkerPlace();
    return;
  }
  isMoving = false;
  // A place counts by its length, so the total can step over the goal: 19 plus 2 gives 21 of 20,
  // which is why the test below is not for equality.
  count += p->length();
  if (ProgressBar* bar = progress.get()) bar->SetCount(static_cast<float>(count));
  if (count >= maxCount) {
    finished = true;
    GameWin(currStars(), "mistakes", failCount);
  }
}

void GameStepJump::CorrectWalkerPlace() {
  Object* walker = walkerObj.get();
  Object* row = steps.get();
  if (!walker || !row) return;
  // Shifting the row by the walker's own offset brings the walker back to base, because it rides
  // on a place of that row. An offset of 300 takes 0.3 seconds.
  const Vec3 v = walkerBasePos - walker->position();
  isMoving = true;
  engine::AnimArgs a;
  a.time = v.length() / 1000;
  a.ease = engine::EaseType::linear;
  a.local = true;
  a.onComplete = "onCorrectComplete";
  a.onCompleteTarget = engine::ObjectRef(&object());
  engine::anim::moveTo(row, row->localPosition() + v, a);
}

void GameStepJump::OnFailStep() {
  // Set at once so that Update_This does not count the same mistake again on its next run.
  isMoving = true;
  ++failCount;
  // This bar runs down from full: one mistake of three allowed leaves 2.
  if (ProgressBar* bar = progressFail.get()) bar->SetCount(static_cast<float>(maxFailCount - failCount));
  StarDisplay::showTriesLeft(*this, maxFailCount, failCount);
  playAudio(onFailAudio);
  if (failCount >= maxFailCount) {
    finished = true;
    // The fail sound plays to its end before the level is closed; with isMoving and finished set,
    // no move starts meanwhile.
    waitSeconds(ClipLengths::sound(world(), onFailAudio), [this] { GameFail(); });
    return;
  }
  if (GameStepJump_Step* back = prevStep.get()) {
    // The walker must be on the old place before CorrectWalkerPlace runs, which measures where the
    // walker is and relies on the row carrying it.
    back->Attach(walkerObj.get());
    // Exempts this place from the availability check until the next finished move, or a place that
    // is unavailable on return would cost another mistake straight away.
    putBackOn_ = back;
  }
  CorrectWalkerPlace();
  currStep = prevStep;
}

void GameStepJump::Update_This() {
  if (inert_ || isMoving || !IsRunning()) return;
  GameStepJump_Step* on = currStep.get();
  // Applies to a walker standing still: a place that stops being available under it costs a
  // mistake even without a tap.
  if (on && on != putBackOn_.get() && !on->IsAvailable()) OnFailStep();
}

int GameStepJump::currStars() { return StarRules::byMistakes(failCount, maxFailCount); }

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameStepJump, game::Game, "GameStepJump") {
  using T = game::GameStepJump;
  t.setting("walkerName", &T::walkerName);
  t.setting("clipIdle", &T::clipIdle);
  t.setting("clipStep", &T::clipStep);
  t.setting("clipJump", &T::clipJump);
  t.setting("stepProtos", &T::stepProtos);
  t.setting("segsContainer", &T::segsContainer);
  t.setting("stepSize", &T::stepSize);
  t.setting("stepRadius", &T::stepRadius);
  t.setting("stepDir", &T::stepDir);
  t.setting("maxCount", &T::maxCount);
  t.setting("maxFailCount", &T::maxFailCount);
  t.setting("onStepAudio", &T::onStepAudio);
  t.setting("onJumpAudio", &T::onJumpAudio);
  t.setting("onCorrectAudio", &T::onCorrectAudio);
  t.setting("onFailAudio", &T::onFailAudio);
  // The two slides give these names as text for their ends, so they must match the strings in
  // onMove and CorrectWalkerPlace.
  t.call("onMoveComplete", &T::onMoveComplete);
  t.call("onCorrectComplete", &T::onCorrectComplete);
}
