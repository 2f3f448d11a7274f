#pragma once
// The play fixture of the arcade games, with a world that replays exactly:
// the shuffle bags draw from the process-wide random source, which is seeded
// here too, once the account (whose first load draws from it) is in memory.
#include <cstdint>

#include "engine/core/Random.h"
#include "game/data/ACCOUNT.h"
#include "tests/support/PlayFixture.h"

namespace testing_support {

class ArcadeFixture : public PlayFixture {
 protected:
  void replayWorld(uint32_t seed) {
    newWorld(seed);
    game::ACCOUNT::GetFailsInRow("");
    engine::Random::global().seed(seed);
  }
};

}  // namespace testing_support
