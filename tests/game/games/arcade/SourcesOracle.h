#pragma once
// The leak game's oracle: it taps every open leak it has not sent a worker to
// lately, while a worker is free, at a point of the leak's tap box where a
// child's finger lands on the pouring chocolate rather than on the crack.
#include <map>

#include "engine/physics/Colliders.h"
#include "game/games/arcade/GameSources.h"
#include "game/games/arcade/ItemSource.h"
#include "tests/support/PlayFixture.h"

namespace sources_oracle {

inline engine::Vec2 onLeak(game::ItemSource& s) {
  const engine::Vec3 p = s.object().position();
  auto* box = s.object().getComponent<engine::BoxCollider>();
  if (!box) return {p.x, p.y};
  return {p.x + box->center.x - box->size.x * 0.35f, p.y + box->center.y - box->size.y * 0.35f};
}

// One look at the leaks: a tap on one to mend, else a frame.
class Mender {
 public:
  void mendAll(testing_support::PlayFixture& f, game::GameSources* g) {
    for (const auto& s : g->sources) {
      auto last = tappedAt_.find(s.get());
      const bool lately = last != tappedAt_.end() && f.now() - last->second < 2.5;
      if (s->IsOpen() && !lately && g->busyList.size() < g->walkers.size()) {
        tappedAt_[s.get()] = f.now();
        f.tap(onLeak(*s));
        return;
      }
    }
    f.step();
  }

 private:
  std::map<game::ItemSource*, double> tappedAt_;
};

inline void solve(testing_support::PlayFixture& f, game::GameSources* g, double limit = 70) {
  Mender mender;
  f.stepUntil(
      [&] {
        mender.mendAll(f, g);
        return g->HasEnded();
      },
      limit);
}

}  // namespace sources_oracle
