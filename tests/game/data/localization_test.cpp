/*
 * Checks the localized text table: how a text is looked up, how two tables are merged, and which
 * source the table settles on when a download succeeds or fails. The plain tests work on the
 * built-in table or on small hand-made ones, without a world or a server. The fixture tests run a
 * loopback server and a world stepped frame by frame, then read back the live table, the cache
 * file and the log. The table, the network settings and the chosen language are shared by the
 * whole process, so each test has to set the state it depends on. Every source gives "time" a
 * different Russian text, and that text tells which source won.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "engine/core/Component.h"
#include "engine/net/NetSettings.h"
#include "game/data/RecordLocalization.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/game/data/DataTestSupport.h"
#include "tests/support/WaitUntil.h"

using game::Language;
using game::RecordLocalization;
using game::StringLocalized;
using Table = RecordLocalization::Table;

namespace {

// The UTF-8 byte order mark. The cache file is expected to start with it, so comparisons of whole
// files have to add it in front of the XML text.
constexpr const char* kBom = "\xEF\xBB\xBF";
constexpr const char* kHead =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<ArrayOfStringLocalized xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n";

// Written by hand from the file's rules: one element per entry, key, en and ru
// in that order, an absent text left out, an empty one an empty element.
const std::string kCacheFixture = std::string(kHead) +
                                  "  <StringLocalized>\n"
                                  "    <key>time</key>\n"
                                  "    <en>clock</en>\n"
                                  "    <ru>часы</ru>\n"
                                  "  </StringLocalized>\n"
                                  "  <StringLocalized>\n"
                                  "    <key>only-ru</key>\n"
                                  "    <ru>только по-русски</ru>\n"
                                  "  </StringLocalized>\n"
                                  "  <StringLocalized>\n"
                                  "    <key>empty-en</key>\n"
                                  "    <en />\n"
                                  "    <ru>пусто</ru>\n"
                                  "  </StringLocalized>\n"
                                  "</ArrayOfStringLocalized>";

// One key the built-in table has ("time") and one it lacks ("river"), so a merge shows both a
// replacement and an addition.
const std::string kDownloaded = std::string(kHead) +
                                "  <StringLocalized>\n"
                                "    <key>time</key>\n"
                                "    <en>TIME</en>\n"
                                "    <ru>ВРЕМЯ</ru>\n"
                                "  </StringLocalized>\n"
                                "  <StringLocalized>\n"
                                "    <key>river</key>\n"
                                "    <en>river</en>\n"
                                "    <ru>река</ru>\n"
                                "  </StringLocalized>\n"
                                "</ArrayOfStringLocalized>";

const std::string kPackaged = std::string(kHead) +
                              "  <StringLocalized>\n"
                              "    <key>time</key>\n"
                              "    <en>packaged time</en>\n"
                              "    <ru>время из пакета</ru>\n"
                              "  </StringLocalized>\n"
                              "</ArrayOfStringLocalized>";

// Pass std::nullopt for an absent text and "" for an empty one; the table keeps the two apart, and
// so do the comparisons.
StringLocalized pair(std::optional<std::string> key, std::optional<std::string> en, std::optional<std::string> ru) {
  StringLocalized s;
  s.key = std::move(key);
  s.en = std::move(en);
  s.ru = std::move(ru);
  return s;
}

// Reads the Russian field directly, so the result does not depend on DataHooks::language. A key
// found in no table comes back as itself; "(absent)" appears only for an entry without Russian
// text.
std::string ruOf(const std::string& key) { return RecordLocalization::getStringLoc(key).ru.value_or("(absent)"); }

struct Host : engine::Component {};

class LocalizationTest : public data_test::DataFolderTest {
 protected:
  enum class Answer { Good, Broken, WrongRoot, NotFound, Stall };

  // The route is registered before the server starts, and the server's address is taken only after
  // it runs. The table and the settings are reset first, because an earlier test in the same
  // process may have changed them.
  void SetUp() override {
    DataFolderTest::SetUp();
    RecordLocalization::Reset();
    engine::net::NetSettings::global().reset();
    // Kept short so that a stalled answer ends by this limit and the test does not wait out the
    // stall.
    engine::net::NetSettings::global().setTotalTimeout(0.3);
    server.routes().Get("/data-apps/reri.Pompolini.bonbarra.localizations.xml",
                        [this](const httplib::Request& req, httplib::Response& res) {
                          {
                            // The handler runs on a server thread, so the list needs the lock. The
                            // inner block releases it before the answer is chosen; otherwise a
                            // stall would hold the mutex for as long as it lasts.
                            std::lock_guard<std::mutex> lock(mutex);
                            // The target keeps the query part, which the route's path match
                            // ignores; the download test reads the time stamp from it.
                            targets.push_back(req.target);
                          }
                          switch (answer) {
                            case Answer::Good: res.set_content(kBom + kDownloaded, "text/xml"); break;
                            // The head takes 163 bytes, so 200 bytes end inside the closing key
                            // tag of the first entry: the root is right, but the XML is not well
                            // formed.
                            case Answer::Broken: res.set_content(kDownloaded.substr(0, 200), "text/xml"); break;
                            // Well-formed XML with a different root, so the failure comes from the
                            // record type and not from the syntax.
                            case Answer::WrongRoot:
                              res.set_content("<?xml version=\"1.0\"?><RecordAccount />", "text/xml");
                              break;
                            case Answer::NotFound: res.status = 404; break;
                            case Answer::Stall: server.stall(60); break;  // answers when the server stops
                          }
                        });
    ASSERT_TRUE(server.start());
    engine::net::NetSettings::global().setContentServer(server.url());
  }

  // Runs while the members still exist, so the shared table is reset before the world and the
  // server are destroyed.
  void TearDown() override {
    RecordLocalization::Reset();
    engine::net::NetSettings::global().reset();
    DataFolderTest::TearDown();
  }

  // A world over a content folder of the test's own (with or without the packaged text), with
  // a main camera to host the download.
  void makeWorld(bool packaged) {
    if (packaged) content.write("xml/reri.xml", std::string(kBom) + kPackaged);
    world = std::make_unique<testing_support::TestWorld>(std::vector<std::filesystem::path>{content.path()});
    engine::Object* cam = (*world)->createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Host>();
  }

  // Starts the table and steps frames until it is ready.
  void initAndSettle() {
    // Can follow a direct call of Init: a table already started only logs, and no second request
    // goes out.
    RecordLocalization::Init();
    // The wait has to step the world itself, as nothing else advances frames here. Its result is
    // not returned, so callers check IsReady again afterwards.
    testing_support::waitUntil([] { return RecordLocalization::IsReady(); }, [this] { world->step(1); });
  }

  // Gives the raw bytes, byte order mark included, so a test can compare the whole file. Empty
  // when there is no file to read.
  std::optional<std::string> cacheFile() const {
    return engine::io::readFile(file("reri.Pompolini.bonbarra.localizations.xml"));
  }

  testing_support::LoopbackServer server;
  testing_support::TempDir content;
  // Held by pointer so that a test can drop the world before deleting the folder it was built
  // over, and build another.
  std::unique_ptr<testing_support::TestWorld> world;
  // Written by the test and read on the server's thread, hence atomic.
  std::atomic<Answer> answer{Answer::Good};
  std::mutex mutex;
  std::vector<std::string> targets;
};

}  // namespace

// Needs no Init: after Reset, lookups are answered from the built-in table.
TEST(Localization, LookupsByKeyAndByEnglishText) {
  RecordLocalization::Reset();
  struct Case {
    std::string arg;
    Language language;
    std::optional<std::string> shown;
  };
  // Keys are tried over the whole table before English texts. For "loading" the key sits at index
  // 28, while index 0 has the same word as its English text; a single pass testing both would stop
  // at index 0 and show "загрузка".
  const Case cases[] = {
      {"loading", Language::Russian, "ЗАГРУЗКА..."},      // the key wins over entry 1's English "loading"
      {"txt_loading", Language::Russian, "загрузка"},
      {"LOADING...", Language::Russian, "ЗАГРУЗКА..."},  // found by its English text
      {"loading", Language::English, "LOADING..."},
      {"sec", Language::English, "sec"},                 // the first of the two "sec" entries
      {"sec", Language::Russian, "сек"},
      {"seconds", Language::Russian, "секунд"},          // the second, by its English text
      {"no-energy", Language::English, "NOT ENOUGHT\nENERGY!"},
      {"task-default", Language::English, "You have to find all letters and pick up the spell in\n % "},
      {"push-day7-title", Language::English, "---"},
      {"push-day7-title", Language::Russian, "Ты где?"},
      {"time", Language::Unknown, "time"},               // Unknown shows English
      {"river", Language::Russian, "river"},             // in no table: the key shows itself
      {"river", Language::English, "river"},
      {"Loading", Language::Russian, "Loading"},         // exact case only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    game::DataHooks::language = c.language;
    EXPECT_EQ(RecordLocalization::getStringLoc(c.arg).getString(), c.shown);
  }
  // The language is global, so it is put back for the tests that follow.
  game::DataHooks::language = Language::Unknown;

  // An unknown key fills all three fields, so every language shows the key itself.
  EXPECT_EQ(RecordLocalization::getStringLoc("missing-key"), pair("missing-key", "missing-key", "missing-key"));
  // An entry found by its English text carries its own key, not the argument.
  EXPECT_EQ(RecordLocalization::getStringLoc("LOADING...").key, "loading");
  // HasStringLoc matches English texts too: "seconds" is no entry's key. It is also the way to
  // tell a real entry from the made-up one that getStringLoc returns for an unknown key.
  EXPECT_TRUE(RecordLocalization::HasStringLoc("seconds"));
  EXPECT_FALSE(RecordLocalization::HasStringLoc("river"));
  EXPECT_FALSE(RecordLocalization::IsReady()) << "false before Init";
}

TEST(Localization, BuiltInTableAndPackagedTextAgree) {
  const Table& t = RecordLocalization::BuiltIn();
  // Must stop the test on a mismatch: the loop below runs to t.size() and indexes keys, which has
  // 35 elements.
  ASSERT_EQ(t.size(), 35u);
  // "sec" stands twice on purpose, at index 7 and 24. The order counts, since a lookup by key
  // returns the first match.
  const char* keys[] = {"txt_loading", "txt_time", "time", "mistakes", "missed", "damages", "min", "sec",
                        "no", "txt_start", "txt_your_age", "txt_select_your_age", "push-level",
                        "push-day3-title", "push-day3-message", "push-day7-title", "push-day7-message",
                        "push-day14-title", "push-day14-message", "parent-control", "other-games", "no-energy",
                        "no-time", "no-steps", "sec", "steps", "at", "congratulation", "loading", "score",
                        "task-default", "txt_gdpr", "injuries", "water", "quest-light-stove"};
  for (size_t i = 0; i < t.size(); ++i) {
    EXPECT_EQ(t[i].key, keys[i]) << i;
    EXPECT_TRUE(t[i].en && !t[i].en->empty() && t[i].ru && !t[i].ru->empty()) << i;
  }
  EXPECT_EQ(t[10], pair("txt_your_age", "YOU AGE IS", "ВАШ ВОЗРАСТ"));
  EXPECT_EQ(t[30].ru, "Необходимо найти все буквы,\nа затем в течение\n % \nподобрать заклинание.");
  // Indexes 12 to 18 are the push entries, whose English text is only a placeholder.
  for (size_t i = 12; i <= 18; ++i) EXPECT_EQ(t[i].en, "---") << i;

  // The packaged text in the content pack holds the same table, plus the result
  // keys of the mini-games, in both languages.
  auto packaged = engine::io::readFile(std::filesystem::path(PROJECT_SOURCE_DIR) / "content/xml/reri.xml");
  ASSERT_TRUE(packaged);
  auto parsed = game::xml::fromXmlText<Table>(*packaged);
  ASSERT_TRUE(parsed);
  Table shared;
  for (const auto& e : *parsed) {
    // The one key the packaged text has beyond the built-in table. It is checked here and left out
    // of the comparison below.
    if (e.key == "overtake") {
      EXPECT_TRUE(e.en && !e.en->empty() && e.ru && !e.ru->empty());
      continue;
    }
    shared.push_back(e);
  }
  // One entry more than the shared ones means that "overtake" occurs exactly once: 35 + 1 = 36.
  EXPECT_EQ(shared.size() + 1, parsed->size()) << "the key \"overtake\" is packaged";
  // Compares the order as well as the texts.
  EXPECT_EQ(shared, t);
}

TEST(Localization, SumsAndTextForms) {
  const StringLocalized time = pair("time", "time", "время");
  // A sum has no key, and a plain string is appended to both languages.
  EXPECT_EQ(StringLocalized::Summ(time, ": 5"), pair(std::nullopt, "time: 5", "время: 5"));
  // A text absent on one side counts as empty, so the other side's text passes through unchanged.
  EXPECT_EQ(StringLocalized::Summ(pair("k", std::nullopt, "a"), pair("j", "b", std::nullopt)),
            pair(std::nullopt, "b", "a"));
  EXPECT_EQ(time.ToString(), "[time, время]");
  EXPECT_EQ(pair("k", std::nullopt, "р").ToString(), "[, р]");
  auto set = time.getStringSet();
  EXPECT_EQ(set[0], "time");
  EXPECT_EQ(set[1], "время");
  game::DataHooks::language = Language::Unknown;
  // Unknown reads the English text, and the Russian one is not used in its place.
  EXPECT_FALSE(pair("k", std::nullopt, "р").getString().has_value()) << "no English text: nothing";
}

// Merge puts the added entries in front in their own order, then the base entries whose key was
// not added. Only keys are compared: "txt_time" stays when "time" is replaced, although both have
// the same texts. Two absent keys count as equal.
TEST(Localization, MergePutsTheDownloadFirstAndReplacesByKey) {
  const Table base = {pair("txt_time", "time", "время"), pair("sec", "sec", "сек"), pair("time", "time", "время"),
                      pair("sec", "seconds", "секунд"), pair(std::nullopt, "loose", "свободный")};
  struct Case {
    const char* name;
    Table add;
    Table expected;
  };
  const Case cases[] = {
      {"nothing added", {}, base},
      {"a key replaced, the rest kept in order",
       {pair("time", "TIME", "ВРЕМЯ"), pair("river", "river", "река")},
       {pair("time", "TIME", "ВРЕМЯ"), pair("river", "river", "река"), pair("txt_time", "time", "время"),
        pair("sec", "sec", "сек"), pair("sec", "seconds", "секунд"), pair(std::nullopt, "loose", "свободный")}},
      {"one key replaces both entries of a doubled key",
       {pair("sec", "s", "с")},
       {pair("sec", "s", "с"), pair("txt_time", "time", "время"), pair("time", "time", "время"),
        pair(std::nullopt, "loose", "свободный")}},
      {"an entry without key replaces the entries without key",
       {pair(std::nullopt, "new", "новый")},
       {pair(std::nullopt, "new", "новый"), pair("txt_time", "time", "время"), pair("sec", "sec", "сек"),
        pair("time", "time", "время"), pair("sec", "seconds", "секунд")}},
  };
  for (const Case& c : cases) EXPECT_EQ(RecordLocalization::Merge(base, c.add), c.expected) << c.name;
}

TEST_F(LocalizationTest, DownloadIsMergedOverTheBuiltInTableAndCached) {
  makeWorld(false);
  game::DataHooks::language = Language::Russian;
  // Taken before Init so that the stamp in the request must lie between the two readings.
  const int64_t before = game::ACCOUNT::utcFileTimeNow();
  RecordLocalization::Init();
  EXPECT_FALSE(RecordLocalization::IsReady()) << "false while downloading";
  initAndSettle();
  const int64_t after = game::ACCOUNT::utcFileTimeNow();
  ASSERT_TRUE(RecordLocalization::IsReady());

  EXPECT_EQ(ruOf("time"), "ВРЕМЯ");
  EXPECT_EQ(ruOf("txt_time"), "время");
  EXPECT_EQ(ruOf("river"), "река");
  // Guards the indexing in the next two checks.
  ASSERT_GE(RecordLocalization::strs().size(), 2u);
  EXPECT_EQ(RecordLocalization::strs()[0].key, "time");
  EXPECT_EQ(RecordLocalization::strs()[1].key, "river");
  // 35 built-in entries, less the replaced "time", plus the two downloaded ones.
  EXPECT_EQ(RecordLocalization::strs().size(), 36u);
  EXPECT_TRUE(logs.contains("RecordLocalization.Init: record=null"));
  EXPECT_TRUE(logs.contains("RecordLocalization.OnLoadComplete"));
  EXPECT_TRUE(logs.contains("RecordLocalization loaded from " + server.url() + "/data-apps/ successfully"));

  // The address ends in "?" and the request's UTC file time in decimal.
  ASSERT_EQ(targets.size(), 1u);
  const std::string prefix = "/data-apps/reri.Pompolini.bonbarra.localizations.xml?";
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  ASSERT_EQ(targets[0].rfind(prefix, 0), 0u) << targets[0];
  const std::string digits = targets[0].substr(prefix.size());
  // An empty string would pass the digit check below, and std::stoll would then throw.
  ASSERT_FALSE(digits.empty());
  EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << digits;
  const int64_t stamp = std::stoll(digits);
  EXPECT_GE(stamp, before);
  EXPECT_LE(stamp, after);

  // The cache holds the merged table in the plain form.
  auto cached = cacheFile();
  ASSERT_TRUE(cached);
  EXPECT_EQ(*cached, kBom + game::xml::toXmlText(RecordLocalization::strs()));
  // Wrapped in std::string because two character pointers cannot be added.
  EXPECT_EQ(cached->rfind(std::string(kBom) + kHead + "  <StringLocalized>\n    <key>time</key>\n", 0), 0u);

  // A second Init only logs.
  logs.clear();
  RecordLocalization::Init();
  // Gives a repeated download some frames in which to show itself before the requests are counted.
  world->step(5);
  EXPECT_TRUE(logs.contains("RecordLocalization.Init: record=RecordLocalization"));
  EXPECT_EQ(logs.count("RecordLocalization.Init"), 1);
  EXPECT_EQ(targets.size(), 1u);
}

// The order checked is download, cache, packaged text, built-in table. Each case starts from an
// empty disk and a reset table, so nothing settled by the case before can supply the answer.
TEST_F(LocalizationTest, FailedDownloadFallsBackInOrder) {
  enum class Disk { Nothing, Packaged, CacheAndPackaged, BrokenCacheAndPackaged };
  struct Case {
    const char* name;
    Answer answer;
    bool server;
    Disk disk;
    const char* expectTime;  // Russian "time" after settling
  };
  const Case cases[] = {
      {"broken XML, nothing on disk", Answer::Broken, true, Disk::Nothing, "время"},
      {"another record type", Answer::WrongRoot, true, Disk::Nothing, "время"},
      {"404, nothing on disk", Answer::NotFound, true, Disk::Nothing, "время"},
      {"timeout, nothing on disk", Answer::Stall, true, Disk::Nothing, "время"},
      {"no content server set", Answer::Good, false, Disk::Nothing, "время"},
      {"404, packaged text", Answer::NotFound, true, Disk::Packaged, "время из пакета"},
      {"404, cache before packaged text", Answer::NotFound, true, Disk::CacheAndPackaged, "часы"},
      {"timeout, cache", Answer::Stall, true, Disk::CacheAndPackaged, "часы"},
      {"broken cache is skipped", Answer::Broken, true, Disk::BrokenCacheAndPackaged, "время из пакета"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordLocalization::Reset();
    // The world goes before its content folder is deleted.
    world.reset();
    // remove_all deletes the folder itself too, so both folders are created again before anything
    // is written.
    std::filesystem::remove_all(dir.path());
    std::filesystem::remove_all(content.path());
    std::filesystem::create_directories(dir.path());
    std::filesystem::create_directories(content.path());
    if (c.disk == Disk::CacheAndPackaged) dir.write("reri.Pompolini.bonbarra.localizations.xml", kBom + kCacheFixture);
    // 150 bytes end inside the root's start tag, so the cache cannot be parsed and the packaged
    // text is next in line.
    if (c.disk == Disk::BrokenCacheAndPackaged)
      dir.write("reri.Pompolini.bonbarra.localizations.xml", kCacheFixture.substr(0, 150));
    makeWorld(c.disk != Disk::Nothing);
    answer = c.answer;
    engine::net::NetSettings::global().setContentServer(c.server ? server.url() : "");
    // Cleared for each case, as the checks below also expect some messages not to appear.
    logs.clear();

    initAndSettle();
    ASSERT_TRUE(RecordLocalization::IsReady()) << "ready also after a failed download";
    // A stalled server does not hold the table: its request ends at the time limit.
    EXPECT_EQ(logs.contains("imeout"), c.answer == Answer::Stall) << logs.all();
    // With no server set nothing is downloaded, so nothing failed to download.
    EXPECT_EQ(logs.contains("unable to load localization from url=" + engine::net::NetSettings::global().contentServer() +
                            "/data-apps/reri.Pompolini.bonbarra.localizations.xml"),
              c.server)
        << logs.all();
    EXPECT_EQ(logs.contains("Load From Url="), c.server) << logs.all();
    EXPECT_EQ(ruOf("time"), c.expectTime);
    // Entries the settled table lacks still come from the built-in table.
    EXPECT_EQ(ruOf("score"), "баллы");
    // No case here completes a download, so "river" is in no table and shows its own key.
    EXPECT_EQ(ruOf("river"), "river");

    // Whatever settled is written to the cache.
    auto cached = cacheFile();
    ASSERT_TRUE(cached);
    EXPECT_EQ(*cached, kBom + game::xml::toXmlText(RecordLocalization::strs()));
    if (c.disk == Disk::CacheAndPackaged) {
      // Read without merging, and written back byte for byte.
      EXPECT_EQ(RecordLocalization::strs().size(), 3u);
      EXPECT_EQ(*cached, kBom + kCacheFixture);
      // The absent English text stays absent after reading, while the empty element below stays an
      // empty string.
      EXPECT_EQ(RecordLocalization::getStringLoc("only-ru"), pair("only-ru", std::nullopt, "только по-русски"));
      EXPECT_EQ(RecordLocalization::getStringLoc("empty-en").en, std::optional<std::string>(""));
    }
    if (c.disk == Disk::Nothing) {
      EXPECT_EQ(RecordLocalization::strs(), RecordLocalization::BuiltIn());
    }
  }
}

TEST_F(LocalizationTest, HostLeavingBeforeASlowAnswerSettlesFromTheCache) {
  // A child leaves the first screen while the download still waits for the server.
  dir.write("reri.Pompolini.bonbarra.localizations.xml", kBom + kCacheFixture);
  makeWorld(true);
  answer = Answer::Stall;
  // Far longer than the few frames stepped here, so the table settles because the host is gone and
  // not because the time ran out.
  engine::net::NetSettings::global().setTotalTimeout(5);
  RecordLocalization::Init();
  world->step(2);
  EXPECT_FALSE(RecordLocalization::IsReady());
  (*world)->destroy(world->find("Main Camera"));
  world->step(2);
  ASSERT_TRUE(RecordLocalization::IsReady()) << logs.all();
  EXPECT_EQ(ruOf("time"), "часы") << "the cache, as after a failed download";
  EXPECT_EQ(ruOf("score"), "баллы");
  // Completion is reported once, although the host left in the middle of the request.
  EXPECT_EQ(logs.count("RecordLocalization.OnLoadComplete"), 1);
  EXPECT_TRUE(logs.contains("unable to load localization from url="));
}

TEST_F(LocalizationTest, CacheThatCannotBeWrittenStillLeavesTheTableReady) {
  // The data folder sits below a plain file, so nothing can be written there.
  dir.write("blocker", "a file, not a folder");
  // "blocker" is a plain file, so no folder can be created below it.
  engine::io::setDataDir(dir.path() / "blocker" / "data");
  makeWorld(false);
  initAndSettle();
  EXPECT_TRUE(RecordLocalization::IsReady());
  EXPECT_EQ(ruOf("river"), "река") << "the download is still merged";
  EXPECT_TRUE(logs.contains("Could Not Serialize object to ")) << logs.all();
  EXPECT_GE(logs.count(engine::log::Level::Error), 1);
}

TEST_F(LocalizationTest, LoadLocalizationMergesTheCacheOverTheLiveTable) {
  makeWorld(false);
  dir.write("reri.Pompolini.bonbarra.localizations.xml", kBom + kCacheFixture);
  // Calls the load directly, without Init. The flag is read from this object, while the entries
  // land in the shared table that the static lookups use.
  RecordLocalization table;
  table.LoadLocalization();
  EXPECT_TRUE(table.isReady);
  EXPECT_EQ(ruOf("time"), "часы");
  EXPECT_EQ(ruOf("txt_time"), "время");
  // The three cached entries and the 35 built-in ones less "time". Here the cache is merged over
  // the live table, whereas after a failed download it stands alone with 3 entries.
  EXPECT_EQ(RecordLocalization::strs().size(), 3u + 34u);
}
