/*
 * Runs a colouring game in which blobs of colour are dragged onto areas of a picture. Init hooks
 * the blobs' touch, release and return callbacks and keeps them disabled until Go. Touching one
 * blob disables the rest; releasing it paints the area beneath, plays a sound and updates the bar;
 * its return checks for the finish or enables all blobs again. Progress is not stored but read
 * from the current colours, so painting over a finished area can lower it. Once all pairs match,
 * the win follows at once or after a tap on the OK button.
 */
#include "game/games/puzzles/GamePaint.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Tintable.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "game/behaviours/ObjectDrag.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"
#include "game/framework/touch/TouchObjectController.h"
#include "game/games/puzzles/PicturePuzzle.h"

namespace game {

using engine::Object;

namespace {
// The colour an object's picture is tinted with: its atlas sprite's, else its
// first tintable's; none without either.
engine::Tintable* tintOf(Object* o) {
  if (!o) return nullptr;
  if (auto* sprite = o->getComponent<SpriteTextureMap2D>()) return sprite;
  auto all = o->getComponents<engine::Tintable>();
  return all.empty() ? nullptr : all.front();
}
const engine::Color kBlack{0, 0, 0, 1};
}  // namespace

std::string GamePaintItem::toString() const {
  return "{colorMask=" + (colorMask ? colorMask->name() : std::string("null")) +
         ", palette=" + (palette ? palette->object().name() : std::string("null")) + "}";
}

// ---- Set-up ------------------------------------------------------------------------

void GamePaint::Init() {
  if (!voiceSource) voiceSource = engine::ObjectRef(&object());
  if (paintItems.empty()) {
    engine::log::error(object().name() + ": the pairs of areas and blobs (paintItems) are missing; the game cannot be played");
    inert_ = true;
  }
  for (GamePaintItem& pair : paintItems) {
    if (!pair.colorMask || !pair.palette) {
      // Only the first broken pair is logged, and none when the list was empty, but every broken
      // pair is skipped so that the rest can be hooked up.
      if (!inert_)
        engine::log::error(object().name() + ": the pair " + pair.toString() +
                           " misses its area or blob; the game cannot be played");
      inert_ = true;
      continue;
    }
    ObjectDrag* blob = pair.palette.get();
    blob->onTouchActionExternId = engine::bindWeak(this, &GamePaint::OnPaletteTap);
    blob->onReleaseAction = engine::bindWeak(this, &GamePaint::OnPaletteReleased);
    blob->onBackAction = engine::bindWeak(this, &GamePaint::OnPaletteBack);
    // Blobs are switched on and off through their colliders, and areas are found by a hit test, so
    // either gets a box fitted to its bounds if it has no collider.
    if (!blob->object().getComponent<engine::Collider>())
      blob->object().addComponent<engine::BoxCollider>()->fitToBounds();
    if (!pair.colorMask->getComponent<engine::Collider>())
      pair.colorMask->addComponent<engine::BoxCollider>()->fitToBounds();
  }
  if (TouchObject* ok = buttonOk.get()) ok->object().setActive(false);
  if (ProgressBar* bar = progress.get()) bar->Init(static_cast<int>(paintItems.size()), 0);
  rndOkAudios.fill(onOkAudios);
  rndWrongAudios.fill(onWrongAudios);
  SetEnabled(0);
}

void GamePaint::Go() {
  Game::Go();
  // Blobs can be dragged from here on, which may be before StartGame; that is why StartGame checks
  // for a finished picture.
  if (!inert_ && !complete_) SetEnabled(-1);
}

void GamePaint::StartGame() {
  Game::StartGame();
  // A picture finished during the intro wins as soon as the level runs.
  CheckFinish();
}

// ---- Blobs -------------------------------------------------------------------------

void GamePaint::SetEnabled(int64_t paletteId) {
  // The id -1 enables all blobs, a blob's own id enables that one alone, and 0 is used to match
  // none.
  for (const GamePaintItem& pair : paintItems)
    if (ObjectDrag* blob = pair.palette.get())
      PicturePuzzle::setColliders(&blob->object(), paletteId == -1 || blob->instanceId() == paletteId);
}

const GamePaintItem* GamePaint::GetItem(int64_t paletteId) const {
  for (const GamePaintItem& pair : paintItems)
    if (pair.palette && pair.palette->instanceId() == paletteId) return &pair;
  return nullptr;
}

engine::Color GamePaint::GetMaskColor(Object* mask) {
  engine::Tintable* t = tintOf(mask);
  return t ? t->color() : kBlack;
}

// The first child's tint comes before the blob's own, so a blob can be a plain holder with the
// coloured picture inside it.
engine::Color GamePaint::GetPaletteColor(ObjectDrag* palette) {
  if (!palette) return kBlack;
  Object& o = palette->object();
  engine::Tintable* t = o.children().empty() ? nullptr : tintOf(o.children().front());
  if (!t) t = tintOf(&o);
  return t ? t->color() : kBlack;
}

void GamePaint::Paint(Object* obj, ObjectDrag* palette) {
  // The area takes the blob's colour and keeps its own opacity.
  if (engine::Tintable* t = tintOf(obj)) {
    engine::Color c = GetPaletteColor(palette);
    c.a = t->color().a;
    t->setColor(c);
  }
}

namespace {
// Colours compare by their channels, the blob's fade (alpha) aside: a blob
// that vanished on release still paints its own colour.
bool sameColour(engine::Color a, engine::Color b) {
  // Allows for rounding: 0.5 and 0.5005 count as equal, 0.5 and 0.502 do not.
  auto near = [](float x, float y) { return x - y < 1e-3f && y - x < 1e-3f; };
  return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b);
}
}  // namespace

