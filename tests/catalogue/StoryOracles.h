#pragma once
// The oracle of each main-line level, by level id: it plays the opened and
// started level to its win as fast as the families' oracles play it (the
// finish or OK control included), with the play fixture's hands.
#include <functional>
#include <map>
#include <string>

#include "game/framework/root/Game.h"
#include "tests/support/PlayFixture.h"

namespace story {

using Oracle = std::function<void(testing_support::PlayFixture&, game::Game*)>;

// Level id -> oracle; a level missing here has no oracle yet.
const std::map<std::string, Oracle>& levelOracles();

}  // namespace story
