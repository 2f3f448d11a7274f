// The root's router: navigation messages open scenes additively, web
// addresses go to the opener, the rest is broadcast down the root's tree.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/io/Files.h"
#include "game/data/LEVELS.h"
#include "tests/game/framework/RootFixture.h"

namespace {

using game::ObjBase;
using game::ROOT;

// Hears every broadcast; sends upward from under the root.
class RoutingProbe : public ObjBase {
 public:
  std::vector<std::string> heard;
  void CatchMessage(const std::string& message) override { heard.push_back(message); }
};

struct Shell {
  explicit Shell(const std::vector<std::string>& levelScenes = {}) {
    for (const auto& scene : levelScenes)
      levels.write("scenes/" + scene + ".json", shell_test::stubScene(scene));
    levels.write("scenes/other-apps.json", "{\"objects\": [{\"name\": \"opened:other-apps\"}]}");
    // The stub scenes are searched first: they stand in for the pack's real screens and levels.
    tw = std::make_unique<testing_support::TestWorld>(std::vector<std::filesystem::path>{
        levels.path(), SHELL_TEST_CONTENT_DIR, PROJECT_SOURCE_DIR "/content"});
    tw->load(R"({"objects": [{"name": "Main Camera", "tag": "MainCamera",
                  "components": [{"type": "Camera"}, {"type": "Camera2D"}]}]})");
    ObjBase::initROOT(tw->world());
    engine::Object* holder = tw->world().createObject("probe", ObjBase::Root.get());
    probe = holder->addComponent<RoutingProbe>();
  }
  shell_test::ShellState state;
  testing_support::TempDir levels;
  std::unique_ptr<testing_support::TestWorld> tw;
  RoutingProbe* probe = nullptr;
};

std::string lastMainId() { return game::LEVELS::levels().back().id; }
std::string lastPuzzleId() { return game::LEVELS::levels_puzzle().back().id; }
std::string nextAfter3A() { return game::LEVELS::GetNextLevel("scene-3A")->id; }
// A main-line level whose scene neither the pack nor the test content holds yet.
std::string levelWithoutScene() {
  for (const game::RecordLevel& l : game::LEVELS::levels()) {
    const std::string file = "/scenes/" + l.visual + ".json";
    if (!std::filesystem::exists(PROJECT_SOURCE_DIR "/content" + file) &&
        !std::filesystem::exists(SHELL_TEST_CONTENT_DIR + file))
      return l.id;
  }
  return "";
}

struct RouteCase {
  const char* what;
  std::string current;   // level current before the message; empty: none
  std::string message;
  std::string opened;    // the stub scene expected to open; empty: none
  std::string currentAfter;
  bool broadcast;        // the probe hears the message
  std::string url;       // handed to the opener; empty: none
};

