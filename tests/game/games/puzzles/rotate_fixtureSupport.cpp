#include <filesystem>

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/io/DataDir.h"
#include "game/data/ACCOUNT.h"
#include "game/data/LEVELS.h"
#include "game/framework/Camera2D.h"
#include "game/framework/PUBLIC.h"
#include "game/framework/ROOT.h"
#include "game/framework/ShellReset.h"
#include "game/framework/SoundManager.h"
#include "game/framework/TouchObject.h"
#include "tests/game/games/puzzles/rotate_fixture.h"

ENGINE_COMPONENT_NAMED(story_puzzle_test::StoryTestDisplay, game::ObjBase, "StoryTestDisplay") {}

namespace story_puzzle_test {

namespace {

engine::Vec2 screenOf(engine::Vec2 w) { return {w.x + 512, w.y + 384}; }

void resetShell() { game::ResetShellForTests(); }

}  // namespace

// A null object gives the origin (0, 0) rather than a failure, so a caller that must tell the two
// apart has to check the object first.
engine::Vec2 at(engine::Object* o) {
  const engine::Vec3 p = o ? o->position() : engine::Vec3{};
  return {p.x, p.y};
}

void StoryPuzzleFixture::SetUp() {
  engine::log::setQuiet(true);
  engine::io::setDataDir(dir.path());
  resetShell();
  analytics = std::make_shared<engine::device::MemoryAnalyticsBackend>();
  engine::device::setAnalyticsBackend(analytics);
  // The templates must be on disk before newWorld builds the world over this folder.
  content.write("templates/INTERFACE.json",
                R"({"object": {"name": "INTERFACE", "components": [{"type": "StoryTestDisplay"}]}})");
  for (const char* menu : {"MENU-INTRO", "MENU-WIN", "MENU-FAIL"})
    content.write(std::string("templates/") + menu + ".json",
                  std::string(R"({"object": {"name": ")") + menu + R"("}})");
  // The help hand: the whole screen catches the first touch.
  content.write("templates/HELP-PUZZLE.json", R"({"object": {
    "name": "HELP-PUZZLE", "position": [0, 0, -20],
    "components": [{"type": "GamePuzzle_Helper"}, {"type": "BoxCollider", "size": [4000, 4000, 1]}],
    "children": [{"name": "finger-pic"}]}})");
  newWorld();
}

void StoryPuzzleFixture::TearDown() {
  tw.reset();
  resetShell();
  engine::device::setAnalyticsBackend(nullptr);
  engine::io::setDataDir({});
}

void StoryPuzzleFixture::newWorld(uint32_t seed) {
  // The old world is destroyed before the static state is reset, so its teardown cannot touch the
  // fresh state.
  tw.reset();
  game::Game::ResetForTests();
  game::TouchObject::ResetForTests();
  game::ObjBase::ResetForTests();
  game::ROOT::ResetForTests();
  game::PUBLIC::ResetForTests();
  game::SoundManager::ResetForTests();
  game::AudioPlayer::ResetForTests();
  game::Camera2D::ResetForTests();
  // Cleared with the world, so lastMenu answers only for menus opened since the latest newWorld.
  menus.clear();
  game::Game::levelMenuHook = [this](game::Game&, const game::LevelMenuContent& c, engine::Object*) {
    menus.push_back(c);
  };
  tw = std::make_unique<testing_support::TestWorld>(std::vector<std::filesystem::path>{
      content.path(), PUZZLE_TEST_CONTENT_DIR, PROJECT_SOURCE_DIR "/content", PROJECT_BINARY_DIR "/content"});
  world().random().seed(seed);
}

void StoryPuzzleFixture::freshAccount() {
  // Empties the data folder but keeps the folder itself, which the engine still points to. The
  // files go before the account is reset, so the old save is no longer there to read.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(entry.path());
  game::ACCOUNT::Reset();
}

void StoryPuzzleFixture::seconds(double s) {
  const double end = now() + s;
  while (now() + kDt <= end + 1e-9) step();
}

void StoryPuzzleFixture::wait(double s) {
  // Takes quarter-second steps while they fit and leaves the rest to seconds: 1.1 s is 4 coarse
  // steps, then 6 frames of 1/64 s.
  const double end = now() + s;
  while (now() + 0.25 <= end + 1e-9) tw->step(1, 0.25);
  seconds(end - now());
}

bool StoryPuzzleFixture::stepUntil(const std::function<bool()>& done, double limit) {
  const double end = now() + limit;
  while (!done()) {
    if (now() >= end) return false;
    step();
  }
  return true;
}

void StoryPuzzleFixture::openScene(const std::string& scene) {
  game::Game::SetCurrLevel(game::LEVELS::GetLevel(scene));
  ASSERT_TRUE(world().loadScene(scene, engine::LoadMode::Additive)) << scene;
  step();
}

void StoryPuzzleFixture::startLevel(game::Game* g) {
  engine::Handle<game::Game> h(g);
  // The fade-in from dark ends with Go, which unfreezes the game.
  ASSERT_TRUE(stepUntil([&] { return h && !h->frozen; })) << "the fade-in never ended";
  // A level may already be running once it unfreezes, and then no start message is sent.
  if (!h->started) game::ObjBase::SendMessageUp(game::Game::MENU_MESSAGE_START);
  ASSERT_TRUE(h && h->started);
  step();
}

// Leaves finger 0 down, so a press has to be paired with a release before the next one.
void StoryPuzzleFixture::press(engine::Vec2 p) {
  world().service<engine::Input>().fingerDown(0, screenOf(p));
  step(2);
}

void StoryPuzzleFixture::moveTo(engine::Vec2 p) {
  world().service<engine::Input>().fingerMove(0, screenOf(p));
  step();
}

void StoryPuzzleFixture::release() {
  world().service<engine::Input>().fingerUp(0);
  step(3);
}

void StoryPuzzleFixture::tap(engine::Vec2 p) {
  press(p);
  release();
}

void StoryPuzzleFixture::drag(engine::Vec2 from, engine::Vec2 to, int steps) {
  press(from);
  // Moves in equal parts, one frame each: from x 0 to 100 in 4 steps it visits 25, 50, 75 and 100.
  // With 0 steps the finger never leaves its start.
  for (int i = 1; i <= steps; ++i) moveTo(from + (to - from) * (float(i) / float(steps)));
  step();
  release();
}

const game::LevelMenuContent* StoryPuzzleFixture::lastMenu(const std::string& name) const {
  for (auto it = menus.rbegin(); it != menus.rend(); ++it)
    if (it->menuName == name) return &*it;
  return nullptr;
}

}  // namespace story_puzzle_test
