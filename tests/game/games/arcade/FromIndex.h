#pragma once
// Opens a main-line level as a player does: every earlier level of the line
// gets a star, the index opens, the pages are turned with the right arrow
// until the level's tile shows, and the tile is tapped near its edge. Returns
// the level's game once its scene has opened.
#include <cmath>
#include <functional>
#include <string>

#include "game/data/ACCOUNT.h"
#include "game/data/LEVELS.h"
#include "game/framework/screens/GameIndex.h"
#include "game/framework/screens/GameIndexItem.h"
#include "tests/support/PlayFixture.h"

namespace arcade_test {

// The index's tile of the level, or null.
inline game::GameIndexItem* tileOf(game::GameIndex* index, const std::string& levelId) {
  for (auto& t : index->items)
    if (t && t->recordLevel && t->recordLevel->id == levelId) return t.get();
  return nullptr;
}

// On the open index: turns the pages with the right arrow until the level's
// tile shows and taps it near its edge. False when there is no such tile.
inline bool tapTile(game::GameIndex* index, const std::string& levelId, const std::function<void(double)>& seconds,
                    const std::function<void(engine::Vec2)>& tap) {
  game::GameIndexItem* tile = tileOf(index, levelId);
  if (!tile) return false;
  engine::Object* arrow = index->findWithNameDeep("arrow-right");
  for (int page = 0; page < 8 && std::abs(tile->object().position().x) > 400; ++page) {
    if (!arrow) return false;
    tap(testing_support::at(arrow) + engine::Vec2{8, 8});
    seconds(1);
  }
  tap(testing_support::at(&tile->object()) + engine::Vec2{-45, 30});
  return true;
}

template <class G>
G* openFromIndex(engine::World& world, const std::string& levelId,
                 const std::function<void(double)>& seconds, const std::function<void(engine::Vec2)>& tap) {
  for (int i = 0;; ++i) {
    const game::RecordLevel* l = game::LEVELS::GetLevel(game::GameType::MAIN, i);
    if (!l || l->id == levelId) break;
    game::ACCOUNT::AddResults(l->id, 1);
  }
  game::Game::SetCurrLevel(nullptr);
  if (!world.loadScene("index", engine::LoadMode::Additive)) return nullptr;
  seconds(1.5);
  auto* index = dynamic_cast<game::GameIndex*>(game::Game::currGame.get());
  if (!index || !tapTile(index, levelId, seconds, tap)) return nullptr;
  seconds(2);
  return dynamic_cast<G*>(game::Game::currGame.get());
}

}  // namespace arcade_test
