/*
 * Builds a test world for the picture-piece games and plays in it with one scripted finger. SetUp
 * points the data folder and analytics at test-owned objects before newWorld clears the static
 * game state and creates the world. Scenes then open with their level current, startLevel waits
 * for the unfreeze and sends the start message, and tap and drag step frames between finger
 * events. Menus that open are collected through a hook for lastMenu to search.
 */
#include <fstream>

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/io/DataDir.h"
#include "game/data/LEVELS.h"
#include "game/framework/Camera2D.h"
#include "game/framework/PUBLIC.h"
#include "game/framework/ROOT.h"
#include "game/framework/ShellReset.h"
#include "game/framework/SoundManager.h"
#include "game/framework/TouchObject.h"
#include "tests/game/games/puzzles/picture_fixture.h"

ENGINE_COMPONENT_NAMED(puzzle_test::PuzzleTestDisplay, game::ObjBase, "PuzzleTestDisplay") {}

namespace puzzle_test {

namespace {
// Moves the origin from the screen centre to the corner: world (0, 0) becomes (512, 384) and
// (-512, -384) becomes (0, 0).
engine::Vec2 screenOf(engine::Vec2 w) { return {w.x + 512, w.y + 384}; }
}  // namespace

void resetShell() { game::ResetShellForTests(); }

void PictureFixture::SetUp() {
  engine::log::setQuiet(true);
  engine::io::setDataDir(dir.path());
  resetShell();
  analytics = std::make_shared<engine::device::MemoryAnalyticsBackend>();
  engine::device::setAnalyticsBackend(analytics);
  newWorld();
}

void PictureFixture::TearDown() {
  // The world goes first, while the shell state, analytics backend and data folder it ran with are
  // still in place.
  tw.reset();
  resetShell();
  engine::device::setAnalyticsBackend(nullptr);
  engine::io::setDataDir({});
}

void PictureFixture::newWorld() {
  tw.reset();
  game::Game::ResetForTests();
  game::TouchObject::ResetForTests();
  game::ObjBase::ResetForTests();
  game::ROOT::ResetForTests();
  game::PUBLIC::ResetForTests();
  game::SoundManager::ResetForTests();
  game::AudioPlayer::ResetForTests();
  game::Camera2D::ResetForTests();
  // Installed after the Game reset and before the new world exists. Records from an earlier world
  // stay in the list.
  game::Game::levelMenuHook = [this](game::Game&, const game::LevelMenuContent& content, engine::Object*) {
    menus.push_back(content);
  };
  std::vector<std::filesystem::path> roots = extraRoots;
  roots.insert(roots.end(), {PUZZLE_TEST_CONTENT_DIR, PROJECT_SOURCE_DIR "/content", PROJECT_BINARY_DIR "/content"});
  tw = std::make_unique<testing_support::TestWorld>(roots);
}

void PictureFixture::seconds(double s) {
  // Runs whole frames only and never passes the end: 0.1 s gives 6 frames of 1/64 s. The 1e-9
  // keeps rounding from dropping the last one.
  const double end = now() + s;
  while (now() + kDt <= end + 1e-9) step();
}

bool PictureFixture::stepUntil(const std::function<bool()>& done, double limit) {
  const double end = now() + limit;
  while (!done()) {
    if (now() >= end) return false;
    step();
  }
  return true;
}

void PictureFixture::openScene(const std::string& scene) {
  game::Game::SetCurrLevel(game::LEVELS::GetLevel(scene));
  ASSERT_TRUE(world().loadScene(scene, engine::LoadMode::Additive)) << scene;
  step();
}

void PictureFixture::startLevel(game::Game* g) {
  engine::Handle<game::Game> h(g);
  // The fade-in from dark ends with Go, which unfreezes the game.
  ASSERT_TRUE(stepUntil([&] { return h && !h->frozen; })) << "the fade-in never ended";
  game::ObjBase::SendMessageUp(game::Game::MENU_MESSAGE_START);
  ASSERT_TRUE(h && h->started);
  step();
}

void PictureFixture::tap(engine::Vec2 p) {
  auto& input = world().service<engine::Input>();
  input.fingerDown(0, screenOf(p));
  step(2);
  input.fingerUp(0);
  step(3);
}

void PictureFixture::drag(engine::Vec2 from, engine::Vec2 to, int steps) {
  auto& input = world().service<engine::Input>();
  input.fingerDown(0, screenOf(from));
  step(2);
  for (int i = 1; i <= steps; ++i) {
    input.fingerMove(0, screenOf(from + (to - from) * (float(i) / float(steps))));
    step();
  }
  step();
  input.fingerUp(0);
  // The release reaches the dragged piece a few frames after the finger lifts.
  step(4);
}

bool PictureFixture::menuOpened(const std::string& name) const { return lastMenu(name) != nullptr; }

const game::LevelMenuContent* PictureFixture::lastMenu(const std::string& name) const {
  // Searches from the newest record back. The pointer goes into the vector, so another menu
  // opening may invalidate it.
  for (auto it = menus.rbegin(); it != menus.rend(); ++it)
    if (it->menuName == name) return &*it;
  return nullptr;
}

}  // namespace puzzle_test
