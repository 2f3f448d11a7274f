/*
 * Plays a picture whose strips can differ from home in two ways: a vertical step held in segsStep
 * and a place in the row held in segsList. Init records the home positions and shuffles, the
 * buttons lead to SetStep or OnMove, and the completion methods of these snap the strips to exact
 * positions before testing for the finish. busy admits one movement at a time. segs, segsBasePos
 * and segsStep share a fixed index, while segsList is reordered when the row turns.
 */
#include "game/games/puzzles/GamePuzzleLine.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/SpriteTextureMap2D.h"
#include "game/framework/TouchObject.h"

namespace game {

using engine::Object;
using engine::Vec3;

// ---- Creation -------------------------------------------------------------------

void GamePuzzleLine::Init() {
  const RecordLevel* level = GetCurrLevel();
  const std::string id = level ? level->id : std::string();
  helpActive = ACCOUNT::GetStars(id) <= 0 || ACCOUNT::GetFailsInRow(id) > 0;
  if (TouchObject* ok = buttonOk.get()) ok->object().setActive(false);
  // steps is a divisor in SetStep and SetStepComplete, so it must be at least 1.
  if (steps < 1) {
    engine::log::warning(object().name() + ": steps " + std::to_string(steps) + " makes no cycle; using 1");
    steps = 1;
  }

  segsList.clear();
  segsBasePos.clear();
  segsStep.clear();
  for (const auto& h : segs) segsList.emplace_back(h ? &h->object() : nullptr);
  if (segs.empty() || !segs.front()) {
    engine::log::error(object().name() + ": no strips (segs) to play");
    segsList.clear();
    return;
  }
  // The height of the first strip is the cycle length for the whole row, which is why its absence
  // ends the set-up above. A strip without a map item is rebuilt before its size is read.
  SpriteTextureMap2D* first = segs.front().get();
  if (!first->getMapItem()) first->rebuild();
  segHeight = first->getSourceSize().y;
  if (segHeight <= 0) engine::log::warning(object().name() + ": the first strip shows no picture; strips do not shift");

  for (size_t i = 0; i < segs.size(); ++i) {
    Object* seg = segObject(static_cast<int>(i));
    // An absent strip still gets an entry, which keeps the indices of the lists aligned.
    segsBasePos.push_back(seg ? seg->localPosition() : Vec3{});
    segsStep.push_back(0);
    if (i < buttons.size())
      if (TouchObject* b = buttons[i].get())
        b->onTapActionExternId = engine::bindWeak(this, &GamePuzzleLine::OnTap);
  }
  if (TouchObject* b = buttonLeft.get())
    b->onTapActionExtern = engine::bindWeak(this, &GamePuzzleLine::OnLeft);
  if (TouchObject* b = buttonRight.get())
    b->onTapActionExtern = engine::bindWeak(this, &GamePuzzleLine::OnRight);

  // The home positions must be recorded by now, as shuffling places the strips relative to them.
  // CheckFinish is reached from here too, but returns while started is false.
  shuffle();
  // A shuffle that happens to leave every strip home would leave nothing to do.
  for (int tries = 1; tries < kShuffleTries && AllOnPlace(); ++tries) shuffle();
  if (AllOnPlace()) engine::log::warning(object().name() + ": the strips cannot be shuffled away from home");
}

// Draws 1 to steps - 1 for each strip and multiplies it by buttonsDir: with steps 4 and a sign of
// -1 a draw of 3 gives -3, which SetStep stores as 1. The zero durations make SetStep and OnMove
// finish before they return; otherwise busy would turn down the calls that follow. A further try
// sets the steps afresh but turns the row on from the order already reached.
void GamePuzzleLine::shuffle() {
  auto& random = world().random();
  for (size_t i = 0; i < segs.size(); ++i) {
    const int dir = i < buttonsDir.size() ? buttonsDir[i] : 1;
    SetStep(static_cast<int>(i), random.rangeInt(1, steps) * dir, 0);
  }
  const int n = static_cast<int>(segsList.size());
  if ((buttonLeft || buttonRight) && n >= 2) {
    // 1 to n - 2 places to the right (1 for two or three strips).
    const int c = random.rangeInt(1, n - 1);
    for (int k = 0; k < c; ++k) OnMove(+1, 0);
  }
}

void GamePuzzleLine::StartGame() {
  Game::StartGame();
  CheckHelp();
}

// ---- Strips -----------------------------------------------------------------------

Object* GamePuzzleLine::segObject(int index) const {
  if (index < 0 || index >= static_cast<int>(segs.size())) return nullptr;
  SpriteTextureMap2D* s = segs[index].get();
  return s ? &s->object() : nullptr;
}

// Compares the actual position with the strip's own home, so a wrong place in the row counts as
// well as a wrong step. An absent strip counts as home, or the level could not be won.
bool GamePuzzleLine::SegOnPlace(int index) const {
  Object* seg = segObject(index);
  if (!seg || index >= static_cast<int>(segsBasePos.size())) return true;
  return Vec3::distance(seg->localPosition(), segsBasePos[index]) <= kHomeDistance;
}

bool GamePuzzleLine::AllOnPlace() const {
  for (int i = 0; i < static_cast<int>(segs.size()); ++i)
    if (!SegOnPlace(i)) return false;
  return true;
}

int GamePuzzleLine::dirOf(int button) const {
  if (button < 0 || button >= static_cast<int>(buttonsDir.size())) return 1;
  return buttonsDir[button] >= 0 ? 1 : -1;
}

// Stores the step reduced to 0 to steps - 1 at once, but slides toward the unreduced one so that
// the strip keeps its direction. With steps 4 and segHeight 400, going from step 3 to 4 slides to
// 400 beyond home and stores 0; SetStepComplete then puts the strip at home.
void GamePuzzleLine::SetStep(int index, int step, float duration) {
  if (busy || finished) return;
  Object* seg = segObject(index);
  if (!seg || index >= static_cast<int>(segsStep.size())) return;
  busy = true;
  // Modulo rounded toward minus infinity: -1 becomes steps - 1.
  int s = step - steps * static_cast<int>(std::floor(static_cast<double>(step) / steps));
  if (std::abs(s) == steps) s = 0;
  segsStep[index] = s;
  if (duration <= 0) {
    SetStepComplete(index);
    return;
  }
  // Toward the unreduced step: past the end of the cycle it wraps round at the end.
  Vec3 to = seg->localPosition();
  to.y = segsBasePos[index].y + segHeight * static_cast<float>(step) / static_cast<float>(steps);
  engine::AnimArgs a;
  a.time = duration;
  a.ease = engine::EaseType::linear;
  a.local = true;
  a.onComplete = "SetStepComplete";
  a.onCompleteArg = index;
  a.onCompleteTarget = &object();
  engine::anim::moveTo(seg, to, a);
  playAudio(audioSegMove);
}

// Takes y from the stored step, not from where the slide ended, which performs the wrap and
// removes any rounding error.
void GamePuzzleLine::SetStepComplete(int index) {
  if (Object* seg = segObject(index); seg && index < static_cast<int>(segsStep.size())) {
    Vec3 p = seg->localPosition();
    p.y = segsBasePos[index].y + segHeight * static_cast<float>(segsStep[index]) / static_cast<float>(steps);
    seg->setLocalPosition(p);
  }
  busy = false;
  CheckFinish();
  // CheckFinish can win the level, and this object may be gone afterwards.
  if (removed()) return;
  CheckHelp();
}

void GamePuzzleLine::AddStep(int index, int direction) {
  if (index < 0 || index >= static_cast<int>(segsStep.size())) return;
  SetStep(index, segsStep[index] + (direction >= 0 ? 1 : -1), stepTime);
}

// Turns the row by one place. The strip at one end of segsList goes to the other end before
// anything moves, so OnMoveComplete can read each strip's target from its index. ref keeps the
// position of the place being entered. A duration of zero or less jumps; otherwise the slide takes
// stepTime.
void GamePuzzleLine::OnMove(int direction, float duration) {
  if (busy) return;
  const int n = static_cast<int>(segsList.size());
  if (n < 2) return;
  busy = true;
  Object* firstSeg = segsList[0].get();
  Object* secondSeg = segsList[1].get();
  const float spacing =
      firstSeg && secondSeg ? std::fabs(firstSeg->localPosition().x - secondSeg->localPosition().x) : 0;
  engine::Handle<Object> moving;
  Vec3 ref{};
  if (direction < 0) {
    moving = segsList.front();
    if (Object* last = segsList.back().get()) ref = last->localPosition();
    segsList.erase(segsList.begin());
    segsList.push_back(moving);
  } else {
    moving = segsList.back();
    if (Object* front = segsList.front().get()) ref = front->localPosition();
    segsList.pop_back();
    segsList.insert(segsList.begin(), moving);
  }
  if (duration <= 0 || !moving) {
    OnMoveComplete(nullptr);
    return;
  }
  const float dir = direction < 0 ? -1.0f : 1.0f;
  // The moving strip slides out at one edge while its copy slides in at the other.
  Object* copy = world().clone(moving.get());
  if (copy) {
    copy->setParent(moving->parent(), false);
    // With strips at x 0, 10 and 20 turned right, the copy starts at -10 and slides to 0 while the
    // real strip goes from 20 to 30. At the end the real strip is put at 0 and the copy is
    // deleted.
    copy->setLocalPosition({ref.x - spacing * dir, moving->localPosition().y, ref.z});
  }
  engine::AnimArgs a;
  a.time = stepTime;
  a.ease = engine::EaseType::linear;
  a.local = true;
  for (const auto& h : segsList)
    if (Object* seg = h.get()) engine::anim::moveTo(seg, seg->localPosition() + Vec3{spacing * dir, 0, 0}, a);
  if (copy) {
    a.onComplete = "OnMoveComplete";
    a.onCompleteArg = copy;
    a.onCompleteTarget = &object();
    engine::anim::moveTo(copy, copy->localPosition() + Vec3{spacing * dir, 0, 0}, a);
  } else {
    // Without a copy there is no animation to report the end, so a timer does it; otherwise busy
    // would stay set. The handle covers the game being removed during the wait.
    waitSeconds(stepTime, [self = engine::Handle<GamePuzzleLine>(this)] {
      if (GamePuzzleLine* g = self.get()) g->OnMoveComplete(nullptr);
    });
  }
  playAudio(audioSegMove);
}

// Takes x from the home of the place each strip now holds and leaves y alone, since that belongs
// to the strip's own step.
void GamePuzzleLine::OnMoveComplete(Object* copy) {
  if (copy) ObjBase::Delete(copy);
  for (size_t i = 0; i < segsList.size() && i < segsBasePos.size(); ++i) {
    Object* seg = segsList[i].get();
    if (!seg) continue;
    // Stopped first, since a slide still running would carry the strip away from the x set below.
    engine::anim::stop(seg);
    Vec3 p = seg->localPosition();
    p.x = segsBasePos[i].x;
    seg->setLocalPosition(p);
  }
  busy = false;
  CheckHelp();
  CheckFinish();
}

// ---- Input ------------------------------------------------------------------------

int GamePuzzleLine::GetButtonIndex(int64_t id) const {
  for (size_t i = 0; i < buttons.size(); ++i)
    if (TouchObject* b = buttons[i].get(); b && b->instanceId() == id) return static_cast<int>(i);
  return -1;
}

// The row may have been turned, so the strip above a button is found by world x and not by index:
// after one turn to the right, button 0 stands under the strip that was last. The result is an
// index into segs, as SetStep expects, or -1 for an unknown button or when no strip exists.
int GamePuzzleLine::SearchNearestSegIndex(int64_t id) const {
  const int b = GetButtonIndex(id);
  if (b < 0) return -1;
  const float bx = buttons[b]->object().position().x;
  int best = -1;
  float bestDistance = 0;
  for (int i = 0; i < static_cast<int>(segs.size()); ++i) {
    Object* seg = segObject(i);
    if (!seg) continue;
    const float d = std::fabs(seg->position().x - bx);
    if (best < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

// The direction belongs to the button, not to the strip that happens to stand above it. A tap
// during a movement is dropped by the busy test in SetStep.
void GamePuzzleLine::OnTap(int64_t id) {
  const int b = GetButtonIndex(id);
  const int s = SearchNearestSegIndex(id);
  if (b < 0 || s < 0) return;
  AddStep(s, dirOf(b));
}

void GamePuzzleLine::OnLeft() { OnMove(-1, stepTime); }
void GamePuzzleLine::OnRight() { OnMove(+1, stepTime); }

// ---- Hint and finish ----------------------------------------------------------------

void GamePuzzleLine::CheckHelp() {
  if (!helpActive) return;
  int misplaced = -1;
  for (int i = 0; i < static_cast<int>(segs.size()); ++i)
    if (!SegOnPlace(i)) {
      misplaced = i;
      break;
    }
  if (misplaced < 0) return;
  for (size_t k = 0; k < buttons.size(); ++k)
    if (TouchObject* b = buttons[k].get())
      if (Object* finger = b->findWithNameDeep("finger")) finger->setActive(static_cast<int>(k) == misplaced);
}

void GamePuzzleLine::CheckFinish() {
  if (!started || finished) return;
  if (!AllOnPlace()) return;
  // Set before the win is handled, so that a later completion cannot win a second time.
  finished = true;
  GameComplete();
}

// With an OK button the win waits for OnOk, which must lift the pause set here. The other buttons
// are hidden so that the finished picture cannot be shifted again.
void GamePuzzleLine::GameComplete() {
  TouchObject* ok = buttonOk.get();
  if (!ok) {
    GameWin();
    return;
  }
  // The time spent looking at the picture before OK does not count.
  Pause();
  for (const auto& h : buttons)
    if (TouchObject* b = h.get()) b->object().setActive(false);
  if (TouchObject* b = buttonLeft.get()) b->object().setActive(false);
  if (TouchObject* b = buttonRight.get()) b->object().setActive(false);
  ok->onTapActionExtern = engine::bindWeak(this, &GamePuzzleLine::OnOk);
  ok->object().setActive(true);
  playAudio(audioComplete);
}

void GamePuzzleLine::OnOk() {
  UnPause();
  if (TouchObject* ok = buttonOk.get()) ok->object().setActive(false);
  GameWin();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GamePuzzleLine, game::Game, "GamePuzzleLine") {
  using G = game::GamePuzzleLine;
  t.setting("segs", &G::segs);
  t.setting("buttons", &G::buttons);
  t.setting("buttonsDir", &G::buttonsDir);
  t.setting("steps", &G::steps);
  t.setting("stepTime", &G::stepTime);
  t.setting("buttonLeft", &G::buttonLeft);
  t.setting("buttonRight", &G::buttonRight);
  t.setting("buttonOk", &G::buttonOk);
  t.setting("audioSegMove", &G::audioSegMove);
  t.setting("audioComplete", &G::audioComplete);
  // This name and the next are the ones SetStep and OnMove give as onComplete; if they did not
  // match, busy would stay set after the first slide.
  t.call("SetStepComplete", &G::SetStepComplete);
  t.call("OnMoveComplete", &G::OnMoveComplete);
  t.call("OnLeft", &G::OnLeft);
  t.call("OnRight", &G::OnRight);
}
