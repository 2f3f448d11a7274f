// The shared lookups by the names the scenes use, and what they do when a
// scene lacks what they look for.
#include "game/games/common/Lookups.h"

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "game/framework/ObjBase.h"
#include "game/framework/ProgressBar.h"
#include "tests/support/PlayFixture.h"

namespace {

using game::Lookups;

// Scenes are given as JSON inside each test, so what is present or lacking can be read next to the
// expectations about it.
class LookupsTest : public testing_support::PlayFixture {
 protected:
  // Answers nullptr both when the scene has no object named "game" and when that object has no
  // ObjBase, so a test must assert the result before it dereferences it.
  game::ObjBase* load(const char* json) {
    tw->load(json);
    engine::Object* o = world().find("game");
    return o ? o->getComponent<game::ObjBase>() : nullptr;
  }
};

// The bars sit one level down, under "hud", so a search of the direct children alone would miss
// them. One bar's name also begins with the other's, which catches a match by prefix.
TEST_F(LookupsTest, FindsTheBarsAndSortsTheContainerByTheNumbersInTheNames) {
  game::ObjBase* g = load(R"({"objects": [{"name": "game", "components": [{"type": "ObjBase"}], "children": [
    {"name": "hud", "children": [{"name": "PROGRESS", "components": [{"type": "ProgressBar"}]},
                                 {"name": "PROGRESS-FAIL", "components": [{"type": "ProgressBar"}]}]},
    {"name": "ITEMS", "children": [{"name": "item-10"}, {"name": "item-2"}, {"name": "item-1"}]}]}]})");
  ASSERT_TRUE(g);
  ASSERT_TRUE(Lookups::progressBar(*g));
  EXPECT_EQ(Lookups::progressBar(*g)->object().name(), "PROGRESS");
  ASSERT_TRUE(Lookups::failBar(*g));
  EXPECT_EQ(Lookups::failBar(*g)->object().name(), "PROGRESS-FAIL");
  std::vector<std::string> names;
  // The scene lists 10, 2, 1 and a plain text sort would give item-1, item-10, item-2, so only an
  // order by number passes.
  for (engine::Object* o : Lookups::sortedContainer(*g, "ITEMS")) names.push_back(o->name());
  EXPECT_EQ(names, (std::vector<std::string>{"item-1", "item-2", "item-10"}));
}

TEST_F(LookupsTest, WhatIsMissingIsLoggedOnceAndAnswersNothing) {
  game::ObjBase* g = load(R"({"objects": [{"name": "game", "components": [{"type": "ObjBase"}], "children": [
    {"name": "PROGRESS"}]}]})");
  ASSERT_TRUE(g);
  // Drops whatever loading the scene logged, so the counts below cover the lookups alone.
  tw->logs().clear();
  EXPECT_EQ(Lookups::progressBar(*g), nullptr) << "an object without a bar";
  EXPECT_EQ(Lookups::failBar(*g), nullptr);
  EXPECT_TRUE(Lookups::sortedContainer(*g, "ITEMS").empty());
  // The second round repeats both calls with the same field names; the counts of 1 below hold only
  // if a repeat stays silent.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Lookups::playRequired(*g, std::vector<engine::SoundRef>{}, "onWinAudios"), nullptr);
    Lookups::playRequired(*g, std::vector<engine::ClipRef>{}, "onWinClips");
  }
  EXPECT_EQ(tw->logs().count("\"onWinAudios\" is empty"), 1);
  EXPECT_EQ(tw->logs().count("\"onWinClips\" is empty"), 1);
  EXPECT_EQ(tw->logs().count("no progress bar \"PROGRESS\""), 1);
  EXPECT_EQ(tw->logs().count("no container \"ITEMS\""), 1);
}

}  // namespace
