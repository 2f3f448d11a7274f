/*
 * Polls each puzzle's state every frame until it is solved, then reports once with SendMessage and
 * switches itself off: ObjectPuzzle through its complete flag, ObjectPipeline by dropping its tile
 * list, ObjectPart by clearing its message. The first callback fills a list of handles that the
 * frame callback walks. Handles go null when their object is destroyed, so the loops test them,
 * and ObjectPuzzle and ObjectPipeline hold a handle to their own object to notice that a message
 * destroyed it. ObjectPuzzle also runs a drag, from pick-up through moves to onRelease, between
 * two checks of the layout.
 */
#include "game/behaviours/ScenePuzzles.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "game/behaviours/ObjectRotor.h"
#include "game/framework/screens/ObjectScale.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/touch/TouchObject.h"
#include "game/framework/touch/TouchObjectController.h"

namespace game {

namespace {
// Does nothing for a null object or one without a collider, so callers can pass s.get() unchecked.
void colliderOn(engine::Object* o, bool on) {
  if (!o) return;
  if (auto* c = o->getComponent<engine::Collider>()) c->setEnabled(on);
}
}  // namespace

// ---- ObjectPuzzle -------------------------------------------------------------------

void ObjectPuzzle::OnFirstFrame() {
  // segs and basePositions stay parallel: index i in both means the same segment. Homes are
  // recorded before any shuffle, since the children's starting layout is the solution.
  segs.clear();
  basePositions.clear();
  for (engine::Object* child : object().children()) {
    segs.emplace_back(child);
    basePositions.push_back(child->position());
    if (!child->getComponent<engine::Collider>()) {
      auto* box = child->addComponent<engine::BoxCollider>();
      // When the bounds give no size, the sprite's size is used; if that is zero too, the box
      // keeps its default size.
      if (!box->fitToBounds()) {
        const engine::Vec2 s = PUBLIC::getSpriteSize(child);
        if (s.x > 0 && s.y > 0) box->size = {s.x, s.y, 10};
      }
    }
  }
  // The touch reader is made by the first touchable; a scene of plain segments has none.
  if (!TouchObject::controller() || &TouchObject::controller()->world() != &world())
    object().addComponent<TouchObject>();
  mixSegs();
  // A shuffle may leave every segment home; one segment alone always is.
  for (int tries = 1; segs.size() > 1 && tries < kMaxShuffles && checkAssembled(); ++tries) mixSegs();
}

// Swapping pairs keeps the set of positions unchanged, so every home stays occupied by exactly one
// segment. The whole position moves, depth included.
void ObjectPuzzle::mixSegs() {
  const int n = static_cast<int>(segs.size());
  for (int i = 0; i < n; ++i) {
    const int j = world().random().below(n);
    engine::Object* a = segs[static_cast<size_t>(i)].get();
    engine::Object* b = segs[static_cast<size_t>(j)].get();
    if (!a || !b || a == b) continue;
    const engine::Vec3 pa = a->position();
    a->setPosition(b->position());
    b->setPosition(pa);
  }
}

// Compares squared distances in x and y only, so the depth change of a lifted segment doesn't
// count. An offset of (6, 8) gives 100, which is not above 10 * 10, so that segment is home.
// Destroyed segments are skipped, and an empty list counts as assembled.
bool ObjectPuzzle::checkAssembled() const {
  for (size_t i = 0; i < segs.size() && i < basePositions.size(); ++i) {
    const engine::Object* s = segs[i].get();
    if (!s) continue;
    const engine::Vec2 d = s->position().xy() - basePositions[i].xy();
    if (d.x * d.x + d.y * d.y > kHomeRadius * kHomeRadius) return false;
  }
  return true;
}

void ObjectPuzzle::OnFrame() {
  if (complete) return;
  // onComplete sends a message and runs a callback, and either may destroy this object; past that
  // point no member may be touched unless self still holds.
  const engine::Handle<engine::Object> self(&object());
  if (checkAssembled()) {
    onComplete();
    if (!self) return;
  }
  if (TouchObject::isGlobalTouch()) {
    if (!segSelected) {
      const std::vector<engine::Object*> touched = TouchObject::getTouchedObjects();
      // The first touched segment in segs order wins when several overlap, and the break keeps it
      // to one selection per touch.
      for (const auto& s : segs) {
        if (s && std::find(touched.begin(), touched.end(), s.get()) != touched.end()) {
          segSelected = s;
          posSelected = s->position();
          break;
        }
      }
      if (engine::Object* sel = segSelected.get()) {
        // The other segments stop reacting while one is dragged; the release branch turns their
        // colliders back on.
        for (const auto& s : segs)
          if (s.get() != sel) colliderOn(s.get(), false);
        lastTouchPos = TouchObject::getTouchPoint();
        engine::Vec3 p = sel->position();
        p.z -= kLift;
        sel->setPosition(p);
        colliderOn(sel, true);
      }
    } else if (engine::Object* sel = segSelected.get()) {
      const engine::Vec2 touch = TouchObject::getTouchPoint();
      // A touch point farther than 10000 from the origin is ignored. lastTouchPos is left alone
      // then, so the next accepted point still yields the full movement.
      if (touch.x * touch.x + touch.y * touch.y < 10000.0f * 10000.0f) {
        // Moving by the difference keeps the spot where the segment was grabbed: a touch going
        // from (100, 50) to (130, 40) shifts it by (30, -10) instead of centring it on the finger.
        const engine::Vec2 d = touch - lastTouchPos;
        sel->setPosition(sel->position() + engine::Vec3{d.x, d.y, 0});
        lastTouchPos = touch;
      }
    }
  } else if (segSelected) {
    // onRelease reads segSelected, so it has to run before the reset.
    onRelease();
    for (const auto& s : segs) colliderOn(s.get(), true);
    segSelected.reset();
  }
}

// Swaps the dropped segment with one whose centre lies within half the dropped segment's box on
// both axes. With a box 100 wide and 80 high, the centres must be less than 50 apart in x and 40
// in y. If several qualify, the last in segs wins. Without a box the size stays zero and nothing
// can match.
void ObjectPuzzle::onRelease() {
  engine::Object* sel = segSelected.get();
  if (!sel) return;
  engine::Vec2 size{0, 0};
  if (auto* box = sel->getComponent<engine::BoxCollider>()) size = box->size.xy();
  const engine::Vec3 at = sel->position();
  engine::Object* target = nullptr;
  for (const auto& s : segs) {
    engine::Object* o = s.get();
    if (!o || o == sel) continue;
    const engine::Vec3 p = o->position();
    if (std::fabs(p.x - at.x) < size.x / 2 && std::fabs(p.y - at.y) < size.y / 2) target = o;
  }
  if (target) {
    const engine::Vec3 there = target->position();
    // The target takes the pick-up position, not the drop point, and the dropped segment takes the
    // target's full position, which also undoes the lift.
    target->setPosition(posSelected);
    sel->setPosition(there);
  } else {
    // Stays where it was dropped, back at the depth it was picked up from.
    sel->setPosition({at.x, at.y, posSelected.z});
  }
}

void ObjectPuzzle::onComplete() {
  // Set before the message goes out, so later frames return at once and the solution is reported a
  // single time.
  complete = true;
  const engine::Handle<engine::Object> self(&object());
  SendMessage(onCompleteMessage);
  if (!self) return;
  // Calls a local copy, so the function stays alive even if it destroys this object and its
  // onCompleteAction member.
  if (auto action = onCompleteAction) action();
  if (!self) return;
  if (onCompleteFadeTime > 0) {
    engine::AnimArgs args;
    args.time = onCompleteFadeTime;
    for (const auto& s : segs)
      if (engine::Object* o = s.get()) engine::anim::fadeTo(o, 0, args);
  }
  playAudio(onCompleteAudio);
}

// ---- ObjectPipeline -----------------------------------------------------------------

void ObjectPipeline::OnCreated() {
  // An engaged but empty list means there were no tiles; a disengaged one means the puzzle is
  // solved. OnFrame does nothing in either case.
  pipes.emplace();
  for (engine::Object* child : object().children()) {
    if (child->tag() == "STATIC") continue;
    auto* tile = child->addComponent<ObjectRotorTap>();
    tile->randomStartRotation = true;
    tile->delayTap = 0.5f;
    pipes->emplace_back(tile);
  }
  if (pipes->empty())
    engine::log::warning("ObjectPipeline: \"" + object().name() + "\" has no tiles to turn; it never completes");
}

void ObjectPipeline::OnFrame() {
  if (!pipes || pipes->empty()) return;
  // A destroyed tile isn't counted as rotated, so it no longer holds up the solution. With three
  // tiles and one still turned the count is 1 and play goes on; at 0 the puzzle completes.
  int rotated = 0;
  for (const auto& p : *pipes)
    if (const ObjectRotorTap* tile = p.get(); tile && tile->isRotated()) ++rotated;
  if (rotated == 0) onComplete();
}

void ObjectPipeline::addScaler(engine::Object* obj) {
  if (!obj) return;
  auto* pulse = obj->addComponent<ObjectScale>();
  pulse->scaleTo = 1.2f;
  pulse->scaleTime = 0.5f;
  pulse->startOnAwake = true;
}

void ObjectPipeline::onComplete() {
  // Dropped first, so OnFrame can't complete the puzzle again.
  pipes.reset();
  const engine::Handle<engine::Object> self(&object());
  SendMessage(onCompleteMessage);
  if (!self) return;
  // Walks a copy, so changes to the child list during the loop can't upset it. Children tagged
  // "STATIC" are included here and pulse as well.
  for (engine::Object* child : std::vector<engine::Object*>(object().children())) {
    addScaler(child);
    colliderOn(child, false);
  }
}

// ---- ObjectPart ---------------------------------------------------------------------

void ObjectPart::OnFirstFrame() {
  // Negative limits become a large distance, so OnFrame needs no special case for them.
  if (okDXY.x < 0) okDXY.x = kNoLimit;
  if (okDXY.y < 0) okDXY.y = kNoLimit;
  // A part without a message only serves as a member for others to find; it gathers no list and
  // reports nothing.
  if (okMessage.empty()) return;
  parts.clear();
  for (ObjectPart* p : world().findComponents<ObjectPart>())
    if (&p->object() != &object() && p->partKey == partKey) parts.emplace_back(&p->object());
}

// Measures the largest x and y distances from this part to the others, not between the others
// themselves. With okDXY (50, 20), parts 30 and 60 away in x give mx = 60, so it keeps waiting. If
// no other part is left, both maxima are 0 and it reports at once.
void ObjectPart::OnFrame() {
  if (okMessage.empty()) return;
  const engine::Vec3 here = object().position();
  float mx = 0, my = 0;
  for (const auto& p : parts) {
    const engine::Object* o = p.get();
    if (!o) continue;
    mx = std::max(mx, std::fabs(o->position().x - here.x));
    my = std::max(my, std::fabs(o->position().y - here.y));
  }
  if (mx > okDXY.x || my > okDXY.y) return;
  const std::string message = okMessage;
  // Cleared before sending, which makes the report happen once and leaves no member access after a
  // handler may have destroyed this object.
  okMessage.clear();
  SendMessage(message);
}

}  // namespace game

// onCompleteAction isn't among the settings, so it has to be assigned from code.
ENGINE_COMPONENT_NAMED(game::ObjectPuzzle, game::ObjBase, "ObjectPuzzle") {
  t.setting("onCompleteAudio", &game::ObjectPuzzle::onCompleteAudio);
  t.setting("onCompleteMessage", &game::ObjectPuzzle::onCompleteMessage);
  t.setting("onCompleteFadeTime", &game::ObjectPuzzle::onCompleteFadeTime);
  t.setting("complete", &game::ObjectPuzzle::complete);
}

ENGINE_COMPONENT_NAMED(game::ObjectPipeline, game::ObjBase, "ObjectPipeline") {
  t.setting("onCompleteMessage", &game::ObjectPipeline::onCompleteMessage);
}

ENGINE_COMPONENT_NAMED(game::ObjectPart, game::ObjBase, "ObjectPart") {
  t.setting("okMessage", &game::ObjectPart::okMessage);
  t.setting("partKey", &game::ObjectPart::partKey);
  t.setting("okDXY", &game::ObjectPart::okDXY);
}
