#pragma once
// Play-throughs of the runners: the play fixture over the real scenes and this
// folder's small test scenes, with the lane oracle that hops the walker by the
// arrow keys to the lane of the next wrapper ahead.
#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "game/data/ACCOUNT.h"
#include "game/games/paths/RunLanes.h"
#include "game/games/paths/RunRoad.h"
#include "tests/support/PlayFixture.h"

namespace run_oracle {

// The lane whose world height is nearest to y.
inline int laneAt(const game::RunLanes& lanes, float y) {
  int best = 0;
  for (int k = 1; k < static_cast<int>(lanes.ways.size()); ++k)
    if (std::fabs(lanes.ways[k].y - y) < std::fabs(lanes.ways[best].y - y)) best = k;
  return best;
}

// The nearest object of `list` not yet passed, or null.
inline engine::Object* nextAhead(game::RunRoad* g, std::vector<engine::Handle<engine::Object>>& list) {
  engine::Object* best = nullptr;
  const float x = g->walkerObject()->position().x - g->itemRadius * 0.5f;
  for (auto& h : list)
    if (engine::Object* o = h.get())
      if (o->position().x > x && (!best || o->position().x < best->position().x)) best = o;
  return best;
}

// One frame of the oracle: a key toward the lane of the next item ahead.
inline void steerToItems(testing_support::PlayFixture& f, game::RunRoad* g, game::RunLanes& lanes) {
  engine::Object* next = nextAhead(g, g->items);
  if (!next || lanes.walkerMoving) {
    f.step();
    return;
  }
  const int want = laneAt(lanes, next->position().y);
  if (want > lanes.currNWay) f.holdKey(engine::Key::Up, testing_support::PlayFixture::kDt);
  else if (want < lanes.currNWay) f.holdKey(engine::Key::Down, testing_support::PlayFixture::kDt);
  else f.step();
}

}  // namespace run_oracle

namespace run_test {

class RunFixture : public testing_support::PlayFixture {
 protected:
  void SetUp() override {
    extraRoots.push_back(RUN_TEST_CONTENT_DIR);
    PlayFixture::SetUp();
  }

  float walkerX(game::RunRoad* g) { return g->walkerObject()->position().x; }

  static int laneAt(const game::RunLanes& lanes, float y) { return run_oracle::laneAt(lanes, y); }
  engine::Object* nextAhead(game::RunRoad* g, std::vector<engine::Handle<engine::Object>>& list) {
    return run_oracle::nextAhead(g, list);
  }
  void steerToItems(game::RunRoad* g, game::RunLanes& lanes) { run_oracle::steerToItems(*this, g, lanes); }
};

}  // namespace run_test
