#pragma once
// The base of every screen object: the title, index, end, video and
// other-apps screens and every mini-game. A screen binds the current level,
// places itself under the persistent root, makes its heads-up display, starts
// its music, fades in from dark, opens the intro menu, starts the level when
// the intro's start button is pressed, drives itself once per frame (start
// delay, keys, start-sound ducking, pause, the subclass's frame hook, pending
// close, star display, level timer), handles the menu messages, ends the
// level with a win or a fail, and closes (fade to dark, optional level video,
// navigation message, deletion of its whole object tree).
//
// Subclasses fill in the virtual hooks. Times are seconds of game clock.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/data/DesignRecords.h"
#include "game/data/RecordLevel.h"
#include "game/framework/menus/HeadsUpDisplay.h"
#include "game/framework/root/ObjBase.h"

namespace engine {
class Camera;
}

namespace game {

// What an intro, win or fail menu shows: its title, result line, text, voice
// line (a key under "sounds/") and stars. Absent texts show nothing.
struct LevelMenuContent {
  std::string menuName;  // "MENU-INTRO", "MENU-WIN", "MENU-FAIL"
  std::optional<std::string> title;
  std::optional<std::string> result;
  std::optional<std::string> text;
  std::string audio;
  int stars = 0;
};

class Game : public ObjBase {
 public:
  // Navigation messages, holding their own names.
  static constexpr const char* MESSAGE_RESTART_GAME = "MESSAGE_RESTART_GAME";
  static constexpr const char* MESSAGE_NEXT_GAME = "MESSAGE_NEXT_GAME";
  static constexpr const char* MESSAGE_NEXT_QUEST = "MESSAGE_NEXT_QUEST";
  static constexpr const char* MESSAGE_MAIN_MENU = "MESSAGE_MAIN_MENU";
  static constexpr const char* MESSAGE_INDEX_MENU = "MESSAGE_INDEX_MENU";
  static constexpr const char* MESSAGE_INDEX_TETRIS = "MESSAGE_INDEX_TETRIS";
  static constexpr const char* MESSAGE_INDEX_PUZZLE = "MESSAGE_INDEX_PUZZLE";
  static constexpr const char* MESSAGE_INDEX_MEMORY = "MESSAGE_INDEX_MEMORY";
  static constexpr const char* MESSAGE_OPEN_GAME = "MESSAGE_OPEN_GAME";
  static constexpr const char* MESSAGE_OTHER_APPS = "MESSAGE_OTHER_APPS";
  // What the menus' buttons send back to the screen.
  static constexpr const char* MENU_MESSAGE_START = "MENU_MESSAGE_START";
  static constexpr const char* MENU_MESSAGE_NEXT = "MENU_MESSAGE_NEXT";
  static constexpr const char* MENU_MESSAGE_REPLAY = "MENU_MESSAGE_REPLAY";
  static constexpr const char* MENU_MESSAGE_MAIN = "MENU_MESSAGE_MAIN";

  static constexpr double kPrepareDelay = 0.1;     // fade-in delay of a level that is not first of its line
  static constexpr double kWinMenuDelay = 1.0;     // the win menu opens this long after the win
  static constexpr float kStartSoundMusicVolume = 0.3f;

  // ---- Settings ------------------------------------------------------------
  std::string onGoMessage;           // sent upward when the fade-in has ended
  engine::SoundRef soundEnvironment;  // the screen's music
  engine::SoundRef soundStart;        // played over lowered music at the start
  engine::SoundRef soundWin;
  engine::SoundRef soundFail;
  engine::ObjectRef mouth;           // talking-mouth animation ("Play"/"Stop" by name) while the start sound plays
  std::string messageToStart;        // for subclasses; the base does not read it
  std::string messageToWin;          // a broadcast equal to it wins
  std::string messageToFail;         // a broadcast equal to it fails
  std::string onStartMessage;        // sent upward on "MENU_MESSAGE_START"
  std::string onFinishMessage;       // sent upward after every win and fail
  std::string onWinMessage;
  std::string onFailMessage;
  std::string onKillMessage;         // sent upward when the screen is deleted
  bool interfaceOn = true;           // make the heads-up display and open the intro menu

  // ---- State -------------------------------------------------------------
  InterfaceRef interFace;            // the heads-up display; empty without one
  bool killThis = false;             // delete once the screen's own sound is silent
  bool closeThis = false;            // close once the screen's own sound is silent
  bool ready = false;                // set at the end of creation
  bool finished = false;             // the game has ended: no keys, no level timer
  bool started = false;              // the level runs
  double startTime = -1;             // start, moved forward by the level time of a pause that did not hold the level; negative before the start
  double _stopTime = -1;             // set by StopGame
  float timeCopper = -1;             // the current level's thresholds (seconds)
  float timeSilver = -1;
  float timeGold = -1;
  bool paused = false;
  double pauseTime = -1;             // when the current pause began
  bool playVideo = false;            // play the level's video when the screen is deleted
  int lastStars = -1;                // the star count last shown on the display
  bool soundStartPlaying = false;    // the start sound was started and the music lowered
  engine::WaitId ieStopSpeach = 0;   // the pending stop of the mouth animation
  double prepareGameTime = -1;       // when the delayed fade-in is due; negative when none

  // ---- Process-wide state (weak; ResetForTests clears it) --------------------
  static int pauseCount;                          // open menus plus explicit pauses
  static engine::Handle<engine::Camera> mainCam;  // kept by the camera hand-over
  static engine::Handle<Game> currGame;           // the screen created last

  // Called with every intro, win or fail menu once its MenuStartEndGame is
  // filled; `menu` is null when its template could not be made. Unset by default.
  static std::function<void(Game& game, const LevelMenuContent& content, engine::Object* menu)> levelMenuHook;

