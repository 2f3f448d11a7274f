// A whole level played by the real game, headless: the start screen opens a
// level by message, a scripted tap wins it, and going on opens the next level
// of its line. Checked by what the run leaves in its data folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/AnalyticsBackend.h"
#include "engine/io/DataDir.h"
#include "game/data/ACCOUNT.h"
#include "tests/play/GameRun.h"
#include "tests/support/TestWorld.h"

namespace {

using play::runGame;

TEST(PlayLevel, OpenedByMessageWonByATapAndFollowedByTheNextLevel) {
  testing_support::TempDir data;
  const std::string content = PLAY_CONTENT_DIR;
  play::GameRun r = runGame("--headless --fixed-step 0.0166667 --seed 12345 --seconds 11 --content '" + content +
                  "' --content '" + std::string(PROJECT_SOURCE_DIR) + "/content' --scene play-start --data-dir '" + data.path().string() + "' --script '" + content +
                  "/play-level.txt'");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("input script played to its end"), std::string::npos) << r.output;

  engine::io::setDataDir(data.path());
  // The win is in the save file, with the gold time's three stars.
  ASSERT_TRUE(std::filesystem::exists(data.path() / "account.save")) << r.output;
  game::ACCOUNT::Reset();
  EXPECT_EQ(game::ACCOUNT::GetStars("scene-puzzle-1"), 3) << r.output;
  EXPECT_EQ(game::ACCOUNT::GetFailsInRow("scene-puzzle-1"), 0);

  std::vector<std::string> lines;
  for (const auto& e : engine::device::AnalyticsFileBackend::readLog())
    if (e.field == "id" || e.name == "scene-puzzle-1") lines.push_back(e.name + " " + e.field + "=" + e.value);
  const std::vector<std::string> expected = {
      "StartLevel id=",  // the start screen has no level
      "StartLevel id=scene-puzzle-1",
      "LevelComplete id=scene-puzzle-1",
      "scene-puzzle-1 stars=3",
      "scene-puzzle-1 time=0",
      "First-Pass id=scene-puzzle-1",
      "StartLevel id=scene-puzzle-2",
  };
  EXPECT_EQ(lines, expected) << r.output;

  game::ACCOUNT::Reset();
  engine::io::setDataDir({});
}

}  // namespace
