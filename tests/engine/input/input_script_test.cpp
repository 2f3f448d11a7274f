// Scripted input: the parser's errors, and playback frame for frame.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "tests/engine/input/InputTrace.h"
#include "tests/support/TestWorld.h"

using engine::Input;
using engine::InputScript;
using engine::Vec2;
using engine::Vec3;
using input_testing::describe;

namespace {

// A parse failure is recorded with its message, and an empty script is returned so that the test
// goes on without dereferencing an empty result.
InputScript parseOrFail(std::string_view text) {
  std::string error;
  auto s = InputScript::parse(text, "test.script", error);
  EXPECT_TRUE(s) << error;
  return s ? *s : InputScript{};
}

// Plays a script in a fresh world at 60 frames a second and gives what Input
// held in each frame.
std::vector<std::string> play(const InputScript& script, int frames) {
  // Nothing carries over between two plays, neither game time nor held fingers, which is what
  // makes the runs comparable.
  testing_support::TestWorld tw;
  Input& in = tw->service<Input>();
  // A camera at the world origin, one unit a pixel, the middle of the screen.
  in.setWorldToScreen([](Vec3 p) { return Vec2{p.x + 512, p.y + 384}; });
  in.play(script);
  std::vector<std::string> out;
  for (int i = 0; i < frames; ++i) {
    // Input is described after the step, so entry i holds frame i + 1.
    tw.step();
    out.push_back(describe(in));
  }
  return out;
}

// Plain times are seconds and a trailing f counts frames. At 60 frames a second 120f equals 2 s,
// so the key, the click and the tilt all fall in frame 120, although they are written in different
// units.
const char* kPlay = R"(# a bit of everything
0.5   tap 0 512,384
1     drag 1 0.1 100,100 160,100 160,130   # 90 pixels in 6 frames
1.5   tap 2 w:0,100 0.3
120f  key back
2     click 10,20
2     tilt 0.3 -0.9 -0.2
2.2   tilt off
)";

}  // namespace

TEST(InputScript, ReplayedTwiceGivesTheSameFrames) {
  InputScript script = parseOrFail(kPlay);
  auto first = play(script, 150);
  auto second = play(script, 150);
  EXPECT_EQ(first, second);

  // Frame n (from 1) runs at game time n/60.
  auto at = [&](int n) { return first[static_cast<size_t>(n - 1)]; };
  EXPECT_EQ(at(29), "");
  // 0.5 s times 60 is frame 30. A tap without a duration is lifted in the very next frame.
  EXPECT_EQ(at(30), "finger 0 began (512.00,384.00) d(0.00,0.00); ");
  EXPECT_EQ(at(31), "finger 0 ended (512.00,384.00) d(0.00,0.00); ");
  EXPECT_EQ(at(32), "");
  // The drag: 15 pixels a frame along the path, lifted at its end.
  EXPECT_EQ(at(60), "finger 1 began (100.00,100.00) d(0.00,0.00); ");
  // The path is 60 + 30 = 90 pixels long and lasts 0.1 s, or 6 frames, hence 15 pixels each. Four
  // steps reach the corner in frame 64, and from frame 65 on the movement is vertical.
  EXPECT_EQ(at(61), "finger 1 moved (115.00,100.00) d(15.00,0.00); ");
  EXPECT_EQ(at(64), "finger 1 moved (160.00,100.00) d(15.00,0.00); ");
  EXPECT_EQ(at(65), "finger 1 moved (160.00,115.00) d(0.00,15.00); ");
  // The last 15 pixels are reported together with the lift, so the end frame carries a delta of
  // its own.
  EXPECT_EQ(at(66), "finger 1 ended (160.00,130.00) d(0.00,15.00); ");
  EXPECT_EQ(at(67), "");
  // A world point through the camera, held for 0.3 s = 18 frames.
  EXPECT_EQ(at(90), "finger 2 began (512.00,484.00) d(0.00,0.00); ");
  // World point (0,100) maps to (0 + 512, 100 + 384). Touched in frame 90 and held for 18 frames,
  // the finger is lifted in frame 108, so frame 107 is the last one at rest.
  EXPECT_EQ(at(107), "finger 2 stationary (512.00,484.00) d(0.00,0.00); ");
  EXPECT_EQ(at(108), "finger 2 ended (512.00,484.00) d(0.00,0.00); ");
  EXPECT_EQ(at(120), "mouse held pressed (10.00,20.00); key back; tilt (0.30,-0.90,-0.20); ");
  EXPECT_EQ(at(121), "mouse released (10.00,20.00); tilt (0.30,-0.90,-0.20); ");
  // 2.2 s is frame 132, and the tilt is already gone in that frame, not in the one after.
  EXPECT_EQ(at(132), "");
}

