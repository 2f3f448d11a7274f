/*
 * Deals the shapes of a cut picture one at a time and tests after each press whether the current
 * one has reached its home. Init stores the cells' homes before anything moves and derives the
 * grid's extent and cell size from them. startRound takes a random shape out of the list; a press
 * moves or turns it and schedules Check, and a shape found in place settles and calls startRound
 * again. An empty list ends this loop in gameComplete, which waits for the OK button if there is
 * one. The started flag gates dealing, the finished flag the win by that button.
 */
#include "game/games/puzzles/GamePuzzleTetris.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/anim/ValueAnimations.h"
#include "engine/audio/Audio.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/framework/Menu.h"

namespace game {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

namespace {

std::string formatRange(const engine::Rect& r, Vec2 s) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "range=(x:%g, y:%g, width:%g, height:%g) step=(%g, %g)", r.x, r.y, r.width,
                r.height, s.x, s.y);
  return buf;
}

// Grows r just enough to take in the point: {2, 3, 0, 0} widened by (5, 1) becomes {2, 1, 3, 2}. A
// zero-sized r is a valid start, which is how Init seeds it with the first cell.
void widen(engine::Rect& r, float x, float y) {
  const float xMin = std::min(r.x, x), yMin = std::min(r.y, y);
  const float xMax = std::max(r.x + r.width, x), yMax = std::max(r.y + r.height, y);
  r = {xMin, yMin, xMax - xMin, yMax - yMin};
}

}  // namespace

int GamePuzzleTetris::gridIndex(float r, float cellStep) {
  // One column (or one row) of cells leaves the step at 0: everything is index 0.
  if (!(cellStep > 0)) return 0;
  return engine::roundHalfEven(r / cellStep);
}

// An empty reference or a clip that is not found gives 0, so a press without a sound is checked
// with no added wait and a shape settles over 0 seconds.
double GamePuzzleTetris::clipLength(const engine::SoundRef& clip) {
  if (clip.empty()) return 0;
  auto c = world().service<engine::Audio>().clip(clip.name);
  return c ? c->length() : 0;
}

// ---- Set-up ---------------------------------------------------------------------

void GamePuzzleTetris::Init() {
  Object* box = findWithNameDeep(itemsContainer);
  container = engine::ObjectRef(box);
  if (!box) engine::log::error("GamePuzzleTetris: no shape container \"" + itemsContainer + "\" below " + object().name());

  // 1-3: the shapes, each with its component (which collects the cells).
  std::vector<Object*> children = GetChildsList(box);
  items.clear();
  for (Object* child : children) {
    Object* shape = child;
    if (!itemClear) {
      Object* parent = child->parent();
      shape = world().createObject(child->name() + "-root", parent);
      shape->setLocalPosition(child->localPosition());
      // A copy, because setParent takes children away from the child while the loop runs. The
      // child itself follows last, so it becomes a cell of the new shape as well.
      std::vector<Object*> inner = child->children();
      for (Object* c : inner) c->setParent(shape, true);
      child->setParent(shape, true);
    }
    auto* item = shape->getOrAddComponent<GamePuzzleTetris_Item>();
    // The homes must be stored before the grid is measured below and before a shape moves. If the
    // component has already collected its cells, this returns at once.
    item->collectCells();
    items.emplace_back(item);
  }
  if (items.empty()) engine::log::error("GamePuzzleTetris: the container \"" + itemsContainer + "\" holds no shapes");

  // 4-5: the grid, from the distances of every cell to the first one.
  bool first = true;
  Vec3 p0;
  for (auto& h : items) {
    GamePuzzleTetris_Item* item = h.get();
    if (!item) continue;
    for (const Vec3& c : item->itemsBasePos) {
      if (first) {
        first = false;
        p0 = c;
        range = {c.x, c.y, 0, 0};
        continue;
      }
      // The smallest nonzero distance to the first cell becomes the step: x values 2, 3 and 5 give
      // distances 1 and 3, so step.x is 1. Some cell must therefore lie exactly one column from
      // the first one, and cells of one column must share the same x. With a single column step.x
      // stays 0.
      const Vec3 d = p0 - c;
      if (d.x != 0 && (step.x <= 0 || std::fabs(d.x) < step.x)) step.x = std::fabs(d.x);
      if (d.y != 0 && (step.y <= 0 || std::fabs(d.y) < step.y)) step.y = std::fabs(d.y);
      widen(range, c.x, c.y);
    }
  }
  engine::log::info(formatRange(range, step));

  // 7: every shape learns the grid and waits hidden.
  for (auto& h : items) {
    GamePuzzleTetris_Item* item = h.get();
    if (!item) continue;
    item->range = range;
    item->step = step;
    // Must be handed over before the shape's first frame, when the template is copied behind its
    // cells.
    item->itemBg = itemBg;
    item->object().setActive(false);
  }

  attachControls();
}

