// The executable's command line.
#include <gtest/gtest.h>

#include "app/AppOptions.h"
#include "app/SceneShots.h"

using app::parseOptions;

// Checks how parseOptions turns a list of words into AppOptions or a one-line error, and when
// SceneShots asks for a picture. Both are called directly, with no window or world. The error is
// compared before the options are read, since the values mean something only after a clean parse.
TEST(AppOptions, EveryOptionTakesItsValue) {
  auto r = parseOptions({"--headless", "--frames", "12", "--seconds", "2.5", "--fixed-step", "0.02", "--content",
                         "pack", "--scene", "main", "--data-dir", "save", "--script", "play.txt", "--screenshot",
                         "last.png", "--screenshot-every", "3", "shots", "--screenshot-scenes", "screens", "--content-server", "http://127.0.0.1:8080",
                         "--seed", "7", "--debug-lines"});
  ASSERT_EQ(r.error, "");
  const app::AppOptions& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 12);
  EXPECT_DOUBLE_EQ(o.seconds, 2.5);
  EXPECT_DOUBLE_EQ(o.fixedStep, 0.02);
  EXPECT_EQ(o.contentDirs, (std::vector<std::string>{"pack"}));
  EXPECT_EQ(o.scene, "main");
  EXPECT_EQ(o.dataDir, "save");
  EXPECT_EQ(o.script, "play.txt");
  EXPECT_EQ(o.screenshot, "last.png");
  // This option takes two words: "3" becomes the interval and "shots" the folder.
  EXPECT_EQ(o.screenshotEvery, 3);
  EXPECT_EQ(o.screenshotDir, "shots");
  EXPECT_EQ(o.sceneShotDir, "screens");
  EXPECT_EQ(o.contentServer, "http://127.0.0.1:8080");
  EXPECT_EQ(o.seed, 7u);
  EXPECT_TRUE(o.debugLines);

  auto plain = parseOptions({});
  EXPECT_EQ(plain.error, "");
  EXPECT_FALSE(plain.options.headless);
  // The value -1 stands for no --frames given; a negative count on the command line is refused, as
  // the "-3" row below shows, so the two cannot be confused.
  EXPECT_EQ(plain.options.frames, -1);
  EXPECT_FALSE(plain.options.debugLines);
}

// Each row must match the whole message, quoted value included. The "nan" row matters because
// every ordering comparison with NaN is false, so a range test that only looks for values too low
// or too high would let it through. With --screenshot-every, "5" alone is a good interval but
// lacks its folder, while "0" with a folder fails on the interval.
TEST(AppOptions, BadCommandLinesGiveOneLineNamingTheOption) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--fly"}, "unknown option \"--fly\""},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "ten"}, "--frames: expected a whole number, got \"ten\""},
      {{"--frames", "-3"}, "--frames: expected a whole number, got \"-3\""},
      {{"--seconds", "0"}, "--seconds: expected a positive number, got \"0\""},
      {{"--fixed-step", "2"}, "--fixed-step: expected seconds between 0 and 1, got \"2\""},
      {{"--fixed-step", "nan"}, "--fixed-step: expected seconds between 0 and 1, got \"nan\""},
      {{"--screenshot-every", "0", "dir"}, "--screenshot-every: expected a whole number above 0, got \"0\""},
      {{"--screenshot-every", "5"}, "--screenshot-every needs a value"},
      {{"--script"}, "--script needs a value"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--content-server"}, "--content-server needs a value"},
      {{"--seed", "x"}, "--seed: expected a whole number, got \"x\""},
  };
  for (const Case& c : cases) {
    auto r = parseOptions(c.args);
    EXPECT_EQ(r.error, c.error) << c.args[0];
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

// With a delay of 3, the four-frame visits to "start" and "index" each give one picture, and the
// two-frame visit to "main" gives none. File numbers count pictures, not visits, so the skipped
// visit leaves no gap: "index" is 02 and the later "main" is 03.
TEST(SceneShots, OnePicturePerSceneVisitOnceItHasFadedIn) {
  app::SceneShots shots("out", 3);
  std::vector<std::string> taken;
  // Frames 1-4 on "start", 5-6 on "main" (left before its picture was due),
  // then "index" and "main" again.
  const std::vector<std::string> scenes = {"start", "start", "start", "start", "main", "main",
                                           "index", "index", "index", "index", "main", "main", "main", "main"};
  // Frames are numbered from 1, so index 0 is passed as frame 1.
  for (size_t i = 0; i < scenes.size(); ++i)
    if (auto f = shots.afterFrame(scenes[i], static_cast<int>(i) + 1)) taken.push_back(*f);
  EXPECT_EQ(taken, (std::vector<std::string>{"out/01-start.png", "out/02-index.png", "out/03-main.png"}));

  // An empty folder name turns the pictures off, even for a scene that stays nine frames, well
  // past the delay.
  app::SceneShots off("", 3);
  for (int f = 1; f < 10; ++f) EXPECT_FALSE(off.afterFrame("start", f));
}
