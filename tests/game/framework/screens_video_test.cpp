// The video screen: plays the app's movie once it has faded in, starts no
// level, and its scene's close button leads to the index. The movie comes
// with the content: it opens and its first picture is a picture, not a blank.
#include <gtest/gtest.h>

#include <set>

#include "engine/video/MoviePlayer.h"
#include "engine/video/VideoSink.h"
#include "tests/game/framework/screens_fixture.h"

namespace {

using screens_test::ScreensWorld;

// Keeps the first picture's size and how many different colours a row across its middle has.
struct FirstPicture : engine::VideoSink {
  int shown = 0, width = 0, height = 0;
  size_t colours = 0;
  void showFrame(const engine::VideoFrame& f) override {
    if (shown++ > 0) return;
    width = f.width;
    height = f.height;
    std::set<uint32_t> seen;
    const uint8_t* row = f.rgba + static_cast<size_t>(f.stride) * static_cast<size_t>(f.height / 2);
    for (int x = 0; x < f.width; ++x) {
      const uint8_t* p = row + 4 * x;
      seen.insert(uint32_t(p[0] >> 4) << 8 | uint32_t(p[1] >> 4) << 4 | uint32_t(p[2] >> 4));
    }
    colours = seen.size();
  }
};

TEST(VideoScreen, PlaysTheMovieAndClosesToTheIndex) {
  ScreensWorld w;
  FirstPicture sink;
  w.world().service<engine::MoviePlayer>().setSink(&sink);
  ASSERT_TRUE(w.world().loadScene("video"));
  w.run(1.5);
  EXPECT_EQ(w.tw->logs().count("play video"), 1);
  EXPECT_EQ(w.tw->logs().count("video: cannot open"), 0);
  EXPECT_EQ(w.countEventsNamed("StartLevel"), 0);
  ASSERT_GE(sink.shown, 1) << "the app's movie showed no picture";
  EXPECT_EQ(sink.width, 640);
  EXPECT_EQ(sink.height, 480);
  EXPECT_GE(sink.colours, 4u) << "the first picture is a blank";
  w.run(5);
  EXPECT_FALSE(w.world().service<engine::MoviePlayer>().isPlaying()) << "the movie is a few seconds long";
  w.world().service<engine::MoviePlayer>().setSink(nullptr);
  w.tap("button-close");
  EXPECT_EQ(w.runUntilOpened(), std::vector<std::string>{"index"});
}

}  // namespace