TEST(Routing, MessagesOpenTheRightScenes) {
  const std::vector<RouteCase> cases = {
      {"open by id", "", "MESSAGE_OPEN_GAME:scene-3A", "scene-3A", "scene-3A", false, ""},
      {"open by id with a trailing field", "", "MESSAGE_OPEN_GAME:scene-3A:from-index", "scene-3A", "scene-3A",
       false, ""},
      {"open game found anywhere in the text", "", "go MESSAGE_OPEN_GAME:scene-3A", "scene-3A", "scene-3A", false,
       ""},
      {"unknown id on a side line", "scene-tetris-2", "MESSAGE_OPEN_GAME:nothing", "index-tetris",
       "scene-tetris-2", false, ""},
      {"unknown id on the main line", "scene-3A", "MESSAGE_OPEN_GAME:nothing", "end", "scene-3A", false, ""},
      {"unknown id with no level current", "", "MESSAGE_OPEN_GAME:nothing", "index", "", false, ""},
      {"open game without a colon counts as unknown", "scene-puzzle-2", "MESSAGE_OPEN_GAME", "index-puzzle",
       "scene-puzzle-2", false, ""},
      {"next within the main line", "scene-3A", "MESSAGE_NEXT_GAME", nextAfter3A(), nextAfter3A(), false, ""},
      {"next after the last puzzle", lastPuzzleId(), "MESSAGE_NEXT_GAME", "index-puzzle", lastPuzzleId(), false,
       ""},
      {"next after the last main level", lastMainId(), "MESSAGE_NEXT_GAME", "end", lastMainId(), false, ""},
      {"next with no level current", "", "MESSAGE_NEXT_GAME", "", "", false, ""},
      {"restart", "scene-3A", "MESSAGE_RESTART_GAME", "scene-3A", "scene-3A", false, ""},
      {"restart with no level current", "", "MESSAGE_RESTART_GAME", "index", "", false, ""},
      {"main menu with no level current", "", "MESSAGE_MAIN_MENU", "index", "", false, ""},
      {"index menu of a side line", "scene-memory-1", "MESSAGE_INDEX_MENU", "index-memory", "scene-memory-1", false,
       ""},
      {"falling-block index", "scene-3A", "MESSAGE_INDEX_TETRIS", "index-tetris", "scene-3A", false, ""},
      {"picture-puzzle index", "", "MESSAGE_INDEX_PUZZLE", "index-puzzle", "", false, ""},
      {"memory index", "", "MESSAGE_INDEX_MEMORY", "index-memory", "", false, ""},
      {"other apps", "", "MESSAGE_OTHER_APPS", "other-apps", "", false, ""},
      // A level of the table whose scene the pack does not have (yet).
      {"a missing level scene opens its line's index", "scene-3A", "MESSAGE_OPEN_GAME:" + levelWithoutScene(), "index",
       "scene-3A", false, ""},
      {"PLAY is dropped", "", "PLAY", "", "", false, ""},
      {"play is broadcast", "", "play", "", "", true, ""},
      {"matches are case-sensitive", "", "message_next_game", "", "", true, ""},
      {"a web address is opened, not broadcast", "", "https://example.org/apps?id=7", "", "", false,
       "https://example.org/apps?id=7"},
      {"text around an address is neither opened nor broadcast", "", "open http://example.org now", "", "", false,
       ""},
      {"a non-web scheme holding http:// is not opened", "", "file:///tmp/x?http://example.org", "", "", false, ""},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.what);
    Shell shell({"scene-3A", nextAfter3A()});
    if (!c.current.empty()) ROOT::setCurrentLevel(game::LEVELS::GetLevel(c.current));

    shell.probe->SendMessage(c.message);

    const auto opened = shell_test::openedScenes(shell.tw->world());
    if (c.opened.empty()) {
      EXPECT_TRUE(opened.empty()) << opened.front();
    } else {
      EXPECT_EQ(opened, std::vector<std::string>{c.opened});
    }
    const game::RecordLevel* after = ROOT::currentLevel();
    EXPECT_EQ(after ? after->id : std::string(), c.currentAfter);
    EXPECT_EQ(!shell.probe->heard.empty(), c.broadcast);
    if (c.url.empty()) {
      EXPECT_TRUE(shell.state.opened.empty());
    } else {
      EXPECT_EQ(shell.state.opened, std::vector<std::string>{c.url});
    }
  }
}

TEST(Routing, MissingLevelSceneIsLoggedAndTwoMessagesLoadTwoScenes) {
  Shell shell({"scene-3A"});
  shell.probe->SendMessage("MESSAGE_OPEN_GAME:scene-12B");
  EXPECT_TRUE(shell.tw->logs().contains("scene-12B"));
  EXPECT_EQ(shell.tw->logs().count(engine::log::Level::Error), 1);

  // The router does not de-duplicate: two sends in one frame, two scenes.
  shell.probe->SendMessage("MESSAGE_INDEX_PUZZLE");
  shell.probe->SendMessage("MESSAGE_INDEX_PUZZLE");
  const auto opened = shell_test::openedScenes(shell.tw->world());
  EXPECT_EQ(std::count(opened.begin(), opened.end(), "index-puzzle"), 2);
}

