// The other-apps list and its icon cache against a content server on the loopback.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/Files.h"
#include "engine/render/Texture.h"
#include "game/data/XMLStoreClass.h"
#include "game/services/screens/OtherApps.h"
#include "tests/game/services/other_apps_fixture.h"

using game::OtherApps;
using game::RecordApps;
namespace fs = std::filesystem;

namespace services_test {
namespace {

class OtherAppsStoreTest : public OtherAppsTest {
 protected:
  // The next case of a table: no world, no store, no copy.
  void startAfresh() {
    world.reset();
    resetShellStatics();
    OtherApps::ResetForTests();
    fs::remove(data("other-apps.xml"));
  }
  std::vector<std::string> ids(const Delivery& d) const {
    std::vector<std::string> out;
    for (const auto& a : d.apps.apps.value_or(std::vector<game::RecordAppsData>{})) out.push_back(a.app_id.value_or("-"));
    return out;
  }
  // Two apps: one icon by name, one by a whole address on the same server.
  void serveTwoApps() {
    put("/other-apps/other-apps.xml",
        listXml({{"app.one", "One", "icon-one", "first", "https://store.test/one"},
                 {"app.two", "Two", server.url("/pics/two.png"), "second", "https://store.test/two"}}));
    putIcon("/other-apps/icon-one", 8);
    putIcon("/pics/two.png", 16);
  }
};

TEST_F(OtherAppsStoreTest, FirstLoadDownloadsListAndIconsAndCachesThem) {
  makeWorldWithRoot();
  serveTwoApps();
  Delivery d = load();

  EXPECT_EQ(d.calls, 1);
  EXPECT_EQ(ids(d), (std::vector<std::string>{"app.one", "app.two"}));
  EXPECT_EQ(hitsOf("/other-apps/other-apps.xml"), 1);
  EXPECT_EQ(hitsOf("/other-apps/icon-one"), 1);
  EXPECT_EQ(hitsOf("/pics/two.png"), 1);
  // Icons in list order, whatever order they arrived in.
  ASSERT_EQ(d.icons.size(), 2u);
  ASSERT_TRUE(d.icons[0] && d.icons[1]);
  EXPECT_EQ(d.icons[0]->width(), 8);
  EXPECT_EQ(d.icons[1]->width(), 16);
  // The copy and one PNG file per icon in the data folder.
  auto copy = game::XMLStoreClass::LoadFromXml<RecordApps>("other-apps.xml");
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->size(), 2u);
  EXPECT_TRUE(fs::exists(data("icon-one.png")));
  EXPECT_TRUE(fs::exists(data(OtherApps::IconFileName(server.url("/pics/two.png")) + ".png")));
  EXPECT_TRUE(OtherApps::otherApps->IsReady());
}

TEST_F(OtherAppsStoreTest, WithinTheHourTheDeviceCopyServesAndAfterItTheServerAgain) {
  makeWorldWithRoot();
  serveTwoApps();
  load();
  const int first = allHits();
  const double loaded = world->world().time();

  // The same instance, still fresh: at once, from memory.
  bool atOnce = false;
  OtherApps::GetApps([&](const RecordApps&, const OtherApps::IconTextures&) { atOnce = true; });
  EXPECT_TRUE(atOnce);

  // A new visit ten minutes later: the copy and the icon files, no transfer.
  OtherApps::ClearApps();
  put("/other-apps/other-apps.xml", listXml({{"app.new", "New", "icon-one", "", "https://store.test/new"}}));
  world->world().setTime(loaded + 600);
  Delivery later = load();
  EXPECT_EQ(allHits(), first);
  EXPECT_EQ(ids(later), (std::vector<std::string>{"app.one", "app.two"}));
  ASSERT_EQ(later.icons.size(), 2u);
  EXPECT_TRUE(later.icons[0] && later.icons[1]);

  // More than an hour after that load: the list and every icon are fetched again.
  OtherApps::ClearApps();
  world->world().setTime(world->world().time() + OtherApps::MAX_URL_DELAY + 1);
  Delivery stale = load();
  EXPECT_EQ(hitsOf("/other-apps/other-apps.xml"), 2);
  EXPECT_EQ(hitsOf("/other-apps/icon-one"), 2);
  EXPECT_EQ(ids(stale), std::vector<std::string>{"app.new"});
}

TEST_F(OtherAppsStoreTest, OfflineTheBuiltInListIsUsedAndWrittenAsTheCopy) {
  engine::net::NetSettings::global().reset();  // no content server at all
  makeWorldWithRoot();
  Delivery d = load();

  EXPECT_EQ(d.calls, 1);
  ASSERT_EQ(d.apps.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(d.apps.apps->at(i).app_id, RecordApps::appsLocal()[i].app_id);
    EXPECT_EQ(d.apps.apps->at(i).icon_url->rfind("icon-", 0), 0u);
    EXPECT_FALSE(d.icons[i]) << "no icon without a server or a file";
  }
  auto copy = game::XMLStoreClass::LoadFromXml<RecordApps>("other-apps.xml");
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->size(), 3u);
  EXPECT_FALSE(fs::exists(data("icon-forest.png")));
  EXPECT_EQ(allHits(), 0);
  // Nothing was tried, so nothing failed: no warning, no error, only the note that no server is set.
  EXPECT_EQ(logs.count(engine::log::Level::Warning), 0) << logs.all();
  EXPECT_EQ(logs.count(engine::log::Level::Error), 0) << logs.all();
  EXPECT_FALSE(logs.contains("Load From Url")) << logs.all();
  EXPECT_EQ(logs.count("no content server is set"), 1) << logs.all();
}

