/*
 * Gives each block-shape test its own data folder, analytics and seeded world, and can play a
 * level to its end by itself. SetUp installs the process-wide pieces before the world that uses
 * them, and TearDown removes the world first. The oracle works in a loop: solve watches for a
 * change of the shape in play, nextMove picks a key from the shape's angle and distance to homeOf,
 * and the clock is stepped between presses.
 */
#include "tests/game/games/puzzles/tetris_fixture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/DataDir.h"
#include "game/framework/ObjBase.h"
#include "game/framework/ShellReset.h"

namespace tetris_test {

namespace {

void resetShell() { game::ResetShellForTests(); }

}  // namespace

void TetrisTest::SetUp() {
  engine::log::setQuiet(true);
  engine::io::setDataDir(dir.path());
  resetShell();
  analytics = std::make_shared<engine::device::MemoryAnalyticsBackend>();
  engine::device::setAnalyticsBackend(analytics);
  // The tests stand in for the menus: each level menu is recorded and put away at once.
  game::Game::levelMenuHook = [this](game::Game&, const game::LevelMenuContent& content, engine::Object* menu) {
    // The clock is read when a menu opens, not when the hook is installed, since no world exists
    // at that point.
    menus.push_back({content, world().time()});
    game::ObjBase::Delete(menu);
  };
  tw = std::make_unique<testing_support::TestWorld>(std::vector<std::filesystem::path>{
      PUZZLE_TEST_CONTENT_DIR, PROJECT_SOURCE_DIR "/content", PROJECT_BINARY_DIR "/content"});
  // A fixed seed makes the draws from the world's random source repeat from run to run.
  world().random().seed(7);
}

void TetrisTest::TearDown() {
  tw.reset();
  resetShell();
  engine::device::setAnalyticsBackend(nullptr);
  engine::io::setDataDir({});
}

bool TetrisTest::stepUntil(const std::function<bool()>& done, double seconds) {
  const double end = now() + seconds;
  // The condition is tested before the clock, so one that already holds costs no frame and one met
  // on the last frame still counts.
  while (!done()) {
    if (now() >= end) return false;
    step();
  }
  return true;
}

void TetrisTest::stepTo(double t) {
  while (now() < t) step();
}

game::GamePuzzleTetris* TetrisTest::open(const std::string& scene) {
  // EXPECT is used because ASSERT only works in functions returning void. The caller must check
  // for null.
  EXPECT_TRUE(world().loadScene(scene, engine::LoadMode::Additive)) << scene;
  auto* g = dynamic_cast<game::GamePuzzleTetris*>(game::Game::currGame.get());
  EXPECT_TRUE(g) << "no block-shape game in " << scene;
  return g;
}

game::GamePuzzleTetris* TetrisTest::play(const std::string& scene) {
  game::GamePuzzleTetris* g = open(scene);
  if (!g) return nullptr;
  engine::Handle<game::GamePuzzleTetris> h(g);
  step();
  EXPECT_TRUE(stepUntil([&] { return h && !h->frozen; })) << "the fade-in never ended";
  if (h && !h->started) game::ObjBase::SendMessageUp(game::Game::MENU_MESSAGE_START);
  EXPECT_TRUE(h && h->started);
  return h.get();
}

void TetrisTest::press(engine::Key key) { world().service<engine::Input>().pressKey(key); }

void TetrisTest::tap(engine::Object* obj) {
  ASSERT_TRUE(obj);
  const engine::Vec3 p = obj->position();
  // The level scenes' camera shows one world unit a pixel, centred on the origin.
  const engine::Vec2 screen{p.x + 512, p.y + 384};
  auto& input = world().service<engine::Input>();
  input.fingerDown(0, screen);
  // One frame passes with the finger down, so the touch and the release fall in different frames.
  step();
  input.fingerUp(0, screen);
  step(2);
}

// Works back from the first cell: if its home is (96, 32) and it sits at (32, -32) inside the
// shape, the origin belongs at (64, 64). A shape without cells gives (0, 0).
engine::Vec2 TetrisTest::homeOf(const game::GamePuzzleTetris_Item& item) {
  if (item.items.empty() || !item.items.front()) return {};
  const engine::Vec3 cellHome = item.itemsBasePos.front();
  const engine::Vec3 offset = item.items.front()->localPosition();
  return {cellHome.x - offset.x, cellHome.y - offset.y};
}

bool TetrisTest::nextMove(const game::GamePuzzleTetris& g, engine::Key& key) {
  const game::GamePuzzleTetris_Item* item = g.currItem.get();
  if (!item || !item->enabled) return false;
  if (item->angle != 0) {
    key = engine::Key::Return;
    return true;
  }
  // Sideways moves come before vertical ones, so a shape off in both directions is first brought
  // into its column.
  const engine::Vec2 home = homeOf(*item);
  const engine::Vec3 at = item->object().position();
  if (std::fabs(home.x - at.x) > g.step.x / 2) {
    key = home.x > at.x ? engine::Key::Right : engine::Key::Left;
    return true;
  }
  if (std::fabs(home.y - at.y) > g.step.y / 2) {
    key = home.y > at.y ? engine::Key::Up : engine::Key::Down;
    return true;
  }
  return false;
}

bool TetrisTest::solve(game::GamePuzzleTetris* g, double dawdle, double gap, double seconds) {
  engine::Handle<game::GamePuzzleTetris> h(g);
  const double end = now() + seconds;
  const game::GamePuzzleTetris_Item* dealt = nullptr;
  while (h && h->started && now() < end) {
    const game::GamePuzzleTetris_Item* item = h->currItem.get();
    // The pointer is only compared, never followed, so it may outlive its shape. A change to no
    // shape at all is waited out in the same way.
    if (item != dealt) {
      // A new shape: let it finish growing in, then think it over.
      dealt = item;
      // With a gap of 0.1 and a dawdle of 2 this waits 2.25 s; a gap of 0.5 makes it 2.5 s.
      stepTo(now() + std::max(gap, 0.25) + dawdle);
      continue;
    }
    engine::Key key;
    if (nextMove(*h, key)) {
      press(key);
      // This frame lets the game take the key, and keeps the loop moving even when the gap is 0.
      step();
      stepTo(now() + gap);
    } else {
      // Nothing to press: the shape is home, disabled or absent, so the game gets a frame to go on
      // by itself.
      step();
    }
  }
  return h && !h->started && h->items.empty();
}

int TetrisTest::count(const std::string& menuName) const {
  return static_cast<int>(
      std::count_if(menus.begin(), menus.end(), [&](const MenuCall& m) { return m.content.menuName == menuName; }));
}

int TetrisTest::events(const std::string& name) const {
  int n = 0;
  // Counts only rows whose field is id, so rows of the same event name for other fields do not
  // raise the number.
  for (const auto& e : analytics->events)
    if (e.name == name && e.field == "id") ++n;
  return n;
}

}  // namespace tetris_test