TEST(Routing, BroadcastReachesActiveObjectsParentsFirstAndSkipsInactive) {
  Shell shell;
  engine::World& w = shell.tw->world();
  std::vector<std::string> order;
  struct Named : ObjBase {
    std::vector<std::string>* order = nullptr;
    void CatchMessage(const std::string& m) override { order->push_back(object().name() + ":" + m); }
  };
  engine::Object* parent = w.createObject("parent", ObjBase::Root.get());
  engine::Object* child = w.createObject("child", parent);
  engine::Object* hidden = w.createObject("hidden", ObjBase::Root.get());
  for (engine::Object* o : {parent, child, hidden}) o->addComponent<Named>()->order = &order;
  hidden->setActive(false);
  engine::Object* outside = w.createObject("outside");  // not under the root
  outside->addComponent<Named>()->order = &order;

  ObjBase::SendMessageDown("hello");
  EXPECT_EQ(order, (std::vector<std::string>{"parent:hello", "child:hello"}));
}

// A component whose message starts itself again, and two that start each other.
class Echo : public ObjBase {
 public:
  std::string hears, sends;
  int calls = 0;
  void CatchMessage(const std::string& m) override {
    if (m != hears) return;
    ++calls;
    ObjBase::SendMessageDown(sends);
  }
};

TEST(Routing, NestedBroadcastsStopAtTheLimit) {
  Shell shell;
  engine::World& w = shell.tw->world();
  Echo* self = w.createObject("self", ObjBase::Root.get())->addComponent<Echo>();
  self->hears = self->sends = "AGAIN";
  ObjBase::SendMessageDown("AGAIN");
  EXPECT_EQ(self->calls, ROOT::kMaxSendDepth);
  EXPECT_EQ(shell.tw->logs().count(engine::log::Level::Error), 1);

  Echo* ping = w.createObject("ping", ObjBase::Root.get())->addComponent<Echo>();
  Echo* pong = w.createObject("pong", ObjBase::Root.get())->addComponent<Echo>();
  ping->hears = "PING";
  ping->sends = "PONG";
  pong->hears = "PONG";
  pong->sends = "PING";
  ObjBase::SendMessageDown("PING");
  EXPECT_EQ(ping->calls + pong->calls, ROOT::kMaxSendDepth);

  // The depth is released again: a plain message still gets through afterwards.
  shell.probe->heard.clear();
  ObjBase::SendMessageDown("after");
  EXPECT_EQ(shell.probe->heard, std::vector<std::string>{"after"});
}

TEST(Routing, RootStartsTheServicesAndTakesTheAccountsMessages) {
  Shell shell;
  engine::Object* root = ObjBase::Root.get();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "Root");
  EXPECT_EQ(ROOT::Instance.get(), root->getComponent<ROOT>());
  EXPECT_NE(root->getComponent<game::Analytics>(), nullptr);
  EXPECT_NE(root->getComponent<game::NotificationsManager>(), nullptr);
  EXPECT_EQ(game::PUBLIC::language, game::Language::Russian);
  EXPECT_TRUE(engine::device::screenKeptAwake());
  engine::Object* dark = shell.tw->world().find("DARKNESS-X");
  ASSERT_NE(dark, nullptr);
  EXPECT_EQ(dark->parent(), shell.tw->world().find("Main Camera"));

  // A second initROOT in the same world keeps the one root.
  ObjBase::initROOT(shell.tw->world());
  EXPECT_EQ(ObjBase::Root.get(), root);

  // The account's change message goes through the router to the screens.
  game::ACCOUNT::DecMoney({});
  EXPECT_EQ(shell.probe->heard, std::vector<std::string>{game::ACCOUNT::MESSAGE_CHANGED});
}

