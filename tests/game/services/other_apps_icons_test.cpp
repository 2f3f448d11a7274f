// The other-apps icons against a hostile content server: a thousand of them,
// pictures too large to decode and bodies too large to take, and icon files
// that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/Files.h"
#include "engine/io/Png.h"
#include "engine/render/Texture.h"
#include "game/services/screens/OtherApps.h"
#include "tests/game/services/other_apps_fixture.h"

using game::OtherApps;
namespace fs = std::filesystem;

namespace services_test {
namespace {

// The first bytes of a PNG whose header says it is `w` by `h` pixels of
// 8-bit colour with alpha: the signature and a whole IHDR chunk, nothing
// more. Decoded, it would take w * h * 4 bytes.
std::string pngHeaderOnly(uint32_t w, uint32_t h) {
  auto be32 = [](uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16 & 0xff), char(v >> 8 & 0xff), char(v & 0xff)};
  };
  const std::string chunk = "IHDR" + be32(w) + be32(h) + std::string{8, 6, 0, 0, 0};
  uint32_t crc = 0xffffffffu;
  for (unsigned char c : chunk) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + chunk + be32(~crc);
}

std::vector<std::string> tempFilesIn(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".tmp") out.push_back(e.path().filename().string());
  return out;
}

class OtherAppsIconTest : public OtherAppsTest {};

// A thousand apps: the server never has more than four icon requests open at
// once, each icon is asked for in its turn of the list, and every one arrives.
TEST_F(OtherAppsIconTest, AThousandIconsComeFourAtATimeInListOrder) {
  constexpr int kApps = 1000;
  std::vector<AppLine> apps;
  std::vector<std::string> paths;
  const std::string icon = pngBytes(4, 4);
  for (int i = 0; i < kApps; ++i) {
    apps.push_back({"app." + std::to_string(i), "App", "icon-" + std::to_string(i), "", "https://store.test/a"});
    paths.push_back("/other-apps/icon-" + std::to_string(i));
    put(paths.back(), icon, "image/png");
  }
  put("/other-apps/other-apps.xml", listXml(apps));
  // Each icon waits until four are open at once: more would show in the count.
  answerTogether(paths, OtherApps::kMaxIconTransfers);
  makeWorldWithRoot();

  // A thousand files are written and flushed to disk one by one: on a loaded
  // machine that takes a while, so the limit is wider.
  Delivery d = load(240);
  EXPECT_EQ(d.calls, 1);
  EXPECT_EQ(mostOpenAtOnce(), 4);
  ASSERT_EQ(d.icons.size(), size_t{kApps});
  for (int i = 0; i < kApps; ++i) {
    ASSERT_TRUE(d.icons[size_t(i)]) << "icon " << i << " did not arrive";
    EXPECT_EQ(hitsOf(paths[size_t(i)]), 1) << i;
    ASSERT_TRUE(fs::exists(data("icon-" + std::to_string(i) + ".png"))) << i;
  }
  // Icon i starts only once i - 3 others have been answered: in list order, four at most under way.
  const std::vector<Arrival> came = arrivals();
  ASSERT_EQ(came.size(), size_t{kApps});
  for (const Arrival& a : came) {
    const int i = std::stoi(a.path.substr(a.path.rfind('-') + 1));
    EXPECT_GE(a.answeredBefore, i - 3) << a.path << " came before its turn";
  }
}

