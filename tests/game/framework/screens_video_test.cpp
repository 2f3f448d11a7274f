// The video screen: plays the app's movie once it has faded in, starts no
// level, and its scene's close button leads to the index.
#include <gtest/gtest.h>

#include "tests/game/framework/screens_fixture.h"

namespace {

using screens_test::ScreensWorld;

TEST(VideoScreen, PlaysTheMovieAndClosesToTheIndex) {
  ScreensWorld w;
  ASSERT_TRUE(w.world().loadScene("video"));
  w.run(1.5);
  EXPECT_EQ(w.tw->logs().count("play video"), 1);
  EXPECT_EQ(w.countEventsNamed("StartLevel"), 0);
  w.tap("button-close");
  EXPECT_EQ(w.runUntilOpened(), std::vector<std::string>{"index"});
}

}  // namespace
