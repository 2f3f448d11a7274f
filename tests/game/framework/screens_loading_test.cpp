// The loading screen: shows "loading" at once on a desktop, begins the load
// of "main" a little over half a second later, shows the progress in percent
// and is replaced by the title screen.
#include <gtest/gtest.h>

#include <set>

#include "game/framework/sprites/ObjectText.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/screens/START.h"
#include "tests/game/framework/screens_fixture.h"

namespace {

using engine::Orientation;
using game::START;
using screens_test::ScreensWorld;

TEST(LoadingScreen, LoadsMainWhileShowingThePercent) {
  ScreensWorld w;
  game::PUBLIC::language = game::Language::Russian;
  ASSERT_TRUE(w.world().loadScene("start"));
  w.step();
  auto* txt = w.world().find("txt")->getComponent<game::ObjectText>();
  EXPECT_EQ(txt->textRus, "ЗАГРУЗКА...");
  EXPECT_EQ(w.world().find("star"), nullptr);  // the turn-the-device hint is gone
  ASSERT_NE(w.world().find("txt-percent"), nullptr);

  // Holds each text once per change, not once per frame, so the list compared below does not
  // depend on how many frames a value stays up.
  std::vector<std::string> shown;
  double firstProgressAt = -1;
  // Taken after the first frame, when the screen already shows its texts, so the delay checked at
  // the end is measured from there.
  const double shownAt = w.world().time();
  // The limit of 5 seconds of world time ends the loop when "main" never arrives; the assertion
  // behind it then reports that.
  while (w.world().find("title-screen") == nullptr && w.world().time() < 5) {
    // Looked up again on every pass, because the object may be gone once the loading screen is
    // being replaced.
    if (engine::Object* p = w.world().find("txt-percent")) {
      const std::string text = p->getComponent<game::ObjectText>()->textRus;
      if (shown.empty() || shown.back() != text) shown.push_back(text);
      // 30% is the first value above zero, so its first sighting shows that the load has begun.
      if (text == "30%" && firstProgressAt < 0) firstProgressAt = w.world().time();
    }
    w.step();
  }
  ASSERT_NE(w.world().find("title-screen"), nullptr) << "\"main\" never replaced the loading screen";
  EXPECT_EQ(w.world().find("loading-screen"), nullptr);
  EXPECT_EQ(shown, (std::vector<std::string>{"0%", "30%", "60%", "100%"}));
  EXPECT_GT(firstProgressAt - shownAt, START::kLoadDelay);
}

TEST(LoadingScreen, PercentTextIsTheNearestWholePercent) {
  // The inputs 0.904 and 0.996 tell rounding from cutting off and from rounding up: 90.4 must give
  // 90% and 99.6 must give 100%, where cutting off would show 99%.
  const std::pair<float, const char*> cases[] = {{0, "0%"}, {0.3f, "30%"}, {0.904f, "90%"}, {0.996f, "100%"}, {1, "100%"}};
  for (const auto& [progress, text] : cases) EXPECT_EQ(START::percentText(progress), text) << progress;
}

TEST(LoadingScreen, OrientationFitsTheDesignAreaOnAndroidOnly) {
  struct Case {
    bool android;
    Orientation held;
    int width, height;
    bool fits;
  };
  // On Android the way the device is held and the shape of the area must agree: a landscape hold
  // needs width above height, and upside-down portrait needs height above width. An unknown hold
  // fails even with a wide area, and equal sides fail because neither is greater.
  const Case cases[] = {
      {false, Orientation::Portrait, 1024, 768, true},  // a desktop never waits
      {false, Orientation::Unknown, 1024, 768, true},
      {true, Orientation::LandscapeLeft, 1024, 768, true},
      {true, Orientation::LandscapeRight, 1024, 768, true},
      {true, Orientation::Portrait, 1024, 768, false},
      {true, Orientation::Unknown, 1024, 768, false},
      {true, Orientation::PortraitUpsideDown, 768, 1024, true},
      {true, Orientation::LandscapeLeft, 768, 1024, false},
      {true, Orientation::LandscapeLeft, 768, 768, false},  // a square area never fits
  };
  for (const Case& c : cases)
    EXPECT_EQ(START::correctRotation(c.android, c.held, c.width, c.height), c.fits)
        << c.android << " " << static_cast<int>(c.held) << " " << c.width << "x" << c.height;
}

}  // namespace
