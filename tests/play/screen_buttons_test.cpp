// Every screen's buttons tapped as a child taps them, by the real executable,
// headless: a point inside each button's picture near its edges, checked by
// the screen it leads to (or what it starts). Then the parental gate played by
// taps, and the block-shape index's tile pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/device/AnalyticsBackend.h"
#include "engine/io/DataDir.h"
#include "tests/play/GameRun.h"
#include "tests/play/PlayShots.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

using play::quoted;

// ---- Running the game -------------------------------------------------------------

struct Walk {
  play::GameRun run;
  std::vector<std::string> screens;
  std::vector<std::string> events;  // analytics, "name field=value"
  fs::path shots;
  int count(const std::string& event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }
  bool says(const std::string& line) const { return run.output.find(line) != std::string::npos; }
};

// One run on the default content plus the test level "scene-0A" (a target
// that wins it, another that fails it) from `scene` (empty: the first start).
Walk walk(const testing_support::TempDir& tmp, const std::string& script, double seconds,
          const std::string& scene = "", const std::string& extra = "") {
  const fs::path scriptFile = tmp.write("walk.txt", script);
  const fs::path data = tmp.path() / "data";
  Walk w;
  w.shots = tmp.path() / "shots";
  w.run = play::runGame("--headless --fixed-step 0.0166667 --seconds " + std::to_string(seconds) + " --content " +
                        quoted(PLAY_CONTENT_DIR) + " --content " + quoted(PROJECT_SOURCE_DIR "/content") +
                        " --content " + quoted(PROJECT_BINARY_DIR "/content") + " --data-dir " +
                        quoted(data.string()) + " --screenshot-scenes " + quoted(w.shots.string()) +
                        " --script " + quoted(scriptFile.string()) + (scene.empty() ? "" : " --scene " + scene) +
                        " " + extra);
  w.screens = play::screensOf(w.shots);
  engine::io::setDataDir(data);
  for (const auto& e : engine::device::AnalyticsFileBackend::readLog())
    w.events.push_back(e.name + " " + e.field + "=" + e.value);
  engine::io::setDataDir({});
  return w;
}

// A screen point of the 1024 by 768 window, from its bottom-left corner, as the scripts take it.
std::string at(double time, double x, double y) {
  char line[64];
  std::snprintf(line, sizeof line, "%.2f tap 0 %d,%d\n", time, static_cast<int>(std::lround(x)),
                static_cast<int>(std::lround(y)));
  return line;
}

// ---- The roads to each screen (times in seconds of game time) ---------------------

// The first start: age 6 on the consent screen's picker, then OK; the title is up by 4.5 s.
const std::string kTitle = at(1.0, 680, 410) + at(1.8, 722, 120);
// The title's levels button: the level index is up by 8 s.
const std::string kIndex = kTitle + at(4.5, 182, 134);
// The title's play button: the first level's intro menu is up by 7.5 s.
const std::string kIntro = kTitle + at(4.5, 512, 414);
// The intro's start: the level plays from about 8.2 s.
const std::string kPlaying = kIntro + at(7.5, 512, 224);
// Its target at once: a three-star win, the win menu is up by 11.5 s.
const std::string kWon = kPlaying + at(9.0, 512, 344);
// Its target after the gold time: a two-star win with the replay button, up by 21.5 s.
const std::string kWonSlowly = kPlaying + at(19.0, 512, 344);
// Its other target: the fail menu is up by 11 s.
const std::string kFailed = kPlaying + at(9.0, 212, 184);
// The heads-up pause button: the pause menu is up by 10.5 s.
const std::string kPaused = kPlaying + at(9.0, 60, 708);
// The level index's back key: the exit menu is up by 9.5 s.
const std::string kExitMenu = kIndex + "8.0 key back\n";
// The index's other-apps button: the screen is up by 11 s.
const std::string kOtherApps = kIndex + at(8.0, 182, 702);
// The index's block-shape button: that index is up by 11.5 s.
const std::string kTetrisIndex = kIndex + at(8.0, 742, 702);
const std::string kPuzzleIndex = kIndex + at(8.0, 852, 702);
const std::string kMemoryIndex = kIndex + at(8.0, 962, 702);

