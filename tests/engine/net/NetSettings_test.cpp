/*
 * Checks where the network settings come from: built-in defaults, a settings.json in a given
 * directory, and a server set by code as the command line would. Each test has its own settings
 * object, temporary directory and log capture. The log matters as much as the values, since a bad
 * value is reported there and the default stays in force.
 */
#include "engine/net/NetSettings.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

using engine::net::NetSettings;

namespace {

struct NetSettingsTest : ::testing::Test {
  void SetUp() override { engine::log::setQuiet(true); }
  NetSettings s;
  testing_support::TempDir dir;
  engine::log::Capture logs;
};

}  // namespace

TEST_F(NetSettingsTest, NothingSetMeansNoServerAndDefaults) {
  EXPECT_FALSE(s.hasContentServer());
  EXPECT_EQ(s.contentServer(), "");
  EXPECT_EQ(s.connectTimeout(), 5.0);
  EXPECT_EQ(s.totalTimeout(), 15.0);
  EXPECT_GT(s.maxBodyBytes(), 0u);
  // A missing file is a normal case: loadFile() returns false and logs nothing.
  EXPECT_FALSE(s.loadFile(dir.path()));  // no file: no error
  EXPECT_EQ(logs.entries().size(), 0u);
}

TEST_F(NetSettingsTest, FileGivesEveryValue) {
  dir.write("settings.json",
            R"({"contentServer": "https://content.example:8443/", "connectTimeoutSeconds": 2,
                "totalTimeoutSeconds": 7.5, "maxBodyBytes": 4096})");
  EXPECT_TRUE(s.loadFile(dir.path()));
  // The trailing slash is dropped, so a path that starts with a slash can be appended directly.
  // The plain form changes the scheme to http and keeps port 8443.
  EXPECT_EQ(s.contentServer(), "https://content.example:8443");
  EXPECT_EQ(s.contentServerPlain(), "http://content.example:8443");
  EXPECT_EQ(s.connectTimeout(), 2.0);
  EXPECT_EQ(s.totalTimeout(), 7.5);
  EXPECT_EQ(s.maxBodyBytes(), 4096u);
}

TEST_F(NetSettingsTest, BadFilesAndValuesKeepTheDefaults) {
  struct Case {
    const char* name;
    const char* text;
    int warnings;
  };
  // Each bad value gives its own warning, so the case with four of them expects 4, while a file
  // that cannot be used as a whole gives 1.
  const Case cases[] = {
      {"not JSON", "{contentServer: ", 1},
      {"not an object", "[1, 2]", 1},
      {"bad values",
       R"({"contentServer": "ftp://x", "connectTimeoutSeconds": -1, "totalTimeoutSeconds": "15",
           "maxBodyBytes": -5})",
       4},
      {"timeout beyond reason", R"({"totalTimeoutSeconds": 1e9})", 1},
      {"server not a text", R"({"contentServer": 12})", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NetSettings fresh;
    // The capture is shared by all cases, so it is emptied before the next count.
    logs.clear();
    dir.write("settings.json", c.text);
    fresh.loadFile(dir.path());
    EXPECT_FALSE(fresh.hasContentServer());
    EXPECT_EQ(fresh.connectTimeout(), 5.0);
    EXPECT_EQ(fresh.totalTimeout(), 15.0);
    EXPECT_EQ(fresh.maxBodyBytes(), NetSettings::kDefaultMaxBodyBytes);
    EXPECT_EQ(logs.count(engine::log::Level::Warning), c.warnings) << logs.all();
  }
}

TEST_F(NetSettingsTest, CommandLineServerWinsOverTheFileInEitherOrder) {
  dir.write("settings.json", R"({"contentServer": "https://from-file.example"})");
  NetSettings before;
  // Set before the file is read, this address must survive the load; below, the same address
  // replaces one that was already loaded.
  before.setContentServer("http://127.0.0.1:9000");
  before.loadFile(dir.path());
  EXPECT_EQ(before.contentServer(), "http://127.0.0.1:9000");

  NetSettings after;
  after.loadFile(dir.path());
  EXPECT_EQ(after.contentServer(), "https://from-file.example");
  after.setContentServer("http://127.0.0.1:9000/");
  EXPECT_EQ(after.contentServer(), "http://127.0.0.1:9000");
  EXPECT_EQ(after.contentServerPlain(), "http://127.0.0.1:9000");
}

TEST_F(NetSettingsTest, CommandLineValueThatIsNoWebAddressIsIgnored) {
  s.setContentServer("content.example");
  EXPECT_FALSE(s.hasContentServer());
  EXPECT_EQ(logs.count(engine::log::Level::Warning), 1);
}

TEST_F(NetSettingsTest, WithoutAServerDownloadsAreOffAndThatIsSaidOnceAsInformation) {
  EXPECT_FALSE(s.contentDownloads());
  // The second call gives the same answer but must not log again.
  EXPECT_FALSE(s.contentDownloads());
  ASSERT_EQ(logs.entries().size(), 1u);
  EXPECT_EQ(logs.count(engine::log::Level::Info), 1);
  EXPECT_TRUE(logs.contains("no content server is set")) << logs.all();

  s.setContentServer("http://127.0.0.1:9");
  EXPECT_TRUE(s.contentDownloads());
  EXPECT_EQ(logs.entries().size(), 1u);
}
