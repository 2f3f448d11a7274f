/*
 * Drives the test mini-game through a real world, from loading a scene to a running level. Each
 * test's data folder, shell state and analytics recorder are put in place before the world is
 * built, and the world is the first to go afterwards. Opening a scene yields the current screen;
 * playing it steps the clock until the fade-in ends and sends the start message if the level still
 * waits. The event helpers then read what the recorder collected.
 */
#include "tests/game/framework/game_fixture.h"

#include <cstdint>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/io/DataDir.h"
#include "game/framework/ShellReset.h"

ENGINE_COMPONENT_NAMED(shell_test::TestPuzzleGame, game::Game, "TestPuzzleGame") {
  t.setting("gold", &shell_test::TestPuzzleGame::gold);
  t.setting("silver", &shell_test::TestPuzzleGame::silver);
  t.setting("copper", &shell_test::TestPuzzleGame::copper);
}

ENGINE_COMPONENT_NAMED(shell_test::TestMouth, engine::Component, "TestMouth") {
  t.call("Play", &shell_test::TestMouth::Play);
  t.call("Stop", &shell_test::TestMouth::Stop);
}

namespace shell_test {

// Copies the incoming copper time before any override, so a test can still see the level's own
// value. A negative setting means unset, which leaves 0 usable as a threshold.
void TestPuzzleGame::Simplify() {
  ++simplifyCalls;
  copperSeenBySimplify = timeCopper;
  if (gold >= 0) timeGold = gold;
  if (silver >= 0) timeSilver = silver;
  if (copper >= 0) timeCopper = copper;
}

void resetShell() { game::ResetShellForTests(); }

void GameTest::SetUp() {
  engine::log::setQuiet(true);
  engine::io::setDataDir(dir.path());
  resetShell();
  analytics = std::make_shared<engine::device::MemoryAnalyticsBackend>();
  engine::device::setAnalyticsBackend(analytics);
  // These tests stand in for the menus themselves (their pause by Pause/UnPause, their
  // messages by send): a real menu made from the game's templates is put away at once.
  game::Game::levelMenuHook = [this](game::Game&, const game::LevelMenuContent& content, engine::Object* menu) {
    menus.push_back({content, world().time()});
    game::ObjBase::Delete(menu);
  };
  // The test scenes first: they stand in for the real level scenes of the same names.
  tw = std::make_unique<testing_support::TestWorld>(
      std::vector<std::filesystem::path>{SHELL_TEST_CONTENT_DIR, PROJECT_SOURCE_DIR "/content"});
}

void GameTest::TearDown() {
  // The world goes while the data folder and analytics back-end are still set, so nothing its
  // objects do on the way out meets a half-reset process.
  tw.reset();
  resetShell();
  engine::device::setAnalyticsBackend(nullptr);
  engine::io::setDataDir({});
}

TestPuzzleGame* GameTest::open(const std::string& scene) {
  EXPECT_TRUE(world().loadScene(scene, engine::LoadMode::Additive)) << scene;
  for (TestPuzzleGame* g : world().findComponents<TestPuzzleGame>())
    if (g == game::Game::currGame.get()) return g;
  ADD_FAILURE() << "no screen in " << scene;
  return nullptr;
}

// Takes whole steps while one more fits, then one short step for the rest. From 0 to 9.9 that is
// 633 steps to 9.890625 and a last one of 0.009375. A time already past takes no step.
void GameTest::stepTo(double t) {
  while (now() + kDt <= t) step();
  if (now() < t) tw->step(1, t - now());
}

// The condition is tested before the clock, so one that already holds costs no step and one met by
// the last step still counts.
bool GameTest::stepUntil(const std::function<bool()>& done, double seconds) {
  const double end = now() + seconds;
  while (!done()) {
    if (now() >= end) return false;
    step();
  }
  return true;
}

TestPuzzleGame* GameTest::play(const std::string& scene) {
  TestPuzzleGame* g = open(scene);
  if (!g) return nullptr;
  // The screen can be deleted while the frames run; the handle then turns false where the raw
  // pointer would dangle.
  engine::Handle<TestPuzzleGame> h(g);
  EXPECT_TRUE(stepUntil([&] { return h && h->goCalls > 0; })) << "the fade-in never ended";
  if (h && !h->started) send(game::Game::MENU_MESSAGE_START);
  EXPECT_TRUE(h && h->started);
  return h.get();
}

void GameTest::send(const std::string& message) { game::ObjBase::SendMessageUp(message); }

// Neighbouring events of one name become one entry, so the id and index events of a start read as
// a single "StartLevel".
std::vector<std::string> GameTest::eventNames() const {
  std::vector<std::string> out;
  for (const auto& e : analytics->events)
    if (out.empty() || out.back() != e.name) out.push_back(e.name);
  return out;
}

std::vector<std::string> GameTest::events() const {
  std::vector<std::string> out;
  for (const auto& e : analytics->events) out.push_back(e.name + " " + e.field + "=" + e.value);
  return out;
}

}  // namespace shell_test