// ---- The table --------------------------------------------------------------------

struct Button {
  double x, y;  // the picture's centre on the screen, from the bottom-left
  double w, h;  // its size on the screen
};

struct Case {
  const char* name;
  std::string road;  // script up to the screen
  double tapAt;
  Button button;
  std::string after;  // script after the tap (what shows that the tap worked)
  double seconds;                    // the last tap's time; the run goes on kSettle more
  std::vector<std::string> screens;  // the screens passed, in order
  std::string event = {};            // an analytics event the walk sends ...
  int times = 1;                     // ... this many times
  std::string logSays = {};          // a line of the run's log
  std::string scene = {};            // the first scene; empty: the first start
};

// Two points per button: near its left edge and near its bottom edge, inside
// even a round picture.
const char* kEdges[] = {"left", "bottom"};
std::pair<double, double> edgePoint(const Button& b, int edge) {
  if (edge == 0) return {b.x - 0.38 * b.w, b.y + 0.15 * b.h};
  return {b.x + 0.15 * b.w, b.y - 0.38 * b.h};
}

// A screen picture of `size` at world (x, y) with the design's camera: 1 unit, 1 pixel.
Button world(double x, double y, double size, double scale = 1) { return {512 + x, 384 + y, size * scale, size * scale}; }

// Time after a walk's last tap for a screen change to end and its picture to be taken.
constexpr double kSettle = 3;

