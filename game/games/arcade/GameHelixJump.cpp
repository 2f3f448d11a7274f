/*
 * Builds the tower below the camera, removes it above, and turns the character's contacts into
 * progress, a win or a fail. Init checks the content, hides the templates and lays the first
 * segments. Each frame then moves the camera to the character, updates the segments from the new
 * camera position and judges progress, in that order. Contacts arrive through OnDamage and OnItem,
 * which count; the win or fail itself is declared from the frame. Two flags stop the frame work:
 * inert_ when content is lacking, finished once the level is over.
 */
#include "game/games/arcade/GameHelixJump.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/arcade/GameHelixJump_Jumper.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"

namespace game {

namespace {

// Stream output drops trailing zeros, so a clone at depth 768 is named "...-768" and not
// "...-768.000000".
std::string numberText(float y) {
  std::ostringstream out;
  out << y;
  return out.str();
}

}  // namespace

// Gathers every lacking item before logging, so one message names them all. A true result is what
// lets Init and UpdateProgress use these handles without checking them again.
bool GameHelixJump::requiredContent() {
  std::string missing;
  auto need = [&](bool present, const char* what) {
    if (!present) missing += std::string(missing.empty() ? "" : ", ") + what;
  };
  need(cameraView.get(), "cameraView");
  need(jumper.get(), "jumper");
  need(segsContainer.get(), "segsContainer");
  need(segStart.get(), "segStart");
  need(!segProtosEven.empty(), "segProtosEven");
  need(!segProtosNotEven.empty(), "segProtosNotEven");
  need(progress.get(), "progress");
  // The bottom segment and the fail bar are demanded only in the segments mode; the items mode
  // runs without them.
  if (GameMode() == Mode::Segs) {
    need(segEnd.get(), "segEnd");
    need(progressFail.get(), "progressFail");
  }
  for (const auto& list : {&segProtosEven, &segProtosNotEven})
    for (const engine::ObjectRef& p : *list) need(p.get(), "a segment prototype");
  if (missing.empty()) return true;
  engine::log::error(object().name() + ": the helix tower lacks " + missing + "; the game does nothing");
  return false;
}

void GameHelixJump::Init() {
  if (!requiredContent()) {
    // With no tower to land on, the character is held for good: StartGame does not release it
    // while inert_ is set.
    inert_ = true;
    if (GameHelixJump_Jumper* j = jumper.get()) j->Hold(true);
    return;
  }
  GameHelixJump_Jumper* j = jumper.get();
  j->onDamage = engine::bindWeak(this, &GameHelixJump::OnDamage);
  j->onItem = engine::bindWeak(this, &GameHelixJump::OnItem);
  // Just one tag is handed over and the other stays empty. An empty tag matches nothing, so the
  // character reports either damage or items, not both.
  if (GameMode() == Mode::Segs) j->SetTags(tagObstacle, "");
  else j->SetTags("", tagItem);
  // The character waits for the start: no fall, no contact during the intro.
  j->Hold(true);
  engine::log::info(std::string("---------->>>> GameMode=") + (GameMode() == Mode::Segs ? "Segs" : "Items"));

  // The templates stay in the scene but hidden; AddSegment switches on each clone it makes.
  segStart->setActive(false);
  if (engine::Object* end = segEnd.get()) end->setActive(false);
  for (const auto& list : {&segProtosEven, &segProtosNotEven})
    for (const engine::ObjectRef& p : *list) p->setActive(false);
  // Must come before the first AddSegment below, which draws template indexes from these two.
  rndEven = Randomizer(static_cast<int>(segProtosEven.size()));
  rndNotEven = Randomizer(static_cast<int>(segProtosNotEven.size()));
  segments.clear();

  // Fills one screen height and a bit more. With a height of 1920 and segHeight 768, 2.5 rounds up
  // to 3, and the inclusive loop asks for depths 0, 768, 1536 and 2304. segHeight must be above
  // zero.
  const float screenH = static_cast<float>(world().service<engine::Input>().screenHeight());
  const int last = static_cast<int>(std::ceil(screenH / segHeight));
  for (int i = 0; i <= last; ++i) AddSegment(segHeight * static_cast<float>(i));

  // The fail bar starts full and loses one with every counted hit.
  if (GameMode() == Mode::Segs) {
    StarDisplay::initFails(*this, maxFailCount);
    progressFail->Init(maxFailCount, static_cast<float>(maxFailCount));
  }
  // The bar's full value is in the unit that UpdateProgress reports: items collected, or depth in
  // world units (30 segments of 768 make 23040).
  const int total = GameMode() == Mode::Items ? maxCount : static_cast<int>(std::nearbyint(bottomDepth()));
  progress->Init(total, 0);
}

void GameHelixJump::StartGame() {
  Game::StartGame();
  if (inert_) return;
  if (GameHelixJump_Jumper* j = jumper.get()) j->Hold(false);
}

// Chooses the template for a depth and leaves the placing to the overload. In the segments mode y
// is first rounded up to a whole segment and capped at the bottom: 1000 becomes 1536, index 2, an
// even template. The template is drawn before the overload decides whether a segment is needed, so
// a call that adds nothing still uses up a draw.
void GameHelixJump::AddSegment(float y) {
  const bool segs = GameMode() == Mode::Segs;
  if (segs) y = std::min(bottomDepth(), std::ceil(y / segHeight) * segHeight);
  engine::Object* proto = nullptr;
  if (y == 0) {
    proto = segStart.get();
  } else if (segs && y >= bottomDepth()) {
    proto = segEnd.get();
  } else {
    const long k = std::lround(std::nearbyint(y / segHeight));
    proto = k % 2 != 0 ? segProtosNotEven[static_cast<size_t>(rndNotEven.GetRandom())].get()
                       : segProtosEven[static_cast<size_t>(rndEven.GetRandom())].get();
  }
  AddSegment(proto, y);
}

// Adds a segment only if no live one lies at depth y or deeper, so UpdateSegs can ask again every
// frame without making duplicates. It follows that depths must be requested from the top down; a
// gap higher up is not filled later.
void GameHelixJump::AddSegment(engine::Object* segProto, float y) {
  engine::Object* container = segsContainer.get();
  if (!segProto || !container) return;
  y = std::ceil(y / segHeight) * segHeight;
  for (const auto& h : segments) {
    const engine::Object* seg = h.get();
    if (!seg) continue;
    // Segments hang at negative local heights, so the absolute value is the depth.
    const float d = std::fabs(seg->localPosition().y);
    if (d >= y) return;  // the tower already reaches that depth
    if (GameMode() == Mode::Segs && d > bottomDepth()) return;
  }
  // The clone comes from a hidden template and has to be switched on. Its position and rotation
  // are set relative to the container, so it lines up with the tower however far that has been
  // turned.
  engine::Object* seg = world().clone(segProto, container);
  seg->setActive(true);
  seg->setLocalPosition({0, -y, 0});
  seg->setLocalRotation({});
  seg->setName(segProto->name() + "-" + numberText(y));
  segments.emplace_back(seg);
}

// Takes a height in the container's space and removes all segments at or above it. Handles whose
// object is already gone are dropped in the same pass.
void GameHelixJump::RemoveSegs(float yFrom) {
  for (auto it = segments.begin(); it != segments.end();) {
    engine::Object* seg = it->get();
    if (!seg || seg->localPosition().y >= yFrom) {
      if (seg) world().destroy(seg);
      it = segments.erase(it);
    } else {
      ++it;
    }
  }
}

// Walks down the children, but stops at an object tagged "WALL": its own colliders and those of
// everything below it stay on.
void GameHelixJump::DisableColliders(engine::Object* obj) {
  if (!obj || obj->tag() == "WALL") return;
  for (engine::Collider* c : obj->getComponents<engine::Collider>()) c->setEnabled(false);
  for (engine::Object* child : obj->children()) DisableColliders(child);
}

void GameHelixJump::DisableColliders(float yFrom) {
  for (const auto& h : segments)
    if (engine::Object* seg = h.get(); seg && seg->localPosition().y >= yFrom) DisableColliders(seg);
}

// Example with an unscaled container at height 0, the camera at -1000 and segHeight 768: depth
// 1768 is requested and rounds up to 2304, segments at 536 or higher are removed, and those at
// -616 or higher lose their colliders. The start segment at 0 thus stops colliding well before it
// is removed, which happens once the camera reaches -1536.
void GameHelixJump::UpdateSegs() {
  engine::Object* container = segsContainer.get();
  engine::Camera* cam = cameraView.get();
  if (!container || !cam) return;
  const engine::Vec3 camPos = cam->object().position();
  const float a = container->inverseTransformPoint(camPos).y;
  const float c = std::fabs(container->position().y - camPos.y);
  AddSegment(c + segHeight);
  RemoveSegs(a + 2 * segHeight);
  const double now = world().time();
  // lastUpdateTime begins at -1, so the first call passes even at time 0.
  if (now - lastUpdateTime > kCollidersPeriod) {
    DisableColliders(a + 0.5f * segHeight);
    lastUpdateTime = now;
  }
}

void GameHelixJump::UpdateProgress() {
  // Nothing is judged before the start or after the end.
  if (!IsRunning()) return;
  if (GameMode() == Mode::Items) {
    // The bar is set before the win is judged, so it shows the last item too.
    progress->SetCount(static_cast<float>(currItems));
    if (currItems >= maxCount) {
      finish();
      GameWin();
    }
    return;
  }
  // Depth is measured from world height 0, and currY keeps the deepest point. A fall to -1200
  // followed by a bounce to -900 leaves it at 1200, so the bar never runs back.
  const float y = jumper->object().position().y;
  if (y < 0) currY = std::max(currY, -y);
  progress->SetCount(currY);
  if (currY >= bottomDepth()) {
    finish();
    GameWin(currStars(), "mistakes", failCount);
  }
}

// Stop acts at the character's next contact, so it still falls to a ledge. The finished flag makes
// later frames return early, so the result is declared once.
void GameHelixJump::finish() {
  if (GameHelixJump_Jumper* j = jumper.get()) j->Stop();
  finished = true;
}

void GameHelixJump::OnFrame() {
  Game::OnFrame();
  if (inert_ || finished) return;
  if (HasEnded()) {
    // The level timer ended the level: the character lands and stays.
    finish();
    return;
  }
  // Tested after HasEnded, so a level that has already ended is not failed as well.
  if (gameFail) {
    finish();
    GameFail();
    return;
  }
  // The camera moves first because UpdateSegs works from its position.
  followJumper();
  UpdateSegs();
  UpdateProgress();
}

// Puts the camera at the character's height plus jumperDY. With the character at -500, jumperDY
// -200 and the camera at -650, the target is -700, so dy is -50 and the screen objects shift by
// the same -50.
void GameHelixJump::followJumper() {
  engine::Camera* cam = cameraView.get();
  GameHelixJump_Jumper* j = jumper.get();
  if (!cam || !j) return;
  engine::Vec3 p = cam->object().position();
  const float dy = j->object().position().y + jumperDY - p.y;
  if (dy == 0) return;
  p.y += dy;
  cam->object().setPosition(p);
  auto shift = [dy](engine::Object* o) {
    if (o) o->setPosition(o->position() + engine::Vec3{0, dy, 0});
  };
  if (engine::Component* hud = interFace.component()) shift(&hud->object());
  for (const engine::ObjectRef& o : screenObjects) shift(o.get());
}

// Only raises gameFail; OnFrame ends the level. With maxFailCount 5 the fifth hit sets the bar to
// 0 and raises the flag.
void GameHelixJump::OnDamage(engine::Object* /*obstacle*/) {
  // A hit counts only while the level runs, and none once the fail is due.
  if (!IsRunning() || gameFail) return;
  ++failCount;
  StarDisplay::showTriesLeft(*this, maxFailCount, failCount);
  if (ProgressBar* bar = progressFail.get()) bar->SetCount(static_cast<float>(maxFailCount - failCount));
  if (failCount >= maxFailCount) gameFail = true;
}

void GameHelixJump::OnItem(engine::Object* item) {
  if (!IsRunning() || !item) return;
  // The colliders go off before the destroy call, so the item cannot be touched and counted a
  // second time.
  for (engine::Collider* c : item->getComponents<engine::Collider>()) c->setEnabled(false);
  world().destroy(item);
  ++currItems;
}

// Hits matter only in the segments mode; the items mode keeps the base class's rating.
int GameHelixJump::currStars() {
  if (GameMode() == Mode::Items) return Game::currStars();
  return StarRules::byMistakes(failCount, maxFailCount);
}

}  // namespace game

// Only scene settings are registered. failCount, currY, currItems and gameFail are public too, but
// they are state of the running level.
ENGINE_COMPONENT_NAMED(game::GameHelixJump, game::Game, "GameHelixJump") {
  using T = game::GameHelixJump;
  t.setting("progress", &T::progress);
  t.setting("progressFail", &T::progressFail);
  t.setting("tagObstacle", &T::tagObstacle);
  t.setting("tagItem", &T::tagItem);
  t.setting("cameraView", &T::cameraView);
  t.setting("jumper", &T::jumper);
  t.setting("jumperDY", &T::jumperDY);
  t.setting("segsContainer", &T::segsContainer);
  t.setting("segStart", &T::segStart);
  t.setting("segEnd", &T::segEnd);
  t.setting("segProtosEven", &T::segProtosEven);
  t.setting("segProtosNotEven", &T::segProtosNotEven);
  t.setting("segHeight", &T::segHeight);
  t.setting("maxCount", &T::maxCount);
  t.setting("maxFailCount", &T::maxFailCount);
  t.setting("screenObjects", &T::screenObjects);
}
