// The hedgehog in the garden: it walks to each tapped thing and takes it, the
// last take wins once; a thing under the hedgehog is taken at once; without a
// walker things fly up, and two in flight win only once, when the later one
// has ended.
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/ClipAnimation.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/core/Object.h"
#include "engine/physics/Colliders.h"
#include "game/games/puzzles/GameHiddenObjects.h"
#include "game/games/puzzles/GameHiddenObjects_Item.h"
#include "tests/support/PlayFixture.h"

namespace {

using game::GameHiddenObjects;
using nlohmann::json;

class HiddenObjectsTest : public testing_support::PlayFixture {
 protected:
  static engine::Vec2 onThing(engine::Object* o) {
    auto* box = o->getComponent<engine::BoxCollider>();
    return {o->position().x - box->size.x * 0.3f, o->position().y + box->size.y * 0.3f};
  }
  static json scene() {
    std::ifstream in(PROJECT_SOURCE_DIR "/content/scenes/demo-hidden-objects.json");
    return json::parse(in);
  }
};

TEST_F(HiddenObjectsTest, HedgehogTakesEveryTappedThingAndTheLastTakeWins) {
  GameHiddenObjects* g = play<GameHiddenObjects>("demo-hidden-objects");
  ASSERT_TRUE(g);
  ASSERT_TRUE(g->walker);
  const size_t n = g->items.size();
  ASSERT_EQ(n, 6u);
  ASSERT_EQ(g->dots.size(), n);
  for (size_t i = 0; i < n; ++i) {
    engine::Object* thing = g->items[i].get();
    ASSERT_TRUE(thing);
    tap(onThing(thing));
    ASSERT_TRUE(stepUntil([&] { return !g->items[i]; }, 6)) << "thing " << i << " never taken";
    EXPECT_FALSE(g->HasEnded() && i + 1 < n);
    seconds(0.7);  // the take ends
  }
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 3));
  EXPECT_EQ(g->getItemsCount(), 0);
  EXPECT_TRUE(g->finished);
}

TEST_F(HiddenObjectsTest, WalkTimesFollowTheSpeedAlongEachAxis) {
  GameHiddenObjects* g = open<GameHiddenObjects>("demo-hidden-objects");
  ASSERT_TRUE(g);
  g->walkerSpeed = {150, 100};
  struct Case {
    engine::Vec2 d;
    float seconds;
  } cases[] = {{{300, 0}, 2}, {{0, 200}, 2}, {{300, 200}, 2}, {{-300, -200}, 2}, {{0, 0}, 0}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(g->walkTime(c.d), c.seconds) << c.d.x << "," << c.d.y;
  g->walkerSpeed = {0, 100};
  EXPECT_FLOAT_EQ(g->walkTime({300, 0}), 0) << "no speed along the offset: no walk";
}

TEST_F(HiddenObjectsTest, AThingUnderTheHedgehogIsTakenAtOnceAndAThingToTheLeftTurnsIt) {
  GameHiddenObjects* g = play<GameHiddenObjects>("demo-hidden-objects");
  ASSERT_TRUE(g);
  engine::Object& hog = g->walker->object();
  engine::Object* thing = g->items[1].get();
  hog.setPosition({thing->position().x, thing->position().y, hog.position().z});
  tap(onThing(thing));
  EXPECT_FALSE(g->items[1]) << "a zero walk did not take the thing";
  EXPECT_FALSE(engine::anim::of(&hog).isRunning(&hog, engine::AnimKind::Move));
  // items[0] stands to the left of the hedgehog, which faces right.
  ASSERT_LT(g->items[0]->position().x, hog.position().x);
  ASSERT_GT(hog.localScale().z, 0);
  tap(onThing(g->items[0].get()));
  EXPECT_LT(hog.localScale().z, 0);
}

TEST_F(HiddenObjectsTest, ATakeBegunDuringTheHedgehogsTakeDelaysTheWinToItsEnd) {
  GameHiddenObjects* g = play<GameHiddenObjects>("demo-hidden-objects");
  ASSERT_TRUE(g && g->walker);
  for (size_t i = 0; i + 2 < g->items.size(); ++i) {
    tap(onThing(g->items[i].get()));
    ASSERT_TRUE(stepUntil([&] { return !g->items[i]; }, 6));
    seconds(0.7);
  }
  // The hedgehog takes the boletus (its own take clip); a thing put under it
  // and tapped meanwhile is taken at once and flies longer than the clip lasts.
  engine::Object* boletus = g->items[5].get();
  engine::Object* pear = g->items[4].get();
  ASSERT_TRUE(boletus->getComponent<game::GameHiddenObjects_Item>());
  tap(onThing(boletus));
  ASSERT_TRUE(stepUntil([&] { return !g->items[5]; }, 6));
  seconds(0.2);
  engine::Object& hog = g->walker->object();
  pear->setPosition({hog.position().x, hog.position().y, pear->position().z});
  tap(onThing(pear));
  ASSERT_FALSE(g->items[4]);
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 3));
  EXPECT_FALSE(engine::anim::of(pear).isRunning(pear, engine::AnimKind::Fade)) << "won while the pear still flies";
}

TEST_F(HiddenObjectsTest, WithoutAWalkerThingsFlyUpAndTwoInFlightWinOnce) {
  json s = scene();
  json& children = s["objects"][1]["children"];
  for (auto it = children.begin(); it != children.end(); ++it)
    if ((*it)["name"] == "WALKER") {
      children.erase(it);
      break;
    }
  content.write("scenes/demo-hidden-objects.json", s.dump());
  GameHiddenObjects* g = play<GameHiddenObjects>("demo-hidden-objects");
  ASSERT_TRUE(g);
  ASSERT_FALSE(g->walker);
  for (size_t i = 0; i + 2 < g->items.size(); ++i) tap(onThing(g->items[i].get()));
  seconds(1);
  // The last two tapped 0.2 s apart: the first flies, the boletus (a take of its
  // own, without a walker over at once) goes after it, and the win waits for both.
  const size_t n = g->items.size();
  engine::Object* a = g->items[n - 2].get();
  engine::Object* b = g->items[n - 1].get();
  tap(onThing(a));
  seconds(0.2);
  tap(onThing(b));
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 3));
  for (engine::Object* o : {a, b})
    EXPECT_FALSE(engine::anim::of(o).isRunning(o, engine::AnimKind::Fade)) << o->name() << " still fades at the win";
  seconds(2);
  EXPECT_NEAR(a->position().y, 384, 1) << "a plain thing flies to the top edge";
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 3));
  seconds(1);
  EXPECT_EQ(eventCount("LevelComplete"), 2) << "one pair (id and index): the level ended once";
}

}  // namespace
