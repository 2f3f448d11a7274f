/*
 * Builds the strip of tiles for one line of levels, moves it by drag or arrow, and turns a tap
 * into a request to open a level. Init finds the level to show, swaps the placeholders for tiles
 * and only then moves to the page, because the arrows' state depends on the tile count. While a
 * finger is down, Update_This drags the strip and a tapped tile is merely noted in tapedID;
 * touchRelease then chooses between a page move, opening the level and putting the strip back.
 * Drags and page moves are both measured from startPos, which moveToComplete renews after an
 * animated move.
 */
#include "game/framework/screens/GameIndex.h"

#include <cmath>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "game/data/LEVELS.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/screens/ObjectScale.h"
#include "game/framework/root/PUBLIC.h"

namespace game {


// ---- Set-up ----------------------------------------------------------------------

void GameIndex::Init() {
  // Must run before the current level is cleared below. Coming from a level, that level's tile
  // pulses and its page is shown; otherwise LEVELS supplies the index for this line.
  if (const RecordLevel* current = GetCurrLevel())
    lastLevelIndex = LEVELS::GetLevelIndex(current->id);
  else
    lastLevelIndex = LEVELS::GetLastLevelIndex(gameType);
  SetCurrLevel(nullptr);

  buildItems();

  slider = findWithNameDeep(sliderName);
  // The strip's position at this point counts as page 0, and the page offset below is subtracted
  // from it. Without a strip startPos stays zero and the arrows still step it.
  if (engine::Object* s = slider.get())
    startPos = s->localPosition();
  else
    engine::log::error("GameIndex: no page strip \"" + sliderName + "\" below " + object().name());

  // The callbacks hold the index weakly: a button kept elsewhere must not call into a deleted screen.
  engine::Handle<GameIndex> self(this);
  arrowLeft = getArrow("arrow-left", [self] {
    if (GameIndex* g = self.get()) g->onLeft();
  });
  arrowRight = getArrow("arrow-right", [self] {
    if (GameIndex* g = self.get()) g->onRight();
  });
  Menu::attachTapAction(&object(), "button-other", [self] {
    if (GameIndex* g = self.get()) g->onOtherApps();
  });

  // Pages count from 0: index 7 gives ceil(1.0) - 1 = 0, index 8 gives ceil(1.125) - 1 = 1 and so
  // a target 1363 to the left with the default page width. A negative index shows the first page.
  const int page = lastLevelIndex >= 0 ? static_cast<int>(std::ceil((lastLevelIndex + 1) * 0.125)) - 1 : 0;
  moveTo(startPos - engine::Vec3{static_cast<float>(page * pagesDX), 0, 0});
}

void GameIndex::buildItems() {
  engine::Object* container = itemsContainer.get();
  GameIndexItem* proto = itemProto.get();
  if (!container || !proto) {
    engine::log::error(std::string("GameIndex: ") + (container ? "no tile template (itemProto)" : "no itemsContainer") +
                       " in " + object().name() + "; the index shows no tiles");
    return;
  }
  engine::Handle<GameIndex> self(this);
  // A copy of the child list, because the loop adds tiles beside the placeholders and destroys the
  // placeholders as it goes.
  const std::vector<engine::Object*> placeholders = container->children();
  for (size_t i = 0; i < placeholders.size(); ++i) {
    engine::Object* place = placeholders[i];
    engine::Object* tile = world().clone(&proto->object(), place->parent());
    GameIndexItem* item = tile ? tile->getComponent<GameIndexItem>() : nullptr;
    if (!item) {
      engine::log::error("GameIndex: the tile template of " + object().name() + " could not be copied");
      return;
    }
    tile->setLocalPosition(place->localPosition());
    tile->setLocalScale(place->localScale());
    tile->setActive(true);
    // The placeholder's position in the list is also the level's index in the line. Init accepts
    // null, which leaves the tile without a level.
    item->Init(LEVELS::GetLevel(gameType, static_cast<int>(i)),
               [self](const std::string& levelId) {
                 if (GameIndex* g = self.get()) g->onTapItem(levelId);
               });
    items.emplace_back(item);
    world().destroy(place);
    if (static_cast<int>(i) == lastLevelIndex) {
      auto* pulse = tile->addComponent<ObjectScale>();
      pulse->startOnAwake = true;
      pulse->loop = true;
      pulse->scaleTo = kPulseScale;
    }
  }
}

void GameIndex::OnFirstFrame() {
  Game::OnFirstFrame();
  // Arrows drawn by atlas sprites take an alpha only once their renderers
  // exist, which is after the set-up has run; give them their state again.
  arrowEnable(arrowLeft.get(), moveTarget_.x < 0);
  // The move begun in Init may still be running, so the state comes from its target and not from
  // where the strip is now.
  arrowEnable(arrowRight.get(), moveTarget_.x > -MaxDist());
}

// ---- The strip ----------------------------------------------------------------------

float GameIndex::MaxDist() const {
  // A partly filled page counts as a whole one: 20 tiles give ceil(2.5 - 1) = 2, so the last page
  // lies at -2726 with the default width. No tiles give -1, which becomes 0 below.
  const double pages = std::ceil(static_cast<double>(items.size()) * 0.125 - 1);
  return pages > 0 ? static_cast<float>(pages * pagesDX) : 0.0f;
}

void GameIndex::moveTo(engine::Vec3 pos) {
  moveTarget_ = pos;
  // The arrows follow the target at once, not the moving strip. With three pages of 1363, a target
  // of 0 turns the left arrow off and -2726 the right one.
  arrowEnable(arrowLeft.get(), pos.x < 0);
  arrowEnable(arrowRight.get(), pos.x > -MaxDist());
  engine::Object* s = slider.get();
  if (!s) {
    // With nothing to animate no completion would come to unfreeze the screen, so the target
    // becomes the rest position right away.
    startPos = pos;
    return;
  }
  // While frozen, Update_This returns early, so a finger cannot drag the strip against the
  // animation.
  freeze();
  engine::AnimArgs args;
  args.time = kMoveTime;
  args.local = true;
  args.onComplete = "moveToComplete";
  args.onCompleteTarget = &object();
  engine::anim::moveTo(s, pos, args);
}

void GameIndex::moveToComplete() {
  unfreeze();
  if (engine::Object* s = slider.get()) startPos = s->localPosition();
}

void GameIndex::onLeft() {
  if (!started) return;
  // While the strip is moving startPos is still the old rest position, so a repeated call aims at
  // the same page and not one further.
  moveTo(startPos + engine::Vec3{static_cast<float>(pagesDX), 0, 0});
  tapedID.clear();
}

void GameIndex::onRight() {
  if (!started) return;
  moveTo(startPos - engine::Vec3{static_cast<float>(pagesDX), 0, 0});
  tapedID.clear();
}

void GameIndex::Update_This() {
  if (!started || frozen) return;
  engine::Object* s = slider.get();
  if (!s) return;
  const engine::Vec2 p = TouchObject::getTouchPointScreen();
  if (p != TouchObject::NULL_VECTOR2) {
    if (lastTouchPoint != TouchObject::NULL_VECTOR2) {
      engine::Vec3 pos = s->localPosition();
      // Both points are converted before the subtraction, so the strip moves by the finger's world
      // distance since the last frame and not by pixels.
      pos.x += TouchObject::screenToWorld2(p).x - TouchObject::screenToWorld2(lastTouchPoint).x;
      s->setLocalPosition(pos);
    } else {
      // First frame of a touch: nothing moves yet, and this position becomes the origin from which
      // touchRelease measures the drag.
      startPos = s->localPosition();
    }
  } else if (lastTouchPoint != TouchObject::NULL_VECTOR2) {
    // The release is judged once every tile has run this frame: the touch
    // controller may run before or after them, so a tile can report the tap
    // of the lift in this very frame, after the index has seen the release.
    waitSeconds(0, [this] { touchRelease(); });
  }
  // After a lift this stores NULL_VECTOR2, so the release branch runs once per touch.
  lastTouchPoint = p;
}

void GameIndex::touchRelease() {
  engine::Object* s = slider.get();
  if (!s) return;
  const float x = s->localPosition().x;
  const float d = x - startPos.x;
  if (std::fabs(d) > kSwipeUnits) {
    float offset = 0;
    // Past either end the offset stays 0 and the strip glides back to startPos. Within the range
    // the drag is rounded up to whole pages: -100 gives ceil(100 / 1363) = 1 page to the left.
    if (x <= 0 && std::fabs(x) < MaxDist()) {
      const float sign = d < 0 ? -1.0f : 1.0f;
      offset = sign * std::ceil(std::fabs(d) / static_cast<float>(pagesDX)) * static_cast<float>(pagesDX);
    }
    tapedID.clear();
    moveTo(startPos + engine::Vec3{offset, 0, 0});
    return;
  }
  if (!tapedID.empty()) {
    activateItem(tapedID);
    // Opening the level may already have removed this screen, whose members must then not be used.
    if (removed()) return;
  }
  // A drag too short for a swipe may still have shifted the strip by up to kSwipeUnits; this
  // undoes it without animation.
  if (engine::Object* strip = slider.get()) strip->setLocalPosition(startPos);
}

// ---- Tiles --------------------------------------------------------------------------

void GameIndex::onTapItem(const std::string& levelId) {
  // Only noted here, since the same touch may yet become a swipe; touchRelease opens the level or
  // forgets it.
  if (!levelId.empty() && started) tapedID = levelId;
}

void GameIndex::activateItem(const std::string& levelId) {
  if (!onKillMessage.empty()) return;  // a close is under way
  Close(std::string(MESSAGE_OPEN_GAME) + ":" + levelId);
}

// ---- Arrows -------------------------------------------------------------------------

TouchObject* GameIndex::getArrow(const std::string& arrowName, std::function<void()> onTap) {
  engine::Object* o = findWithNameDeep(arrowName);
  TouchObject* arrow = o ? o->getComponent<TouchObject>() : nullptr;
  if (arrow) arrow->onTouchActionExtern = std::move(onTap);
  return arrow;
}

void GameIndex::arrowEnable(TouchObject* arrow, bool enabled) {
  if (!arrow) return;
  SetAlpha(&arrow->object(), enabled ? 1.0f : kArrowOffAlpha);
  // onLeft and onRight do not check for the ends of the strip themselves; they rely on the arrow's
  // collider being off there.
  if (auto* collider = arrow->object().getComponent<engine::Collider>()) collider->setEnabled(enabled);
}

// ---- Buttons and keys -------------------------------------------------------------------

void GameIndex::onOtherApps() {
  engine::log::info("other apps");
  Close(MESSAGE_OTHER_APPS);
}

void GameIndex::OpenIndex() { Close(MESSAGE_INDEX_MENU); }
void GameIndex::OnTetris() { Close(MESSAGE_INDEX_TETRIS); }
void GameIndex::OnPuzzle() { Close(MESSAGE_INDEX_PUZZLE); }
void GameIndex::OnMemoryGame() { Close(MESSAGE_INDEX_MEMORY); }

bool GameIndex::menuExitOpen() const {
  const engine::Object* menu = menuExit.get();
  // A menu that still exists but is inactive counts as closed, so the back key can open it again.
  return menu && menu->activeInHierarchy();
}

void GameIndex::onAndroidEscape() {
  if (gameType != GameType::MAIN) {
    OpenIndex();
    return;
  }
  if (menuExitOpen()) return;
  engine::Object* menu = PUBLIC::OpenMenu("MENU-EXIT");
  if (!menu) {
    // The key does what the menu's "yes" would.
    engine::log::warning("GameIndex: no exit menu \"MENU-EXIT\"; the game quits");
    PUBLIC::QuitGame();
    return;
  }
  menuExit = menu;
  if (Menu* m = menu->getComponent<Menu>()) {
    engine::Handle<GameIndex> self(this);
    m->SetOnKillAction([self] {
      if (GameIndex* index = self.get()) index->onMenuExitClose();
    });
  }
  menu->setParent(&object(), true);
}

engine::Object* GameIndex::addSign(engine::Vec3 pos, const std::string& signName) {
  engine::Object* s = slider.get();
  engine::Object* sign = world().instantiate(signName, s);
  if (!sign) {
    engine::log::warning("GameIndex: no sign template \"" + signName + "\"");
    return nullptr;
  }
  sign->setLocalPosition({pos.x, pos.y, -5});
  return sign;
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameIndex, game::Game, "GameIndex") {
  using C = game::GameIndex;
  t.setting("itemsContainer", &C::itemsContainer);
  t.setting("itemProto", &C::itemProto);
  t.setting("sliderName", &C::sliderName);
  t.setting("pagesDX", &C::pagesDX);
  t.setting("gameType", &C::gameType);
  // The name must match the onComplete string in moveTo, which ends the freeze through this
  // method.
  t.call("moveToComplete", &C::moveToComplete);
  t.call("onLeft", &C::onLeft);
  t.call("onRight", &C::onRight);
  t.call("touchRelease", &C::touchRelease);
  t.call("onTapItem", &C::onTapItem);
  t.call("activateItem", &C::activateItem);
  t.call("onOtherApps", &C::onOtherApps);
  t.call("OpenIndex", &C::OpenIndex);
  t.call("OnTetris", &C::OnTetris);
  t.call("OnPuzzle", &C::OnPuzzle);
  t.call("OnMemoryGame", &C::OnMemoryGame);
  t.call("OnExit", &C::OnExit);
  t.call("onMenuExitClose", &C::onMenuExitClose);
}
