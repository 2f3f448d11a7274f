// The other-apps screen on the game's scene "other-apps", opened by the root's
// message, fed by a content server on the loopback: pages, arrows, the gate
// before the store page, closing, and no level timer of its own.
#include <gtest/gtest.h>

#include "engine/device/Platform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/data/LEVELS.h"
#include "game/framework/root/Game.h"
#include "game/framework/sprites/ObjectText.h"
#include "game/framework/touch/TouchObject.h"
#include "game/services/screens/GameOtherApps.h"
#include "game/services/screens/MenuEnterCode.h"
#include "tests/game/services/other_apps_fixture.h"

using game::GameOtherApps;
using game::MenuEnterCode;

namespace services_test {
namespace {

class OtherAppsScreenTest : public OtherAppsTest {
 protected:
  void SetUp() override {
    OtherAppsTest::SetUp();
    game::Game::ResetForTests();
    game::TouchObject::ResetForTests();
    engine::device::setUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    world.reset();
    engine::device::setUrlOpener(nullptr);
    game::TouchObject::ResetForTests();
    game::Game::ResetForTests();
    OtherAppsTest::TearDown();
  }

  // Seven apps on the server: this app's own and one without a store link are
  // left out, five remain; each icon is as wide as its app's number.
  void serveSeven() {
    std::vector<AppLine> apps;
    for (int i = 1; i <= 7; ++i) {
      AppLine a{"app." + std::to_string(i), "App " + std::to_string(i), "icon-" + std::to_string(i),
                "about " + std::to_string(i), "https://store.test/" + std::to_string(i)};
      if (i == 2) a.id = game::ACCOUNT::APP_ID;
      if (i == 5) a.hasStore = false;
      apps.push_back(a);
      putIcon("/other-apps/icon-" + std::to_string(i), i);
    }
    put("/other-apps/other-apps.xml", listXml(apps));
  }
  // The root opens the scene, and the list arrives.
  GameOtherApps* open() {
    makeWorldWithRoot();
    game::ObjBase::SendMessageUp(game::Game::MESSAGE_OTHER_APPS);
    screen = world->world().findComponent<GameOtherApps>();
    EXPECT_TRUE(screen) << "the root did not open \"other-apps\"";
    if (!screen) return nullptr;
    EXPECT_TRUE(stepUntil([this] { return !screen || screen->loaded; })) << "the list never arrived";
    // A screen showing the built-in list would pass for one showing the server's: say why it came.
    EXPECT_FALSE(logs.contains("the list did not download") || logs.contains("res: null")) << logs.all();
    return screen.get();
  }
  engine::Object* card(int k) { return screen->apps[static_cast<size_t>(k)].get(); }
  bool cardShown(int k) { return card(k) && card(k)->activeSelf(); }
  std::string cardName(int k) {
    return card(k)->find("txt-name")->getComponent<game::ObjectText>()->text;
  }
  int iconWidth(int k) {
    auto* r = card(k)->find("icon")->getComponent<engine::MeshRenderer>();
    engine::Material* m = r ? r->sharedMaterial() : nullptr;
    return m && m->texture ? m->texture->width() : 0;
  }
  bool shown(const engine::ObjectRef& o) { return o && o->activeSelf(); }
  void tapCard(int k) { card(k)->getComponent<game::TouchObject>()->activateOnTap(); }
  void tapObject(engine::Object* o) {
    ASSERT_TRUE(o);
    o->getComponent<game::TouchObject>()->activateOnTap();
  }
  // Types the gate's own answer and presses OK.
  void answerGate() {
    MenuEnterCode* gate = MenuEnterCode::menuEnter.get();
    ASSERT_TRUE(gate) << "no gate opened";
    for (char d : gate->strAnswer) tapObject(gate->findWithNameDeep(std::string(1, d)));
    tapObject(gate->findWithNameDeep("OK"));
  }

