/*
 * Drives puzzles, pipelines and parts with simulated touches and frames, and counts the messages
 * they send through the fixture's log. The puzzle tests build segments at known homes, run a frame
 * so that the puzzle can shuffle them, then drag or place them and ask whether it counts as
 * solved. The pipeline tests tap tiles round to angle zero and wait for the delayed completion.
 * The part tests set objects at chosen distances and expect one report when they are close enough.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Tintable.h"
#include "engine/core/Component.h"
#include "game/behaviours/ObjectPulses.h"
#include "game/behaviours/ObjectRotor.h"
#include "game/behaviours/ScenePuzzles.h"
#include "game/framework/screens/ObjectScale.h"
#include "tests/game/behaviours/buttons_fixture.h"

namespace ui_test {
namespace {

using game::ObjectPuzzle;
using engine::Vec3;

// A colour holder in place of a segment's sprite.
class Tint : public engine::Component, public engine::Tintable {
 public:
  // Opaque white at first, so a fade of the segment shows up here as an alpha falling from 1 to 0.
  engine::Color value{1, 1, 1, 1};
  engine::Color color() const override { return value; }
  void setColor(engine::Color c) override { value = c; }
};

class PuzzleTest : public UiFixture {
 protected:
  // Segments of 100 by 100 at the given homes, children of a puzzle under the root.
  ObjectPuzzle* puzzle(const std::vector<Vec3>& homes) {
    engine::Object* p = plain("puzzle");
    for (size_t i = 0; i < homes.size(); ++i) {
      engine::Object* s = box("seg-" + std::to_string(i), homes[i].x, homes[i].y, p);
      // The box was given x and y only; this sets the depth of the home too.
      s->setLocalPosition(homes[i]);
      s->addComponent<Tint>();
    }
    // Added after the segments, so that the puzzle finds them all among its children.
    auto* pz = p->addComponent<ObjectPuzzle>();
    pz->onCompleteMessage = "puzzle-done";
    return pz;
  }
  // Presses at `from`, waits for the pick-up, moves in a few steps to `to` and lifts.
  void drag(ObjectPuzzle* p, engine::Vec2 from, engine::Vec2 to) {
    down(from.x, from.y);
    // Waits at most 4 frames: on a solved puzzle no segment is ever selected, and the drag must
    // still go on to its end.
    for (int i = 0; i < 4 && !p->segSelected; ++i) frames(1);
    for (int i = 1; i <= 4; ++i) {
      // Moves a quarter of the way per frame: a drag from x = -200 to 0 passes -150, -100 and -50.
      move(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4);
      frames(1);
    }
    up();
    frames(3);  // the puzzle sees the lift in the third frame
  }
  static engine::Object* seg(ObjectPuzzle* p, int i) { return p->segs[static_cast<size_t>(i)].get(); }
};

TEST_F(PuzzleTest, DroppingOneSegmentOnAnotherSwapsThem) {
  ObjectPuzzle* p = puzzle({{-200, 0, 0}, {0, 0, 2}, {200, 0, 4}});
  frames(1);
  ASSERT_FALSE(p->complete);
  engine::Object* a = seg(p, 0);
  engine::Object* b = seg(p, 1);
  // Read after the shuffle, so these are the places the segments hold now, which need not be their
  // homes.
  const Vec3 pa = a->position(), pb = b->position();
  // The drop is 20 units off B's middle on both axes, still inside its box of 100 by 100, so A has
  // to snap to the exact place.
  drag(p, pa.xy(), pb.xy() + engine::Vec2{20, -20});
  EXPECT_NEAR((b->position() - pa).length(), 0, 1e-3) << "B goes where A was picked up";
  EXPECT_NEAR((a->position() - pb).length(), 0, 1e-3) << "A takes B's place, depth included";
  for (const auto& s : p->segs) EXPECT_TRUE(s->getComponent<engine::Collider>()->enabled());
}

TEST_F(PuzzleTest, ASegmentDroppedOverEmptySpaceStaysThereAtItsOwnDepth) {
  ObjectPuzzle* p = puzzle({{-200, 0, 0}, {0, 0, 0}, {200, 0, 0}});
  frames(1);
  engine::Object* a = seg(p, 0);
  const Vec3 start = a->position();
  // The segments are 100 high and stand in a row at y = 0, so nothing lies under a drop at y =
  // 300.
  drag(p, start.xy(), {start.x, 300});
  EXPECT_NEAR(a->position().x, start.x, 1e-3);
  EXPECT_NEAR(a->position().y, 300, 1e-3);
  EXPECT_FLOAT_EQ(a->position().z, start.z);
  // Picked up and dropped again: still no nearer the viewer.
  drag(p, {start.x, 300}, {start.x, 250});
  EXPECT_NEAR(a->position().y, 250, 1e-3);
  EXPECT_FLOAT_EQ(a->position().z, start.z);
  EXPECT_FALSE(p->complete);
}

TEST_F(PuzzleTest, SolvedOnlyWhenEverySegmentIsWithin10UnitsOfHomeInThePlane) {
  const std::vector<Vec3> homes = {{-200, 0, 0}, {0, 0, 0}, {200, 0, 0}};
  struct Case {
    const char* name;
    std::vector<Vec3> offsets;
    bool solved;
  };
  // The distance is measured in a straight line and the limit is included: (6, 8) is exactly 10
  // away and passes, while (7.2, 7.2) is about 10.18 away and fails although each axis alone is
  // below 10.
  const std::vector<Case> cases = {
      {"all home", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, true},
      {"9.9 away", {{9.9f, 0, 0}, {0, -9.9f, 0}, {0, 0, 0}}, true},
      {"10 exactly", {{6, 8, 0}, {0, 0, 0}, {0, 0, 0}}, true},
      {"just over 10 diagonally", {{7.2f, 7.2f, 0}, {0, 0, 0}, {0, 0, 0}}, false},
      {"depth does not count", {{0, 0, 50}, {0, 0, -50}, {0, 0, 0}}, true},
      {"two swapped", {{200, 0, 0}, {-200, 0, 0}, {0, 0, 0}}, false},
  };
  ObjectPuzzle* p = puzzle(homes);
  frames(1);
  ASSERT_FALSE(p->complete);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 3; ++i) seg(p, i)->setPosition(homes[static_cast<size_t>(i)] + c.offsets[static_cast<size_t>(i)]);
    // Asked directly, with no frame run inside the loop, so the puzzle cannot complete itself and
    // each case is judged afresh.
    EXPECT_EQ(p->checkAssembled(), c.solved);
  }
}

TEST_F(PuzzleTest, SolvingSendsTheMessageOnceCallsTheActionAndFadesTheSegments) {
  const std::vector<Vec3> homes = {{-200, 0, 0}, {200, 0, 0}};
  ObjectPuzzle* p = puzzle(homes);
  int actions = 0;
  p->onCompleteAction = [&] { ++actions; };
  p->onCompleteFadeTime = 0.5f;
  frames(1);
  ASSERT_FALSE(p->complete);
  // Placed by hand instead of dragged: the puzzle has to notice in its next frame that it is
  // solved, without a drop.
  for (int i = 0; i < 2; ++i) seg(p, i)->setPosition(homes[static_cast<size_t>(i)]);
  frames(1);
  EXPECT_TRUE(p->complete);
  EXPECT_EQ(log->count("puzzle-done"), 1);
  EXPECT_EQ(actions, 1);
  // A little longer than the fade of 0.5 s, so the alpha must have reached 0.
  runFor(0.6);
  EXPECT_FLOAT_EQ(seg(p, 0)->getComponent<Tint>()->value.a, 0);
  drag(p, {-200, 0}, {200, 0});  // solved: touches change nothing
  EXPECT_NEAR(seg(p, 0)->position().x, -200, 1e-3);
  EXPECT_EQ(log->count("puzzle-done"), 1);
}

TEST_F(PuzzleTest, TheShuffleNeverLeavesThePuzzleSolved) {
  // Two segments have only two orders and one of them is solved, so a shuffle without a second try
  // would fail for about half of the seeds.
  for (uint32_t seed = 1; seed <= 64; ++seed) {
    SCOPED_TRACE(seed);
    tw->random().seed(seed);
    ObjectPuzzle* p = puzzle({{-100, 0, 0}, {100, 0, 0}});
    frames(1);
    EXPECT_FALSE(p->complete);
    EXPECT_FALSE(p->checkAssembled());
    // Clears the segments away, so that the next seed's puzzle stands alone.
    tw->destroy(&p->object());
  }
}

TEST_F(PuzzleTest, APuzzleThatNoShuffleCanMixStaysAsItIsAndIsSolvedAtOnce) {
  // One segment: always home.
  ObjectPuzzle* one = puzzle({{50, 60, 0}});
  frames(1);
  EXPECT_TRUE(one->complete);
  EXPECT_NEAR(seg(one, 0)->position().x, 50, 1e-4);
  tw->destroy(&one->object());
  // Two segments sharing one home: the bounded reshuffle gives up.
  ObjectPuzzle* same = puzzle({{0, 0, 0}, {0, 0, 0}});
  frames(1);
  EXPECT_TRUE(same->complete);
  // One message from each of the two puzzles.
  EXPECT_EQ(log->count("puzzle-done"), 2);
}

// ---- pipeline ------------------------------------------------------------------------

class PipelineTest : public UiFixture {
 protected:
  // Makes one tile for each entry, at x = -300, 0, 300 and so on; true marks the tile as fixed
  // through its tag.
  game::ObjectPipeline* pipeline(const std::vector<bool>& fixed) {
    engine::Object* p = plain("pipes");
    for (size_t i = 0; i < fixed.size(); ++i) {
      engine::Object* t = box("pipe-" + std::to_string(i), -300.0f + 300.0f * static_cast<float>(i), 0, p);
      if (fixed[i]) t->setTag("STATIC");
    }
    // Tiles and tags must be in place before this: the tests read pipes, already filled, before a
    // frame has run.
    auto* pl = p->addComponent<game::ObjectPipeline>();
    pl->onCompleteMessage = "pipes-done";
    return pl;
  }
};

TEST_F(PipelineTest, SolvedHalfASecondAfterTheLastTileReachesZeroThenPulsesAndTakesNoTaps) {
  game::ObjectPipeline* pl = pipeline({false, true, false});
  ASSERT_TRUE(pl->pipes);
  ASSERT_EQ(pl->pipes->size(), 2u);
  EXPECT_EQ(pl->object().children()[1]->getComponent<game::ObjectRotorTap>(), nullptr);
  frames(1);
  for (int i : {0, 2}) {
    auto* tile = pl->object().children()[static_cast<size_t>(i)]->getComponent<game::ObjectRotorTap>();
    const float x = -300.0f + 300.0f * static_cast<float>(i);
    ASSERT_NE(tile->angle(), 0);
    while (tile->angle() != 0) {
      EXPECT_EQ(log->count("pipes-done"), 0);
      tap(x, 0);
      // The wait is skipped after the tap that brings the angle to 0, so the time to completion is
      // measured from that tap.
      if (tile->angle() != 0) runFor(0.6);
    }
  }
  // A quarter of a second is too early for the message; the further 0.5 s makes 0.75 s, past the
  // delay.
  runFor(0.25);
  EXPECT_EQ(log->count("pipes-done"), 0);
  runFor(0.5);
  EXPECT_EQ(log->count("pipes-done"), 1);
  // Once solved, pipes holds no value at all, unlike the empty list of a pipeline that has only
  // fixed tiles.
  EXPECT_FALSE(pl->pipes.has_value());
  // This covers the fixed middle tile too: it pulses and loses its collider like the tiles that
  // were turned.
  for (engine::Object* child : pl->object().children()) {
    EXPECT_NE(child->getComponent<game::ObjectScale>(), nullptr) << child->name();
    EXPECT_FALSE(child->getComponent<engine::Collider>()->enabled()) << child->name();
  }
  runFor(1);
  EXPECT_EQ(log->count("pipes-done"), 1);
}

TEST_F(PipelineTest, AScenePipelineTurnsTheTilesItIsSavedWith) {
  // The pipeline's component stands before its children in the text, yet it must still find them.
  // Tile b is tagged STATIC, which leaves a and c to turn.
  tw.load(R"({"objects": [{"name": "pipes", "components": [{"type": "ObjectPipeline"}], "children": [
    {"name": "a", "components": [{"type": "BoxCollider", "size": [100, 100, 10]}]},
    {"name": "b", "tag": "STATIC"},
    {"name": "c", "components": [{"type": "BoxCollider", "size": [100, 100, 10]}]}]}]})");
  auto* pl = tw.find("pipes")->getComponent<game::ObjectPipeline>();
  ASSERT_TRUE(pl->pipes);
  EXPECT_EQ(pl->pipes->size(), 2u);
  frames(1);
  EXPECT_NE(tw.find("a")->getComponent<game::ObjectRotorTap>()->angle(), 0);
  EXPECT_EQ(tw.find("b")->getComponent<game::ObjectRotorTap>(), nullptr);
}

TEST_F(PipelineTest, APipelineOfFixedTilesOnlyNeverCompletes) {
  // With no tile to turn, the condition that all stand at zero would hold trivially; it must not
  // count as solved.
  game::ObjectPipeline* pl = pipeline({true, true});
  EXPECT_TRUE(pl->pipes->empty());
  EXPECT_TRUE(logged("has no tiles to turn"));
  runFor(1);
  EXPECT_EQ(log->count("pipes-done"), 0);
}

// ---- parts ---------------------------------------------------------------------------

TEST_F(UiFixture, PartsOfOneKeyReportOnceWithinTheirTolerance) {
  struct Case {
    const char* name;
    engine::Vec2 other;  // the other part's position; this one stands at the origin
    bool sent;
  };
  const std::vector<Case> cases = {{"20 apart in x, far apart in y", {20, 5000}, true},
                                   {"21 apart in x", {-21, 0}, false},
                                   {"on top of each other", {0, 0}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log->clear();
    engine::Object* a = plain("part-a");
    auto* pa = a->addComponent<game::ObjectPart>();
    pa->okMessage = "parts-ok";
    // A negative tolerance lifts the limit on that axis and is later read back as kNoLimit, so
    // 5000 units in y still pass. In x a distance of exactly 20 is accepted.
    pa->okDXY = {20, -1};
    engine::Object* b = plain("part-b");
    b->setPosition({c.other.x, c.other.y, 0});
    b->addComponent<game::ObjectPart>();
    // Another key and a second part on the same object do not count.
    plain("stranger")->addComponent<game::ObjectPart>()->partKey = "OTHER";
    a->addComponent<game::ObjectPart>();
    frames(3);
    EXPECT_FLOAT_EQ(pa->okDXY.y, game::ObjectPart::kNoLimit);
    EXPECT_EQ(pa->parts.size(), 1u);
    EXPECT_EQ(log->count("parts-ok"), c.sent ? 1 : 0);
    if (!c.sent) {
      // A pair that was too far apart goes on being checked: moved from 21 to exactly 20 units
      // away, it reports.
      b->setPosition({20, 0, 0});
      frames(2);
      EXPECT_EQ(log->count("parts-ok"), 1);
    }
    // Parts left over would share the key of the next case's parts and be counted with them.
    for (const char* n : {"part-a", "part-b", "stranger"}) tw->destroy(tw.find(n));
  }
}

TEST_F(UiFixture, APartWithoutOthersOfItsKeyReportsInItsFirstFrame) {
  auto* p = plain("alone")->addComponent<game::ObjectPart>();
  p->okMessage = "alone-ok";
  frames(1);
  EXPECT_EQ(log->count("alone-ok"), 1);
  // The message is emptied once sent, so it cannot go out a second time.
  EXPECT_TRUE(p->okMessage.empty());
}

}  // namespace
}  // namespace ui_test
