// The consent and age screen on the game's own scene "gdpr": the picker,
// the choice saved in the account, the age line, OK and the wait for the texts.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/net/NetSettings.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasSystem.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/touch/TouchObject.h"
#include "game/services/screens/GameGDRP.h"
#include "game/services/screens/MenuAge.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/game/services/ServicesTestSupport.h"
#include "tests/support/WaitUntil.h"

using game::ACCOUNT;
using game::GameGDRP;
using game::MenuAge;

namespace services_test {
namespace {

class ConsentScreenTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    engine::net::NetSettings::global().reset();
    game::MenuUI::ResetForTests();
    game::TouchObject::ResetForTests();
    // The loading scene the OK button leads to.
    extra.write("scenes/start.json", R"({"objects": [{"name": "start-screen"}]})");
  }
  void TearDown() override {
    world.reset();
    game::TouchObject::ResetForTests();
    game::MenuUI::ResetForTests();
    engine::net::NetSettings::global().reset();
    ServicesTest::TearDown();
  }

  // The scene as the executable opens it first.
  GameGDRP* open() {
    // The stand-in "start" comes first, before the game's own loading scene.
    world = std::make_unique<testing_support::TestWorld>(std::vector<std::filesystem::path>{
        extra.path(), PROJECT_SOURCE_DIR "/content", PROJECT_BINARY_DIR "/content"});
    EXPECT_TRUE(world->world().loadScene("gdpr"));
    screen = world->world().findComponent<GameGDRP>();
    return screen.get();
  }
  void storeAge(int age) {
    ACCOUNT::Age(age);
    ACCOUNT::Save();
    ACCOUNT::Reset();
    ACCOUNT::ageChanged = false;
  }
  MenuAge* picker() { return screen ? screen->menuAge.get() : nullptr; }
  engine::Object* ageButton(int age) { return world->find("age-button-" + std::to_string(age)); }
  void click(engine::Object* o) {
    ASSERT_TRUE(o);
    auto* b = o->getComponent<engine::CanvasButton>();
    ASSERT_TRUE(b);
    b->click();
  }
  // The ages whose mark is shown.
  std::vector<int> marked() {
    std::vector<int> out;
    for (auto& h : picker()->buttons)
      if (h && h->selector && h->selector->activeSelf()) out.push_back(h->age);
    return out;
  }
  std::string ageLine() { return screen->textAge->text; }
  bool loadingShown() {
    engine::Object* loading = screen->showOnLoading.at(0).get();
    return loading && loading->activeSelf();
  }
  bool contentShown() {
    engine::Object* content = screen->hideOnLoading.at(0).get();
    return content && content->activeSelf();
  }

  testing_support::TempDir extra;
  engine::Handle<GameGDRP> screen;
};

TEST_F(ConsentScreenTest, FirstStartOpensThePickerAndChoosingSavesTheAge) {
  ASSERT_TRUE(open());
  EXPECT_EQ(ACCOUNT::Age(), -1);
  EXPECT_EQ(game::PUBLIC::language, game::Language::Russian);
  ASSERT_TRUE(picker());
  EXPECT_TRUE(picker()->IsOn());
  EXPECT_FALSE(contentShown()) << "the content shows before the texts are ready";

  world->step();  // no server: the texts settle from the built-in table at once
  EXPECT_TRUE(contentShown());
  EXPECT_FALSE(screen->buttonOk->activeSelf()) << "OK shows with no age chosen";

  // Seventeen buttons 0..16 in age order, named after the template, the ends with "+".
  ASSERT_EQ(picker()->buttons.size(), 17u);
  EXPECT_EQ(picker()->buttons.front()->text->text, "0+");
  EXPECT_EQ(picker()->buttons[7]->text->text, "7");
  EXPECT_EQ(picker()->buttons.back()->text->text, "16+");
  EXPECT_EQ(picker()->buttons[12]->object().name(), "age-button-12");
  EXPECT_FALSE(picker()->buttonTemplate->object().activeSelf());
  EXPECT_TRUE(marked().empty());

  world->run(0.6);  // the opening ends
  click(ageButton(7));
  EXPECT_EQ(marked(), std::vector<int>{7});
  EXPECT_EQ(ageLine(), "ВАШ ВОЗРАСТ: 7");
  EXPECT_TRUE(screen->buttonOk->activeSelf());
  EXPECT_TRUE(ACCOUNT::ageChanged);
  ACCOUNT::Reset();
  EXPECT_EQ(ACCOUNT::Age(), 7) << "the choice was not saved to the account file";

  world->run(0.6);  // the picker closes and gives the touch lock back
  EXPECT_FALSE(picker()->IsOn());
  EXPECT_EQ(game::TouchObject::lockCounter, 0);
}