// Looks the controls up by name and ties each to its press method. The actions hold a handle, not
// a plain pointer, so a tap that outlives the game does nothing.
void GamePuzzleTetris::attachControls() {
  engine::Handle<GamePuzzleTetris> self(this);
  auto bind = [&](engine::ObjectRef& ref, const char* name, void (GamePuzzleTetris::*op)()) {
    Object* obj = findWithNameDeep(name);
    ref = engine::ObjectRef(obj);
    Menu::attachTapAction(obj, [self, op] {
      if (GamePuzzleTetris* g = self.get()) (g->*op)();
    });
  };
  bind(buttonOk, "button-ok", &GamePuzzleTetris::onGameWin);
  bind(buttonLeft, "button-left", &GamePuzzleTetris::onLeft);
  bind(buttonRight, "button-right", &GamePuzzleTetris::onRight);
  bind(buttonUp, "button-up", &GamePuzzleTetris::onUp);
  bind(buttonDown, "button-down", &GamePuzzleTetris::onDown);
  bind(buttonRotate, "button-rotate", &GamePuzzleTetris::onRotate);
  if (Object* ok = buttonOk.get()) ok->setActive(false);
}

// ---- Rounds -----------------------------------------------------------------------

void GamePuzzleTetris::StartGame() {
  Game::StartGame();
  startRound();
}

void GamePuzzleTetris::startRound() {
  // A level that has already ended (the timer failed it while a shape was
  // settling) deals no further shape and cannot be won afterwards.
  if (!started) return;
  // Handles of deleted shapes go first, so an empty list really means that nothing is left to
  // deal.
  items.erase(std::remove_if(items.begin(), items.end(), [](const auto& h) { return !h; }), items.end());
  if (items.empty()) {
    gameComplete();
    return;
  }
  auto& random = world().random();
  const int i = random.rangeInt(0, static_cast<int>(items.size()));
  currItem = items[static_cast<size_t>(i)];
  items.erase(items.begin() + i);
  // Settled shapes have already left items, so hiding the rest keeps them visible as the growing
  // picture.
  for (auto& h : items)
    if (GamePuzzleTetris_Item* rest = h.get()) rest->object().setActive(false);

  GamePuzzleTetris_Item* item = currItem.get();
  Object& shape = item->object();
  // The extra half step gives the last column a full share of the draw. With width 4 and step 1,
  // draws from 3.5 to 4.5 give column 4; without it only 3.5 to 4 would.
  const int column = gridIndex(random.range(0, range.width + step.x / 2), step.x);
  const int row = gridIndex(random.range(0, range.height + step.y / 2), step.y);
  shape.setActive(true);
  const float z = shape.position().z;
  shape.setPosition({range.x + static_cast<float>(column) * step.x, range.y + static_cast<float>(row) * step.y, z});

  // A shape is turned at random only if the player has a button to turn it back. The button
  // travels as the shape's child, slightly in front of it.
  if (Object* rotate = buttonRotate.get()) {
    rotate->setParent(&shape, false);
    rotate->setLocalScale({1, 1, 1});
    rotate->setLocalPosition({0, 0, -1.5f});
    rotate->setActive(true);
    SetAlpha(rotate, 1);
    item->Rotate(90.0f * static_cast<float>(random.rangeInt(0, 4)));
  }

  // Never deal a shape already on its home: one step diagonally inward.
  if (item->OnPlace()) {
    // With range.x 0, width 3 and step 1, a shape at x 3 goes to 2 and one at 1 goes to 2. An axis
    // with a step of 0 stays put, so the other axis makes the difference.
    Vec3 p = shape.position();
    p.x += p.x < range.x + range.width ? step.x : -step.x;
    p.y += p.y < range.y + range.height ? step.y : -step.y;
    shape.setPosition(p);
  }
  itemAppear(&shape);
}