// A folder where the device copy belongs, offline: logged and set aside, and
// the list completes with the built-in one, written as the copy.
TEST_F(OtherAppsStoreTest, AFolderInPlaceOfTheCopyIsSetAsideAndTheListCompletes) {
  engine::net::NetSettings::global().reset();
  fs::create_directories(data("other-apps.xml") / "inside");
  makeWorldWithRoot();
  Delivery d = load();
  EXPECT_EQ(d.calls, 1);
  EXPECT_EQ(d.apps.size(), 3u);
  EXPECT_TRUE(logs.contains("other-apps.xml cannot be read")) << logs.all();
  EXPECT_TRUE(fs::is_directory(data("other-apps.xml.bad") / "inside"));
  EXPECT_TRUE(game::XMLStoreClass::LoadFromXml<RecordApps>("other-apps.xml"));
}

// What the server answers for the list, and what the load falls back to.
TEST_F(OtherAppsStoreTest, AnUnreadableListFallsBackToTheCopyElseTheBuiltInList) {
  struct Case {
    const char* what;
    std::string body;
    int status;
  } cases[] = {
      {"broken XML", "<RecordApps><apps><RecordAppsData>", 200},
      {"another record", "<?xml version=\"1.0\"?><Something/>", 200},
      {"not found", "", 404},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startAfresh();
    makeWorldWithRoot();
    if (c.status == 404)
      put("/other-apps/other-apps.xml", "gone", "text/plain", 404);
    else
      put("/other-apps/other-apps.xml", c.body);

    // No copy yet: the built-in list, written as the copy.
    EXPECT_EQ(load().apps.size(), 3u);

    // With a copy of another list: that copy.
    RecordApps saved;
    saved.apps = std::vector<game::RecordAppsData>(1);
    saved.apps->at(0).app_id = "from.copy";
    ASSERT_TRUE(OtherApps::save(saved));
    OtherApps::ResetForTests();
    EXPECT_EQ(ids(load()), std::vector<std::string>{"from.copy"});
  }
}

