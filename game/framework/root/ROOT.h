#pragma once
// The persistent object "Root" and its component: it starts the process-wide
// services when created, routes every message sent upward, broadcasts the
// rest down its tree, opens the game's scenes (always additively) and now and
// then releases resources nothing uses any more.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/data/RecordLevel.h"

namespace game {

class ROOT : public engine::Component {
 public:
  // The one root component; null once its world is gone.
  static engine::Handle<ROOT> Instance;

  float unloadTime = 0;                       // game-clock time of the last release
  engine::Handle<engine::Object> eventSystem;  // kept by CheckEventSystems

  // Deeper broadcasts than this (a message that starts itself again) are dropped.
  static constexpr int kMaxSendDepth = 16;
  // Seconds between two releases of unused resources.
  static constexpr float kUnloadPeriod = 5.0f;

  void OnCreated() override;
  void OnFrame() override;
  void OnRemoved() override;

  // The router: navigation messages open scenes, web addresses open in the
  // browser, everything else is broadcast down the root's tree.
  void MessageManager(const std::string& message);
  // CatchMessage on every component of the root object and its active
  // descendants, parents first; "PLAY" and empty messages are dropped.
  void SendMessageDown(const std::string& message);

  void openGame(const std::string& levelId);
  // nullptr: the index of the current line, or "end" for the main line.
  void openGame(const RecordLevel* level);
  void openGameNext();
  // The index of the current level's line ("index" when none is current).
  static void OpenIndex();
  static void OpenIndex(GameType gameType);
  static std::string IndexSceneOf(GameType gameType);
  // Loads the scene additively; false (logged) when the content has no such scene.
  bool openScene(const std::string& sceneName);
  // A level's scene: as openScene, and false (logged, nothing kept) when it holds no game.
  bool openLevelScene(const std::string& sceneName);
  // Opens an http or https address through the device; anything else is logged and dropped.
  void goToURL(const std::string& url);
  void refreshMemory();
  void CheckEventSystems();

  // The current level (kept by Game); nullptr when none.
  static const RecordLevel* currentLevel();
  static void setCurrentLevel(const RecordLevel* level);

  // Clears the process-wide state (Instance, the send depth, the root hook);
  // the current level is Game's to clear.
  static void ResetForTests();

 private:
  static int sendDepth_;
};

}  // namespace game
