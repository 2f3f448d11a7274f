// The movies as a player sees them, in headless pictures of the real
// executable: the video screen's movie, and a level's movie from the content
// server after its win menu's "next". The test movie is twice as wide as high,
// its left half red and its right half blue; filling the 1024 by 768 screen
// while keeping its shape, it shows red left of the middle and blue right of
// it, from the top of the screen to the bottom.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/play/GameRun.h"
#include "tests/play/PlayShots.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

using play::meanColour;
using play::quoted;
using play::Rgb;

// Picture points (from the top-left) and the colour the movie gives each.
struct Probe {
  int x, y;
  bool red;  // else blue
};
const Probe kProbes[] = {{256, 384, true}, {768, 384, false}, {200, 12, true}, {824, 756, false}};

bool isRed(const Rgb& c) { return c.r > 200 && c.g < 60 && c.b < 60; }
bool isBlue(const Rgb& c) { return c.b > 200 && c.r < 60 && c.g < 60; }

// What a picture shows at the probes, for the failure messages.
std::string describe(const fs::path& png) {
  std::ostringstream out;
  for (const Probe& p : kProbes) {
    const Rgb c = meanColour(png, p.x, p.y);
    out << " (" << p.x << "," << p.y << ")=" << int(c.r) << "/" << int(c.g) << "/" << int(c.b);
  }
  return png.filename().string() + out.str();
}

// The movie covers the whole picture.
bool showsTheMovie(const fs::path& png) {
  for (const Probe& p : kProbes) {
    const Rgb c = meanColour(png, p.x, p.y);
    if (p.red ? !isRed(c) : !isBlue(c)) return false;
  }
  return true;
}

// Nothing of the movie is left on the picture.
bool showsNoMovie(const fs::path& png) {
  for (const Probe& p : kProbes) {
    const Rgb c = meanColour(png, p.x, p.y);
    if (isRed(c) || isBlue(c)) return false;
  }
  return true;
}

fs::path frame(const fs::path& dir, int n) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06d.png", n);
  return dir / name;
}

constexpr int kEvery = 10;  // frames between the pictures of a run
// The movie runs two seconds, 120 frames: 12 pictures, 11 when its first
// frame falls just after a picture.
constexpr size_t kMoviePictures = 11;

// The frames whose pictures show the movie, in order. Opening a movie takes
// frames of its own (a server answers when it does), so where it begins is
// found, not fixed.
std::vector<int> movieFrames(const fs::path& dir, int last) {
  std::vector<int> out;
  for (int n = kEvery; n <= last; n += kEvery)
    if (fs::exists(frame(dir, n)) && showsTheMovie(frame(dir, n))) out.push_back(n);
  return out;
}

