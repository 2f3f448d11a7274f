// What the build made of the content pack's own sources.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "AtlasReader.h"

namespace {

namespace fs = std::filesystem;

// Checks the finished content folder in the build tree against the sources it was made from. For
// each picture folder the first test reads the material file of the same name, follows it to the
// atlas description and texture, and compares each frame, pixel by pixel, with the picture drawn
// on its own in the work folder. The second goes from each sound recipe to the sound it names.
// Both tests only read, so the content has to be built before they run.
const fs::path kSources = fs::path(PROJECT_SOURCE_DIR) / "content";
const fs::path kContent = fs::path(PROJECT_BINARY_DIR) / "content";
const fs::path kDrawn = fs::path(PROJECT_BINARY_DIR) / "content-work" / "pictures";

// The size comparison keeps the subtraction from wrapping on short names and, being strict, leaves
// out a file called just ".svg". Directory order is unspecified, so sorting keeps runs alike.
std::vector<fs::path> filesIn(const fs::path& folder, const std::string& ending) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
      out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ContentPack, EveryPictureIsInItsAtlasAsDrawn) {
  ASSERT_TRUE(fs::is_directory(kSources / "pictures"));
  for (const auto& folder : fs::directory_iterator(kSources / "pictures")) {
    if (!folder.is_directory()) continue;
    const std::string atlas = folder.path().filename().string();
    SCOPED_TRACE(atlas);
    std::ifstream file(kContent / "materials" / (atlas + ".json"));
    ASSERT_TRUE(file) << "no material file";
    // With exceptions off, broken JSON gives a discarded value, which is no object and so stops at
    // the next assertion.
    const nlohmann::json mat = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(mat.is_object());
    std::string error;
    auto frames = tools_test::readAtlas(kContent / mat.value("atlas", ""), error);
    ASSERT_TRUE(frames) << error;
    auto texture = tools_test::readPng(kContent / mat.value("texture", ""));
    ASSERT_TRUE(texture);

    const std::vector<fs::path> svgs = filesIn(folder.path(), ".svg");
    // Equal counts, together with the lookup of each name below, prove that the atlas holds no
    // frame without an SVG.
    EXPECT_EQ(frames->size(), svgs.size());
    for (const fs::path& svg : svgs) {
      const std::string name = svg.stem().string() + ".png";
      SCOPED_TRACE(name);
      ASSERT_TRUE(frames->count(name));
      auto drawn = tools_test::readPng(kDrawn / atlas / name);
      ASSERT_TRUE(drawn);
      const tools_test::Picture back = tools_test::rebuild(*texture, frames->at(name));
      ASSERT_EQ(back.width, drawn->width);
      ASSERT_EQ(back.height, drawn->height);
      int wrong = 0;
      for (int y = 0; y < back.height; ++y)
        for (int x = 0; x < back.width; ++x) {
          const std::uint8_t *a = back.at(x, y), *b = drawn->at(x, y);
          // Where the drawn pixel is fully transparent only alpha counts, because the packer gives
          // such pixels their neighbours' colour; elsewhere all four bytes must match.
          wrong += b[3] == 0 ? a[3] != 0 : !std::equal(a, a + 4, b);
        }
      EXPECT_EQ(wrong, 0);
      // A Russian variant replaces its English picture, which must exist.
      const std::string stem = svg.stem().string();
      // "star-ru" needs "star.png" in the same atlas.
      if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, "-ru") == 0) {
        EXPECT_TRUE(frames->count(stem.substr(0, stem.size() - 3) + ".png")) << "no English picture";
      }
    }
  }
}

TEST(ContentPack, EverySoundRecipeMadeItsSound) {
  const std::vector<fs::path> recipes = filesIn(kSources / "sounds", ".lavfi");
  ASSERT_FALSE(recipes.empty());
  for (const fs::path& recipe : recipes) {
    const fs::path sound = kContent / "sounds" / recipe.stem();  // tap.wav.lavfi makes sounds/tap.wav
    SCOPED_TRACE(sound.string());
    std::ifstream in(sound, std::ios::binary);
    ASSERT_TRUE(in);
    std::string head(4, '\0');
    in.read(head.data(), 4);
    // Any ending other than ".ogg" is expected to be a RIFF file.
    EXPECT_EQ(head, sound.extension() == ".ogg" ? "OggS" : "RIFF");
    EXPECT_GT(fs::file_size(sound), 1000u);
  }
  // The shell's own effects.
  for (const char* name : {"tap.wav", "win.wav", "fail.wav", "start.wav"})
    EXPECT_TRUE(fs::exists(kContent / "sounds" / name)) << name;
}

}  // namespace
