// The step that draws the art marks of a picture with the art kit, so that
// each friend of the story looks the same wherever a picture shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "AtlasReader.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// Runs the script with the configured Python and returns its exit status, with anything it printed
// in output. Each path is quoted on its own, so blanks in a folder name do not split the command.
int drawMarks(const fs::path& in, const fs::path& out, std::string& output) {
  return tools_test::run(tools_test::quoted(PYTHON_PROGRAM) + " " +
                             tools_test::quoted(PROJECT_SOURCE_DIR "/tools/assemble/draw-art-marks.py") + " " +
                             tools_test::quoted(in.string()) + " " + tools_test::quoted(out.string()),
                         output);
}

// A file that cannot be opened reads as an empty string, so callers need a check that expects some
// text.
std::string readText(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ArtMarks, AMarkBecomesTheKitsDrawingAtItsPlace) {
  testing_support::TempDir dir;
  const fs::path svg = dir.write("friends.svg",
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
                                 "<art kind=\"hedgehog\" x=\"50\" y=\"50\" size=\"80\"/>"
                                 "<art kind=\"beaver\" x=\"150\" y=\"50\" size=\"80\" flip=\"1\"/></svg>");
  // Nothing has made the "out" folder yet, so the script has to create it.
  const fs::path drawn = dir.path() / "out" / "friends.svg";
  std::string output;
  ASSERT_EQ(drawMarks(svg, drawn, output), 0) << output;
  const std::string text = readText(drawn);
  // An empty text would pass this check too; the two after it require the drawings to be there.
  EXPECT_EQ(text.find("<art"), std::string::npos) << text;
  EXPECT_NE(text.find("translate(50 50)"), std::string::npos) << text;
  // The mirroring comes after the move, so the flipped friend turns about its own centre and stays
  // at x 150.
  EXPECT_NE(text.find("translate(150 50) scale(-1 1)"), std::string::npos) << text;
  // Drawn, each friend covers its place and leaves the space between them empty.
  const fs::path png = dir.path() / "friends.png";
  ASSERT_EQ(tools_test::run(tools_test::quoted(RSVG_PROGRAM) + " -o " + tools_test::quoted(png.string()) + " " +
                                tools_test::quoted(drawn.string()),
                            output),
            0)
      << output;
  auto p = tools_test::readPng(png);
  ASSERT_TRUE(p);
  // At size 80 the friends centred on 50 and 150 reach to about 90 and from about 110, which
  // leaves x 100 in the gap.
  EXPECT_EQ(p->at(50, 60)[3], 255);
  EXPECT_EQ(p->at(150, 60)[3], 255);
  EXPECT_EQ(p->at(100, 50)[3], 0);
}

TEST(ArtMarks, ABadMarkFailsNamingItsFile) {
  const struct {
    const char* name;
    const char* mark;
  } cases[] = {
      {"unknown-kind.svg", "<art kind=\"dragon\" x=\"5\" y=\"5\" size=\"10\"/>"},
      {"no-size.svg", "<art kind=\"hedgehog\" x=\"5\" y=\"5\"/>"},
      {"bad-number.svg", "<art kind=\"hedgehog\" x=\"five\" y=\"5\" size=\"10\"/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case means that an output file found below can only come from this
    // run.
    testing_support::TempDir dir;
    const fs::path svg = dir.write(
        c.name, std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">") + c.mark + "</svg>");
    const fs::path out = dir.path() / "out.svg";
    std::string output;
    EXPECT_NE(drawMarks(svg, out, output), 0);
    // The message must hold the full input path, not just say what was wrong with the mark.
    EXPECT_NE(output.find(svg.string()), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(out));
  }
}

}  // namespace