// What a server sends as icons, or an earlier run left as their files: each is
// refused before it is decoded, told in one line, and never written.
TEST_F(OtherAppsIconTest, OversizedIconsAndPictureBombsAreRefusedUndecodedAndNeverSaved) {
  const std::string bomb = pngHeaderOnly(30000, 30000);
  ASSERT_LT(bomb.size(), 64u);
  const std::string tooLarge = pngBytes(8, 8) + std::string(OtherApps::kMaxIconBytes, '\0');
  struct Case {
    const char* icon;
    std::string served;  // empty: the server has no such icon
    std::string file;    // what an earlier run left as the icon file; empty: none
    const char* told;
  } cases[] = {
      {"icon-bomb", bomb, "", "30000 by 30000 pixels, more than the 2048 by 2048 allowed"},
      {"icon-wide", pngHeaderOnly(2049, 16), "", "2049 by 16 pixels"},
      {"icon-large", tooLarge, "", "response body larger than 524288 bytes"},
      {"icon-bomb-file", "", bomb, "30000 by 30000 pixels"},
      {"icon-large-file", "", tooLarge, "bytes, more than an icon (524288); not read"},
  };
  std::vector<AppLine> apps;
  for (const Case& c : cases) {
    apps.push_back({c.icon, "A", c.icon, "", "https://store.test/a"});
    if (!c.served.empty()) put(std::string("/other-apps/") + c.icon, c.served, "image/png");
    if (!c.file.empty()) {
      ASSERT_TRUE(engine::io::writeFile(data(std::string(c.icon) + ".png"), c.file));
    }
  }
  apps.push_back({"good", "G", "icon-good", "", "https://store.test/g"});
  putIcon("/other-apps/icon-good", 8);
  put("/other-apps/other-apps.xml", listXml(apps));
  makeWorldWithRoot();

  const int decodedBefore = engine::Textures::decodeCount();
  Delivery d = load();
  EXPECT_EQ(engine::Textures::decodeCount() - decodedBefore, 1) << "only the good icon is decoded";
  ASSERT_EQ(d.icons.size(), std::size(cases) + 1);
  ASSERT_TRUE(d.icons.back());
  EXPECT_EQ(d.icons.back()->width(), 8);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.icon);
    EXPECT_FALSE(d.icons[i]);
    const std::string file = std::string(c.icon) + ".png";
    if (c.file.empty()) {
      EXPECT_FALSE(fs::exists(data(file)));
    } else {
      EXPECT_EQ(engine::io::readFile(data(file)), c.file) << "the old file was changed";
    }
    // Told once, though the file is wanted twice (before the download and when it fails).
    const std::string where = "/" + (c.file.empty() ? std::string(c.icon) : file) + " ";
    int lines = 0;
    for (const auto& e : logs.entries())
      if (e.text.find(where) != std::string::npos && e.text.find(c.told) != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1) << logs.all();
  }
  EXPECT_EQ(tempFilesIn(dir.path()), std::vector<std::string>{});
}

// The icon file cannot be written (a folder stands in its place or in its
// temporary file's): logged, no file of its own left behind, and the icon
// still shows in this run.
TEST_F(OtherAppsIconTest, AnIconThatCannotBeSavedIsLoggedAndLeavesNoFile) {
  put("/other-apps/other-apps.xml", listXml({{"a", "A", "icon-a", "", "https://store.test/a"},
                                             {"b", "B", "icon-b", "", "https://store.test/b"}}));
  putIcon("/other-apps/icon-a", 8);
  putIcon("/other-apps/icon-b", 8);
  fs::create_directories(data("icon-a.png") / "in-the-way");
  fs::create_directories(data("icon-b.png.tmp") / "in-the-way");
  makeWorldWithRoot();

  Delivery d = load();
  ASSERT_EQ(d.icons.size(), 2u);
  EXPECT_TRUE(d.icons[0] && d.icons[1]);
  EXPECT_EQ(logs.count("the icon " + data("icon-a.png").string() + " was not written"), 1) << logs.all();
  EXPECT_EQ(logs.count("the icon " + data("icon-b.png").string() + " was not written"), 1) << logs.all();
  EXPECT_TRUE(fs::is_directory(data("icon-a.png") / "in-the-way"));
  EXPECT_FALSE(fs::exists(data("icon-a.png.tmp")));
  EXPECT_FALSE(fs::exists(data("icon-b.png")));
}

}  // namespace
}  // namespace services_test