int GamePaint::GetCompleteCount() const {
  int n = 0;
  for (const GamePaintItem& pair : paintItems)
    if (pair.colorMask && pair.palette && sameColour(GetMaskColor(pair.colorMask.get()), GetPaletteColor(pair.palette.get())))
      ++n;
  return n;
}

bool GamePaint::IsFinished() const {
  // Without the check for an empty list, 0 matches out of 0 pairs would count as a finished
  // picture.
  return !paintItems.empty() && GetCompleteCount() == static_cast<int>(paintItems.size());
}

// Leaves only the touched blob enabled, so a second one cannot be picked up during the drag.
void GamePaint::OnPaletteTap(int64_t id) { SetEnabled(id); }

ObjBase& GamePaint::voice() {
  Object* o = voiceSource ? voiceSource.get() : &object();
  // Sounds are played through an ObjBase component, so one is added if the chosen object has none.
  if (auto* base = o->getComponent<ObjBase>()) return *base;
  return *o->addComponent<ObjBase>();
}

void GamePaint::OnPaletteReleased(int64_t paletteId) {
  // The blob vanishes at once and its colliders go off before the hit test, which would otherwise
  // meet the blob itself and not the area under it.
  SetPaletteAlpha(paletteId, 0, 0);
  SetEnabled(0);
  const GamePaintItem* pair = GetItem(paletteId);
  engine::log::debug("Released: " + (pair ? pair->toString() : std::string("null")));
  if (!pair || HasEnded() || complete_) return;
  ObjectDrag* blob = pair->palette.get();
  Object* hit = nullptr;
  if (engine::Camera* cam = engine::Camera::main(world())) {
    // The drop point is the blob's own position turned into screen coordinates, not the position
    // of the finger.
    const engine::Vec3 s = cam->worldToScreen(blob->object().position());
    hit = TouchObjectController::hitObject(world(), {s.x, s.y}, 0);
  }
  engine::log::debug("hit=" + (hit ? hit->name() : std::string("null")));
  for (const GamePaintItem& area : paintItems) {
    if (!hit || area.colorMask.get() != hit) continue;
    Paint(hit, blob);
    // Compares the area's new colour with the blob it is paired with, not with the one dropped.
    // Two blobs of the same colour are therefore equally right.
    if (sameColour(GetMaskColor(hit), GetPaletteColor(area.palette.get())))
      rndOkAudios.play(voice());
    else
      rndWrongAudios.play(voice());
    break;
  }
  // The count is taken afresh after each release, so the bar falls when a right area is painted
  // wrongly.
  if (ProgressBar* bar = progress.get()) bar->SetCount(static_cast<float>(GetCompleteCount()));
}