TEST_F(ConsentScreenTest, TheStoredAgeDecidesPickerLineAndOk) {
  struct Case {
    int stored;
    bool pickerOpens;
    const char* line;  // once written
  } cases[] = {
      {0, true, "ВАШ ВОЗРАСТ: 0+"},
      {12, false, "ВАШ ВОЗРАСТ: 12"},
      {16, false, "ВАШ ВОЗРАСТ: 16+"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    world.reset();
    resetShellStatics();
    game::MenuUI::ResetForTests();
    game::TouchObject::ResetForTests();
    storeAge(c.stored);
    ASSERT_TRUE(open());
    world->step();
    EXPECT_EQ(picker()->IsOn(), c.pickerOpens);
    if (c.pickerOpens) {
      EXPECT_EQ(marked(), std::vector<int>{c.stored});
      screen->UpdateAge();
    }
    EXPECT_EQ(ageLine(), c.line);
    EXPECT_TRUE(screen->buttonOk->activeSelf());
  }

  // 12 stored: the age button opens the picker with 12 marked; pressed again while on it does nothing.
  ASSERT_FALSE(picker()->IsOn());
  storeAge(12);
  click(screen->buttonAge.get());
  EXPECT_TRUE(picker()->IsOn());
  EXPECT_EQ(marked(), std::vector<int>{12});
  const size_t made = picker()->buttons.size();
  click(screen->buttonAge.get());
  EXPECT_TRUE(picker()->IsOn());
  EXPECT_EQ(picker()->buttons.size(), made);
}

TEST_F(ConsentScreenTest, TheBackKeyClosesThePickerWithoutAChoice) {
  storeAge(12);
  ASSERT_TRUE(open());
  world->step();
  click(screen->buttonAge.get());
  world->run(0.6);
  world->world().service<engine::Input>().pressKey(engine::Key::Back);
  world->step();
  world->run(0.6);
  EXPECT_FALSE(picker()->IsOn());
  EXPECT_EQ(ACCOUNT::Age(), 12);
  EXPECT_EQ(ageLine(), "ВАШ ВОЗРАСТ: 12");
  EXPECT_EQ(game::TouchObject::lockCounter, 0);
}

TEST_F(ConsentScreenTest, OkLeavesForStartOnceAndNeverWithoutAnAge) {
  ASSERT_TRUE(open());
  world->step();
  // The canvas button is not held by the touch lock: pressed with no age, it must not leave.
  screen->OnStart();
  EXPECT_FALSE(screen->isOk);
  EXPECT_FALSE(world->find("start-screen"));

  world->run(0.6);
  click(ageButton(5));
  world->run(0.6);
  click(screen->buttonOk.get());
  EXPECT_FALSE(screen) << "the consent screen stays after OK";
  EXPECT_EQ(world->world().lastSceneName(), "start");
  int starts = 0;
  for (engine::Object* r : world->world().roots()) starts += r->name() == "start-screen";
  EXPECT_EQ(starts, 1);
  EXPECT_FALSE(world->find("gdpr"));
}

// Taps reach only what is on screen: the keys of the closed picker take none,
// and while the picker is open its shade keeps taps off the buttons below it.
TEST_F(ConsentScreenTest, TapsReachOnlyWhatIsShown) {
  storeAge(12);
  ASSERT_TRUE(open());
  world->run(0.6);
  auto& canvas = world->world().service<engine::CanvasSystem>();
  auto tap = [&canvas](engine::Vec2 p) {
    canvas.pointer(p, true, false);
    canvas.pointer(p, false, true);
  };
  // Where the key of 7 and the OK button stand on a 1024 by 768 screen.
  const engine::Vec2 key7{764, 410}, ok{722, 120};
  tap(key7);
  EXPECT_EQ(ACCOUNT::Age(), 12) << "a key of the closed picker took the tap";

  click(screen->buttonAge.get());
  world->run(0.6);
  ASSERT_TRUE(picker()->IsOn());
  tap(ok);
  EXPECT_TRUE(screen) << "OK under the open picker took the tap";
  tap(key7);
  EXPECT_EQ(ACCOUNT::Age(), 7);
}

TEST_F(ConsentScreenTest, ASilentTextServerHoldsTheContentOnlyUntilTheTimeLimit) {
  testing_support::LoopbackServer server;
  server.routes().Get(R"(/data-apps/.*)", [&server](const httplib::Request&, httplib::Response& res) {
    server.stall(60);  // silent until the server stops
    res.set_content("<ArrayOfStringLocalized/>", "application/xml");
  });
  ASSERT_TRUE(server.start());
  engine::net::NetSettings::global().setContentServer(server.url());
  engine::net::NetSettings::global().setTotalTimeout(0.3);
  storeAge(9);
  ASSERT_TRUE(open());

  // Frames of no game time: the screen's own wait never runs out, so only the
  // request's end can show the content.
  EXPECT_TRUE(testing_support::waitUntil([] { return game::RecordLocalization::IsReady(); },
                                         [this] { world->step(1, 0.0); }));
  world->step(1, 0.0);
  EXPECT_TRUE(contentShown()) << "the screen still waits after the request ended";
  EXPECT_FALSE(loadingShown());
  EXPECT_TRUE(world->logs().contains("imeout")) << world->logs().all();
  server.stop();
}

// A server slower than the wait: the content shows at three seconds with the
// built-in texts and takes taps; the download goes on and settles the cache.
TEST_F(ConsentScreenTest, ASlowTextServerHoldsTheContentThreeSecondsAtMost) {
  testing_support::LoopbackServer server;
  server.routes().Get(R"(/data-apps/.*)", [&server](const httplib::Request&, httplib::Response& res) {
    server.stall(60);  // until the test has looked
    res.set_content(
        "<ArrayOfStringLocalized><StringLocalized><key>txt_your_age</key><en>AGE</en><ru>ЛЕТ</ru>"
        "</StringLocalized></ArrayOfStringLocalized>",
        "application/xml");
  });
  ASSERT_TRUE(server.start());
  engine::net::NetSettings::global().setContentServer(server.url());
  storeAge(9);
  ASSERT_TRUE(open());

  world->run(2.9);
  EXPECT_FALSE(contentShown()) << "the content shows before the texts or the wait are over";
  world->run(0.15);
  ASSERT_TRUE(contentShown()) << "the screen still waits for the slow server";
  EXPECT_FALSE(loadingShown());
  EXPECT_FALSE(game::RecordLocalization::IsReady()) << "the server answered early; the wait was not tested";
  EXPECT_EQ(ageLine(), "ВАШ ВОЗРАСТ: 9");
  EXPECT_TRUE(world->logs().contains("showing the built-in texts"));

  server.release();
  EXPECT_TRUE(testing_support::waitUntil([] { return game::RecordLocalization::IsReady(); }, [this] { world->step(); }));
  ASSERT_TRUE(game::RecordLocalization::IsReady());
  EXPECT_EQ(game::RecordLocalization::getStringLoc("txt_your_age").ru, "ЛЕТ");
  auto cache = game::XMLStoreClass::LoadFromXml<game::RecordLocalization::Table>(game::RecordLocalization::FileName());
  ASSERT_TRUE(cache);
  EXPECT_EQ(cache->front().ru, "ЛЕТ");

  // A tap on OK, where it stands on a 1024 by 768 screen, leaves for "start".
  auto& canvas = world->world().service<engine::CanvasSystem>();
  canvas.pointer({722, 120}, true, false);
  canvas.pointer({722, 120}, false, true);
  EXPECT_FALSE(screen) << "the tap on OK was lost";
  EXPECT_EQ(world->world().lastSceneName(), "start");
  server.stop();
}

// A folder where the text cache belongs: logged and set aside, and the first
// screen shows (it waited for ever once).
TEST_F(ConsentScreenTest, AFolderInPlaceOfTheTextCacheLeavesTheScreenWorking) {
  const auto cache = dir.path() / game::RecordLocalization::FileName();
  std::filesystem::create_directories(cache / "inside");
  storeAge(9);
  ASSERT_TRUE(open());
  world->step(2);
  EXPECT_TRUE(contentShown());
  EXPECT_TRUE(game::RecordLocalization::IsReady());
  EXPECT_TRUE(world->logs().contains(game::RecordLocalization::FileName() + " cannot be read")) << world->logs().all();
  EXPECT_TRUE(std::filesystem::is_directory(cache.string() + ".bad/inside"));
  EXPECT_TRUE(std::filesystem::is_regular_file(cache)) << "the settled table was not cached";
}

}  // namespace
}  // namespace services_test
