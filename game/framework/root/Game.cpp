#include "game/framework/root/Game.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ClipAnimation.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/net/NetSettings.h"
#include "engine/render/Camera.h"
#include "engine/video/MoviePlayer.h"
#include "game/data/ACCOUNT.h"
#include "game/data/LEVELS.h"
#include "game/data/RecordLocalization.h"
#include "game/framework/sprites/Camera2D.h"
#include "game/framework/root/DemoLevel.h"
#include "game/framework/menus/MenuStartEndGame.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/root/SoundManager.h"
#include "game/services/reporters/Analytics.h"

namespace game {

int Game::pauseCount = 0;
engine::Handle<engine::Camera> Game::mainCam;
engine::Handle<Game> Game::currGame;
std::function<void(Game&, const LevelMenuContent&, engine::Object*)> Game::levelMenuHook;

namespace {

// An interface text in the current language; a key missing from the table shows itself.
std::string loc(const std::string& key) { return RecordLocalization::getStringLoc(key).getString().value_or(key); }

// A level text in the current language; the level table gives its texts in
// Russian only (the first title's English text is empty), so a language
// without a text of its own shows the Russian one.
std::optional<std::string> levelText(const StringLocalized& text) {
  std::optional<std::string> shown = text.getString();
  return shown && !shown->empty() ? shown : text.ru;
}

const std::string& levelId(const RecordLevel* level) {
  static const std::string none;
  return level ? level->id : none;
}

}  // namespace

InterfaceRef InterfaceRef::of(engine::Object* obj) {
  InterfaceRef ref;
  if (!obj) return ref;
  for (const auto& c : obj->components()) {
    if (c->removed()) continue;
    if (auto* d = dynamic_cast<HeadsUpDisplay*>(c.get())) {
      ref.component_ = c.get();
      ref.display_ = d;
      break;
    }
  }
  return ref;
}

// ---- Process-wide state -----------------------------------------------------

std::optional<RecordLevel>& Game::currLevelStore() {
  static std::optional<RecordLevel> level;
  return level;
}

std::optional<RecordQuest>& Game::currQuestStore() {
  static std::optional<RecordQuest> quest;
  return quest;
}

const RecordLevel* Game::GetCurrLevel() {
  auto& l = currLevelStore();
  return l ? &*l : nullptr;
}

void Game::SetCurrLevel(const RecordLevel* level) {
  auto& l = currLevelStore();
  if (!level) {
    l.reset();
  } else if (!l || level != &*l) {
    RecordLevel copy = *level;
    l = std::move(copy);
  }
}

const RecordQuest* Game::GetCurrQuest() {
  auto& q = currQuestStore();
  return q ? &*q : nullptr;
}

void Game::SetCurrQuest(const RecordQuest* quest) {
  auto& q = currQuestStore();
  if (!quest) {
    q.reset();
  } else if (!q || quest != &*q) {
    RecordQuest copy = *quest;
    q = std::move(copy);
  }
}

void Game::ResetForTests() {
  pauseCount = 0;
  currLevelStore().reset();
  currQuestStore().reset();
  currGame.reset();
  mainCam.reset();
  levelMenuHook = nullptr;
}

double Game::now() const { return world().time(); }

const RecordLevel* Game::defineRecordLevel() const {
  const std::string& scene = world().lastSceneName();
  if (scene.empty()) return nullptr;
  return LEVELS::GetLevelByVisual(scene);
}

// ---- Creation -----------------------------------------------------------------

void Game::OnCreated() {
  // A level scene opened directly (not through the router) still binds its
  // level; a demo scene binds the record it carries.
  if (!GetCurrLevel()) SetCurrLevel(defineRecordLevel());
  if (!GetCurrLevel())
    if (const DemoLevel* demo = DemoLevel::find(object())) {
      const RecordLevel record = demo->record(world().lastSceneName());
      SetCurrLevel(&record);
    }
  if (const RecordLevel* level = GetCurrLevel()) {
    timeCopper = level->timeCooper;
    timeSilver = level->timeSilver;
    timeGold = level->timeGold;
    Simplify();
  }
  ObjBase::initROOT(world());
  removeCamera();
  if (engine::Object* root = ObjBase::Root.get())
    if (root != &object() && object().parent() != root) object().setParent(root, true);
  currGame = this;
  if (interfaceOn) InitInterface();

  SoundManager::init();
  if (SoundManager* music = SoundManager::MANAGER.get()) {
    music->startSound(soundEnvironment);
    music->setVolume(1);
    if (!ACCOUNT::GetMusicState()) music->Mute();
  }
  Init();
  ready = true;
}

void Game::removeCamera() { mainCam = Camera2D::HandOverMainCamera(world(), mainCam.get()); }

void Game::InitInterface() {
  engine::Object* hud = findWithNameDeep("INTERFACE");
  if (!hud) {
    if (world().templateExists("INTERFACE")) {
      hud = world().instantiate("INTERFACE", &object());
      if (hud) {
        hud->setPosition(object().position());
        hud->setRotation(object().rotation());
      }
    } else {
      engine::log::warningOnce("Game: no heads-up display template \"INTERFACE\"; the screen runs without one");
    }
  }
  if (!hud || removed()) return;
  if (hud->parent() != &object()) hud->setParent(&object(), true);
  hud->setName("INTERFACE");
  // The display and the pause menu it opens run on while the level is held.
  hud->setKeepsWorldClock(true);
  interFace = InterfaceRef::of(hud);
  if (!interFace) engine::log::warning("Game: \"INTERFACE\" of " + object().name() + " has no heads-up display component");
  if (timeCopper > 0 && interFace) {
    OutTime(timeCopper);
    interFace->InitStars(timeCopper, timeSilver, timeGold, 0);
  }
}

void Game::OnFirstFrame() {
  freeze();
  const RecordLevel* level = GetCurrLevel();
  // The first level of a line (or an id outside the table) fades in at once.
  if (!level || LEVELS::GetLevelIndex(level->id) <= 0)
    PrepareGameGo();
  else
    PrepareGame();
}

void Game::OnRemoved() {
  if (holding_) world().holdLevel(false);
  holding_ = false;
}

void Game::PrepareGame() { prepareGameTime = now() + kPrepareDelay; }

void Game::PrepareGameGo() {
  prepareGameTime = -1;
  // Decided before the fade, whose end (Go) may come at once: with an intro
  // its start button starts the level; without its template none can come.
  introOpened_ = interfaceOn && world().templateExists("MENU-INTRO");
  engine::Handle<Game> self(this);
  PUBLIC::downDarkness([self] {
    if (Game* g = self.get()) g->Go();
  });
  if (removed()) return;
  if (interfaceOn) outMenuIntro();
}

void Game::outMenuIntro() {
  LevelMenuContent content;
  content.menuName = "MENU-INTRO";
  if (const RecordLevel* level = GetCurrLevel()) {
    content.title = levelText(level->txt_title);
    content.text = levelText(level->txt_intro);
    content.audio = level->audio_intro;
  }
  content.stars = 0;
  openLevelMenu(content);
}

void Game::openLevelMenu(const LevelMenuContent& content) {
  engine::Object* menu = nullptr;
  if (world().templateExists(content.menuName))
    menu = PUBLIC::OpenMenu(content.menuName);
  else
    engine::log::warningOnce("Game: no menu template \"" + content.menuName + "\"");
  engine::Handle<engine::Object> menuHandle(menu);
  if (menu) {
    if (auto* filled = menu->getComponent<MenuStartEndGame>()) {
      filled->Init(content.title, content.result, content.text, content.audio, content.stars);
    } else {
      engine::log::warning("Game: the menu \"" + content.menuName + "\" has no MenuStartEndGame to fill");
    }
  }
  if (levelMenuHook) levelMenuHook(*this, content, menuHandle.get());
  if (removed()) return;
  if (engine::Object* m = menuHandle.get()) m->setParent(&object(), true);
}

void Game::Go() {
  unfreeze();
  SendMessage(onGoMessage);
  if (removed()) return;
  // With an intro menu open the level waits for its start button; starting
  // here as well would start it twice.
  if (!introOpened_) startOnce();
}

void Game::startOnce() {
  if (startRequested_) {
    engine::log::info("Game: " + object().name() + " has already started; a second start is ignored");
    return;
  }
  startRequested_ = true;
  StartGame();
}

void Game::StartGame() {
  startTime = now();
  pauseTime = now();
  started = true;
  Analytics::LevelStart(levelId(GetCurrLevel()));
}

// ---- Messages -------------------------------------------------------------------

void Game::CatchMessage(const std::string& message) {
  if (message == MENU_MESSAGE_START) {
    if (startRequested_) {
      engine::log::info("Game: " + object().name() + " has already started; the intro's start is ignored");
    } else {
      SendMessage(onStartMessage);
      if (removed()) return;
      SoundStartPlay();
      startOnce();
    }
  } else if (message == MENU_MESSAGE_NEXT) {
    playVideo = true;
    onKillMessage = MESSAGE_NEXT_GAME;
    Close();
  } else if (message == MENU_MESSAGE_REPLAY) {
    onKillMessage = MESSAGE_RESTART_GAME;
    Close();
  } else if (message == MENU_MESSAGE_MAIN) {
    if (started) Analytics::LevelAbort(levelId(GetCurrLevel()));
    onKillMessage = MESSAGE_INDEX_MENU;
    Close();
  } else {
    if (!messageToWin.empty() && message == messageToWin && !finished) {
      finished = true;
      GameWin();
    }
    if (removed()) return;
    if (!messageToFail.empty() && message == messageToFail && !finished) {
      finished = true;
      GameFail();
    }
  }
  if (removed()) return;
  CatchMessage_This(message);
}

// ---- The frame driver ---------------------------------------------------------------

void Game::OnFrame() {
  if (prepareGameTime > 0 && now() >= prepareGameTime) PrepareGameGo();
  if (removed()) return;
  Update_This_Always();
  if (removed()) return;
  if (!finished && !killThis && startTime >= 0) checkAndroidButtons();
  if (removed()) return;

  if (soundStartPlaying) {
    // A start sound that never got a source (muted, or the guard refused it) counts as ended too.
    auto* source = object().getComponent<engine::SoundSource>();
    if (!source || !source->isPlaying()) {
      soundStartPlaying = false;
      if (SoundManager* music = SoundManager::MANAGER.get()) music->setVolume(1);
    }
  }

  UpdatePause();
  if (removed()) return;
  // A pause that holds the level stops it from the next frame on: this frame
  // runs to its end like the rest of the level's. Any other pause (the intro's,
  // an OK screen's) holds the subclass's frame hook only.
  if (paused && !holding_) return;

  if (!killThis && !closeThis) {
    Update_This();
    if (removed()) return;
  }
  if (killThis || closeThis) {
    auto* source = object().getComponent<engine::SoundSource>();
    if (!source || !source->isPlaying()) {
      if (killThis) {
        Kill();
      } else {
        closeThis = false;
        Close();
      }
      return;
    }
  }

  const RecordLevel* level = GetCurrLevel();
  if (!started || startTime < 0 || !level) return;
  const int stars = currStars();
  if (interFace && stars != lastStars) {
    interFace->SetStars(stars);
    lastStars = stars;
  }
  if (timeCopper > 0 && !finished) {
    const double elapsed = elapsedTime();
    if (elapsed <= timeCopper) {
      OutTime(timeCopper - elapsed);
    } else {
      OutTime(0);
      started = false;
      // The level is decided: without this a later win message would record a second result.
      finished = true;
      GameFail();
    }
  }
}

void Game::OnHeldFrame() {
  // The level stands: the arrows and enter reach nothing of it, the back key
  // still does what it does, and the pause is watched for its end.
  if (!finished && !killThis && startTime >= 0) checkAndroidButtons();
  if (removed()) return;
  UpdatePause();
}

void Game::checkAndroidButtons() {
  auto& input = world().service<engine::Input>();
  using engine::Key;
  const std::pair<Key, void (Game::*)()> keys[] = {
      {Key::Back, &Game::onAndroidEscape}, {Key::Home, &Game::onAndroidHome},   {Key::Menu, &Game::onAndroidMenu},
      {Key::Left, &Game::onKeyboardLeft},  {Key::Right, &Game::onKeyboardRight}, {Key::Up, &Game::onKeyboardUp},
      {Key::Down, &Game::onKeyboardDown},
  };
  const size_t read = holding_ ? 3 : std::size(keys);
  for (size_t k = 0; k < read; ++k) {
    if (removed()) return;
    if (input.keyPressed(keys[k].first)) (this->*keys[k].second)();
  }
  if (removed() || holding_) return;
  if (input.keyPressed(Key::KeypadEnter) || input.keyPressed(Key::Return)) onKeyboardEnter();
}

void Game::onAndroidHome() { engine::log::info("onAndroidHome"); }
void Game::onAndroidEscape() {
  engine::log::info("onAndroidEscape");
  engine::Handle<Game> self(this);
  if (interFace) interFace->onPause();
  if (!self || (interFace && interFace->pauseOpen())) return;
  // No heads-up display, or no pause menu: the key does what the pause
  // menu's button would, and the level is left for its index.
  engine::log::warning("Game: no pause menu to open; the back key leaves " + object().name() + " for its index");
  SendMessage(MENU_MESSAGE_MAIN);
}
void Game::onAndroidMenu() { engine::log::info("onAndroidMenu"); }
void Game::onKeyboardLeft() { engine::log::info("onKeyboardLeft"); }
void Game::onKeyboardRight() { engine::log::info("onKeyboardRight"); }
void Game::onKeyboardUp() { engine::log::info("onKeyboardUp"); }
void Game::onKeyboardDown() { engine::log::info("onKeyboardDown"); }
void Game::onKeyboardEnter() { engine::log::info("onKeyboardEnter"); }

// ---- Pause --------------------------------------------------------------------------

void Game::Pause() {
  ++pauseCount;
  UpdatePause();
}

void Game::UnPause() {
  // Below zero the next menu would no longer pause anything.
  pauseCount = std::max(0, pauseCount - 1);
  UpdatePause();
}

void Game::UpdatePause() {
  if (killThis || closeThis) return;
  if (pauseCount >= 1 && !paused) {
    paused = true;
    pauseTime = now();
    onPauseStart();
    if (removed()) return;
  }
  if (paused && pauseCount <= 0) {
    paused = false;
    // A pause that held the level stopped the level clock, so it moved
    // nothing on; one that did not (the intro's, an OK screen after the
    // picture is done) leaves its time out of the level time.
    startTime += now() - pauseTime;
    onPauseEnd();
    if (removed()) return;
  }
  updateHold();
}

void Game::updateHold() {
  const bool hold = pauseHoldsLevel() && IsRunning() && (paused || closingHeld_);
  if (hold == holding_) return;
  holding_ = hold;
  world().holdLevel(hold);
}

// ---- Start sound and speech -----------------------------------------------------

void Game::SoundStartPlay() {
  if (soundStart.empty()) return;
  if (SoundManager* music = SoundManager::MANAGER.get()) music->setVolume(kStartSoundMusicVolume);
  playAudio(soundStart);
  soundStartPlaying = true;
  double length = 0;
  if (auto clip = world().service<engine::Audio>().clip(soundStart.name)) length = clip->length();
  StartSpeach(static_cast<float>(length));
}

void Game::StartSpeach(float delay) {
  if (engine::Object* m = mouth.get()) m->invoke("Play");
  if (delay > 0) {
    ieStopSpeach = waitSeconds(delay, [this] {
      ieStopSpeach = 0;
      StopSpeach();
    });
  }
}

void Game::StopSpeach() {
  if (ieStopSpeach) cancelWait(ieStopSpeach);
  ieStopSpeach = 0;
  engine::log::info("stop speach");
  if (engine::Object* m = mouth.get()) m->invoke("Stop");
}

// ---- Closing --------------------------------------------------------------------------

void Game::Close() {
  // Left from the pause menu: the level stays where it stood behind the fade.
  if (holding_) closingHeld_ = true;
  onClose();
  if (removed()) return;
  engine::Handle<Game> self(this);
  PUBLIC::riseDarkness([self] {
    if (Game* g = self.get()) g->Kill();
  });
}

void Game::Close(const std::string& killMessage) {
  onKillMessage = killMessage;
  Close();
}

void Game::Kill() {
  killThis = false;
  const RecordLevel* level = GetCurrLevel();
  // A level's movie lives on the content server: with none set it is not
  // tried (the run says so once), and the next scene opens as it would after it.
  if (playVideo && level && level->video && !level->video->empty() &&
      engine::net::NetSettings::global().contentDownloads())
    world().service<engine::MoviePlayer>().play(*level->video);
  SendMessage(onKillMessage);
  if (removed()) return;
  Delete();
}

void Game::setAnimation(engine::Object* obj, const engine::ClipRef& clip, float speed) {
  if (!obj || clip.empty()) return;
  auto* anime = obj->getComponent<engine::ClipAnimation>();
  if (!anime) anime = obj->addComponent<engine::ClipAnimation>();
  if (!anime->hasClip(clip.name) && !anime->addClip(clip.name)) return;
  anime->clip.name = clip.name;
  if (auto* state = anime->state(clip.name)) {
    state->speed = speed;
    state->time = speed >= 0 ? 0.0 : state->length();
  }
  anime->play();
}

// ---- Level time and stars ------------------------------------------------------------

double Game::stopTime() const { return _stopTime > 0 ? _stopTime : now(); }

double Game::elapsedTime() const { return stopTime() - startTime; }

void Game::StopGame() {
  finished = true;
  _stopTime = now();
}

int Game::currStars() {
  if (!GetCurrLevel() || timeCopper <= 0) return 0;
  const double t = std::floor(elapsedTime());
  if (t <= timeGold) return 3;
  if (t <= timeSilver) return 2;
  if (t <= timeCopper) return 1;
  return 0;
}

std::string Game::getTimeMinSec(double time, bool dig) {
  const int m = static_cast<int>(std::floor(time / 60));
  const int s = static_cast<int>(std::floor(time - 60.0 * m));
  if (m <= 0) return dig ? std::to_string(s) : std::to_string(s) + " " + loc("sec");
  const std::string sec = s <= 9 ? "0" + std::to_string(s) : std::to_string(s);
  if (dig) return std::to_string(m) + ":" + sec;
  return std::to_string(m) + loc("min") + " " + sec + " " + loc("sec");
}

void Game::OutTime(double time) {
  if (!interFace) return;
  // Halves go to the even neighbour (the default rounding mode).
  interFace->SetProgressCircle(static_cast<int>(std::nearbyint(timeCopper)), static_cast<int>(std::nearbyint(time)),
                               getTimeMinSec(time, true));
}

float Game::simpleRate(int failsMax) {
  const RecordLevel* level = GetCurrLevel();
  if (!level) return 0;
  const int fails = ACCOUNT::GetFailsInRow(level->id);
  if (failsMax <= 0) return fails > 0 ? 1.0f : 0.0f;
  return std::clamp(static_cast<float>(fails) / static_cast<float>(failsMax), 0.0f, 1.0f);
}

float Game::simpleRateStars() {
  const RecordLevel* level = GetCurrLevel();
  if (!level) return 1;
  return static_cast<float>(3 - ACCOUNT::GetStars(level->id)) / 3.0f;
}

// ---- Endings ------------------------------------------------------------------------

void Game::GameWin() {
  const double elapsed = elapsedTime();
  if (timeCopper > 0) {
    const int stars = elapsed < timeGold ? 3 : elapsed < timeSilver ? 2 : 1;
    GameWin(stars, static_cast<float>(elapsed), loc("time") + ": " + getTimeMinSec(elapsed, false));
  } else {
    GameWin(1, static_cast<float>(elapsed), std::nullopt);
  }
}

void Game::GameWin(int stars, float dt) { GameWin(stars, dt, loc("time") + ": " + getTimeMinSec(dt, false)); }

void Game::GameWin(int stars, const std::string& strLocKey, int val) {
  const std::string value = val == 0 ? loc("no") : std::to_string(val);
  GameWin(stars, static_cast<float>(elapsedTime()), loc(strLocKey) + ": " + value);
}

void Game::GameWin(int stars, const std::string& strRes) {
  GameWin(stars, static_cast<float>(elapsedTime()), std::optional<std::string>(strRes));
}

bool Game::claimEnding(const char* what) {
  if (ended_) {
    engine::log::info(std::string("Game: ") + object().name() + " has already ended; a later " + what + " changes nothing");
    return false;
  }
  ended_ = true;
  return true;
}

void Game::GameWin(int stars, float time, std::optional<std::string> strRes) {
  if (!claimEnding("win")) return;
  started = false;
  if (const RecordLevel* level = GetCurrLevel()) {
    // Analytics first: the first-pass event looks at the stars the account holds before this result.
    const std::string id = level->id;
    Analytics::LevelComplete(id, stars, time);
    if (!level->demo) ACCOUNT::AddResults(id, stars);
  } else {
    engine::log::warning("Game: a win on " + object().name() + " with no current level records nothing");
  }
  playAudio(soundWin);
  SendMessage(onWinMessage);
  if (removed()) return;
  SendMessage(onFinishMessage);
  if (removed()) return;
  waitSeconds(kWinMenuDelay, [this, stars, strRes] { outMenuWin(stars, strRes); });
}

void Game::GameFail() {
  if (!claimEnding("fail")) return;
  started = false;
  if (const RecordLevel* level = GetCurrLevel()) {
    const std::string id = level->id;
    Analytics::LevelFailed(id);
    if (!level->demo) ACCOUNT::AddResults(id, 0);
  } else {
    engine::log::warning("Game: a fail on " + object().name() + " with no current level records nothing");
  }
  playAudio(soundFail);
  outMenuFail();
  if (removed()) return;
  SendMessage(onFailMessage);
  if (removed()) return;
  SendMessage(onFinishMessage);
}

void Game::outMenuWin(int stars, std::optional<std::string> strResult) {
  LevelMenuContent content;
  content.menuName = "MENU-WIN";
  content.result = std::move(strResult);
  content.stars = stars;
  if (const RecordLevel* level = GetCurrLevel()) {
    content.text = levelText(level->txt_finish);
    content.audio = level->audio_finish;
  }
  openLevelMenu(content);
}

void Game::outMenuFail() {
  // Whatever the display showed a moment ago (the last second of the clock, a
  // count the game still reports), a fail shows no full star.
  if (interFace) interFace->ShowFailed();
  lastStars = 0;
  LevelMenuContent content;
  content.menuName = "MENU-FAIL";
  content.stars = 0;
  if (const RecordLevel* level = GetCurrLevel()) {
    content.text = levelText(level->txt_fail);
    content.audio = level->audio_fail;
  }
  openLevelMenu(content);
}

}  // namespace game