  engine::Handle<GameOtherApps> screen;
  std::vector<std::string> opened;
};

TEST_F(OtherAppsScreenTest, FiveAppsMakeThreePagesWithTheirOwnIcons) {
  serveSeven();
  ASSERT_TRUE(open());
  EXPECT_FALSE(shown(screen->objLoading));
  ASSERT_EQ(screen->appsData.size(), 5u);

  struct Page {
    const char* first;
    const char* second;  // nullptr: the second card is hidden
    int firstIcon, secondIcon;
    bool left, right;
  } pages[] = {
      {"App 1", "App 3", 1, 3, false, true},
      {"App 4", "App 6", 4, 6, true, true},
      {"App 7", nullptr, 7, 0, true, false},
  };
  for (const Page& p : pages) {
    SCOPED_TRACE(p.first);
    EXPECT_TRUE(cardShown(0));
    EXPECT_EQ(cardName(0), p.first);
    EXPECT_EQ(iconWidth(0), p.firstIcon);
    EXPECT_EQ(cardShown(1), p.second != nullptr);
    if (p.second) {
      EXPECT_EQ(cardName(1), p.second);
      EXPECT_EQ(iconWidth(1), p.secondIcon);
    }
    EXPECT_EQ(shown(screen->buttonLeft), p.left);
    EXPECT_EQ(shown(screen->buttonRight), p.right);
    tapObject(screen->buttonRight.get());
  }
  // The right arrow on the last page and the left arrows back to the start.
  EXPECT_EQ(screen->currIndex, 4);
  screen->onLeft();
  screen->onLeft();
  screen->onLeft();
  EXPECT_EQ(screen->currIndex, 0);
  EXPECT_FALSE(shown(screen->buttonLeft));
}

TEST_F(OtherAppsScreenTest, AStorePageOpensOnlyAfterTheRightSum) {
  serveSeven();
  ASSERT_TRUE(open());
  world->run(1.2);  // the fade-in
  screen->onRight();
  tapCard(1);  // the second card of the second page: App 6, entry 3
  world->run(1.0);
  EXPECT_EQ(screen->appURL, "https://store.test/6");
  EXPECT_TRUE(opened.empty()) << "the store page opened before the gate was answered";
  EXPECT_EQ(game::Game::pauseCount, 1);
  EXPECT_TRUE(screen->IsPaused());
  MenuEnterCode* gate = MenuEnterCode::menuEnter.get();
  ASSERT_TRUE(gate);
  EXPECT_EQ(gate->findWithNameDeep("txt-title")->getComponent<game::ObjectText>()->text, "РОДИТЕЛЬСКИЙ КОНТРОЛЬ");

  // A wrong sum opens nothing.
  tapObject(gate->findWithNameDeep("OK"));
  world->run(1.5);
  EXPECT_TRUE(opened.empty());

  answerGate();
  world->run(1.5);
  EXPECT_EQ(opened, std::vector<std::string>{"https://store.test/6"});
  EXPECT_FALSE(screen->appURL);
  EXPECT_FALSE(screen->IsPaused());
}

// A tap on a card behind the gate while it slides out after the right sum:
// the answered page still opens, and no second gate comes.
TEST_F(OtherAppsScreenTest, ARightAnswerHoldsWhenACardIsTappedDuringTheSlideOut) {
  serveSeven();
  ASSERT_TRUE(open());
  world->run(1.2);
  tapCard(1);  // App 3
  world->run(1.0);
  answerGate();
  world->run(0.2);
  ASSERT_TRUE(MenuEnterCode::menuEnter) << "the gate closed too soon for the test";
  // A finger on App 1's card, behind the sliding gate.
  const engine::Vec2 at = engine::CameraView::mainOf(world->world()).worldToScreen(card(0)->position()).xy();
  auto& input = world->world().service<engine::Input>();
  input.fingerDown(0, at);
  world->step();
  input.fingerUp(0, at);
  world->run(1.5);
  EXPECT_EQ(opened, std::vector<std::string>{"https://store.test/3"});
  EXPECT_FALSE(MenuEnterCode::menuEnter) << "a second gate opened";
  EXPECT_FALSE(screen->IsPaused());
  EXPECT_EQ(game::TouchObject::lockCounter, 0) << "the gate kept the touch lock";
}

TEST_F(OtherAppsScreenTest, AStoreLinkThatIsNoWebPageIsNeverOpened) {
  put("/other-apps/other-apps.xml",
      listXml({{"a", "A", "", "", "file:///etc/passwd"}, {"b", "B", "", "", "javascript:alert(1)"},
               {"c", "C", "", "", ""}}));
  ASSERT_TRUE(open());
  world->run(1.2);
  ASSERT_EQ(screen->appsData.size(), 3u);  // an empty link still counts as present
  for (int page = 0; page < 2; ++page) {
    for (int k = 0; k < 2 && cardShown(k); ++k) {
      tapCard(k);
      world->run(1.0);
      answerGate();
      world->run(1.5);
    }
    screen->onRight();
  }
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(logs.contains("is not an http or https address"));
}

TEST_F(OtherAppsScreenTest, CloseAndBackKeyReturnToTheIndex) {
  struct Case {
    const char* what;
    bool gateOpen;
    bool backKey;
  } cases[] = {{"close button", false, false}, {"back key", false, true}, {"back key over the gate", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.reset();
    resetShellStatics();
    game::Game::ResetForTests();
    game::OtherApps::ResetForTests();
    serveSeven();
    ASSERT_TRUE(open());
    world->run(1.2);
    if (c.gateOpen) {
      tapCard(0);
      world->run(1.0);
      ASSERT_TRUE(MenuEnterCode::menuEnter);
    }
    if (c.backKey)
      world->world().service<engine::Input>().pressKey(engine::Key::Back);
    else
      tapObject(screen->findWithNameDeep("button-close"));
    world->run(2.5);
    EXPECT_FALSE(screen) << "the screen is still there";
    EXPECT_FALSE(MenuEnterCode::menuEnter) << "the gate is still there";
    EXPECT_TRUE(world->find("opened:index")) << "the index did not open";
    EXPECT_FALSE(game::OtherApps::otherApps) << "the store instance outlived the screen";
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(game::Game::pauseCount, 0);
  }
}

TEST_F(OtherAppsScreenTest, RunsNoLevelTimerButReportsItsStart) {
  // The last level played has a timer: the screen must not fail it.
  const game::RecordLevel* level = game::LEVELS::GetLevel(game::GameType::MAIN, 0);
  ASSERT_TRUE(level);
  ASSERT_GT(level->timeCooper, 0);
  game::Game::SetCurrLevel(level);
  serveSeven();
  ASSERT_TRUE(open());
  world->run(1.5);
  EXPECT_TRUE(screen->started);
  world->run(level->timeCooper + 2);
  ASSERT_TRUE(screen);
  EXPECT_FALSE(screen->finished);
  const auto events = sent();
  EXPECT_NE(std::find(events.begin(), events.end(), "StartLevel id " + level->id), events.end());
  for (const std::string& e : events) EXPECT_EQ(e.find("StartFailed"), std::string::npos) << e;
  EXPECT_FALSE(world->find("MENU-FAIL"));
}

TEST_F(OtherAppsScreenTest, NothingLeftAfterFilteringHidesCardsArrowsAndLoading) {
  put("/other-apps/other-apps.xml",
      listXml({{game::ACCOUNT::APP_ID, "Me", "icon-me", "", "https://store.test/me"},
               {"x", "No link", "icon-x", "", "", false}}));
  ASSERT_TRUE(open());
  EXPECT_TRUE(screen->appsData.empty());
  EXPECT_FALSE(cardShown(0));
  EXPECT_FALSE(cardShown(1));
  EXPECT_FALSE(shown(screen->buttonLeft));
  EXPECT_FALSE(shown(screen->buttonRight));
  EXPECT_FALSE(shown(screen->objLoading));
}

TEST_F(OtherAppsScreenTest, ALongDescriptionIsWrappedAndAnAppWithoutIconShowsNone) {
  put("/other-apps/other-apps.xml",
      listXml({{"a", "A", "icon-missing", "a description that is much longer than one line", "https://store.test/a"}}));
  ASSERT_TRUE(open());
  const std::string about = card(0)->find("txt-about")->getComponent<game::ObjectText>()->text;
  EXPECT_NE(about.find('\n'), std::string::npos) << about;
  engine::Object* icon = card(0)->find("icon");
  ASSERT_TRUE(icon);
  EXPECT_FALSE(icon->activeSelf()) << "a card without an icon shows a picture";
}

TEST_F(OtherAppsScreenTest, AListThatArrivesAfterTheScreenHasGoneChangesNothing) {
  serveSeven();
  holdBack("/other-apps/other-apps.xml");  // until the screen has gone
  makeWorldWithRoot();
  game::ObjBase::SendMessageUp(game::Game::MESSAGE_OTHER_APPS);
  screen = world->world().findComponent<GameOtherApps>();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(stepUntil([this] { return hitsOf("/other-apps/other-apps.xml") > 0; })) << "the list was never asked for";
  world->run(1.2);
  screen->CloseIt();
  ASSERT_TRUE(stepUntil([this] { return !screen; }));
  EXPECT_FALSE(game::OtherApps::otherApps);
  letAnswersGo();
  // The load goes on on the dropped store, to its end: its icons are asked for and it calls back.
  EXPECT_TRUE(stepUntil([] { return game::OtherApps::lastURLTime >= 0; })) << "the load never completed";
  EXPECT_EQ(hitsOf("/other-apps/icon-7"), 1);
  world->step(10);
  EXPECT_TRUE(world->find("opened:index"));
  EXPECT_FALSE(world->world().findComponent<GameOtherApps>());
}

}  // namespace
}  // namespace services_test