TEST(InputScript, TimesCountFromWhenTheScriptStarts) {
  testing_support::TestWorld tw;
  Input& in = tw->service<Input>();
  // The world is 100 frames old before the script starts. If times counted from the world's start,
  // both keys would be overdue and fire together.
  tw.step(100);
  in.play(parseOrFail("0 key menu\n2f key left\n"));
  EXPECT_TRUE(in.scriptPlaying());
  tw.step();
  EXPECT_TRUE(in.keyPressed(engine::Key::Menu));
  tw.step();
  EXPECT_TRUE(in.keyPressed(engine::Key::Left));
  // The script stops counting as playing in the frame that delivers its last event.
  EXPECT_FALSE(in.scriptPlaying());
}

TEST(InputScript, WorldPointWithoutACameraIsSkippedWithAWarning) {
  testing_support::TestWorld tw;
  Input& in = tw->service<Input>();
  // No camera mapping is set here. The second line shows that skipping one command does not stop
  // the rest.
  in.play(parseOrFail("0 down 0 w:1,2\n0 down 1 5,5\n"));
  tw.step();
  EXPECT_EQ(describe(in), "finger 1 began (5.00,5.00) d(0.00,0.00); ");
  EXPECT_TRUE(tw.logs().contains("test.script:1: a world point needs a camera"));
}

TEST(InputScript, TheFormatDocumentedInTheHeaderParses) {
  // The example block of InputScript.h, taken from the header itself.
  std::ifstream in(std::string(PROJECT_SOURCE_DIR) + "/engine/input/InputScript.h");
  std::string line, example;
  bool inside = false;
  // Collecting starts after the "// Example:" line and ends at the first line without the deeper
  // indent. The prefix is two slashes and five spaces, so substr(7) leaves the bare script line.
  while (std::getline(in, line)) {
    if (line == "// Example:") inside = true;
    else if (inside && line.rfind("//     ", 0) == 0) example += line.substr(7) + "\n";
    else if (inside) break;
  }
  ASSERT_FALSE(example.empty());
  // The count is tied to the example in the header; adding or removing a command there means
  // changing it here.
  EXPECT_EQ(parseOrFail(example).events().size(), 5u);
}

TEST(InputScript, AMalformedLineIsAnErrorNamingTheLine) {
  struct Case {
    const char* line;
    const char* says;
  } cases[] = {
      {"soon tap 0 1,1", "bad time \"soon\""},
      {"-1 tap 0 1,1", "bad time"},
      {"1.5f tap 0 1,1", "bad time"},
      {"1", "a command is missing"},
      {"1 jump 0", "unknown command \"jump\""},
      {"1 down 0", "down: too few arguments"},
      {"1 down 0 1,1 2,2", "down: too many arguments"},
      {"1 down x 1,1", "bad finger \"x\""},
      {"1 down 100 1,1", "bad finger"},
      {"1 down 0 1;1", "bad point \"1;1\""},
      {"1 down 0 1,1,1", "bad point"},  // a screen point has no z
      {"1 down 0 w:1,", "bad point"},
      {"1 down 0 1,nan", "bad point"},
      {"1 tap 0 1,1 long", "bad duration \"long\""},
      {"1 drag 0 0.5 1,1", "drag: needs a finger, a duration and at least two points"},
      {"1 drag 0 0.5 1,1 z", "bad point \"z\""},
      {"1 mouse press 1,1", "mouse: expected down, up or move, got \"press\""},
      {"1 key space", "unknown key \"space\""},
      {"1 tilt 1 2", "tilt: expected X Y Z, or off"},
      {"1 tilt 1 2 up", "tilt: bad number \"up\""},
  };
  for (const Case& c : cases) {
    // A comment and a blank line come first, so the bad line is the third. The error must say 3,
    // which shows that skipped lines are counted too.
    std::string text = std::string("# header\n\n") + c.line + "\n1 key back\n";
    std::string error;
    auto s = InputScript::parse(text, "play.txt", error);
    EXPECT_FALSE(s) << c.line;
    // rfind with position 0 looks only at the start, so this tests that the message begins with
    // the file name and line.
    EXPECT_EQ(error.rfind("play.txt:3: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.line << " -> " << error;
  }
}

TEST(InputScript, LoadNamesTheFileAndReportsAMissingOne) {
  testing_support::TempDir dir;
  auto path = dir.write("s.txt", "0 key back\n0 key nowhere\n").string();
  std::string error;
  // Load puts the path where parse puts the given name, so errors from disk carry the same
  // "file:line:" prefix.
  EXPECT_FALSE(InputScript::load(path, error));
  EXPECT_EQ(error.rfind(path + ":2: unknown key", 0), 0u) << error;
  EXPECT_FALSE(InputScript::load((dir.path() / "none.txt").string(), error));
  EXPECT_NE(error.find("none.txt: cannot read"), std::string::npos) << error;
}