// ---- Registration ---------------------------------------------------------------------

ENGINE_COMPONENT_NAMED(game::Game, game::ObjBase, "Game") {
  using G = game::Game;
  t.setting("onGoMessage", &G::onGoMessage);
  t.setting("soundEnvironment", &G::soundEnvironment);
  t.setting("soundStart", &G::soundStart);
  t.setting("soundWin", &G::soundWin);
  t.setting("soundFail", &G::soundFail);
  t.setting("mouth", &G::mouth);
  t.setting("messageToStart", &G::messageToStart);
  t.setting("messageToWin", &G::messageToWin);
  t.setting("messageToFail", &G::messageToFail);
  t.setting("onStartMessage", &G::onStartMessage);
  t.setting("onFinishMessage", &G::onFinishMessage);
  t.setting("onWinMessage", &G::onWinMessage);
  t.setting("onFailMessage", &G::onFailMessage);
  t.setting("onKillMessage", &G::onKillMessage);
  t.setting("interfaceOn", &G::interfaceOn);
  t.call("Go", &G::Go);
  t.call("StartGame", &G::StartGame);
  t.call("StopGame", &G::StopGame);
  t.call("Pause", &G::Pause);
  t.call("UnPause", &G::UnPause);
  t.call("PrepareGameGo", &G::PrepareGameGo);
  t.call("SoundStartPlay", &G::SoundStartPlay);
  t.call("StopSpeach", &G::StopSpeach);
  t.call("Kill", &G::Kill);
  t.callWith("Close", engine::ArgKind::None, [](G& g, const engine::CallArg&) { g.Close(); });
  t.callWith("GameWin", engine::ArgKind::None, [](G& g, const engine::CallArg&) { g.GameWin(); });
  t.callWith("GameFail", engine::ArgKind::None, [](G& g, const engine::CallArg&) { g.GameFail(); });
}
