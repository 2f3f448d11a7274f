// The whole story in one run, as a new player plays it: a fresh account, the
// consent screen, the title, the level index; then each main-line level
// opened from its tile, won by its oracle, its stars checked in the account,
// the win menu's "next" opening the following level, and the index showing
// the won level; after the last level, the end screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasSystem.h"
#include "game/data/ACCOUNT.h"
#include "game/data/LEVELS.h"
#include "game/framework/screens/GameIndex.h"
#include "game/framework/screens/GameIndexItem.h"
#include "tests/catalogue/StoryOracles.h"
#include "tests/catalogue/VisibleTexts.h"
#include "tests/game/games/arcade/FromIndex.h"
#include "tests/support/PlayFixture.h"

namespace testing_support {
namespace {

class Story : public PlayFixture {
 protected:
  // A tap on the canvas screens, at a pixel of the 1024 by 768 window from its bottom-left corner.
  void tapCanvas(engine::Vec2 pixel) {
    auto& canvas = world().service<engine::CanvasSystem>();
    canvas.pointer(pixel, true, false);
    step();
    canvas.pointer(pixel, false, true);
    step();
  }
  // Taps a menu button near its edge where the main camera shows it: the
  // camera of a scene may have moved with its game (the helix tower's goes down).
  bool tapShown(const std::string& menuName, const std::string& buttonName) {
    seconds(1);  // a menu takes taps once it has come in
    engine::Object* menu = world().find(menuName);
    engine::Object* button = menu ? game::ObjBase::findWithNameDeep(menu, buttonName) : nullptr;
    auto* box = button ? button->getComponent<engine::BoxCollider>() : nullptr;
    if (!box) return false;
    const engine::Vec3 p = button->position(), size = button->lossyScale();
    const engine::Vec3 point{p.x + box->size.x * size.x * 0.3f, p.y - box->size.y * size.y * 0.3f, p.z};
    const engine::Vec3 screen = engine::CameraView::mainOf(world()).worldToScreen(point);
    input().fingerDown(0, {screen.x, screen.y});
    step(2);
    input().fingerUp(0);
    step(3);
    return true;
  }
  template <class G>
  G* current() {
    return dynamic_cast<G*>(game::Game::currGame.get());
  }
  bool levelOpen(const std::string& id) {
    game::Game* g = game::Game::currGame.get();
    const game::RecordLevel* l = game::Game::GetCurrLevel();
    return g && l && l->id == id && !dynamic_cast<game::GameIndex*>(g);
  }
  game::GameIndex* waitForIndex() {
    if (!stepUntil([&] { return current<game::GameIndex>() != nullptr; }, 10)) return nullptr;
    seconds(1.5);  // the fade-in
    return current<game::GameIndex>();
  }
  static int starsShown(game::GameIndexItem* tile) {
    int n = 0;
    for (auto& s : tile->starsSprites)
      if (s && s->object().activeInHierarchy()) ++n;
    return n;
  }
};

TEST_F(Story, TheWholeStoryInOneRun) {
  // The first start: the consent screen with its age picker open; age 6, then OK.
  ASSERT_TRUE(world().loadScene("gdpr"));
  seconds(1.0);
  tapCanvas({680, 410});
  seconds(0.8);
  tapCanvas({722, 120});
  ASSERT_GT(game::ACCOUNT::Age(), 0) << "the age was not taken";
  // The loading screen leads to the title; its levels button to the index.
  ASSERT_TRUE(stepUntil([&] { return world().find("title-screen") != nullptr; }, 15)) << "no title screen";
  seconds(1.5);
  ASSERT_TRUE(tapButton("title-screen", "button-index")) << "the title has no levels button";
  game::GameIndex* index = waitForIndex();
  ASSERT_TRUE(index) << "the title's levels button did not open the index";

  const int count = game::LEVELS::GetLevelsCount(game::GameType::MAIN);
  ASSERT_EQ(count, 32);
  const auto& oracles = story::levelOracles();
  for (int i = 0; i < count; ++i) {
    const std::string id = game::LEVELS::GetLevel(game::GameType::MAIN, i)->id;
    SCOPED_TRACE(id);
    // From its tile on the index.
    ASSERT_TRUE(index && arcade_test::tapTile(
                             index, id, [this](double s) { seconds(s); }, [this](engine::Vec2 p) { tap(p); }))
        << "no tile for " << id;
    ASSERT_TRUE(stepUntil([&] { return levelOpen(id); }, 10)) << "the tile of " << id << " opened nothing";
    step();
    game::Game* g = game::Game::currGame.get();
    menus.clear();
    startLevel(g);
    if (HasFatalFailure()) return;
    auto oracle = oracles.find(id);
    ASSERT_NE(oracle, oracles.end()) << "the story stopped at " << id << " (level " << i + 1 << "): no oracle";
    engine::Handle<game::Game> h(g);
    oracle->second(*this, g);
    const bool won = stepUntil([&] { return menuOpened("MENU-WIN"); }, 30);
    ASSERT_TRUE(won) << "the story stopped at " << id << " (level " << i + 1 << "): not won"
                     << (menuOpened("MENU-FAIL") ? ", the level failed" : "");
    const int stars = lastMenu("MENU-WIN")->stars;
    EXPECT_GE(stars, 1);
    EXPECT_EQ(game::ACCOUNT::GetStars(id), stars) << "the account keeps the win's stars";
    seconds(1.5);  // the win menu comes in
    for (const std::string& shown : missedKeysShown(world()))
      ADD_FAILURE() << id << "'s win menu shows \"" << shown << "\", a key no text table holds";

    // "Next" opens the following level, or after the last one the end screen.
    ASSERT_TRUE(tapShown("MENU-WIN", "button-next")) << "the win menu of " << id << " has no next button";
    if (i + 1 == count) {
      EXPECT_TRUE(stepUntil([&] { return world().lastSceneName() == "end"; }, 30)) << "no end screen after " << id;
      return;
    }
    const std::string next = game::LEVELS::GetLevel(game::GameType::MAIN, i + 1)->id;
    ASSERT_TRUE(stepUntil([&] { return levelOpen(next) && game::Game::currGame.get() != h.get(); }, 30))
        << "\"next\" after " << id << " did not open " << next << " (the scene now: " << world().lastSceneName()
        << ")";
    // Its intro's index button leads back to the index, where the won level shows its stars.
    seconds(2.5);
    ASSERT_TRUE(tapShown("MENU-INTRO", "button-menu")) << next << "'s intro has no index button";
    index = waitForIndex();
    ASSERT_TRUE(index) << "the intro's index button did not open the index";
    game::GameIndexItem* tile = arcade_test::tileOf(index, id);
    ASSERT_TRUE(tile);
    EXPECT_EQ(starsShown(tile), game::ACCOUNT::GetStars(id)) << "the index shows " << id << "'s stars";
    EXPECT_TRUE(game::GameIndexItem::IsOpenable(next));
  }
}

}  // namespace
}  // namespace testing_support