const std::vector<std::string> kFirst = {"gdpr", "main"};
std::vector<std::string> then(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<Case> cases() {
  const std::string level = "scene-0A";
  const std::string started = "StartLevel id=" + level;
  return {
      // The consent screen: an age key of the open picker, then its OK.
      {"ConsentAgeKey", "", 1.0, {427, 412, 72, 72}, at(1.8, 722, 120), 5, kFirst, "age value=3"},
      {"ConsentOk", at(1.0, 680, 410), 1.8, {722, 120, 380, 100}, "", 5, kFirst, "age value=6"},
      // The title.
      {"TitlePlay", kTitle, 4.5, world(0, 30, 240), "", 7, then(kFirst, {level})},
      {"TitleLevels", kTitle, 4.5, world(-330, -250, 132), "", 7, then(kFirst, {"index"})},
      {"TitlePuzzles", kTitle, 4.5, world(-110, -250, 132), "", 7, then(kFirst, {"index-puzzle"})},
      {"TitleBlocks", kTitle, 4.5, world(110, -250, 132), "", 7, then(kFirst, {"index-tetris"})},
      {"TitleMemory", kTitle, 4.5, world(330, -250, 132), "", 7, then(kFirst, {"index-memory"})},
      // The level index.
      {"IndexFirstTile", kIndex, 8.0, {190, 484, 190, 224}, "", 11, then(kFirst, {"index", level})},
      {"IndexOtherApps", kIndex, 8.0, world(-330, 318, 104), "", 11, then(kFirst, {"index", "other-apps"})},
      {"IndexBlocks", kIndex, 8.0, world(230, 318, 104), "", 11, then(kFirst, {"index", "index-tetris"})},
      {"IndexPuzzles", kIndex, 8.0, world(340, 318, 104), "", 11, then(kFirst, {"index", "index-puzzle"})},
      {"IndexMemory", kIndex, 8.0, world(450, 318, 104), "", 11, then(kFirst, {"index", "index-memory"})},
      {"IndexExitDoor", kIndex, 8.0, world(-450, 318, 104), at(9.5, 382, 324), 12, then(kFirst, {"index"}), "", 1,
       "-- Quit --"},
      // The side-line indexes: back to the level index, the first tile.
      {"BlocksIndexBack", kTetrisIndex, 11.5, world(-450, 318, 104), "", 14,
       then(kFirst, {"index", "index-tetris", "index"})},
      {"BlocksIndexFirstTile", kTetrisIndex, 11.5, {190, 484, 190, 224}, "", 14,
       then(kFirst, {"index", "index-tetris", "scene-tetris-1"})},
      {"PuzzlesIndexBack", kPuzzleIndex, 11.5, world(-450, 318, 104), "", 14,
       then(kFirst, {"index", "index-puzzle", "index"})},
      {"MemoryIndexBack", kMemoryIndex, 11.5, world(-450, 318, 104), "", 14,
       then(kFirst, {"index", "index-memory", "index"})},
      // The exit menu: yes quits; close leaves the index working.
      {"ExitYes", kExitMenu, 9.5, world(-130, -60, 136), "", 11, then(kFirst, {"index"}), "", 1, "-- Quit --"},
      {"ExitClose", kExitMenu, 9.5, world(130, -60, 136), at(11.0, 190, 484), 14, then(kFirst, {"index", level})},
      // The intro menu.
      {"IntroStart", kIntro, 7.5, world(0, -160, 136, 1.3), "", 9, then(kFirst, {level}), started},
      {"IntroIndex", kIntro, 7.5, world(-195, -165, 136, 0.8), "", 10, then(kFirst, {level, "index"})},
      // The win menu (with three stars, and with two and its replay button).
      {"WinIndex", kWon, 11.5, world(-200, -175, 136), "", 14, then(kFirst, {level, "index"})},
      {"WinNext", kWon, 11.5, world(200, -175, 136, 1.15), "", 14, then(kFirst, {level, "scene-1"})},
      {"WinReplay", kWonSlowly, 21.5, world(0, -175, 136), at(25.5, 512, 224), 27, then(kFirst, {level}), started, 2},
      // The fail menu.
      {"FailIndex", kFailed, 11.0, world(-150, -175, 136, 0.85), "", 13, then(kFirst, {level, "index"})},
      {"FailReplay", kFailed, 11.0, world(110, -160, 136, 1.25), at(15.0, 512, 224), 17, then(kFirst, {level}),
       started, 2},
      // The pause menu: index, replay, and back to play (the target then wins).
      {"PauseIndex", kPaused, 10.5, world(-180, -60, 136, 0.85), "", 13, then(kFirst, {level, "index"})},
      {"PauseReplay", kPaused, 10.5, world(0, -60, 136, 0.85), at(14.5, 512, 224), 16, then(kFirst, {level}),
       started, 2},
      {"PauseResume", kPaused, 10.5, world(190, -60, 136, 1.15), at(12.0, 512, 344), 13, then(kFirst, {level}),
       "LevelComplete id=" + level},
      // The other-apps screen: close, and a card that opens the gate (its OK then answers).
      {"OtherAppsClose", kOtherApps, 11.0, world(458, 326, 72), "", 13, then(kFirst, {"index", "other-apps", "index"})},
      {"OtherAppsCard", kOtherApps, 11.0, world(-215, -30, 400, 0.9), at(12.5, 662, 114), 13,
       then(kFirst, {"index", "other-apps"}), "", 1, " vs "},
      // The end screen.
      {"EndRestart", "", 2.0, world(-260, -250, 132), "", 4, {"end", level}, "", 1, "", "end"},
      {"EndLevels", "", 2.0, world(0, -250, 132), "", 4, {"end", "index"}, "", 1, "", "end"},
      {"EndOtherGames", "", 2.0, world(260, -250, 132), "", 4, {"end", "other-apps"}, "", 1, "", "end"},
  };
}

struct Point {
  Case c;
  int edge;
};

std::vector<Point> points() {
  std::vector<Point> out;
  for (const Case& c : cases())
    for (int edge = 0; edge < 2; ++edge) out.push_back({c, edge});
  return out;
}

class ScreenButton : public ::testing::TestWithParam<Point> {};

TEST_P(ScreenButton, TakesATapNearTheEdgeOfItsPicture) {
  const Case& c = GetParam().c;
  const auto [x, y] = edgePoint(c.button, GetParam().edge);
  testing_support::TempDir tmp;
  const Walk w = walk(tmp, c.road + at(c.tapAt, x, y) + c.after, c.seconds + kSettle, c.scene);
  ASSERT_EQ(w.run.code, 0) << w.run.output;
  EXPECT_EQ(w.screens, c.screens) << "tapped at " << x << "," << y << "\n" << w.run.output;
  if (!c.event.empty()) {
    EXPECT_EQ(w.count(c.event), c.times) << c.event << "\n" << w.run.output;
  }
  if (!c.logSays.empty()) {
    EXPECT_TRUE(w.says(c.logSays)) << c.logSays << "\n" << w.run.output;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenButton, ::testing::ValuesIn(points()),
                         [](const ::testing::TestParamInfo<Point>& info) {
                           return std::string(info.param.c.name) + "_" + kEdges[info.param.edge];
                         });

// ---- The parental gate ------------------------------------------------------------

// The gate's keys on the screen (it opens in the middle of the other-apps screen).
Button key(int digit) {
  static const std::map<int, std::pair<double, double>> where = {
      {1, {-180, 6}},    {2, {-88, 6}},    {3, {4, 6}},      {4, {-180, -86}}, {5, {-88, -86}},
      {6, {4, -86}},     {7, {-180, -178}}, {8, {-88, -178}}, {9, {4, -178}},   {0, {-88, -270}}};
  return world(where.at(digit).first, where.at(digit).second, 88);
}
const Button kOk = {662, 114, 184, 88};
const Button kClose = world(244, 306, 72);
const Button kFirstCard = world(-215, -30, 400, 0.9);

// The gate's log lines of its OK key, in order: "typed vs answer".
std::vector<std::string> gateLines(const std::string& log) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < log.size()) {
    size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(start, end - start);
    if (line.find(" vs ") != std::string::npos) out.push_back(line);
    start = end + 1;
  }
  return out;
}

