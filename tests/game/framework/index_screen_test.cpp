// The level-index screens on their real scenes: tiles built from the level
// table and the account, the strip's pages, drags, arrows, taps that open a
// level, the side lines and the back key.
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "game/framework/sprites/ObjectText.h"
#include "tests/game/framework/index_fixture.h"

// Registered here and not in the fixture header, because more than one test source includes that
// header and the type should be registered once. The two calls make Activate and Close reachable
// by name.
ENGINE_COMPONENT_NAMED(index_test::IndexTestMenu, game::ObjBase, "IndexTestMenu") {
  t.call("Activate", &index_test::IndexTestMenu::Activate);
  t.call("Close", &index_test::IndexTestMenu::Close);
}

namespace index_test {
namespace {

using game::GameType;
using game::LEVELS;

// Distance between two pages of the strip. Later pages lie to the right, so the strip moves left
// and page n rests at -n * kPage; page 3, the last of the main line, rests at -4089.
constexpr float kPage = 1363;

// Stars on levels 0 to 8 open tiles 0 to 9: tile 9 has no star yet but follows a starred one. It
// is the level to play next, so it alone pulses, and the tiles after it are faded and take no
// touches.
TEST_F(IndexTest, NineStarredLevelsPulseTheTenthAndLockTheRest) {
  starFirst(GameType::MAIN, 9);
  game::GameIndex* index = open("index");
  ASSERT_NE(index, nullptr);
  ASSERT_EQ(index->items.size(), 32u);
  // Counted from 0, so 9 is the tenth tile. With eight tiles a page, 9 / 8 = 1 gives the page the
  // index opens on, and 32 tiles make four pages, so the strip can travel 3 * 1363 = 4089.
  EXPECT_EQ(index->lastLevelIndex, 9);
  EXPECT_FLOAT_EQ(stripX(), -kPage);  // page 1 holds tiles 9 to 16
  EXPECT_FLOAT_EQ(index->MaxDist(), 4089);

  for (int i = 0; i < 32; ++i) {
    SCOPED_TRACE("tile " + std::to_string(i + 1));
    game::GameIndexItem* t = tile(i);
    const bool open = i <= 9;
    EXPECT_EQ(t->recordLevel->id, LEVELS::levels()[static_cast<size_t>(i)].id);
    EXPECT_FLOAT_EQ(alphaOf(t), open ? 1.0f : 0.3f);
    EXPECT_EQ(colliderOn(&t->object()), open);
    // The pulse component is present on the next level's tile only; a second one elsewhere would
    // fail here.
    EXPECT_EQ(t->object().getComponent<game::ObjectScale>() != nullptr, i == 9);
  }
  auto* pulse = tile(9)->object().getComponent<game::ObjectScale>();
  EXPECT_TRUE(pulse->onScale && pulse->loop);
  EXPECT_FLOAT_EQ(pulse->scaleTo, 1.05f);

  // What a tile shows: its number, its picture, one star mark for one star.
  engine::Object* number = game::ObjBase::findWithNameDeep(&tile(9)->object(), "txt-number");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->getComponent<game::ObjectText>()->text, "10");
  EXPECT_EQ(tile(0)->pic->picture.name, "index-items/pic-0A");
  EXPECT_NE(tile(0)->pic->texture(), nullptr) << "the level picture is in the content pack";
  EXPECT_TRUE(tile(0)->starsSprites.at(0)->object().activeSelf());
  EXPECT_FALSE(tile(0)->starsSprites.at(1)->object().activeSelf());
  EXPECT_FALSE(world().find("item-1")) << "placeholders are replaced by tiles";
}

// The first part opens the index on a page chosen by the stars and reads the arrows: one that
// leads nowhere is faded to 0.3 and its collider is off. With 31 stars the next level is index 31,
// on page 31 / 8 = 3. The second part keeps a finger on the right arrow.
TEST_F(IndexTest, ArrowsFollowThePageAndHoldingOneMovesAPageAtATime) {
  struct Case {
    const char* what;
    int starred;
    float x;
    bool left, right;
  };
  const std::vector<Case> cases = {
      {"first page", 0, 0, false, true},
      {"a middle page", 9, -kPage, true, true},
      {"last page", 31, -4089, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The new shell has to come before the stars are given, since it replaces the account they are
    // written to.
    fresh();
    starFirst(GameType::MAIN, c.starred);
    game::GameIndex* index = open("index");
    ASSERT_NE(index, nullptr);
    EXPECT_FLOAT_EQ(stripX(), c.x);
    EXPECT_FLOAT_EQ(game::ObjBase::GetAlpha(&index->arrowLeft->object()), c.left ? 1.0f : 0.3f);
    EXPECT_FLOAT_EQ(game::ObjBase::GetAlpha(&index->arrowRight->object()), c.right ? 1.0f : 0.3f);
    EXPECT_EQ(colliderOn(&index->arrowLeft->object()), c.left);
    EXPECT_EQ(colliderOn(&index->arrowRight->object()), c.right);
    tw.reset();
  }

  // Holding the right arrow: a page per finished move, until the last page switches it off.
  fresh();
  game::GameIndex* index = open("index");
  ASSERT_NE(index, nullptr);
  input().fingerDown(0, screenOf(index->arrowRight->object().position()));
  step(3);
  EXPECT_TRUE(index->frozen) << "the first page move runs";
  std::vector<float> rests;  // where each finished move left the strip
  // The loop asks for four rests although three are expected, so it runs its full four seconds and
  // would catch a move beyond the last page.
  for (int i = 0; i < 4 * 64 && rests.size() < 4; ++i) {
    step();
    // startPos changes when a move has finished, not during it. The strip begins at 0, so the
    // first rest is any other value, and later ones are noted only when they differ from the last.
    if (rests.empty() ? index->startPos.x != 0 : index->startPos.x != rests.back()) rests.push_back(index->startPos.x);
  }
  EXPECT_EQ(rests, (std::vector<float>{-kPage, -2 * kPage, -4089}));
  input().fingerUp(0);
  settle();
  EXPECT_FLOAT_EQ(stripX(), -4089);
  EXPECT_FALSE(colliderOn(&index->arrowRight->object()));
}

// A swipe goes on to the next whole page in its direction, however little of it was dragged: 25
// units reach page 1, and 1400, just over one page of 1363, reach page 2. The result is held
// between page 0 and the last page. A travel of 15 is too short and the strip returns.
TEST_F(IndexTest, DragsSnapToWholePages) {
  struct Case {
    const char* what;
    int starred;
    float dx;   // finger travel, units (= pixels)
    float end;  // strip x after the snap
  };
  const std::vector<Case> cases = {
      {"25 to the left from page 0: page 1", 0, -25, -kPage},
      {"1400 to the left: two pages", 0, -1400, -2 * kPage},
      {"to the right from page 0: back to page 0", 0, 200, 0},
      {"15 is no swipe: back at once", 0, -15, 0},
      {"past the last page: back to it", 31, -300, -4089},
      {"to the right from page 1: page 0", 9, 300, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    starFirst(GameType::MAIN, c.starred);
    ASSERT_NE(open("index"), nullptr);
    // Start between the two rows, so no tile is pressed.
    const engine::Vec2 from{c.dx < 0 ? 900.0f : 124.0f, 384 - 30};
    drag(from, from + engine::Vec2{c.dx, 0}, 10);
    step();  // the first frame without a touch: the index sees the release
    settle();
    EXPECT_FLOAT_EQ(stripX(), c.end);
    // The rest position has to agree with the strip, because the next move starts from it.
    EXPECT_FLOAT_EQ(handle->startPos.x, c.end);
    EXPECT_TRUE(handle->onKillMessage.empty()) << "a drag opens nothing";
    tw.reset();
  }
}

TEST_F(IndexTest, AShortTapOnAnOpenTileOpensExactlyThatLevel) {
  starFirst(GameType::MAIN, 9);
  const std::string id10 = LEVELS::levels()[9].id;
  // The neighbours get scenes too, so that opening the wrong tile would show up in the list of
  // opened scenes instead of failing unseen.
  stubLevels({id10, LEVELS::levels()[8].id, LEVELS::levels()[10].id});
  ASSERT_NE(open("index"), nullptr);

  tap(screenOfTile(10));  // locked: nothing
  step(2);
  EXPECT_TRUE(handle->onKillMessage.empty());

  const engine::Vec2 on = screenOfTile(9);
  drag(on, on + engine::Vec2{10, 0}, 2);  // 10 units of drift is still a tap
  step();
  EXPECT_EQ(handle->onKillMessage, "MESSAGE_OPEN_GAME:" + id10);
  // Tile 8 has a star and is open, so this tap is dropped because the index is already closing,
  // not because the tile is locked.
  tap(screenOfTile(8));  // a second tap while the screen closes opens nothing more
  step();
  stepSeconds(2);
  // The handle turns empty once the index is deleted, so nothing may be read through it from here
  // on.
  EXPECT_FALSE(handle) << "the index is deleted after the fade to dark";
  EXPECT_EQ(shell_test::openedScenes(world()), std::vector<std::string>{id10});
}

// Distance decides, not time: 30 units count as a swipe even when the finger is lifted quickly.
// From page 1 that leads to page 2, and the tile under the finger must be forgotten, or the later
// tap on empty space could open it.
TEST_F(IndexTest, AFlickThatStartsOnATileMovesThePageAndOpensNothing) {
  starFirst(GameType::MAIN, 9);
  ASSERT_NE(open("index"), nullptr);
  const engine::Vec2 on = screenOfTile(9);
  drag(on, on + engine::Vec2{-30, 0}, 2);  // quick: lifted within 0.1 s
  step();
  settle();
  EXPECT_FLOAT_EQ(stripX(), -2 * kPage);
  EXPECT_TRUE(handle->tapedID.empty());
  tap({512, 384 - 30});  // empty space
  step(2);
  EXPECT_TRUE(handle->onKillMessage.empty());
  EXPECT_FLOAT_EQ(stripX(), -2 * kPage);
}

TEST_F(IndexTest, SideLinesShowTheirFiveLevelsOnOnePage) {
  struct Case {
    const char* scene;
    GameType line;
    const char* firstPicture;
  };
  const std::vector<Case> cases = {
      {"index-tetris", GameType::TETRIS, "index-items/tetris-1"},
      {"index-puzzle", GameType::PUZZLE, "index-items/puzzle-1"},
      {"index-memory", GameType::MEMORY, "index-items/memory-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    fresh();
    // Two levels with three stars each open tiles 0 to 2; tile 2 is the next to play and pulses,
    // tile 3 is locked.
    starFirst(c.line, 2, 3);
    game::GameIndex* index = open(c.scene);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->gameType, c.line);
    ASSERT_EQ(index->items.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tile(i)->recordLevel->id, LEVELS::GetLevel(c.line, i)->id);
    EXPECT_EQ(tile(0)->pic->picture.name, c.firstPicture);
    EXPECT_TRUE(tile(2)->object().getComponent<game::ObjectScale>());
    EXPECT_TRUE(colliderOn(&tile(2)->object()));
    EXPECT_FALSE(colliderOn(&tile(3)->object()));
    EXPECT_FLOAT_EQ(index->MaxDist(), 0);
    EXPECT_FLOAT_EQ(game::ObjBase::GetAlpha(&index->arrowLeft->object()), 0.3f);
    EXPECT_FLOAT_EQ(game::ObjBase::GetAlpha(&index->arrowRight->object()), 0.3f);

    // 400 units would be enough for a page on the main line, but with MaxDist 0 the strip has
    // nowhere else to rest.
    drag({900, 354}, {500, 354}, 10);  // a swipe always comes back to the one page
    step();
    settle();
    EXPECT_FLOAT_EQ(stripX(), 0);

    // On a side line the back key closes the index with the message for the main one, whereas on
    // the main line it opens the exit menu.
    input().pressKey(engine::Key::Back);
    step();
    EXPECT_EQ(index->onKillMessage, "MESSAGE_INDEX_MENU");
    tw.reset();
  }
}

TEST_F(IndexTest, BackKeyOnTheMainLineOpensTheExitMenuOnce) {
  ASSERT_NE(open("index"), nullptr);
  // Looks the menu up through the handle each time, so a deleted menu would come back as null
  // instead of a stale pointer.
  auto menuOf = [&]() -> IndexTestMenu* {
    engine::Object* m = handle->menuExit.get();
    return m ? m->getComponent<IndexTestMenu>() : nullptr;
  };
  input().pressKey(engine::Key::Back);
  step();
  IndexTestMenu* menu = menuOf();
  ASSERT_NE(menu, nullptr) << "the test \"MENU-EXIT\" opened";
  EXPECT_EQ(menu->activations, 1);
  EXPECT_EQ(menu->object().parent(), &handle->object());
  EXPECT_TRUE(handle->onKillMessage.empty()) << "the main line does not close on the back key";

  input().pressKey(engine::Key::Back);
  step();
  EXPECT_EQ(menu->activations, 1) << "pressed again while open: nothing";

  // Close only makes the menu inactive. The index must then see it as closed and activate the same
  // object again, which the equal pointer and the count of 2 prove.
  menu->Close();
  step();
  input().pressKey(engine::Key::Back);
  step();
  EXPECT_EQ(menuOf(), menu) << "the cached menu comes back";
  EXPECT_EQ(menu->activations, 2);
}

TEST_F(IndexTest, BarButtonsCloseWithTheirMessages) {
  struct Case {
    const char* scene;
    const char* button;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"index", "button-tetris", "MESSAGE_INDEX_TETRIS"},
      {"index", "button-puzzle", "MESSAGE_INDEX_PUZZLE"},
      {"index", "button-memory", "MESSAGE_INDEX_MEMORY"},
      {"index", "button-other", "MESSAGE_OTHER_APPS"},
      {"index-puzzle", "button-back", "MESSAGE_INDEX_MENU"},
      {"index-memory", "button-tetris", "MESSAGE_INDEX_TETRIS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.button);
    fresh();
    ASSERT_NE(open(c.scene), nullptr);
    engine::Object* button = game::ObjBase::findWithNameDeep(&handle->object(), c.button);
    ASSERT_NE(button, nullptr);
    tap(screenOf(button->position()));
    step();
    // Read one frame after the tap, while the index is still fading out and the handle is valid.
    EXPECT_EQ(handle->onKillMessage, c.message);
    // Both sides are truth values: the log line must appear for button-other and must be absent
    // for the other buttons.
    EXPECT_EQ(tw->logs().contains("other apps"), std::string(c.button) == "button-other");
  }
}

// The exit button behaves like the back key on the main line: the menu opens and no closing
// message is set.
TEST_F(IndexTest, ExitButtonOnTheMainLineOpensTheMenuInsteadOfClosing) {
  ASSERT_NE(open("index"), nullptr);
  tap(screenOf(world().find("button-exit")->position()));
  step();
  EXPECT_TRUE(handle->menuExitOpen());
  EXPECT_TRUE(handle->onKillMessage.empty());
}

// The sign keeps the given x and y, but its depth comes out as -5 and not the 7 passed in, so a
// caller cannot put it in front of the tiles this way. An unknown template name gives null.
TEST_F(IndexTest, SignsGoOnTheStripBehindTheTiles) {
  ASSERT_NE(open("index"), nullptr);
  engine::Object* sign = handle->addSign({100, -40, 7}, "index-sign");
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(sign->parent(), handle->slider.get());
  EXPECT_EQ(sign->localPosition(), (engine::Vec3{100, -40, -5}));
  EXPECT_EQ(handle->addSign({0, 0, 0}, "no-such-sign"), nullptr);
}

}  // namespace
}  // namespace index_test
