/*
 * Lets the player drive a crane and grab items, checking every frame whether one is in reach of
 * the claw. OnDown starts a grab on the catcher, Update_This moves a reached item's display object
 * into the claw, and the catcher's callback OnCatchComplete sends it off and updates the score.
 * The claw holds one object at a time through objCatched, and the shrinking items list tells how
 * much is left. The win is therefore decided at the end of a grab, not at the touch.
 */
#include "game/games/arcade/GameCraneCatch.h"

#include <cmath>
#include <string>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/arcade/GameCraneCatch_Catcher.h"
#include "game/games/arcade/GameCraneCatch_Crane.h"
#include "game/games/arcade/GameCraneCatch_Item.h"

namespace game {

// Rounding down makes the reach grow in whole quarters: a rate of 0.9 leaves the scale at 1, a
// rate of 1 gives 1.25.
float GameCraneCatch::RadiusScale() { return 1 + 0.25f * std::floor(simpleRate(2)); }

void GameCraneCatch::Init() {
  engine::log::info("RadiusScale=" + std::to_string(RadiusScale()));
  // The crane is driven a frame at a time and needs calls for as long as its button is held, while
  // a grab is asked for once per tap.
  if (TouchObject* b = buttonLeft.get())
    Menu::AttachTouchAction(&b->object(), engine::bindWeak(this, &GameCraneCatch::OnLeft));
  if (TouchObject* b = buttonRight.get())
    Menu::AttachTouchAction(&b->object(), engine::bindWeak(this, &GameCraneCatch::OnRight));
  if (TouchObject* b = buttonCatch.get()) Menu::attachTapAction(&b->object(), engine::bindWeak(this, &GameCraneCatch::OnDown));
  // Kept from the start because items loses an entry with each catch.
  maxCount = static_cast<int>(items.size());
  if (ProgressBar* bar = progress.get()) bar->Init(maxCount, 0);
  GameCraneCatch_Catcher* c = catcher.get();
  bool itemsThere = maxCount > 0;
  // A single empty handle makes the level inert; it could never be taken off the list, so the
  // level could not be won.
  for (const auto& it : items) itemsThere = itemsThere && it.get();
  if (!catcherCrane.get() || !c || !c->catchCore.get() || !itemsThere) {
    engine::log::warningOnce(object().name() + ": GameCraneCatch needs its crane, its claw with a grabbing point and its items; "
                             "nothing to play");
    inert_ = true;
  }
}

void GameCraneCatch::OnLeft() { OnDir(-1); }
void GameCraneCatch::OnRight() { OnDir(1); }

void GameCraneCatch::OnDir(float dir) {
  if (!IsRunning()) return;
  if (GameCraneCatch_Crane* crane = catcherCrane.get()) crane->Move(dir);
}

void GameCraneCatch::OnDown() {
  if (!IsRunning() || inert_) return;
  if (GameCraneCatch_Catcher* c = catcher.get()) c->Catch(engine::bindWeak(this, &GameCraneCatch::OnCatchComplete));
}

void GameCraneCatch::Update_This() {
  // While something hangs in the claw nothing else is taken; OnCatchComplete frees it again.
  if (!IsRunning() || inert_ || objCatched.get()) return;
  engine::Object* core = catcher.get() ? catcher->catchCore.get() : nullptr;
  if (!core) return;
  const engine::Vec3 at = core->position();
  const float scale = RadiusScale();
  for (size_t i = 0; i < items.size(); ++i) {
    GameCraneCatch_Item* entry = items[i].get();
    if (!entry) continue;
    const engine::Vec3 p = entry->object().position();
    const float dx = p.x - at.x, dy = p.y - at.y;
    // Depth is ignored. An item 90 across and 80 down is about 120 away: out of reach for radius
    // 100 at scale 1, within it at 1.25.
    if (std::sqrt(dx * dx + dy * dy) > entry->radius * scale) continue;
    engine::Object* shown = entry->item.get();
    if (shown) {
      // The display object becomes a child of the grabbing point at zero offset, so it travels up
      // with the claw.
      shown->setParent(core, false);
      shown->setLocalPosition({0, 0, 0});
      shown->setActive(true);
      objCatched = shown;
    } else {
      engine::log::warningOnce(entry->object().name() + ": no object to show in the claw; it is taken unseen");
    }
    playAudio(entry->catchAudio);
    engine::log::info((shown ? shown->name() : entry->object().name()) + " catched");
    // Erasing drops only the handle, so entry stays usable until destroy. The loop must end here,
    // as the indexes have shifted.
    items.erase(items.begin() + static_cast<long>(i));
    world().destroy(&entry->object());
    return;
  }
}

void GameCraneCatch::OnCatchComplete() {
  if (engine::Object* held = objCatched.get()) {
    // Taken off the claw before it flies, so that the claw's next movement does not drag it along.
    held->setParent(&object(), true);
    engine::AnimArgs args;
    engine::anim::moveTo(held, held->position() + engine::Vec3{0, 500, 0}, args);
    engine::anim::fadeTo(held, 0, args);
    playAudio(itemOutFlySound);
  }
  // Only the handle is emptied; the object goes on flying and fading while the claw is free for
  // the next grab.
  objCatched = nullptr;
  OnCatchCount();
}

void GameCraneCatch::OnCatchCount() {
  // Also runs after an empty grab, which sets the same number again. With 8 items at the start and
  // 3 left the bar shows 5.
  if (ProgressBar* bar = progress.get()) bar->SetCount(static_cast<float>(maxCount - static_cast<int>(items.size())));
  if (!items.empty() || !IsRunning()) return;
  GameWin();
  finished = true;
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameCraneCatch_Item, game::ObjBase, "GameCraneCatch_Item") {
  using T = game::GameCraneCatch_Item;
  t.setting("item", &T::item);
  t.setting("catchAudio", &T::catchAudio);
  t.setting("radius", &T::radius);
}

ENGINE_COMPONENT_NAMED(game::GameCraneCatch, game::Game, "GameCraneCatch") {
  using T = game::GameCraneCatch;
  t.setting("progress", &T::progress);
  t.setting("catcherCrane", &T::catcherCrane);
  t.setting("catcher", &T::catcher);
  t.setting("items", &T::items);
  t.setting("itemOutFlySound", &T::itemOutFlySound);
  t.setting("buttonLeft", &T::buttonLeft);
  t.setting("buttonRight", &T::buttonRight);
  t.setting("buttonCatch", &T::buttonCatch);
}