std::string answerOf(const std::string& line) { return line.substr(line.find(" vs ") + 4); }

TEST(ParentalGate, PlayedByTaps) {
  // The gate's sums come from the seeded random source: a first walk that
  // answers nothing twice learns them; the second walk is the same up to
  // there. A tap on the gate's panel over the second card must reach nothing
  // behind it (the card would open the gate anew with another sum).
  const std::string seed = "--seed 7";
  const std::string open = kOtherApps + at(11.0, 296, 354);
  const auto [okX, okY] = edgePoint(kOk, 1);
  testing_support::TempDir first;
  const Walk learn = walk(first, open + at(12.5, 700, 400) + at(13.0, okX, okY) + at(14.0, okX, okY), 15, "", seed);
  const std::vector<std::string> learnt = gateLines(learn.run.output);
  ASSERT_EQ(learnt.size(), 2u) << learn.run.output;
  const std::vector<std::string> sums = {answerOf(learnt[0]), answerOf(learnt[1])};
  ASSERT_FALSE(sums[1].empty());

  std::string script = open + at(12.5, 700, 400) + at(13.0, okX, okY);  // wrong: an empty entry
  double t = 13.5;
  int edge = 0;
  for (char digit : sums[1]) {
    const auto [x, y] = edgePoint(key(digit - '0'), edge++ % 2);
    script += at(t, x, y);
    t += 0.5;
  }
  script += at(t, okX, okY);  // right: the store page opens once the gate has closed
  // The gate again: its close button leaves the screen as it was ...
  const auto [closeX, closeY] = edgePoint(kClose, 0);
  script += at(t + 1.5, kFirstCard.x, kFirstCard.y) + at(t + 3, closeX, closeY);
  // ... and the back key on the gate closes the gate and the screen.
  script += at(t + 4.5, kFirstCard.x, kFirstCard.y) + std::to_string(t + 6) + " key back\n";

  testing_support::TempDir second;
  const Walk w = walk(second, script, t + 9, "", seed);
  ASSERT_EQ(w.run.code, 0) << w.run.output;
  const std::vector<std::string> asked = gateLines(w.run.output);
  ASSERT_GE(asked.size(), 2u) << w.run.output;
  EXPECT_EQ(asked[0], " vs " + sums[0]) << "the tap on the panel changed the sum";
  EXPECT_EQ(asked[1], sums[1] + " vs " + sums[1]) << w.run.output;
  EXPECT_EQ(asked.size(), 2u) << "close and back answer nothing\n" << w.run.output;
  int opened = 0;
  for (size_t at = w.run.output.find("openURL: "); at != std::string::npos; at = w.run.output.find("openURL: ", at + 1))
    ++opened;
  EXPECT_EQ(opened, 1) << w.run.output;
  EXPECT_EQ(w.screens, then(kFirst, {"index", "other-apps", "index"})) << w.run.output;
}