// Lists past the bounds: an answer over 1 MiB is refused and the copy used;
// of a list of more than 1,000 apps the first 1,000 are kept, with one line
// saying how many went; a copy larger than any list kept (an earlier run's
// copy of a huge answer) is set aside unread; no line of the log quotes the
// whole answer.
TEST_F(OtherAppsStoreTest, AHugeListIsRefusedOrCutAndTheLogStaysShort) {
  auto apps = [](const std::string& prefix, int n, const std::string& about = "") {
    std::vector<AppLine> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back({prefix + std::to_string(i), "A", "", about, "", false});
    return listXml(out);
  };
  const std::string huge = apps("www-", 300000);
  struct Case {
    const char* what;
    std::string served;
    std::string copy;  // the copy an earlier run left; empty: none
    size_t kept;
    std::string first;    // the first app delivered
    const char* dropped;  // the line saying what went; null: none
  } cases[] = {
      {"an answer over 1 MiB", apps("www-", 2, std::string(1100000, 'x')), apps("copy-", 2), 2, "copy-0", nullptr},
      {"300,000 apps, and the same left as the copy by an earlier run", huge, apps("copy-", 300000), 3,
       "reri.Pompolini.lesovichok", nullptr},
      {"1,500 apps within 1 MiB", apps("www-", 1500), "", 1000, "www-0",
       "the list holds 1500 apps; the first 1000 are kept, 500 dropped"},
      {"a copy of 1,500 apps while the answer is too large", huge, apps("copy-", 1500), 1000, "copy-0",
       "the list holds 1500 apps; the first 1000 are kept, 500 dropped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startAfresh();
    fs::remove(data("other-apps.xml.bad"));
    if (!c.copy.empty()) {
      ASSERT_TRUE(engine::io::writeFile(data("other-apps.xml"), c.copy));
    }
    makeWorldWithRoot();
    put("/other-apps/other-apps.xml", c.served, "application/octet-stream");  // sent as it is, not compressed
    logs.clear();

    Delivery d = load();
    ASSERT_EQ(d.apps.size(), c.kept);
    EXPECT_EQ(ids(d).front(), c.first);
    EXPECT_EQ(logs.count("dropped"), c.dropped ? 1 : 0) << logs.all();
    if (c.dropped) {
      EXPECT_TRUE(logs.contains(c.dropped)) << logs.all();
    }
    const std::string told = c.served.size() > OtherApps::kMaxListBytes
                                 ? "larger than 1048576 bytes"
                                 : "... (" + std::to_string(c.served.size()) + " bytes)";
    EXPECT_TRUE(logs.contains(told)) << logs.all();
    const bool copyTooLarge = c.copy.size() > OtherApps::kMaxCopyBytes;
    EXPECT_EQ(logs.contains("other-apps.xml holds " + std::to_string(c.copy.size()) +
                            " bytes, more than any list kept; kept as other-apps.xml.bad unread"),
              copyTooLarge)
        << logs.all();
    if (copyTooLarge) {
      EXPECT_EQ(fs::file_size(data("other-apps.xml.bad")), c.copy.size());
    }
    for (const auto& e : logs.entries()) EXPECT_LE(e.text.size(), 1000u) << e.text.substr(0, 300);
    // The copy now holds what was delivered.
    auto copy = game::XMLStoreClass::LoadFromXml<RecordApps>("other-apps.xml");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->size(), c.kept);
  }
}

