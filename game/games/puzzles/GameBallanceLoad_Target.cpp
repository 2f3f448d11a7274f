/*
 * Keeps the cells of one pan and fills them with copies of the loads dropped there. OnCreated
 * turns the scene's template children into four lists that share one index per cell, then empties
 * the cells. From then on a cell's children are the only record of whether it is taken: Add looks
 * for a childless cell, and GetCount weighs what lies below them.
 */
#include "game/games/puzzles/GameBallanceLoad_Target.h"

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

using engine::Object;

void GameBallanceLoad_Target::OnCreated() {
  ObjBase::OnCreated();
  cells.clear();
  posList.clear();
  scaleList.clear();
  alphaList.clear();
  for (Object* cell : std::vector<Object*>(object().children())) {
    cells.emplace_back(cell);
    Object* templ = cell->children().empty() ? nullptr : cell->children().front();
    posList.push_back(templ ? templ->localPosition() : engine::Vec3{});
    scaleList.push_back(templ ? templ->localScale() : engine::Vec3{1, 1, 1});
    alphaList.push_back(GetAlpha(cell));
    // The template has to go once it is recorded, or getFreeIndex would take the cell for full and
    // GetCount would add the template to the weight.
    if (templ) Delete(templ);
    cell->setActive(false);
  }
}

// The cells are tried in scene order, so one emptied by a moved load is filled again before the
// later ones.
int GameBallanceLoad_Target::getFreeIndex() const {
  for (size_t i = 0; i < cells.size(); ++i)
    if (Object* cell = cells[i].get(); cell && cell->children().empty()) return static_cast<int>(i);
  return -1;
}

Object* GameBallanceLoad_Target::Add(Object* visual) {
  const int index = getFreeIndex();
  return index >= 0 ? AddItem(visual, index) : nullptr;
}

Object* GameBallanceLoad_Target::AddItem(Object* visual, int index) {
  if (!visual || index < 0 || index >= static_cast<int>(cells.size())) return nullptr;
  Object* cell = cells[static_cast<size_t>(index)].get();
  if (!cell) return nullptr;
  cell->setActive(true);
  // The cell starts invisible and fades to the alpha it had in the scene, while the copy inside is
  // set fully opaque.
  SetAlpha(cell, 0);
  engine::AnimArgs a;
  a.time = 0.5;
  engine::anim::fadeTo(cell, alphaList[static_cast<size_t>(index)], a);
  Object* copy = world().clone(visual, nullptr);
  if (!copy) return cell;
  // The parent is set first, because the recorded position and scale are relative to the cell.
  copy->setParent(cell, false);
  copy->setLocalPosition(posList[static_cast<size_t>(index)]);
  copy->setLocalRotation(engine::Quat{});
  copy->setLocalScale(scaleList[static_cast<size_t>(index)]);
  copy->setActive(true);
  SetAlpha(copy, 1);
  // Animations are stopped on the clone and on each object below it. The walk starts at the copy,
  // so the fade just begun on the cell goes on.
  std::vector<Object*> stack{copy};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    engine::anim::stop(o);
    for (Object* c : o->children()) stack.push_back(c);
  }
  return cell;
}

// A cell with a single picture and one with a picture that has two more below it weigh 1 + 3 = 4;
// emptied cells add nothing.
int GameBallanceLoad_Target::GetCount() const {
  int n = 0;
  for (const auto& cell : cells) n += GetChildCount(cell.get());
  return n;
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameBallanceLoad_Target, game::ObjBase, "GameBallanceLoad_Target") {}
