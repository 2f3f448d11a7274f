#include "game/framework/root/ROOT.h"

#include <optional>

#include "engine/core/DispatchGuard.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/device/NotificationBackend.h"
#include "engine/device/Platform.h"
#include "engine/io/DataDir.h"
#include "engine/io/Files.h"
#include "engine/render/Texture.h"
#include "game/data/ACCOUNT.h"
#include "game/data/DataHooks.h"
#include "game/data/LEVELS.h"
#include "game/data/RecordLocalization.h"
#include "game/framework/root/Game.h"
#include "game/framework/root/MessageManager.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/root/PUBLIC.h"
#include "game/services/reporters/Analytics.h"
#include "game/services/reporters/NotificationsManager.h"
#include "game/services/screens/OtherApps.h"

namespace game {

using engine::Object;

engine::Handle<ROOT> ROOT::Instance;
int ROOT::sendDepth_ = 0;

namespace {

// Whether a file of the data folder is one that the game writes (through a
// temporary file): a temporary file of any other name is not the game's to remove.
bool isOwnStoredFile(std::string_view name) {
  return name == ACCOUNT::kFileName || name == RecordLocalization::FileName() || name == OtherApps::fileNameLocal ||
         name == engine::device::NotificationFileBackend::kFileName || OtherApps::IsIconFile(name);
}

engine::World* rootWorld() {
  if (ROOT* r = ROOT::Instance.get()) return &r->world();
  return engine::World::current();
}

// CatchMessage on every component of `o` and its active descendants, parents
// first. Base components are called directly; others by name when they have it.
void broadcastCatch(Object* o, const std::string& message) {
  if (!o || !o->activeInHierarchy()) return;
  engine::Handle<Object> self(o);
  std::vector<engine::Handle<engine::Component>> comps;
  for (const auto& c : o->components()) comps.emplace_back(c.get());
  for (auto& h : comps) {
    engine::Component* c = h.get();
    if (!c || c->removed()) continue;
    if (auto* base = dynamic_cast<ObjBase*>(c)) {
      base->CatchMessage(message);
    } else {
      c->invoke("CatchMessage", message);
    }
    if (!self || !o->activeInHierarchy()) return;
  }
  std::vector<engine::Handle<Object>> kids(o->children().begin(), o->children().end());
  for (auto& k : kids)
    if (Object* child = k.get())
      if (child->parent() == o) broadcastCatch(child, message);
}
}  // namespace

const RecordLevel* ROOT::currentLevel() { return Game::GetCurrLevel(); }
void ROOT::setCurrentLevel(const RecordLevel* level) { Game::SetCurrLevel(level); }

void ROOT::OnCreated() {
  engine::log::info("------ ROOT created");
  Instance = this;
  // A run killed while saving may have left its temporary files in the data
  // folder; a recent one may be the save of another running copy.
  const engine::io::TempSweep sweep = engine::io::removeStaleTemps(engine::io::dataDir(), isOwnStoredFile);
  for (const std::string& name : sweep.removed)
    engine::log::info("ROOT: removed " + name + ", left by a save that did not finish");
  for (const std::string& error : sweep.errors) engine::log::warning("ROOT: temporary files: " + error);
  ObjBase::Root = &object();
  DataHooks::sendToRoot = [](const std::string& message) {
    if (ROOT* root = ROOT::Instance.get()) root->MessageManager(message);
  };
  PUBLIC::createDarkness();
  Analytics::Init();
  // Whatever screen comes first, its texts come from the settled table.
  RecordLocalization::Init();
  PUBLIC::language = Language::Russian;
  object().addComponent<NotificationsManager>();
  engine::device::keepScreenAwake(true);
}

void ROOT::OnRemoved() {
  if (Instance.get() == this) {
    Instance.reset();
    DataHooks::sendToRoot = nullptr;
  }
}

void ROOT::OnFrame() { refreshMemory(); }

void ROOT::MessageManager(const std::string& message) {
  if (message.empty()) return;
  const game::MessageManager::Route route = game::MessageManager::Read(message);
  using Action = game::MessageManager::Action;
  switch (route.action) {
    case Action::OpenWeb: goToURL(route.argument); return;
    case Action::OpenGame:
      if (route.argument.empty()) engine::log::warning("ROOT: \"" + message + "\" names no level");
      openGame(route.argument);
      return;
    case Action::NextGame: openGameNext(); return;
    case Action::RestartGame:
      if (const RecordLevel* level = currentLevel()) {
        openGame(level);
      } else {
        engine::log::warning("ROOT: no level to restart; opening the index");
        OpenIndex(GameType::MAIN);
      }
      return;
    case Action::OpenIndex: OpenIndex(); return;
    case Action::OpenIndexOf: OpenIndex(route.line); return;
    case Action::OpenScene: openScene(route.argument); return;
    case Action::Broadcast: SendMessageDown(message); return;
  }
}

void ROOT::SendMessageDown(const std::string& message) {
  if (message.empty() || message == MESSAGE_PLAY_DROPPED) return;
  if (sendDepth_ >= kMaxSendDepth) {
    engine::log::error("ROOT: \"" + message + "\" sent down more than " + std::to_string(kMaxSendDepth) +
                       " deep (a message that starts itself again); dropped");
    return;
  }
  struct Depth {
    Depth() { ++sendDepth_; }
    ~Depth() { --sendDepth_; }
  } depth;
  engine::DispatchGuard guard(world());
  broadcastCatch(&object(), message);
}

void ROOT::openGame(const std::string& levelId) { openGame(levelId.empty() ? nullptr : LEVELS::GetLevel(levelId)); }

void ROOT::openGame(const RecordLevel* level) {
  if (level) {
    // A scene that is missing or cannot be read leaves the current level as it
    // was and brings the player back to the level's index.
    const std::optional<RecordLevel> before =
        currentLevel() ? std::optional<RecordLevel>(*currentLevel()) : std::nullopt;
    const bool present = world().content().exists("scenes/" + level->visual + ".json");
    if (present) {
      setCurrentLevel(level);
      if (openLevelScene(level->visual)) return;
      setCurrentLevel(before ? &*before : nullptr);
    }
    const GameType line = LEVELS::GetGameType(level->id);
    engine::log::error("ROOT: the scene \"" + level->visual + "\" of level \"" + level->id + "\" is " +
                       (present ? "unreadable" : "missing") + "; opening " + IndexSceneOf(line));
    OpenIndex(line);
    return;
  }
  const RecordLevel* current = currentLevel();
  if (!current) {
    OpenIndex(GameType::MAIN);
  } else if (LEVELS::GetGameType(current->id) != GameType::MAIN) {
    OpenIndex();
  } else {
    openScene("end");
  }
}

void ROOT::openGameNext() {
  const RecordLevel* current = currentLevel();
  if (!current) return;
  if (current->demo) {
    // A demo belongs to no line: its "next" leads back to the index.
    OpenIndex(GameType::MAIN);
  } else if (const RecordLevel* next = LEVELS::GetNextLevel(current->id)) {
    openGame(next);
  } else if (LEVELS::GetGameType(current->id) != GameType::MAIN) {
    OpenIndex();
  } else {
    openScene("end");
  }
}

void ROOT::OpenIndex() {
  const RecordLevel* current = currentLevel();
  OpenIndex(current ? LEVELS::GetGameType(current->id) : GameType::MAIN);
}

std::string ROOT::IndexSceneOf(GameType gameType) {
  switch (gameType) {
    case GameType::TETRIS: return "index-tetris";
    case GameType::PUZZLE: return "index-puzzle";
    case GameType::MEMORY: return "index-memory";
    case GameType::MAIN: break;
  }
  return "index";
}

void ROOT::OpenIndex(GameType gameType) {
  const std::string scene = IndexSceneOf(gameType);
  if (ROOT* root = Instance.get()) {
    root->openScene(scene);
  } else if (engine::World* world = rootWorld()) {
    world->loadScene(scene, engine::LoadMode::Additive);
  }
}

bool ROOT::openScene(const std::string& sceneName) {
  if (!world().content().exists("scenes/" + sceneName + ".json")) {
    engine::log::error("ROOT: no scene \"" + sceneName + "\" to open");
    return false;
  }
  return world().loadScene(sceneName, engine::LoadMode::Additive);
}

bool ROOT::openLevelScene(const std::string& sceneName) {
  std::vector<engine::Object*> roots;
  if (!world().loadScene(sceneName, engine::LoadMode::Additive, &roots)) return false;
  for (engine::Object* r : roots)
    if (!r->destroyed() && r->getComponentInChildren<Game>(true)) return true;
  // Nothing in it could be played or left: the player would stand before an
  // empty screen with no way back.
  engine::log::error("scenes/" + sceneName + ".json: no game in the scene; not loaded");
  for (engine::Object* r : roots)
    if (!r->destroyed()) world().destroy(r);
  return false;
}

void ROOT::goToURL(const std::string& url) {
  if (!game::MessageManager::IsOpenableWebAddress(url)) {
    engine::log::warning("ROOT: \"" + url + "\" is not an http or https address; not opened");
    return;
  }
  engine::device::openURL(url);
}

void ROOT::refreshMemory() {
  // Sounds and meshes go when nothing holds them; the pictures that nothing
  // holds are kept for a screen that comes back, within the cache's budget,
  // which the periodic release enforces again.
  const auto now = static_cast<float>(world().time());
  if (now - unloadTime > kUnloadPeriod) {
    unloadTime = now;
    world().service<engine::Textures>().releaseUnused();
  }
}

void ROOT::CheckEventSystems() {
  // Canvas input is one service per world in this engine: there is never a
  // second event system to remove.
}

void ROOT::ResetForTests() {
  Instance.reset();
  sendDepth_ = 0;
  DataHooks::sendToRoot = nullptr;
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ROOT, engine::Component, "ROOT") {
  t.call("MessageManager", &game::ROOT::MessageManager);
  t.call("SendMessageDown", &game::ROOT::SendMessageDown);
  t.call("goToURL", &game::ROOT::goToURL);
  t.call("openGame", static_cast<void (game::ROOT::*)(const std::string&)>(&game::ROOT::openGame));
  t.call("openGameNext", &game::ROOT::openGameNext);
  t.callWith("openScene", engine::ArgKind::Text,
             [](game::ROOT& r, const engine::CallArg& a) { r.openScene(a.asText()); });
}
