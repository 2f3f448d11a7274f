// No scene shows a text key that the text table could not find: at the intro,
// a few seconds into play, and on the end menu that the level timer brings.
// A scene opened first starts the text store itself, as the consent screen does.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>

#include "engine/render/Canvas.h"
#include "game/data/RecordLocalization.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/sprites/ObjectText.h"
#include "tests/catalogue/VisibleTexts.h"
#include "tests/support/PlayFixture.h"
#include "tests/support/SceneCatalogue.h"

namespace testing_support {
namespace {

using game::RecordLocalization;

class TextsOnScreen : public PlayFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  // The real heads-up display, not the fixture's recording stand-in: its time and counts are texts too.
  void SetUp() override {
    PlayFixture::SetUp();
    std::filesystem::remove(content.path() / "templates/INTERFACE.json");
    newWorld(firstSeed);
  }
  void expectNoMissedKeyShown(const char* when) {
    for (const std::string& shown : missedKeysShown(world()))
      ADD_FAILURE() << GetParam() << ", " << when << ": shows \"" << shown << "\", a key no text table holds";
  }
};

TEST_P(TextsOnScreen, ShowNoMissingKey) {
  game::Game* g = open<game::Game>(GetParam());
  ASSERT_NE(g, nullptr) << GetParam();
  engine::Handle<game::Game> h(g);
  seconds(1.5);  // the fade-in and the intro coming in
  EXPECT_TRUE(RecordLocalization::IsReady()) << "the first screen of the run starts the text store";
  expectNoMissedKeyShown("at the intro");
  startLevel(g);
  wait(3);
  expectNoMissedKeyShown("three seconds into play");
  if (!h || h->timeCopper <= 0) return;
  const double limit = h->timeCopper - h->elapsedTime() + 3;
  for (double waited = 0; h && !h->HasEnded() && waited < limit; waited += 1) wait(1);
  if (!h || !h->HasEnded()) return;
  seconds(1.5);  // the end menu comes in
  expectNoMissedKeyShown("at the end menu");
}

INSTANTIATE_TEST_SUITE_P(Scenes, TextsOnScreen, ::testing::ValuesIn(gameSceneNames()),
                         [](const auto& info) { return paramName(info.param); });

// The caption of a demo's win menu is a key of the packaged table: found
// although no consent screen came first.
class FirstScreenTexts : public PlayFixture {};

TEST_F(FirstScreenTexts, ADemoOpenedFirstFindsThePackagedTexts) {
  ASSERT_FALSE(RecordLocalization::IsReady());
  ASSERT_NE(open<game::Game>("demo-run-competition"), nullptr);
  step();
  ASSERT_TRUE(RecordLocalization::IsReady());
  game::PUBLIC::language = game::Language::Russian;
  EXPECT_NE(RecordLocalization::getStringLoc("overtake").getString(), "overtake");
  EXPECT_TRUE(RecordLocalization::Misses().empty());
}

}  // namespace
}  // namespace testing_support