  // ---- Engine calls -------------------------------------------------------
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;   // the frame driver; an override calls the base first
  // While the level is held: the back key and the pause counter only.
  void OnHeldFrame() override;
  void OnRemoved() override;
  void CatchMessage(const std::string& message) override;

  // ---- Hooks for subclasses ----------------------------------------------
  virtual void Go();          // the fade-in has ended
  virtual void StartGame();   // the level starts; overrides call the base first
  virtual void Init() {}      // set-up at the end of creation
  virtual int currStars();    // stars the elapsed time earns so far
  virtual void onPauseStart() {}
  virtual void onPauseEnd() {}
  virtual void Update_This_Always() {}  // every frame, also while paused
  virtual void Update_This() {}         // every frame unless paused or closing
  virtual void onClose() {}
  virtual void Simplify() {}            // easing at creation, after the thresholds are copied
  virtual void onAndroidHome();
  virtual void onAndroidEscape();
  virtual void onAndroidMenu();
  virtual void onKeyboardLeft();
  virtual void onKeyboardRight();
  virtual void onKeyboardUp();
  virtual void onKeyboardDown();
  virtual void onKeyboardEnter();
  virtual void CatchMessage_This(const std::string& /*message*/) {}

  // ---- Life cycle ------------------------------------------------------------
  void PrepareGame();     // the fade-in after kPrepareDelay
  void PrepareGameGo();   // fade-in and intro now
  void InitInterface();
  void outMenuIntro();
  void SoundStartPlay();
  void StartSpeach(float delay);
  void StopSpeach();
  void Pause();
  void UnPause();         // never takes the counter below zero
  void UpdatePause();
  void checkAndroidButtons();
  void Close();
  void Close(const std::string& killMessage);
  void Kill();
  void removeCamera();
  static void setAnimation(engine::Object* obj, const engine::ClipRef& clip) { setAnimation(obj, clip, 1); }
  static void setAnimation(engine::Object* obj, const engine::ClipRef& clip, float speed);

  bool Finished() const { return finished; }
  // The level runs: started, not stopped, no ending yet. Per-frame judging asks this.
  bool IsRunning() const { return started && !finished && !ended_; }
  // A win or a fail has run; every later one is ignored.
  bool HasEnded() const { return ended_; }
  bool Ready() const { return ready; }
  bool IsPaused() const { return paused; }
  // The level is held (World::holdLevel): paused while it runs, from a menu
  // or an explicit Pause. Nothing of it moves, counts or ends until the pause
  // is over; the display, the menus and the darkness keep the world clock.
  bool HoldsLevel() const { return holding_; }
  double GetPauseTime() const { return pauseTime; }

  // The current level; null when none. Kept as a copy.
  static const RecordLevel* GetCurrLevel();
  static void SetCurrLevel(const RecordLevel* level);
  // The current level is a demo scene's record: nothing of it goes to the account.
  static bool IsDemoLevel() { return GetCurrLevel() && GetCurrLevel()->demo; }
  static const RecordQuest* GetCurrQuest();
  static void SetCurrQuest(const RecordQuest* quest);
  static Game* GetPage() { return currGame.get(); }
  // The level whose scene is the scene loaded last; null when none.
  const RecordLevel* defineRecordLevel() const;
  int getStars() const { return -1; }
  void saveStars(int /*stars*/) {}
  static bool isAvailable(int /*pageNumber*/) { return false; }

  // ---- Level time, stars and endings -----------------------------------------
  // `_stopTime` when StopGame set it, else now.
  double stopTime() const;
  // stopTime() minus startTime.
  double elapsedTime() const;
  void StopGame();
  // The time win: stars and text from the elapsed time.
  void GameWin();
  // The win itself; every other form ends here. The first ending of a level
  // counts: once a win or fail has run, later ones change nothing (logged).
  void GameWin(int stars, float time, std::optional<std::string> strRes);
  // A win whose result text is the time `dt`.
  void GameWin(int stars, float dt);
  // Result text: the text of strLocKey, ": " and val (the text "no" for 0).
  void GameWin(int stars, const std::string& strLocKey, int val);
  void GameWin(int stars, const std::string& strRes);
  void GameFail();
  void outMenuWin(int stars, std::optional<std::string> strResult);
  void outMenuFail();
  // "45", "1:05" (digits) or "45 sec", "1min 05 sec" (words).
  static std::string getTimeMinSec(double time, bool dig);
  void OutTime(double time);
  float simpleRate() { return simpleRate(5); }
  float simpleRate(int failsMax);
  float simpleRateStars();

  // Clears the process-wide state above (pause counter, current level and
  // quest, current screen, main camera, the menu hook).
  static void ResetForTests();

 private:
  // Whether a pause of this screen holds its level; the screens that are no
  // mini-game (title, index, end, video, other apps) never hold.
  virtual bool pauseHoldsLevel() const { return true; }
  // Holds or releases the level as the pause and the play state ask.
  void updateHold();
  // Opens a level menu under this screen and hands it to levelMenuHook.
  void openLevelMenu(const LevelMenuContent& content);
  double now() const;
  // False (logged) when an ending has already run; else marks it as run.
  bool claimEnding(const char* what);
  // StartGame for the intro's start or a screen without an intro, only once.
  void startOnce();
  bool ended_ = false;
  bool holding_ = false;
  bool closingHeld_ = false;  // closed while held: the level stays held till it is gone
  bool startRequested_ = false;
  bool introOpened_ = false;
  static std::optional<RecordLevel>& currLevelStore();
  static std::optional<RecordQuest>& currQuestStore();
};

}  // namespace game
