/*
 * Runs a trip in steps over a grid whose rows scroll towards the viewer. OnDir picks the boat's
 * next column and MoveItems starts the animations of one step; when the boat's own move ends,
 * MoveItemsComplete settles what the boat met, drops the nearest row, adds a far one and either
 * opens the next step or ends the game. isBusy is held from the start of a step to its end, so
 * steps never overlap. Islands and rocks sit on alternating columns from row to row, and the
 * boat's limits in OnDir follow the same alternation through step.
 */
#include "game/games/arcade/GameIslands.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/Tintable.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/behaviours/FlyToTarget.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/common/StarDisplay.h"

namespace game {

using engine::Object;
using engine::Vec3;

namespace {
constexpr const char* kBonus = "BONUS";
constexpr const char* kObstacle = "OBSTACLE";
constexpr int kTraceDots = 10;
}  // namespace

void GameIslands::Init() {
  std::string missing;
  if (!boat) missing = "boat";
  else if (itemsProtos.empty() || obstaclesProtos.empty()) missing = "island and rock prototypes";
  else if (!traceDot) missing = "trace dot";
  else if (!progress) missing = "step bar \"progress\"";
  else if (stepY < 3 || stepX < 2) missing = "grid of at least 3 rows and 2 islands";
  if (!missing.empty()) {
    engine::log::warningOnce(object().name() + ": no " + missing + "; the boat stays in harbour");
    inert_ = true;
    return;
  }
  for (auto& p : itemsProtos)
    if (Object* o = p.get()) o->setActive(false);
  for (auto& p : obstaclesProtos)
    if (Object* o = p.get()) o->setActive(false);
  traceDot->setActive(false);
  rndIsland = std::make_unique<Randomizer>(static_cast<int>(itemsProtos.size()));
  rndObstacle = std::make_unique<Randomizer>(static_cast<int>(obstaclesProtos.size()));

  Object* b = boat.get();
  Vec3 p = GetPosition(boatStepX, boatStepY);
  p.z = b->position().z;
  b->setLocalPosition(p);
  boatScale = b->localScale();
  boatAnimator = b->getComponent<engine::Animator>();
  setTrigger("idle");

  progressWaterValue = progressWaterMax;
  if (interFace) {
    const int m = progressWaterMax;
    interFace->SetProgressCircle(m, m, std::to_string(m));
    // The star limits are turned from water left into water used: with a maximum of 10,
    // CalcWaterValue gives 5 and 8, so 5 and 2 are passed.
    interFace->InitStars(static_cast<float>(m), static_cast<float>(m - CalcWaterValue(2)),
                         static_cast<float>(m - CalcWaterValue(3)), 0);
  }
  progress->Init(totalSteps, 0);

  // One column more than the boat's positions 0 to 2 * stepX - 2, because CreateItems may put a
  // rock just right of the last island. The nearest row starts empty, so the first scroll has
  // somewhere to move the row before it.
  items.reset(stepY, 2 * stepX);
  for (int j = 0; j <= stepY - 2; ++j) CreateItems(j, -1);
  RedrawTrace();
  // Sets the clip's speed so that one play lasts exactly one step: a clip of 3 s with a moveTime
  // of 2 runs at 1.5.
  if (engine::ClipAnimation* waves = waveMove.get())
    if (auto* s = waves->current(); s && moveTime > 0) s->speed = static_cast<float>(s->length() / moveTime);
}

// ---- The grid ----------------------------------------------------------------------

float GameIslands::GetXRate(int j) const { return std::pow(std::min(1.0f, static_cast<float>(j) / static_cast<float>(stepY - 1)), 1.2f); }
float GameIslands::GetYRate(int j) const {
  const float r = std::min(1.0f, static_cast<float>(j) / static_cast<float>(stepY - 1));
  return r * r;
}
// Reaches 1 at row stepY - 2 and is not capped, so the nearest row is larger than life. With 4
// rows the scales are 0, about 0.44, 1 and about 1.63.
float GameIslands::GetScaleRate(int j) const { return std::pow(static_cast<float>(j) / static_cast<float>(stepY - 2), 1.2f); }
Vec3 GameIslands::GetScale(int j) const { return Vec3{1, 1, 1} * GetScaleRate(j); }

// Maps a column and a row to the view. Row 0 has no width, so its columns all meet in the middle
// of the top edge, and the last row spans the whole range. With the default settings row 2 lies at
// y = 260 - 660 * 4 / 9, about -33, and its columns are about 154 apart.
Vec3 GameIslands::GetPosition(int i, int j) const {
  const float w = range.width, h = range.height, yMax = range.y + range.height;
  const float rx = GetXRate(j);
  return {range.x + w / 2 - w * rx / 2 + w * rx * static_cast<float>(i) / static_cast<float>(2 * stepX - 2),
          yMax - h * GetYRate(j), 0};
}

// Gives the water level that must be exceeded for a number of stars. nearbyint rounds halves to
// even by default, so a maximum of 10 gives 8 for three stars (from 7.5) and 5 for two.
int GameIslands::CalcWaterValue(int stars) const {
  if (stars == 3) return static_cast<int>(std::nearbyint(progressWaterMax * 3 * 0.25));
  if (stars == 2) return static_cast<int>(std::nearbyint(progressWaterMax * 0.5));
  return 0;
}

// Fills one row. A negative stepNumber marks the opening rows, which take their parity from j and
// get no rock; later rows take it from the step, which carries the alternation on. With stepX = 3
// an even row has islands on columns 0, 2 and 4, an odd one on 1 and 3.
void GameIslands::CreateItems(int j, int stepNumber) {
  const int p = (stepNumber >= 0 ? stepNumber : j) % 2;
  const int odd = p > 0 ? 1 : 0;
  const int e = (odd ? 0 : 1) + 2 * stepX - 2;
  auto& rnd = world().random();
  bool made = false;
  for (int i = odd; i < e; i += 2) {
    if (rnd.range(0, 2) > 1) {
      CreateItem(i, j, itemsProtos, *rndIsland);
      made = true;
    }
  }
  // Integer division snaps the draw to an island column: with odd = 1 and e = 4, a draw of 1 gives
  // column 1, while 2 and 3 give column 3. Adding 1 to the result places a rock between the
  // islands.
  auto column = [&] { return 2 * (rnd.rangeInt(odd, e) / 2) + odd; };
  // No row is left without an island, even if every draw above fails.
  if (!made) CreateItem(column(), j, itemsProtos, *rndIsland);
  if (stepNumber >= 0) CreateItem(column() + 1, j, obstaclesProtos, *rndObstacle);
}

Object* GameIslands::CreateItem(int i, int j, std::vector<engine::ObjectRef>& protos, Randomizer& rnd) {
  Object* proto = protos[static_cast<size_t>(rnd.GetRandom())].get();
  if (!proto) return nullptr;
  Object* copy = world().clone(proto, proto->parent());
  copy->setActive(true);
  Vec3 p = GetPosition(i, j);
  p.z = proto->localPosition().z;
  copy->setLocalPosition(p);
  copy->setLocalScale(GetScale(j));
  items.put(i, j, copy);
  return copy;
}

// ---- Steering ------------------------------------------------------------------------

void GameIslands::OnDir(int dir) {
  if (inert_ || isBusy || !IsRunning()) return;
  // Even steps lead to odd columns and odd steps to even ones. With stepX = 3 the limits are 1 to
  // 3, then 0 to 4, so a boat at column 0 that is steered left is sent to column 1 instead and the
  // alternation holds.
  const int lower = step % 2 == 0 ? 1 : 0;
  const int upper = step % 2 == 0 ? 2 * stepX - 3 : 2 * stepX - 2;
  const int next = std::min(upper, std::max(lower, boatStepX + dir));
  const int d = next - boatStepX;
  boatStepX = next;
  Object* b = boat.get();
  // The sign of boatScale.x is the way the boat faces; boatFlipped reverses the test for a boat
  // drawn the other way round.
  const float facing = boatFlipped ? -static_cast<float>(d) : static_cast<float>(d);
  if (d != 0 && (boatScale.x > 0) != (facing > 0)) boatScale.x = -boatScale.x;
  b->setLocalScale(boatScale);
  MoveItems();
}

void GameIslands::setTrigger(const char* trigger) {
  if (engine::Animator* a = boatAnimator.get()) a->setTrigger(trigger);
}

void GameIslands::showWater() {
  if (!interFace) return;
  interFace->SetProgressCircle(progressWaterMax, progressWaterValue, std::to_string(progressWaterValue));
  interFace->SetStars(currStars());
}

void GameIslands::MoveItems() {
  if (isBusy) return;
  for (Object* t : {traceLeft.get(), traceRight.get()})
    if (t) t->setActive(false);
  if (engine::ClipAnimation* waves = waveMove.get()) waves->play();
  isBusy = true;
  ++step;
  if (ProgressBar* bar = progress.get()) bar->SetCount(static_cast<float>(step));
  // Water may reach 0 here without a loss, as the end is judged on arrival: a boat with 1 unit
  // sails on 0 and a bonus brings it to 2.
  progressWaterValue = std::max(0, progressWaterValue - 1);
  showWater();

  setTrigger("action");
  engine::AnimArgs a;
  a.time = moveTime;
  a.ease = engine::EaseType::linear;
  a.local = true;
  Object* b = boat.get();
  Vec3 target = GetPosition(boatStepX, boatStepY);
  target.z = b->localPosition().z;
  // The step ends with the boat's move, which every step has.
  engine::AnimArgs boatMove = a;
  boatMove.onComplete = "MoveItemsComplete";
  boatMove.onCompleteTarget = engine::ObjectRef(&object());
  engine::anim::moveTo(b, target, boatMove);

  // Scrolled before the targets are worked out, so each object is sent to the place of its new
  // row.
  items.scroll(+1);
  items.forEach([&](Object& o, int i, int j) {
    engine::anim::scaleTo(&o, GetScale(j), a);
    Vec3 p = GetPosition(i, j);
    p.z = o.localPosition().z - (j > boatStepY ? 20.0f : 0.0f);
    engine::anim::moveTo(&o, p, a);
  });
  if (!actionAudios.empty())
    playAudio(actionAudios[static_cast<size_t>(world().random().rangeInt(0, static_cast<int>(actionAudios.size())))]);
}

void GameIslands::MoveItemsComplete() {
  engine::log::info("MoveItemsComplete");
  setTrigger("idle");
  const engine::SoundRef* sound = nullptr;
  items.forEach([&](Object& o, int i, int j) {
    // Islands in the boat's row share its parity, so with the default start a bonus within this
    // reach is in the boat's own column and a rock is right beside it.
    if (j != boatStepY || std::abs(i - boatStepX) > 1) return;
    if (o.tag() == kBonus) {
      if (!o.children().empty()) {
        Object* child = o.children().front();
        ProgressBar* circle = interFace ? interFace->GetProgressBar() : nullptr;
        if (circle && child->activeInHierarchy()) FlyToTarget::GoTo(child, &circle->object(), 0.5f, nullptr, nullptr, 0.2f, true);
        child->setActive(false);
      }
      progressWaterValue += 2;
      sound = &bonusAudio;
    } else if (o.tag() == kObstacle) {
      progressWaterValue -= 2;
      sound = &obstacleAudio;
      setTrigger("bump");
    }
  });
  items.clearRow(stepY - 1);
  // Clamped after the whole row is added up, so the order of a bonus and a rock does not matter:
  // at 9 of 10, +2 and -2 leave 9.
  progressWaterValue = std::clamp(progressWaterValue, 0, progressWaterMax);
  showWater();
  CreateItems(0, step);
  if (sound) playAudio(*sound);
  // Running dry is tested before the step count, so an empty boat loses even on the last step.
  // Both endings leave isBusy set, which blocks further steering.
  if (progressWaterValue == 0) {
    finished = true;
    GameFail();
  } else if (step < totalSteps) {
    RedrawTrace();
    isBusy = false;
  } else {
    finished = true;
    GameWin(currStars(), "water", progressWaterValue);
  }
}

// ---- Traces --------------------------------------------------------------------------

void GameIslands::RedrawTrace() {
  Object* b = boat.get();
  if (!b) return;
  traceLeft = CreateTrace(traceLeft.get(), b->position(), boatStepX - 1, boatStepY - 1, kTraceDots);
  traceRight = CreateTrace(traceRight.get(), b->position(), boatStepX + 1, boatStepY - 1, kTraceDots);
  for (Object* t : {traceLeft.get(), traceRight.get()})
    if (t) t->setActive(true);
}

Object* GameIslands::CreateTrace(Object* parent, Vec3 posFrom, int i, int j, int count) {
  Vec3 target = GetPosition(i, j);
  Object* cell = items.at(i, j);
  const engine::Color colour = cell && cell->tag() == kObstacle ? engine::Color{1, 0.25f, 0.25f, 1} : engine::Color{1, 1, 1, 1};
  if (!parent) {
    parent = world().createObject(std::string("trace-") + (posFrom.x < target.x ? "right" : "left"), &object());
    parent->setPosition(posFrom);
  }
  Object* dot = traceDot.get();
  // The holder stays where it was first made while the boat moves on, so both ends are converted
  // to its local space on each redraw.
  const Vec3 from = parent->inverseTransformPoint(posFrom);
  const Vec3 to = parent->inverseTransformPoint({target.x, target.y, posFrom.z});
  for (int k = 0; k < count; ++k) {
    // Dots from earlier redraws are used again, and clones are made just for those still lacking.
    Object* d = k < static_cast<int>(parent->children().size()) ? parent->children()[static_cast<size_t>(k)] : world().clone(dot, parent);
    d->setLocalPosition(from + (to - from) * (static_cast<float>(k) / static_cast<float>(count)));
    d->setLocalScale(dot->localScale() * (1 - 0.7f * static_cast<float>(k) / static_cast<float>(count)));
    d->setActive(true);
    for (auto* t : d->getComponents<engine::Tintable>()) t->setColor(colour);
  }
  return parent;
}

int GameIslands::currStars() {
  // The level must be above the limit, not on it: with a maximum of 10, 9 or more gives three
  // stars, 6 to 8 two, 1 to 5 one and 0 none.
  for (int s = 3; s >= 1; --s)
    if (CalcWaterValue(s) < progressWaterValue) return s;
  return 0;
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameIslands, game::Game, "GameIslands") {
  using T = game::GameIslands;
  t.setting("traceDot", &T::traceDot);
  t.setting("itemsProtos", &T::itemsProtos);
  t.setting("obstaclesProtos", &T::obstaclesProtos);
  t.setting("boat", &T::boat);
  t.setting("boatFlipped", &T::boatFlipped);
  t.setting("range", &T::range);
  t.setting("stepX", &T::stepX);
  t.setting("stepY", &T::stepY);
  t.setting("boatStepX", &T::boatStepX);
  t.setting("boatStepY", &T::boatStepY);
  t.setting("moveTime", &T::moveTime);
  t.setting("waveMove", &T::waveMove);
  t.setting("progress", &T::progress);
  t.setting("totalSteps", &T::totalSteps);
  t.setting("progressWaterMax", &T::progressWaterMax);
  t.setting("actionAudios", &T::actionAudios);
  t.setting("bonusAudio", &T::bonusAudio);
  t.setting("obstacleAudio", &T::obstacleAudio);
  // This name must match the onComplete string in MoveItems; without the call isBusy would stay
  // set and the boat would never move again.
  t.call("MoveItemsComplete", &T::MoveItemsComplete);
  t.call("OnLeft", &T::OnLeft);
  t.call("OnRight", &T::OnRight);
}
