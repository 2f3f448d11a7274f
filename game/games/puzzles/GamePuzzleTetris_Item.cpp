/*
 * Holds one shape's cells with their homes and carries out its moves, turns, home test and
 * settling. Cells are collected once, before the shape is moved, because their positions at that
 * moment become the homes. The first frame puts a background inside each cell, which Finish later
 * fades out. Finish disables the shape, and the end of the fade leads to onFinishComplete, which
 * restores the depth and calls the stored completion.
 */
#include "game/games/puzzles/GamePuzzleTetris_Item.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

void GamePuzzleTetris_Item::OnCreated() { collectCells(); }

void GamePuzzleTetris_Item::collectCells() {
  // A second run would take the shifted positions as homes and bring the cells forward again.
  if (collected_) return;
  collected_ = true;
  items.clear();
  itemsBasePos.clear();
  for (Object* cell : object().children()) {
    items.emplace_back(cell);
    itemsBasePos.push_back(cell->position());
  }
  // In play the cells stand one unit in front of the settled shapes.
  for (auto& h : items)
    if (Object* cell = h.get()) {
      Vec3 p = cell->position();
      p.z -= 1;
      cell->setPosition(p);
    }
}

void GamePuzzleTetris_Item::OnFirstFrame() {
  if (backgroundsMade_) return;
  backgroundsMade_ = true;
  Object* proto = itemBg.get();
  if (!proto) {
    engine::log::warningOnce("GamePuzzleTetris_Item: no cell background (itemBg); the shapes settle without a fade");
    return;
  }
  for (auto& h : items) {
    Object* cell = h.get();
    if (!cell) continue;
    // The copy becomes a child of the cell, where Finish looks for it as the first child; cells
    // should bring no children of their own.
    Object* bg = world().clone(proto, cell);
    if (!bg) continue;
    bg->setLocalPosition({0, 0, 0.5f});
    bg->setLocalScale({1, 1, 1});
    bg->setActive(true);
  }
}

void GamePuzzleTetris_Item::Move(Vec2 dir) {
  if (!enabled) return;
  Vec3 p = object().position();
  // At the edge a press has no effect: with range.x 0, width 2 and step 1, a shape at x 2 moved
  // right gives 3 and is clamped back to 2.
  p.x = std::clamp(p.x + dir.x * step.x, range.x, range.x + range.width);
  p.y = std::clamp(p.y + dir.y * step.y, range.y, range.y + range.height);
  object().setPosition(p);
}

void GamePuzzleTetris_Item::Rotate(float dAngle) {
  if (!enabled) return;
  angle += dAngle;
  // One subtraction is enough for quarter turns: 270 + 90 gives 360, which becomes 0.
  if (angle >= 360) angle -= 360;
  object().setRotation(engine::Quat::axisAngle({0, 0, 1}, angle));
}

bool GamePuzzleTetris_Item::OnPlace() const {
  // For a step of (1, 1) the limit is about 0.35, well below one cell, so a shape one cell off
  // fails while small rounding errors pass.
  const float limit = 0.25f * step.length();
  for (size_t i = 0; i < items.size() && i < itemsBasePos.size(); ++i) {
    Object* cell = items[i].get();
    if (!cell) continue;
    const Vec3 p = cell->position();
    // Depth is left out, as cells in play stand one unit in front of their homes.
    const Vec2 d{p.x - itemsBasePos[i].x, p.y - itemsBasePos[i].y};
    if (d.length() > limit) return false;
  }
  return true;
}

void GamePuzzleTetris_Item::Finish(float dt, std::function<void()> onCompleteAction) {
  // Cleared first, so no press can move the shape off its home while it settles.
  enabled = false;
  onComplete = std::move(onCompleteAction);
  bool completionSet = false;
  for (size_t i = 0; i < items.size(); ++i) {
    Object* cell = items[i].get();
    if (!cell || cell->children().empty()) continue;
    Object* bg = cell->children().front();
    engine::AnimArgs fade;
    fade.time = dt;
    fade.ease = engine::EaseType::linear;
    // Only the last cell's fade reports the end, so the completion is not triggered once per cell.
    if (i + 1 == items.size()) {
      fade.onComplete = "onFinishComplete";
      fade.onCompleteTarget = engine::ObjectRef(&object());
      completionSet = true;
    }
    engine::anim::fadeTo(bg, 0, fade);
    engine::AnimArgs grow;
    grow.time = dt;
    engine::anim::scaleTo(bg, {1.1f, 1.1f, 1.1f}, grow);
  }
  // A last cell without a background has no fade to end the settling: end it
  // after the same time, so the next shape still comes.
  if (!completionSet) {
    engine::Handle<GamePuzzleTetris_Item> self(this);
    waitSeconds(dt, [self] {
      if (GamePuzzleTetris_Item* item = self.get()) item->onFinishComplete();
    });
  }
}

void GamePuzzleTetris_Item::onFinishComplete() {
  // Acts only after Finish and only once; a repeat would push the cells back another unit and deal
  // an extra shape.
  if (enabled || settled_) return;
  settled_ = true;
  for (auto& h : items)
    if (Object* cell = h.get()) {
      Vec3 p = cell->position();
      p.z += 1;
      cell->setPosition(p);
    }
  // Taken out of the member before the call, so nothing is left stored while it runs; a moved-from
  // function need not be empty, hence the explicit reset.
  auto done = std::move(onComplete);
  onComplete = nullptr;
  if (done) done();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GamePuzzleTetris_Item, game::ObjBase, "GamePuzzleTetris_Item") {
  using I = game::GamePuzzleTetris_Item;
  t.setting("range", &I::range);
  t.setting("step", &I::step);
  t.setting("itemBg", &I::itemBg);
  t.setting("enabled", &I::enabled);
  t.setting("angle", &I::angle);
  t.call("onFinishComplete", &I::onFinishComplete);
}