void GamePaint::OnPaletteBack(int64_t id) {
  // The finish is tested when the blob has returned, not at its release. After a finish the blobs
  // stay disabled and hidden; otherwise all are enabled and this one fades in over half a second.
  CheckFinish();
  if (finished || complete_ || HasEnded()) return;
  SetEnabled(-1);
  SetPaletteAlpha(id, 1, 0.5f);
}

void GamePaint::SetPaletteAlpha(int64_t paletteId, float alpha, float dt) {
  if (const GamePaintItem* pair = GetItem(paletteId)) SetPaletteAlpha(pair->palette.get(), alpha, dt);
}

void GamePaint::SetPaletteAlpha(ObjectDrag* palette, float alpha, float dt) {
  if (!palette) return;
  Object* o = &palette->object();
  engine::log::debug("set palette alpha: " + o->name() + " alpha=" + std::to_string(alpha));
  // A fade still running would go on changing the alpha and undo the value set here, so it is
  // stopped first.
  engine::anim::stop(o);
  if (dt <= 0) {
    ObjBase::SetAlpha(o, alpha);
    return;
  }
  engine::AnimArgs a;
  a.time = dt;
  engine::anim::fadeTo(o, alpha, a);
}

// ---- The finish --------------------------------------------------------------------

void GamePaint::CheckFinish() {
  // Only the running level is won; a picture completed earlier is checked at the start.
  if (finished || complete_ || !IsRunning() || !IsFinished()) return;
  // complete_ and finished are set before anything else, so a later call to CheckFinish returns
  // early and the win is not started twice.
  complete_ = true;
  finished = true;
  started = false;
  SetEnabled(0);
  for (const GamePaintItem& pair : paintItems) SetPaletteAlpha(pair.palette.get(), 0, 0.5f);
  if (TouchObject* ok = buttonOk.get()) {
    ok->object().setActive(true);
    // The tap is hooked up only now, together with showing the button. The completion sound
    // belongs to this path; without a button Win follows directly.
    ok->onTapActionExtern = engine::bindWeak(this, &GamePaint::Win);
    playAudio(onCompleteSound);
  } else {
    Win();
  }
}

void GamePaint::Win() {
  if (TouchObject* ok = buttonOk.get()) ok->object().setActive(false);
  Game::GameWin();
}

}  // namespace game

namespace engine {

// Null clears the pair. A key that is absent leaves its member unchanged, and a wrong one stops
// the read with the key's name before the message; if palette fails, colorMask may already have
// been replaced.
bool ValueTraits<game::GamePaintItem>::read(game::GamePaintItem& v, const Json& j, ReadContext& ctx,
                                            const std::string& ptr, std::string& err) {
  if (j.is_null()) {
    v = {};
    return true;
  }
  if (!j.is_object()) {
    err = "expected a pair of an area and a blob";
    return false;
  }
  std::string itemErr;
  if (j.contains("colorMask") &&
      !ValueTraits<ObjectRef>::read(v.colorMask, j["colorMask"], ctx, ptr + "/colorMask", itemErr)) {
    err = "colorMask: " + itemErr;
    return false;
  }
  if (j.contains("palette") &&
      !ValueTraits<Handle<game::ObjectDrag>>::read(v.palette, j["palette"], ctx, ptr + "/palette", itemErr)) {
    err = "palette: " + itemErr;
    return false;
  }
  return true;
}

void ValueTraits<game::GamePaintItem>::write(const game::GamePaintItem& v, WriteContext& ctx, Json& out) {
  // Starting from a new object drops whatever out held, and both keys are then written even for an
  // empty pair.
  out = Json::object();
  ValueTraits<ObjectRef>::write(v.colorMask, ctx, out["colorMask"]);
  ValueTraits<Handle<game::ObjectDrag>>::write(v.palette, ctx, out["palette"]);
}

}  // namespace engine

ENGINE_COMPONENT_NAMED(game::GamePaint, game::Game, "GamePaint") {
  using G = game::GamePaint;
  t.setting("voiceSource", &G::voiceSource);
  t.setting("progress", &G::progress);
  // Each element of this list is read and written by the ValueTraits functions above.
  t.setting("paintItems", &G::paintItems);
  t.setting("buttonOk", &G::buttonOk);
  t.setting("onOkAudios", &G::onOkAudios);
  t.setting("onWrongAudios", &G::onWrongAudios);
  t.setting("onCompleteSound", &G::onCompleteSound);
}