// A list within 1 MiB whose text the copy writes longer (a character as an
// entity of four or five): its copy is larger than the list, yet the next
// visit reads it and nothing is set aside.
TEST_F(OtherAppsStoreTest, AListHeavyInEscapedTextIsReadBackFromItsCopy) {
  const size_t n = OtherApps::kMaxListBytes - 400;
  struct Case {
    const char* what;
    std::string about;  // as the list writes it
    char read;          // each character of the text read from it
  } cases[] = {
      {"ampersands in a CDATA section", "<![CDATA[" + std::string(n - 12, '&') + "]]>", '&'},
      {"control characters", std::string(n, '\x01'), '\x01'},
      {"greater-than signs", std::string(n, '>'), '>'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startAfresh();
    fs::remove(data("other-apps.xml.bad"));
    makeWorldWithRoot();
    const std::string list = listXml({{"heavy", "H", "", c.about, "https://store.test/h"}});
    ASSERT_LE(list.size(), OtherApps::kMaxListBytes);
    put("/other-apps/other-apps.xml", list);
    Delivery first = load();
    ASSERT_EQ(first.apps.size(), 1u);
    const std::string text = first.apps.apps->at(0).about.value_or("");
    EXPECT_EQ(text.size(), c.about.size() - (c.read == '&' ? 12 : 0));
    EXPECT_EQ(text.find_first_not_of(c.read), std::string::npos);
    const uintmax_t copySize = fs::file_size(data("other-apps.xml"));
    EXPECT_GT(copySize, 3 * OtherApps::kMaxListBytes) << "not the case that matters";
    EXPECT_LE(copySize, OtherApps::kMaxCopyBytes);

    // Ten minutes later: from the copy, which is read and kept.
    OtherApps::ClearApps();
    const int asked = allHits();
    world->world().setTime(world->world().time() + 600);
    logs.clear();
    Delivery later = load();
    EXPECT_EQ(allHits(), asked);
    ASSERT_EQ(later.apps.size(), 1u);
    EXPECT_EQ(later.apps.apps->at(0).about, text);
    EXPECT_FALSE(logs.contains("more than any list kept")) << logs.all();
    EXPECT_FALSE(fs::exists(data("other-apps.xml.bad")));
  }
}

TEST_F(OtherAppsStoreTest, AFailedIconKeepsItsOldFileAndANonPictureIsNeverCached) {
  makeWorldWithRoot();
  put("/other-apps/other-apps.xml",
      listXml({{"a", "A", "icon-text", "", "https://store.test/a"},
               {"b", "B", "icon-gone", "", "https://store.test/b"},
               {"c", "C", "icon-kept", "", "https://store.test/c"},
               {"d", "D", "", "", "https://store.test/d"}}));
  put("/other-apps/icon-text", "<html>an error page</html>", "text/html");
  put("/other-apps/icon-kept", "<html>an error page</html>", "image/png");
  // An earlier visit left a good file for "icon-kept".
  ASSERT_TRUE(engine::io::writeFile(data("icon-kept.png"), pngBytes(4, 4)));

  Delivery d = load();
  ASSERT_EQ(d.icons.size(), 4u);
  EXPECT_FALSE(d.icons[0]);
  EXPECT_FALSE(fs::exists(data("icon-text.png"))) << "a text body was cached as an icon";
  EXPECT_FALSE(d.icons[1]);  // 404 and no file
  ASSERT_TRUE(d.icons[2]);   // the old file stands in
  EXPECT_EQ(d.icons[2]->width(), 4);
  EXPECT_EQ(engine::io::readFile(data("icon-kept.png")), pngBytes(4, 4));
  EXPECT_FALSE(d.icons[3]);  // names no icon: asks nothing
  EXPECT_EQ(allHits(), 4);  // the list and three icons
}

TEST_F(OtherAppsStoreTest, IconNamesBecomeFileNamesInsideTheDataFolder) {
  struct Case {
    const char* name;
    const char* file;
  } cases[] = {
      {"icon-forest", "icon-forest"},
      {"Icon_2.v1", "Icon_2.v1"},
      {"../../escape", "_.__._escape"},
      {"..", "_."},
      {"...", "__."},
      {"a/b\\c d", "a_b_c_d"},
      {"/etc/passwd", "_etc_passwd"},
      {"http://host/x.png?s=1", "http___host_x.png_s_1"},
  };
  for (const Case& c : cases) {
    const std::string file = OtherApps::IconFileName(c.name);
    EXPECT_EQ(file, c.file) << c.name;
    EXPECT_EQ(file.find(".."), std::string::npos) << c.name;
  }

  // End to end: a downloaded name that climbs out is written inside the folder.
  makeWorldWithRoot();
  const fs::path inner = dir.path() / "a" / "store";  // "../../escape" from here is dir/escape
  fs::create_directories(inner);
  engine::io::setDataDir(inner);
  put("/other-apps/other-apps.xml", listXml({{"x", "X", "../../escape", "", "https://store.test/x"}}));
  putIcon("/escape");
  putIcon("/other-apps/../../escape");
  Delivery d = load();
  ASSERT_EQ(d.icons.size(), 1u);
  EXPECT_TRUE(d.icons[0]);
  EXPECT_TRUE(fs::exists(inner / "_.__._escape.png"));
  EXPECT_FALSE(fs::exists(dir.path() / "escape.png"));
  EXPECT_FALSE(fs::exists(dir.path() / "a" / "escape.png"));
}

TEST_F(OtherAppsStoreTest, AnEmptyListCompletesAtOnce) {
  makeWorldWithRoot();
  put("/other-apps/other-apps.xml", "<?xml version=\"1.0\"?><RecordApps><apps/></RecordApps>");
  Delivery d = load();
  EXPECT_EQ(d.calls, 1);
  EXPECT_EQ(d.apps.size(), 0u);
  EXPECT_TRUE(d.icons.empty());
  EXPECT_TRUE(OtherApps::otherApps->IsReady());
}

TEST_F(OtherAppsStoreTest, ACopyThatCannotBeWrittenIsLoggedAndTheLoadCompletes) {
  makeWorldWithRoot();
  serveTwoApps();
  fs::create_directories(data("other-apps.xml") / "in-the-way");  // a folder where the file should go
  Delivery d = load();
  EXPECT_EQ(d.calls, 1);
  EXPECT_EQ(d.apps.size(), 2u);
  EXPECT_TRUE(logs.contains("Could Not Serialize object to"));
}

}  // namespace
}  // namespace services_test
