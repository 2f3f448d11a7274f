// The mushroom glade: every brown mushroom found wins after the last find's
// sound, three toadstools fail and a later find does not win, and a player who
// failed twice gets one pulsing hint on a mushroom, never on a toadstool.
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/physics/Colliders.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/screens/ObjectScale.h"
#include "game/games/puzzles/GameHiddenObject.h"
#include "tests/support/PlayFixture.h"

namespace {

using game::GameHiddenObject;
using nlohmann::json;

class HiddenObjectTest : public testing_support::PlayFixture {
 protected:
  // Near the top right of the thing's box: the part that peeks out of the grass.
  static engine::Vec2 onThing(engine::Object* o) {
    auto* box = o->getComponent<engine::BoxCollider>();
    return {o->position().x + box->size.x * 0.3f, o->position().y + box->size.y * 0.3f};
  }
  static std::vector<engine::Object*> of(GameHiddenObject* g, bool decoys) {
    std::vector<engine::Object*> out;
    for (const auto& h : g->items)
      if ((h->tag() == GameHiddenObject::kDecoyTag) == decoys) out.push_back(h.get());
    return out;
  }
  static int pulses(engine::Object* o) { return static_cast<int>(o->getComponents<game::ObjectScale>().size()); }
};

TEST_F(HiddenObjectTest, EveryMushroomFoundWinsAfterTheLastFindsSound) {
  GameHiddenObject* g = play<GameHiddenObject>("demo-hidden-object");
  ASSERT_TRUE(g);
  ASSERT_EQ(g->maxCount, 5);
  for (engine::Object* m : of(g, false)) {
    tap(onThing(m));
    seconds(0.3);
  }
  EXPECT_EQ(g->count, 5);
  EXPECT_EQ(g->failCount, 0);
  EXPECT_TRUE(g->finished);
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 3));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  // A found thing has flown up, faded and takes no more taps.
  engine::Object* first = of(g, false).front();
  EXPECT_FALSE(GameHiddenObject::isOn(first));
}

TEST_F(HiddenObjectTest, ThreeToadstoolsFailAndALaterFindDoesNotWin) {
  GameHiddenObject* g = play<GameHiddenObject>("demo-hidden-object");
  ASSERT_TRUE(g);
  const auto mushrooms = of(g, false);
  for (size_t i = 0; i + 1 < mushrooms.size(); ++i) tap(onThing(mushrooms[i]));
  for (engine::Object* t : of(g, true)) {
    if (g->HasEnded()) break;
    tap(onThing(t));
  }
  EXPECT_EQ(g->failCount, 3);
  ASSERT_TRUE(menuOpened("MENU-FAIL"));
  tap(onThing(mushrooms.back()));
  seconds(2);
  EXPECT_EQ(g->count, 4) << "a find after the fail still counted";
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  EXPECT_EQ(eventCount("LevelComplete"), 0);
}

TEST_F(HiddenObjectTest, TwiceFailedPlayerGetsOnePulseOnAMushroomAfterTheGoldTime) {
  // Toadstools first in the container: the hint must pass over them.
  std::ifstream in(PROJECT_SOURCE_DIR "/content/scenes/demo-hidden-object.json");
  json scene = json::parse(in);
  for (json& c : scene["objects"][1]["children"])
    if (c["name"] == "ITEMS") std::reverse(c["children"].begin(), c["children"].end());
  content.write("scenes/demo-hidden-object.json", scene.dump());
  game::ACCOUNT::AddResults("demo-hidden-object", 0);
  game::ACCOUNT::AddResults("demo-hidden-object", 0);
  GameHiddenObject* g = play<GameHiddenObject>("demo-hidden-object");
  ASSERT_TRUE(g);
  ASSERT_EQ(game::ACCOUNT::GetFailsInRow("demo-hidden-object"), 2);
  wait(g->timeGold - 1);
  for (const auto& h : g->items) EXPECT_EQ(pulses(h.get()), 0) << "a hint before the gold time";
  seconds(2);
  EXPECT_FLOAT_EQ(g->helpDelay, 17.0f / 9);
  for (engine::Object* t : of(g, true)) EXPECT_EQ(pulses(t), 0) << "a toadstool pulses";
  const auto mushrooms = of(g, false);
  engine::Object* hinted = nullptr;
  for (engine::Object* m : mushrooms)
    if (pulses(m) > 0) hinted = m;
  ASSERT_TRUE(hinted);
  // Another find, then the next hint goes to the same mushroom: still one pulse.
  for (engine::Object* m : mushrooms)
    if (m != hinted) {
      tap(onThing(m));
      break;
    }
  seconds(g->helpDelay + 1);
  EXPECT_EQ(pulses(hinted), 1);
}

}  // namespace

namespace {

TEST_F(HiddenObjectTest, AGladeOfOnlyToadstoolsDoesNotPlay) {
  std::ifstream in(PROJECT_SOURCE_DIR "/content/scenes/demo-hidden-object.json");
  json scene = json::parse(in);
  for (json& c : scene["objects"][1]["children"])
    if (c["name"] == "ITEMS") {
      json decoys = json::array();
      for (json& item : c["children"])
        if (item.value("tag", "") == "OBSTACLE") decoys.push_back(item);
      c["children"] = decoys;
    }
  content.write("scenes/demo-hidden-object.json", scene.dump());
  GameHiddenObject* g = play<GameHiddenObject>("demo-hidden-object");
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->inert);
  tap(onThing(g->items.front().get()));
  seconds(2);
  EXPECT_FALSE(g->HasEnded()) << "a toadstool won or lost a glade with nothing hidden";
}

}  // namespace
