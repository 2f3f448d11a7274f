#pragma once
// The level index: the screen of one line of levels ("index" for the main
// line, "index-tetris", "index-puzzle" and "index-memory" for the side lines).
// One tile per level on a horizontal strip of pages of eight tiles; the strip
// follows the finger and snaps to whole pages, or moves a page at a time with
// the two arrows. The tile of the level to play next pulses. Tapping an open
// tile closes the index and opens its level. The back key opens the exit menu
// on the main line and goes back to the main index from a side line.
//
// Pages lie along the strip's local x: page k at x = -k * pagesDX.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "game/data/RecordLevel.h"
#include "game/framework/root/Game.h"
#include "game/framework/screens/GameIndexItem.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class GameIndex : public Game {
 public:
  static constexpr int kItemsPerPage = 8;
  static constexpr float kSwipeUnits = 20;      // a longer drag is a swipe, never a tap
  static constexpr double kMoveTime = 0.5;      // seconds of a page move
  static constexpr float kArrowOffAlpha = 0.3f;
  static constexpr float kPulseScale = 1.05f;

  // ---- Settings --------------------------------------------------------------
  engine::ObjectRef itemsContainer;              // its direct children are the tiles' placeholders
  engine::Handle<GameIndexItem> itemProto;       // the tile cloned for each placeholder
  std::string sliderName = "NAVIGATE";           // the descendant that is the page strip
  int pagesDX = 1363;                            // width of one page
  GameType gameType = GameType::MAIN;            // the line shown

  // ---- State -----------------------------------------------------------------
  std::vector<engine::Handle<GameIndexItem>> items;  // in placeholder order
  engine::ObjectRef slider;
  int lastLevelIndex = -1;                       // the tile that pulses
  std::string tapedID;                           // the tile tapped during the current touch
  engine::Vec3 startPos{};                       // the strip's rest position
  engine::Vec2 lastTouchPoint = TouchObject::NULL_VECTOR2;
  engine::Handle<TouchObject> arrowLeft;
  engine::Handle<TouchObject> arrowRight;
  engine::ObjectRef menuExit;                    // the exit menu while it is open

  // ---- Game hooks ------------------------------------------------------------
  void Init() override;
  void OnFirstFrame() override;
  void Update_This() override;
  void onAndroidEscape() override;

  // ---- The strip ---------------------------------------------------------------
  // Moves the strip to a local position over kMoveTime; frozen until it ends.
  void moveTo(engine::Vec3 pos);
  void moveToComplete();
  // The strip's x of the last page is -MaxDist(); 0 with one page.
  float MaxDist() const;
  void onLeft();
  void onRight();
  void touchRelease();

  // ---- Tiles ---------------------------------------------------------------------
  void onTapItem(const std::string& levelId);
  // Closes the index and opens the level, unless a close is under way.
  void activateItem(const std::string& levelId);

  // ---- Arrows ----------------------------------------------------------------------
  // The touchable component of the named descendant, with onTap run every frame
  // it is touched; null when the object or its touchable is missing.
  TouchObject* getArrow(const std::string& arrowName, std::function<void()> onTap);
  static void arrowEnable(TouchObject* arrow, bool enabled);

  // ---- Buttons -----------------------------------------------------------------------
  void onOtherApps();
  void OpenIndex();
  void OnTetris();
  void OnPuzzle();
  void OnMemoryGame();
  void OnExit() { onAndroidEscape(); }
  void onMenuExitClose() { menuExit.reset(); }
  // An object from the template signName on the strip at local (pos.x, pos.y, -5).
  engine::Object* addSign(engine::Vec3 pos, const std::string& signName);

  // Whether the exit menu is open.
  bool menuExitOpen() const;

 private:
  void buildItems();
  engine::Vec3 moveTarget_{};  // where the last move goes
  // A screen, no level: its pause (the exit menu) holds nothing.
  bool pauseHoldsLevel() const override { return false; }
};

}  // namespace game
