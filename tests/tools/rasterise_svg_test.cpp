// The step that draws the vector pictures of the content pack.
#include <gtest/gtest.h>

#include <filesystem>

#include "AtlasReader.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// Runs the CMake script that turns one SVG into a PNG and checks both a good and a broken input.
// The helper passes the paths and the drawing program as -D definitions, which must stand before
// -P for the script to see them. Its result is the run's exit status, with the printed text left
// in output for the failure messages.
int rasterise(const fs::path& svg, const fs::path& png, std::string& output) {
  return tools_test::run(tools_test::quoted(CMAKE_PROGRAM) + " -DSVG=" + tools_test::quoted(svg.string()) +
                             " -DPNG=" + tools_test::quoted(png.string()) + " -DRSVG=" +
                             tools_test::quoted(RSVG_PROGRAM) + " -P " +
                             tools_test::quoted(PROJECT_SOURCE_DIR "/tools/RasteriseSvg.cmake"),
                         output);
}

TEST(RasteriseSvg, DrawsAPictureAtItsOwnSize) {
  testing_support::TempDir dir;
  const fs::path svg = dir.write("box.svg",
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\">"
                                 "<rect x=\"10\" y=\"5\" width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>");
  // Nothing here creates the folder "out", yet the picture must arrive in it.
  const fs::path png = dir.path() / "out" / "box.png";
  std::string output;
  ASSERT_EQ(rasterise(svg, png, output), 0) << output;
  auto p = tools_test::readPng(png);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->width, 30);
  EXPECT_EQ(p->height, 20);
  // The square covers x 10 to 19 and y 5 to 14, so (15, 10) is inside it and (2, 2) must stay
  // transparent.
  EXPECT_EQ(p->at(15, 10)[0], 255);
  EXPECT_EQ(p->at(15, 10)[3], 255);
  EXPECT_EQ(p->at(2, 2)[3], 0);
}

TEST(RasteriseSvg, ABrokenPictureFailsNamingItsFile) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"cut-short.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect "},
      {"not-xml.svg", "a star, drawn later"},
      {"empty.svg", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    const fs::path svg = dir.write(c.name, c.text);
    const fs::path png = dir.path() / "out.png";
    std::string output;
    EXPECT_NE(rasterise(svg, png, output), 0);
    EXPECT_NE(output.find("Broken picture " + svg.string()), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(png));
    // A leftover part file would show that a failed run did not tidy up.
    EXPECT_FALSE(fs::exists(png.string() + ".part"));
  }
}

}  // namespace