// A run killed while saving leaves "NAME.tmp" beside the file; the next
// start removes such a file when NAME is one of the game's and it is over a
// minute old. Another program's file, and a save that another running copy is
// writing now, stay.
TEST(Routing, RootStartRemovesOnlyTheGamesOwnStaleTemporaryFiles) {
  shell_test::ShellState state;
  namespace fs = std::filesystem;
  const fs::path data = state.data.path();
  game::ACCOUNT::AddResults("scene-3A", 2);
  engine::io::setBeforeRenameHookForTesting([](const fs::path&) { return false; });  // the kill
  game::ACCOUNT::AddResults("scene-4", 1);
  engine::io::setBeforeRenameHookForTesting(nullptr);
  ASSERT_TRUE(fs::exists(data / "account.save.tmp"));
  game::ACCOUNT::Reset();
  struct Case {
    const char* name;
    bool old;  // last written two minutes ago, else just now
    bool removed;
  } cases[] = {
      {"account.save.tmp", true, true},
      {"notifications.json.tmp", true, true},
      {"other-apps.xml.tmp", true, true},
      {"icon-forest.png.tmp", true, true},
      {"other-apps.xml.tmp.tmp", true, false},
      {"report.tmp", true, false},
      {"draft.docx.tmp", true, false},
      {"notes.tmp.txt", true, false},
      {"photo 1.png.tmp", true, false},
      {"icon-sea.png.tmp", false, false},  // another running copy saving it now
  };
  const auto twoMinutesAgo = fs::file_time_type::clock::now() - std::chrono::minutes(2);
  for (const Case& c : cases) {
    if (c.name != std::string("account.save.tmp")) {
      ASSERT_TRUE(engine::io::writeFile(data / c.name, "x"));
    }
    if (c.old) fs::last_write_time(data / c.name, twoMinutesAgo);
  }
  fs::create_directories(data / "account.save.tmp.d.tmp");

  testing_support::TestWorld tw(shell_test::shellContent());  // the next start
  ObjBase::initROOT(tw.world());
  for (const Case& c : cases) {
    EXPECT_EQ(fs::exists(data / c.name), !c.removed) << c.name;
    EXPECT_EQ(tw.logs().contains(std::string("removed ") + c.name + ","), c.removed) << c.name << tw.logs().all();
  }
  EXPECT_TRUE(fs::is_directory(data / "account.save.tmp.d.tmp"));
  EXPECT_EQ(game::ACCOUNT::GetStars("scene-3A"), 2) << "the last whole save is lost";
}

// A data folder that cannot be read (a file stands in its place): the start
// says so and goes on.
TEST(Routing, RootStartGoesOnWhenTheDataFolderCannotBeRead) {
  shell_test::ShellState state;
  const std::filesystem::path notAFolder = state.data.path() / "data";
  ASSERT_TRUE(engine::io::writeFile(notAFolder, "a file"));
  engine::io::setDataDir(notAFolder);
  testing_support::TestWorld tw(shell_test::shellContent());
  ObjBase::initROOT(tw.world());
  EXPECT_TRUE(ROOT::Instance);
  EXPECT_TRUE(tw.logs().contains("ROOT: temporary files: cannot read " + notAFolder.string())) << tw.logs().all();
}

TEST(Routing, StaticsGoNullWithTheirWorld) {
  shell_test::ShellState state;
  {
    testing_support::TestWorld tw(shell_test::shellContent());
    ObjBase::initROOT(tw.world());
    EXPECT_TRUE(ROOT::Instance);
    EXPECT_TRUE(game::PUBLIC::DARKNESS);
  }
  EXPECT_FALSE(ROOT::Instance);
  EXPECT_FALSE(ObjBase::Root);
  EXPECT_FALSE(game::PUBLIC::DARKNESS);
  EXPECT_FALSE(game::DataHooks::sendToRoot);
  // A root in a new world is made afresh.
  testing_support::TestWorld again(shell_test::shellContent());
  ObjBase::initROOT(again.world());
  ASSERT_TRUE(ObjBase::Root);
  EXPECT_EQ(&ObjBase::Root->world(), &again.world());
}

}  // namespace
