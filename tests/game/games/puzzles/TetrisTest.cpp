/*
 * Drives the block-shape game through key presses and reads its live state to decide the next one.
 * A test opens a scene with play, which waits for the unfreeze and starts the level, then hands
 * the game to solve. That loop asks nextMove for a key, presses it and lets the clock run, until
 * the level stops or the time is up.
 */
#include "tests/game/games/puzzles/TetrisTest.h"

#include <algorithm>
#include <cmath>

namespace tetris_test {

void TetrisTest::SetUp() {
  // The root, the seed and the menu switch are set before the base set-up runs.
  extraRoots.push_back(PUZZLE_TEST_CONTENT_DIR);
  firstSeed = 7;
  putMenusAway = true;
  PlayFixture::SetUp();
}

game::GamePuzzleTetris* TetrisTest::open(const std::string& scene) {
  EXPECT_TRUE(world().loadScene(scene, engine::LoadMode::Additive)) << scene;
  auto* g = dynamic_cast<game::GamePuzzleTetris*>(game::Game::currGame.get());
  EXPECT_TRUE(g) << "no block-shape game in " << scene;
  return g;
}

game::GamePuzzleTetris* TetrisTest::play(const std::string& scene) {
  game::GamePuzzleTetris* g = open(scene);
  if (!g) return nullptr;
  // Frames run below, and the game may be destroyed in one of them, so it is checked through a
  // handle.
  engine::Handle<game::GamePuzzleTetris> h(g);
  step();
  EXPECT_TRUE(stepUntil([&] { return h && !h->frozen; })) << "the fade-in never ended";
  if (h && !h->started) game::ObjBase::SendMessageUp(game::Game::MENU_MESSAGE_START);
  EXPECT_TRUE(h && h->started);
  return h.get();
}

void TetrisTest::stepTo(double t) {
  while (now() < t) step();
}

void TetrisTest::press(engine::Key key) { world().service<engine::Input>().pressKey(key); }

void TetrisTest::tap(engine::Object* obj) {
  ASSERT_TRUE(obj);
  tap(testing_support::at(obj));
}

engine::Vec2 TetrisTest::homeOf(const game::GamePuzzleTetris_Item& item) {
  if (item.items.empty() || !item.items.front()) return {};
  const engine::Vec3 cellHome = item.itemsBasePos.front();
  const engine::Vec3 offset = item.items.front()->localPosition();
  return {cellHome.x - offset.x, cellHome.y - offset.y};
}

bool TetrisTest::nextMove(const game::GamePuzzleTetris& g, engine::Key& key) {
  const game::GamePuzzleTetris_Item* item = g.currItem.get();
  if (!item || !item->enabled) return false;
  // Turning comes first: homeOf subtracts the cell's unturned offset, so its answer fits only a
  // shape at angle 0.
  if (item->angle != 0) {
    key = engine::Key::Return;
    return true;
  }
  const engine::Vec2 home = homeOf(*item);
  const engine::Vec3 at = item->object().position();
  // Half a step is the tolerance: with a step of 64, a gap of 40 presses a key and a gap of 32
  // counts as home.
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
    if (item != dealt) {
      // A new shape: let it finish growing in, then think it over.
      dealt = item;
      stepTo(now() + std::max(gap, 0.25) + dawdle);
      continue;
    }
    engine::Key key;
    if (nextMove(*h, key)) {
      press(key);
      step();
      stepTo(now() + gap);
    } else {
      step();
    }
  }
  // Running out of time leaves the level started, which gives false.
  return h && !h->started && h->items.empty();
}

int TetrisTest::count(const std::string& menuName) const {
  return static_cast<int>(
      std::count_if(menus.begin(), menus.end(), [&](const game::LevelMenuContent& m) { return m.menuName == menuName; }));
}

int TetrisTest::events(const std::string& name) const {
  int n = 0;
  for (const auto& e : analytics->events)
    if (e.name == name && e.field == "id") ++n;
  return n;
}

}  // namespace tetris_test