// The movie showed once, unbroken, for its whole length, after `after`.
::testing::AssertionResult playedOnceWhole(const std::vector<int>& shown, int after) {
  if (shown.size() < kMoviePictures)
    return ::testing::AssertionFailure() << "the movie showed in " << shown.size() << " pictures";
  if (shown.front() <= after) return ::testing::AssertionFailure() << "the movie showed at frame " << shown.front();
  if (shown.back() - shown.front() != kEvery * static_cast<int>(shown.size() - 1))
    return ::testing::AssertionFailure() << "the movie went away and came back";
  return ::testing::AssertionSuccess();
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The run's options on the default content, after the given content folders.
std::string runArgs(const std::vector<std::string>& contentFirst, const fs::path& data, double seconds) {
  std::string args = "--headless --fixed-step 0.0166667 --seed 12345 --seconds " + std::to_string(seconds);
  for (const std::string& dir : contentFirst) args += " --content " + quoted(dir);
  return args + " --content " + quoted(PROJECT_SOURCE_DIR "/content") + " --content " +
         quoted(PROJECT_BINARY_DIR "/content") + " --data-dir " + quoted(data.string());
}

TEST(Movies, TheVideoScreenShowsItsMovieFullScreenAndThenTheScreenBehindIt) {
  testing_support::TempDir tmp;
  // The screen with a movie that cannot be read: it ends at once and the screen stays as it is.
  tmp.write("unreadable/pompolini-1.mp4", "not a movie");
  const fs::path behind = tmp.path() / "behind.png";
  const play::GameRun plain = play::runGame(runArgs({(tmp.path() / "unreadable").string()}, tmp.path() / "data-1", 5) +
                                            " --scene video --screenshot " + quoted(behind.string()));
  ASSERT_EQ(plain.code, 0) << plain.output;
  ASSERT_NE(plain.output.find("video: cannot open"), std::string::npos) << plain.output;
  ASSERT_TRUE(showsNoMovie(behind)) << describe(behind);

  // The screen with the test movie: it fades in (about a second), then plays
  // the movie for two seconds while the screen waits behind it.
  const fs::path frames = tmp.path() / "frames", last = tmp.path() / "last.png";
  const play::GameRun r =
      play::runGame(runArgs({PLAY_MOVIE_CONTENT_DIR}, tmp.path() / "data-2", 5) + " --scene video --screenshot-every " +
                    std::to_string(kEvery) + " " + quoted(frames.string()) + " --screenshot " + quoted(last.string()));
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("play video"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("video: cannot open"), std::string::npos) << r.output;
  const std::vector<int> shown = movieFrames(frames, 600);
  ASSERT_TRUE(playedOnceWhole(shown, 30)) << r.output;
  EXPECT_TRUE(showsNoMovie(frame(frames, shown.front() - kEvery))) << describe(frame(frames, shown.front() - kEvery));
  // After the movie the screen is back as it stood.
  EXPECT_TRUE(showsNoMovie(frame(frames, shown.back() + kEvery))) << describe(frame(frames, shown.back() + kEvery));
  ASSERT_TRUE(showsNoMovie(last)) << describe(last);
  for (const Probe& p : kProbes) {
    const Rgb got = meanColour(last, p.x, p.y), want = meanColour(behind, p.x, p.y);
    EXPECT_NEAR(got.r, want.r, 3) << p.x << "," << p.y;
    EXPECT_NEAR(got.g, want.g, 3) << p.x << "," << p.y;
    EXPECT_NEAR(got.b, want.b, 3) << p.x << "," << p.y;
  }
}

TEST(Movies, ALevelsMovieFromTheContentServerPlaysAfterNextAndThenTheNextLevelOpens) {
  // The first level of the main line carries the content server's movie 1.
  const std::string movie = readFile(PLAY_MOVIE);
  ASSERT_FALSE(movie.empty());
  std::atomic<int> movieAnswers{0};
  httplib::Server server;
  server.Get("/video/Candorama/1.mp4", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(movie, "video/mp4");
    ++movieAnswers;
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  testing_support::TempDir tmp;
  const fs::path frames = tmp.path() / "frames", shots = tmp.path() / "shots";
  const play::GameRun r = play::runGame(
      runArgs({PLAY_CONTENT_DIR}, tmp.path() / "data", 17) + " --content-server http://127.0.0.1:" +
      std::to_string(port) + " --script " + quoted(PLAY_CONTENT_DIR "/level-movie.txt") + " --screenshot-every " +
      std::to_string(kEvery) + " " + quoted(frames.string()) + " --screenshot-scenes " + quoted(shots.string()));
  server.stop();
  serving.join();
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("input script played to its end"), std::string::npos) << r.output;
  EXPECT_EQ(movieAnswers.load(), 1) << r.output;
  EXPECT_EQ(r.output.find("video: cannot open"), std::string::npos) << r.output;
  // "next" at 11.5 s (frame 690, the win menu); the level closes behind the
  // darkness, then its movie plays.
  EXPECT_TRUE(showsNoMovie(frame(frames, 690))) << "the win menu: " << describe(frame(frames, 690));
  const std::vector<int> shown = movieFrames(frames, 3000);
  ASSERT_TRUE(playedOnceWhole(shown, 690)) << r.output;
  // The next level opens when the movie has ended: its picture, taken once it
  // has faded in, shows the level, and no picture after the movie shows the movie.
  EXPECT_EQ(play::screensOf(shots), (std::vector<std::string>{"gdpr", "main", "scene-0A", "scene-1"})) << r.output;
  const fs::path next = shots / "04-scene-1.png";
  EXPECT_TRUE(showsNoMovie(next)) << describe(next);
  EXPECT_TRUE(showsNoMovie(frame(frames, shown.back() + kEvery))) << describe(frame(frames, shown.back() + kEvery));
}

}  // namespace