// Reads the authored scale before enlarging, since that is the target: a scale of 1 starts at 3
// and shrinks back to 1 in 0.2 seconds.
void GamePuzzleTetris::itemAppear(Object* obj) {
  if (!obj) return;
  const Vec3 scale = obj->localScale();
  obj->setLocalScale(scale * 3.0f);
  engine::AnimArgs a;
  a.time = 0.2;
  a.ease = engine::EaseType::easeOutExpo;
  engine::anim::scaleTo(obj, scale, a);
}

// ---- Presses ------------------------------------------------------------------------

void GamePuzzleTetris::onTransform(Vec2 dir, float a) {
  // Before play starts no shape is dealt: nothing to move.
  GamePuzzleTetris_Item* item = currItem.get();
  if (!item) return;
  item->Rotate(a);
  item->Move(dir);
  // A turn press passes a zero dir and a move press a zero angle, so the angle alone tells which
  // sound fits.
  const engine::SoundRef& sound = a != 0 ? rotateAudio : moveAudio;
  playAudio(sound);
  if (removed()) return;
  // Every press schedules its own check, so quick presses leave several pending at once.
  IECheck(static_cast<float>(clipLength(sound)));
}

void GamePuzzleTetris::IECheck(float delay) {
  waitSeconds(delay, [this] { Check(); });
}

// Of several pending checks the first to find the shape home settles it; Finish clears enabled, so
// later ones stop here and the shape is not finished twice.
void GamePuzzleTetris::Check() {
  GamePuzzleTetris_Item* item = currItem.get();
  if (!item || !item->enabled || !item->OnPlace()) return;
  playAudio(placeAudio);
  // The rotate control stays where it is until the next shape takes it.
  if (Object* rotate = buttonRotate.get()) rotate->setParent(&object(), true);
  engine::Handle<GamePuzzleTetris> self(this);
  // The settling lasts as long as the place sound, and its end deals the next shape through
  // startRound.
  item->Finish(static_cast<float>(clipLength(placeAudio)), engine::bindWeak(this, &GamePuzzleTetris::startRound));
}

// ---- The end ----------------------------------------------------------------------------

void GamePuzzleTetris::gameComplete() {
  playAudio(completeAudio);
  SendMessage(onCompleteMessage);
  // Sending the message may have led to the game's removal; nothing further may be done on it
  // then.
  if (removed()) return;
  Object* ok = buttonOk.get();
  // With no OK button there is nothing to wait for, so the win follows at once.
  if (!ok) {
    GameWin();
    return;
  }
  // Held paused until the OK tap; onGameWin lifts it again.
  Pause();
  ok->setActive(true);
  for (engine::ObjectRef* ref : {&buttonLeft, &buttonRight, &buttonUp, &buttonDown, &buttonRotate})
    if (Object* b = ref->get()) b->setActive(false);
  if (Object* box = container.get()) box->setActive(false);
  // finished lets onGameWin pass its guard, and a cleared started makes any later startRound
  // return.
  finished = true;
  started = false;
}

void GamePuzzleTetris::onGameWin() {
  // One win per level: a second tap on OK must not unpause or win again.
  if (!finished || HasEnded()) return;
  UnPause();
  GameWin();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GamePuzzleTetris, game::Game, "GamePuzzleTetris") {
  using G = game::GamePuzzleTetris;
  t.setting("onCompleteMessage", &G::onCompleteMessage);
  t.setting("itemsContainer", &G::itemsContainer);
  t.setting("moveAudio", &G::moveAudio);
  t.setting("rotateAudio", &G::rotateAudio);
  t.setting("placeAudio", &G::placeAudio);
  t.setting("completeAudio", &G::completeAudio);
  t.setting("itemBg", &G::itemBg);
  t.setting("itemClear", &G::itemClear);
  t.call("onLeft", &G::onLeft);
  t.call("onRight", &G::onRight);
  t.call("onUp", &G::onUp);
  t.call("onDown", &G::onDown);
  t.call("onRotate", &G::onRotate);
  t.call("onGameWin", &G::onGameWin);
  t.call("Check", &G::Check);
}
