// Debug lines: recorded with their colour and time, gone when their time is up,
// and drawn over the frame only when drawing is switched on.
#include <gtest/gtest.h>

#include "engine/render/DebugLines.h"
#include "tests/engine/render/RenderScene.h"

using namespace engine;
using namespace render_test;

namespace {

TEST(DebugLines, ATimedLineIsRecordedAndShownForItsTime) {
  testing_support::TestWorld tw(std::vector<std::filesystem::path>{});
  auto& lines = tw->service<DebugLines>();
  lines.line({0, 0, 0}, {100, 0, 0}, kRed, 0.5);
  lines.line({0, 0, 0}, {0, 100, 0}, kGreen);  // this frame only
  ASSERT_EQ(lines.recorded().size(), 2u);
  EXPECT_EQ(lines.recorded()[0].to, Vec3(100, 0, 0));
  EXPECT_EQ(lines.recorded()[0].color, kRed);
  EXPECT_EQ(lines.current().size(), 2u);
  tw.step();
  ASSERT_EQ(lines.current().size(), 1u) << "the frame's line is gone";
  EXPECT_EQ(lines.current()[0].color, kRed);
  tw.run(0.5);
  EXPECT_TRUE(lines.current().empty());
  EXPECT_EQ(lines.recorded().size(), 2u) << "the record keeps them";
  lines.line({0, 0, 0}, {1, 1, 1}, kBlue, -3);  // a bad time shows one frame
  EXPECT_EQ(lines.current().size(), 1u);
}

TEST(DebugLines, DrawnOverTheFrameOnlyWhenSwitchedOn) {
  RenderScene s(320, 240);
  s.quad("backdrop", {0, 0, 0}, {600, 600}, s.solid(kBlue));
  auto& lines = s.world().service<DebugLines>();
  auto drawLine = [&] { lines.line({-300, 10, 0}, {300, 10, 0}, kRed, 10); };
  drawLine();
  s.frame();
  EXPECT_TRUE(near(s.atWorld({0, 10}), kBlue)) << "recorded, not drawn";
  lines.setDrawing(true);
  s.frame();
  EXPECT_TRUE(near(s.atWorld({0, 10}), kRed)) << "over the sprites";
  EXPECT_TRUE(near(s.atWorld({50, 10}), kRed));
  EXPECT_TRUE(near(s.atWorld({0, 100}), kBlue));
}

}  // namespace
