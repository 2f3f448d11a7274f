/*
 * Runs a hopping game on a grid of pads, where the hopper keeps its height and the rows come down
 * to meet it. Init fills the grid along random paths that shift one column per row. onJump counts
 * a hop and jumpTo animates it; at its end onJumpComplete has onJumpStop shift the grid and add a
 * row, then has checkJumperPlace judge the landing. A miss starts a second, uncounted hop to a pad
 * further on. jumperState and the button colliders keep hops from overlapping. The sign of
 * gameTime separates a timed game from one scored by mistakes.
 */
#include "game/games/arcade/GameSwampJump.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/arcade/GameSwampJump_Item.h"
#include "game/games/common/ClipLengths.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"

namespace game {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

namespace {
// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int roundEven(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

// Returns a positive time or exactly -1, so the tests for < 0 and > 0 elsewhere are true
// opposites.
float GameSwampJump::gameTime() const {
  const RecordLevel* level = GetCurrLevel();
  return level && level->timeCooper > 0 ? level->timeCooper : -1.0f;
}

void GameSwampJump::Init() {
  if (!audioJump.empty()) rndAudioJump = std::make_unique<Randomizer>(static_cast<int>(audioJump.size()));
  // True stands for facing left: jumpTo turns the hopper when this disagrees with the direction of
  // the hop.
  jumperFlipped = !jumperLeftRight;
  indexWay.assign(static_cast<size_t>(std::max(0, waysCount)), 0);

  Object* jumper = findWithNameDeep(jumperName);
  progressBar = Lookups::progressBar(*this);
  progressFail = Lookups::failBar(*this);
  if (!finishObject) finishObject = findWithNameDeep("FINISH");
  // How many hops before the end the finish starts to move with the rows: 600 away with rows 200
  // apart gives 3. The zero test is needed because itemsDist is checked only further down.
  finishSteps = itemsDist.y != 0 ? roundEven(finishObjectDist / itemsDist.y) : 0;
  buttonLeft = findWithNameDeep("button-left");
  buttonRight = findWithNameDeep("button-right");

  std::string missing;
  if (!jumper) missing = "hopper \"" + jumperName + "\"";
  else if (!buttonLeft || !buttonRight) missing = "buttons \"button-left\" and \"button-right\"";
  else if (!progressBar || !progressFail) missing = "bars \"PROGRESS\" and \"PROGRESS-FAIL\"";
  else if (itemsProtos.empty() || itemsProperties.size() < itemsProtos.size())
    missing = "pad prototypes with their properties";
  else if (!(itemsDist.x > 0) || !(itemsDist.y > 0)) missing = "positive pad distance";
  if (!missing.empty()) {
    engine::log::warningOnce(object().name() + ": no " + missing + "; the swamp stays still");
    inert_ = true;
    return;
  }
  for (const auto& p : itemsProtos)
    if (Object* o = p.get()) o->setActive(false);
  for (const auto& p : emptyProtos)
    if (Object* o = p.get()) o->setActive(false);

  jumperObj = jumper;
  // Taken before initItemsField, because getItemsLine measures row heights from it.
  jumperStart_ = jumper->position();
  Game::setAnimation(jumper, clipIdle);
  jumperState = JumperState::IDLE;

  Menu::AttachTouchAction(buttonLeft.get(), engine::bindWeak(this, &GameSwampJump::onJumpLeft));
  Menu::AttachTouchAction(buttonRight.get(), engine::bindWeak(this, &GameSwampJump::onJumpRight));

  initItemsField();

  progressBar->Init(gameStepsMax, 0);
  progressFail->Init(failCountMax, static_cast<float>(failCountMax));
  if (gameTime() < 0) StarDisplay::initFails(*this, failCountMax);
}

// ---- The field --------------------------------------------------------------------

void GameSwampJump::initItemsField() {
  auto& input = world().service<engine::Input>();
  const float w = TouchObject::screenToWorldX(static_cast<float>(input.screenWidth()));
  const float h = TouchObject::screenToWorldY(static_cast<float>(input.screenHeight()));
  if (NY <= 0) NY = static_cast<int>(std::ceil(h / itemsDist.y)) + 2;
  // Columns lie half a pad distance apart, so a width of 1000 with pads 200 apart gives 2 * 5 + 1
  // = 11. The count is odd and leaves a true middle column, where the paths and the hopper start.
  if (NX <= 0) NX = 2 * static_cast<int>(std::floor(w / itemsDist.x)) + 1;
  itemsField.reset(NY, NX);
  for (int& w2 : indexWay) w2 = NX / 2;
  // The hopper's fixed row: 10 rows give 5 - 2 = 3. Rows below it start without pads.
  jy_ = static_cast<int>(std::floor(NY * 0.5 - 2));
  if (jy_ < 0) jy_ = 0;
  for (int iy = 0; iy < NY; ++iy) {
    const int s = iy - jy_;
    if (s < 0) continue;
    if (s == 0) indexJumper = Vec2{static_cast<float>(NX / 2), static_cast<float>(iy)};
    getItemsLine(s, iy);
    nextIndexWay();
  }
}

// steps is the hop count that goes with this row, while iy is its present grid index. Rows beyond
// gameStepsMax are stored empty.
void GameSwampJump::getItemsLine(int steps, int iy) {
  ScrollLattice::Row row(static_cast<size_t>(NX));
  if (steps <= gameStepsMax) {
    for (int ix = 0; ix < NX; ++ix) {
      Object* o = nullptr;
      if (isOnWay(ix)) {
        o = makeCopy(itemsProtos, getRandomIndex(itemsProperties, steps, false));
      } else if (!emptyProtos.empty()) {
        o = makeCopy(emptyProtos, getRandomIndex(emptyProperties, steps, emptyNullAvailable));
      }
      if (!o) continue;
      // With NX 11 and pads 200 apart, column 7 lies at (7 - 5) * 100 = 200. CorrectZ replaces the
      // z given here.
      const Vec3 p{itemsDist.x * static_cast<float>(ix - NX / 2) * 0.5f,
                   jumperStart_.y + itemsDist.y * static_cast<float>(iy - jy_), jumperStart_.z + 10};
      o->setParent(&object(), true);
      o->setPosition(CorrectZ(p));
      row[static_cast<size_t>(ix)] = o;
    }
  }
  itemsField.setRow(iy, std::move(row));
}

// Returns null for an index outside the list, which is how a -1 from getRandomIndex leaves a cell
// empty.
Object* GameSwampJump::makeCopy(const std::vector<engine::ObjectRef>& protos, int index) {
  if (index < 0 || index >= static_cast<int>(protos.size())) return nullptr;
  Object* proto = protos[static_cast<size_t>(index)].get();
  if (!proto) return nullptr;
  Object* copy = world().clone(proto, proto->parent());
  copy->setActive(true);
  copy->setName(proto->name() + "-" + std::to_string(world().random().rangeInt(0, 100)));
  return copy;
}

// Draws an index by weight among the entries open at this step. In an entry, x and z are the first
// and last step as fractions of gameStepsMax, y is the weight, and a z of -1 means no end. With
// gameStepsMax 20, x 0.25 and z 0.5 cover steps 5 to 10. An allowed empty cell competes with
// weight 1.
int GameSwampJump::getRandomIndex(const std::vector<engine::Vec3>& properties, int steps, bool nullAvailable) {
  if (properties.empty()) return -1;
  std::vector<int> index;
  std::vector<float> weight;
  if (nullAvailable) {
    index.push_back(-1);
    weight.push_back(1);
  }
  for (size_t i = 0; i < properties.size(); ++i) {
    const Vec3& p = properties[i];
    const int a = roundEven(p.x * gameStepsMax);
    const int b = roundEven(p.z * gameStepsMax);
    if (steps >= a && (b >= steps || b < 0)) {
      index.push_back(static_cast<int>(i));
      weight.push_back(p.y);
    }
  }
  float sum = 0;
  for (float w : weight) sum += w;
  // Stands when no open entry has weight: without the empty choice this is the first prototype,
  // even outside its own range of steps.
  int result = nullAvailable ? -1 : 0;
  if (!(sum > 0)) return result;
  const float r = world().random().value();
  float before = 0;
  for (size_t k = 0; k < index.size(); ++k) {
    const float upTo = before + weight[k] / sum;
    // Each entry owns a stretch of 0 to 1 equal to its share: weights 1 and 3 split it at 0.25. On
    // a shared border the later entry wins.
    if (r >= before && r <= upTo) result = index[k];
    before = upTo;
  }
  return result;
}

void GameSwampJump::nextIndexWay() {
  for (int& w : indexWay) {
    const int a = roundEven(world().random().value());
    int next = a == 0 ? w + 1 : w - 1;
    // A path at the edge turns back: with NX 11, a step from column 10 to 11 becomes 9. The clamp
    // covers an NX of 1, where both sides are outside.
    if (next < 0 || next >= NX) next = a == 0 ? w - 1 : w + 1;
    w = std::clamp(next, 0, std::max(0, NX - 1));
  }
}

bool GameSwampJump::isOnWay(int ix) const {
  return std::find(indexWay.begin(), indexWay.end(), ix) != indexWay.end();
}

// Derives depth from height on the screen. With a screen height of 800, y 400 gives zFar, y 0 the
// midpoint and y -400 zNear; heights beyond these are clamped.
Vec3 GameSwampJump::CorrectZ(Vec3 pos) const {
  const float hpx = static_cast<float>(world().service<engine::Input>().screenHeight());
  const float rate = hpx > 0 ? std::min(1.0f, std::max(0.0f, hpx * 0.5f - pos.y) / hpx) : 0;
  pos.z = zFar + rate * (zNear - zFar);
  return pos;
}

bool GameSwampJump::isSafe(Object* o) const { return o && o->tag() == GameSwampJump_Item::kSafeTag; }

// ---- Hops -------------------------------------------------------------------------

void GameSwampJump::onKeyboardLeft() {
  // The key obeys the button's collider, so setButtons(false) blocks the keyboard during a hop
  // too.
  if (Object* b = buttonLeft.get())
    if (auto* c = b->getComponent<engine::Collider>(); c && c->enabled()) onJumpLeft();
}

void GameSwampJump::onKeyboardRight() {
  if (Object* b = buttonRight.get())
    if (auto* c = b->getComponent<engine::Collider>(); c && c->enabled()) onJumpRight();
}

void GameSwampJump::onJump(int dn) {
  if (inert_ || jumperState != JumperState::IDLE || !IsRunning()) return;
  // Counted before jumpTo, whose finish test, like the new row in onJumpStop, works with the new
  // number.
  ++gameSteps;
  if (ProgressBar* bar = progressBar.get()) bar->SetCount(static_cast<float>(gameSteps));
  jumpTo(dn, 1, "onJumpComplete");
  if (rndAudioJump) playAudio(audioJump[static_cast<size_t>(rndAudioJump->GetRandom())]);
}

void GameSwampJump::setButtons(bool on) {
  for (Object* b : {buttonLeft.get(), buttonRight.get()})
    if (b)
      if (auto* c = b->getComponent<engine::Collider>()) c->setEnabled(on);
}

// Only the column index changes, since the rows come down by dy instead of the hopper going up.
// strAction decides what follows: onJumpComplete judges the landing, onJumpStop does not.
void GameSwampJump::jumpTo(int dn, int dy, const char* strAction) {
  Object* jumper = jumperObj.get();
  if (!jumper || !IsRunning()) return;
  indexJumper.x += static_cast<float>(dn);
  jumperState = JumperState::JUMP;
  setButtons(false);
  if ((!jumperFlipped && dn < 0) || (jumperFlipped && dn > 0)) {
    flip(jumper);
    jumperFlipped = !jumperFlipped;
  }
  const double len = ClipLengths::clip(jumper, clipJump);
  // Fits the clip to the hop: a clip of 1 s with a jumpTime of 0.5 plays at speed 2.
  Game::setAnimation(jumper, clipJump, len > 0 ? static_cast<float>(len / jumpTime) : 1.0f);

  engine::AnimArgs move;
  move.time = jumpTime;
  move.ease = engine::EaseType::linear;
  move.local = true;
  Vec3 target = jumper->position() + Vec3{static_cast<float>(dn) * itemsDist.x / 2, 0, 0};
  target.z = jumper->position().z;
  move.onComplete = strAction;
  move.onCompleteArg = dy;
  move.onCompleteTarget = engine::ObjectRef(&object());
  engine::anim::moveTo(jumper, target, move);

  if (dy <= 0) return;
  engine::AnimArgs scroll;
  scroll.time = jumpTime;
  scroll.ease = engine::EaseType::linear;
  scroll.local = true;
  const Vec3 down{0, -itemsDist.y * static_cast<float>(dy), 0};
  itemsField.forEach([&](Object& o, int, int) { engine::anim::moveTo(&o, CorrectZ(o.position() + down), scroll); });
  if (Object* finish = finishObject.get(); finish && gameStepsMax - gameSteps <= finishSteps)
    engine::anim::moveTo(finish, finish->position() + down, scroll);
}

void GameSwampJump::onJumpComplete(int dy) {
  // Has to come first: it sets IDLE, without which checkJumperPlace returns at once, and shifts
  // the grid to match the pads on the screen.
  onJumpStop(dy);
  checkJumperPlace();
  if (IsRunning() && gameSteps >= gameStepsMax) {
    finished = true;
    if (gameTime() < 0) GameWin(currStars(), "mistakes", failCount);
    else GameWin();
  }
}

void GameSwampJump::onJumpStop(int dy) {
  for (int i = 0; i < dy; ++i) {
    itemsField.scroll(-1);
    const int iy = NY - dy + i;
    // For a hop of one row with NY 10, the hopper in row 3 and gameSteps 1, row 9 gets step 9 + 1
    // - 3 = 7.
    getItemsLine(iy + gameSteps - static_cast<int>(indexJumper.y), iy);
    nextIndexWay();
  }
  setButtons(true);
  if (Object* jumper = jumperObj.get()) Game::setAnimation(jumper, clipIdle, 1);
  jumperState = JumperState::IDLE;
}

// Also handed to the pad as a callback, so it may run again after the landing; the state test
// drops a call that comes in mid-hop.
void GameSwampJump::checkJumperPlace() {
  if (jumperState != JumperState::IDLE || !IsRunning()) return;
  const int ix = static_cast<int>(indexJumper.x), iy = static_cast<int>(indexJumper.y);
  Object* cell = getItem(ix, iy);
  if (isSafe(cell)) {
    auto* item = cell->getComponent<GameSwampJump_Item>();
    if (!item) item = cell->addComponent<GameSwampJump_Item>();
    if (!item->IsActivated()) item->Activate(engine::bindWeak(this, &GameSwampJump::checkJumperPlace));
    return;
  }
  // A miss on the last counted hop costs nothing, and onJumpComplete goes on to the win.
  if (gameSteps >= gameStepsMax) return;
  ++failCount;
  if (gameTime() < 0) StarDisplay::showTriesLeft(*this, failCountMax, failCount);
  if (ProgressBar* bar = progressFail.get()) bar->SetCount(static_cast<float>(failCountMax - failCount));
  playAudio(audioDamage);
  const Vec2 t = getNearestItem(ix, iy + 1);
  // Started before GameFail, because jumpTo does nothing when the game is not running. The hop
  // leaves gameSteps alone.
  jumpTo(static_cast<int>(t.x) - ix, static_cast<int>(t.y) - iy, "onJumpStop");
  if (failCount >= failCountMax) {
    finished = true;
    GameFail();
  }
}

// Takes the nearest row first, then the nearest column, right before left: from column 5 it tries
// 5, 6, 4, 7, 3. A pad far to the side therefore beats one straight ahead in the row after.
Vec2 GameSwampJump::getNearestItem(int nx, int ny) const {
  for (int row = ny; row < NY; ++row) {
    if (!itemsField.hasRow(row)) continue;
    for (int d = 0; d <= NX - 1; ++d) {
      for (int side : {d, -d}) {
        const int ix = nx + side;
        if (ix < 0 || ix >= NX) continue;
        if (isSafe(itemsField.at(ix, row))) return Vec2{static_cast<float>(ix), static_cast<float>(row)};
      }
    }
  }
  return Vec2{0, 0};
}

int GameSwampJump::currStars() {
  if (gameTime() > 0) return Game::currStars();
  return StarRules::byMistakes(failCount, failCountMax);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameSwampJump, game::Game, "GameSwampJump") {
  using T = game::GameSwampJump;
  t.setting("gameStepsMax", &T::gameStepsMax);
  t.count("waysCount", &T::waysCount, engine::kMostCopies);
  t.setting("NX", &T::NX);
  t.setting("NY", &T::NY);
  t.setting("zNear", &T::zNear);
  t.setting("zFar", &T::zFar);
  t.setting("jumperName", &T::jumperName);
  t.setting("jumperLeftRight", &T::jumperLeftRight);
  t.setting("jumpTime", &T::jumpTime);
  t.setting("itemsProtos", &T::itemsProtos);
  t.setting("itemsProperties", &T::itemsProperties);
  t.setting("itemsDist", &T::itemsDist);
  t.setting("emptyProtos", &T::emptyProtos);
  t.setting("emptyProperties", &T::emptyProperties);
  t.setting("emptyNullAvailable", &T::emptyNullAvailable);
  t.setting("finishObject", &T::finishObject);
  t.setting("finishObjectDist", &T::finishObjectDist);
  t.setting("clipIdle", &T::clipIdle);
  t.setting("clipJump", &T::clipJump);
  t.setting("audioDamage", &T::audioDamage);
  t.setting("audioJump", &T::audioJump);
  t.setting("failCountMax", &T::failCountMax);
  // jumpTo receives these names as strings for the end of its animation, so they must stay the
  // same in both places.
  t.call("onJumpComplete", &T::onJumpComplete);
  t.call("onJumpStop", &T::onJumpStop);
}