// ---- The level texts in English ---------------------------------------------------

TEST(EnglishWalk, IntroWinAndFailMenusShowTheLevelsTexts) {
  // The level table's texts are Russian only: in English the menus show them
  // all the same. The title's English flag first, then the first level.
  const std::string english = kTitle + at(4.0, 280, 718);
  const std::string intro = english + at(4.5, 512, 414);
  const std::string playing = intro + at(7.5, 512, 224);
  struct Menu {
    const char* name;
    std::string script;
    double seconds;
    int top, bottom;  // the rows of the menu's level text, from the top of the picture
  };
  const Menu menus[] = {
      {"intro", intro, 7.5, 280, 400},
      {"win", playing + at(19.0, 512, 344), 21.5, 395, 470},
      {"fail", playing + at(9.0, 212, 184), 10.5, 325, 405},
  };
  for (const Menu& m : menus) {
    SCOPED_TRACE(m.name);
    testing_support::TempDir tmp;
    const fs::path shot = tmp.path() / "menu.png";
    const Walk w = walk(tmp, m.script, m.seconds, "", "--screenshot " + quoted(shot.string()));
    ASSERT_EQ(w.run.code, 0) << w.run.output;
    // Brown letters on the cream panel, across the text's rows between the panel's borders.
    EXPECT_GT(play::darkPixels(shot, 250, m.top, 774, m.bottom, 170), 1000) << w.run.output;
  }
}

// ---- The block-shape index --------------------------------------------------------

TEST(BlockShapeIndex, EveryTilePictureStaysInsideItsTile) {
  testing_support::TempDir tmp;
  const Walk w = walk(tmp, kTitle + at(4.5, 622, 134), 8);
  ASSERT_EQ(w.screens, then(kFirst, {"index-tetris"})) << w.run.output;
  const fs::path shot = w.shots / "03-index-tetris.png";
  // The tiles' centres from the picture's top-left; their pictures sit 32
  // pixels above, 167 by 125. Just outside a picture, inside its tile, every
  // tile shows its own frame, as the first tile (whose picture always fitted) does.
  const std::pair<int, int> tiles[] = {{190, 284}, {404, 284}, {620, 284}, {834, 284}, {190, 544}};
  const std::pair<int, int> margins[] = {{-60, 36}, {0, 36}, {60, 36}, {-20, -103}, {40, -103}};
  for (const auto& [mx, my] : margins) {
    const play::Rgb frame = play::meanColour(shot, tiles[0].first + mx, tiles[0].second + my);
    for (int i = 1; i < 5; ++i) {
      const play::Rgb c = play::meanColour(shot, tiles[i].first + mx, tiles[i].second + my);
      const double d = std::fabs(c.r - frame.r) + std::fabs(c.g - frame.g) + std::fabs(c.b - frame.b);
      EXPECT_LT(d, 30) << "tile " << i + 1 << " at " << mx << "," << my << ": " << c.r << " " << c.g << " " << c.b
                       << " where the first tile shows " << frame.r << " " << frame.g << " " << frame.b;
    }
  }
}

}  // namespace
