/*
 * Plays short movies through the MoviePlayer service of a test world and checks what comes out:
 * end callbacks, decoded frames, log lines and the pictures handed to a sink. A movie is started
 * with play() and advances only as the world is stepped, so each test steps until isPlaying()
 * turns false and then looks at the counts. Sources are a local file, a loopback web server and a
 * path that does not exist. The last test checks on its own the arithmetic that fits a movie to
 * the screen.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/video/MoviePlayer.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/support/TestWorld.h"
#include "tests/support/WaitUntil.h"

using engine::MoviePlayer;
using testing_support::TestWorld;

namespace {

// Stands in for the screen: it counts the begin and end calls, so a doubled or lost one shows, and
// keeps the time of each frame.
struct Recorder : engine::VideoSink {
  int begun = 0, ended = 0;
  int width = 0, height = 0;
  std::vector<double> times;
  uint8_t firstPixel[4] = {0, 0, 0, 0};
  void beginMovie(int w, int h) override {
    ++begun;
    width = w;
    height = h;
  }
  void showFrame(const engine::VideoFrame& f) override {
    // The times are empty only before the first frame, so this test must come before the push.
    // Four bytes are one RGBA pixel, the first of the picture.
    if (times.empty()) std::copy(f.rgba, f.rgba + 4, firstPixel);
    times.push_back(f.time);
  }
  void endMovie() override { ++ended; }
};

// Steps until the movie ends (at most 10 s of game time).
void playOut(TestWorld& tw, MoviePlayer& player) {
  // The limit keeps a movie that never ends from hanging the run. The loop then just stops, so
  // callers check the outcome themselves.
  for (int i = 0; i < 600 && player.isPlaying(); ++i) tw.step();
}

TEST(MoviePlayer, PlaysAGeneratedMovieToItsEndHeadless) {
  TestWorld tw;
  auto& player = tw->service<MoviePlayer>();
  int ends = 0;
  player.play(TEST_MOVIE, [&] { ++ends; });
  EXPECT_TRUE(player.isPlaying());
  const double start = tw->time();
  playOut(tw, player);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(player.framesDecoded(), 10);
  // Ten pictures a tenth of a second apart make one second of game time.
  EXPECT_NEAR(tw->time() - start, 1.0, 0.1);  // modal for the movie's own length
  EXPECT_EQ(tw.logs().count(engine::log::Level::Error), 0);
}

TEST(MoviePlayer, SinkGetsEveryPictureInRgbaAtItsTime) {
  TestWorld tw;
  auto& player = tw->service<MoviePlayer>();
  Recorder sink;
  player.setSink(&sink);
  player.play(TEST_MOVIE);
  playOut(tw, player);
  EXPECT_EQ(sink.begun, 1);
  EXPECT_EQ(sink.ended, 1);
  EXPECT_EQ(sink.width, 64);
  EXPECT_EQ(sink.height, 48);
  ASSERT_EQ(sink.times.size(), 10u);
  EXPECT_EQ(sink.times[0], 0.0);
  for (size_t i = 1; i < sink.times.size(); ++i) EXPECT_NEAR(sink.times[i] - sink.times[i - 1], 0.1, 1e-6);
  // Video coding shifts colours slightly, so red is checked by ranges. Alpha must be exactly
  // opaque.
  EXPECT_GT(sink.firstPixel[0], 200);  // red
  EXPECT_LT(sink.firstPixel[1], 40);
  EXPECT_LT(sink.firstPixel[2], 40);
  EXPECT_EQ(sink.firstPixel[3], 255);
}

TEST(MoviePlayer, PlaysFromAWebAddress) {
  std::ifstream in(TEST_MOVIE, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string body = bytes.str();
  testing_support::LoopbackServer server;
  // The handler captures the body by reference. The body is declared before the server and so
  // outlives it.
  server.routes().Get("/video/1.mp4",
                      [&](const httplib::Request&, httplib::Response& res) { res.set_content(body, "video/mp4"); });
  ASSERT_TRUE(server.start());

  TestWorld tw;
  auto& player = tw->service<MoviePlayer>();
  int ends = 0;
  player.play(server.url("/video/1.mp4"), [&] { ++ends; });
  // Allows more steps than playOut, as the bytes arrive over a real connection.
  for (int i = 0; i < 2000 && player.isPlaying(); ++i) tw.step();
  server.stop();
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(player.framesDecoded(), 10);
  EXPECT_EQ(tw.logs().count(engine::log::Level::Error), 0);
}

TEST(MoviePlayer, MovieThatCannotBeOpenedLogsOneLineAndEndsAtOnce) {
  TestWorld tw;
  auto& player = tw->service<MoviePlayer>();
  int ends = 0;
  player.play("/nonexistent/none.mp4", [&] { ++ends; });
  EXPECT_EQ(ends, 0);  // never inside the call that started it
  // The opening fails on its own thread; the player ends at the first frame
  // that sees it, however long the machine takes to get there.
  EXPECT_TRUE(testing_support::waitUntil([&] { return !player.isPlaying(); }, [&] { tw.step(); }));
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(tw.logs().count("video: cannot open"), 1);
}

TEST(MoviePlayer, TapEndsOnlyAMovieThatAllowsIt) {
  TestWorld tw;
  auto& player = tw->service<MoviePlayer>();
  int ends = 0;
  player.play(TEST_MOVIE, [&] { ++ends; });
  tw.step(3);
  player.tap();
  tw.step();
  EXPECT_TRUE(player.isPlaying());
  // Starting a second movie replaces the first. Adding 10 instead of 1 lets one counter tell the
  // two callbacks apart: 1 means only the first ended, 11 that each ended once.
  player.play(TEST_MOVIE, [&] { ends += 10; }, {.tapToSkip = true});
  EXPECT_EQ(ends, 0);
  tw.step(3);
  EXPECT_EQ(ends, 1);  // the replaced movie's end came at the next update
  player.tap();
  tw.step();
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(ends, 11);
}

TEST(AspectFill, FillsTheScreenKeepingTheShape) {
  struct Row {
    int mw, mh, sw, sh;
    engine::Rect r;
  } rows[] = {
      {1920, 1080, 1024, 768, {-170.6667f, 0, 1365.3334f, 768}},
      {640, 480, 1024, 768, {0, 0, 1024, 768}},
      {480, 640, 1024, 768, {0, -298.6667f, 1024, 1365.3334f}},
      {0, 0, 1024, 768, {0, 0, 1024, 768}},
  };
  for (const Row& r : rows) {
    // The larger of the two scales wins, so the movie covers the screen and the excess is cut
    // evenly. For 1920 by 1080 on 1024 by 768 that is 768 / 1080 = 0.711: the width becomes
    // 1365.33 and x is (1024 - 1365.33) / 2 = -170.67. A movie of size zero gets the whole screen.
    engine::Rect got = engine::aspectFill(r.mw, r.mh, r.sw, r.sh);
    EXPECT_NEAR(got.x, r.r.x, 1e-3);
    EXPECT_NEAR(got.y, r.r.y, 1e-3);
    EXPECT_NEAR(got.width, r.r.width, 1e-3);
    EXPECT_NEAR(got.height, r.r.height, 1e-3);
  }
}

}  // namespace
