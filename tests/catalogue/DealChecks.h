#pragma once
// The deals of the games that deal or mix at random, judged on each game's
// own model: a search over its board, a parity, a reachable layout, or a
// round that holds its right answer. One entry per game class; the deal
// table (deal_seeds_test.cpp) runs each over every scene of that class.
#include <functional>
#include <map>
#include <string>

#include "tests/support/PlayFixture.h"

namespace deal_test {

// The play fixture with its hands open to the checks.
class DealFixture : public testing_support::PlayFixture {
 public:
  using PlayFixture::drag;
  using PlayFixture::input;
  using PlayFixture::seconds;
  using PlayFixture::step;
  using PlayFixture::stepUntil;
  using PlayFixture::tap;
  using PlayFixture::world;
};

struct DealCheck {
  // Dealt when the level starts (the intro's start tapped); else as the scene opens.
  bool atStart = false;
  // The deal is complete (polled for a few seconds); absent: at once.
  std::function<bool(game::Game&)> dealt;
  // Why the dealt state cannot be solved; empty when it can.
  std::function<std::string(game::Game&)> fault;
  // Plays the dealt game to its win by the family's oracle (every game has one).
  std::function<void(DealFixture&, game::Game&)> win;
};

using DealChecks = std::map<std::string, DealCheck>;

// By family: the picture puzzles and trays, the boards and mazes, the rounds.
void addPictureDeals(DealChecks& checks);
void addBoardDeals(DealChecks& checks);
void addRoundDeals(DealChecks& checks);

inline const DealChecks& dealChecks() {
  static const DealChecks checks = [] {
    DealChecks c;
    addPictureDeals(c);
    addBoardDeals(c);
    addRoundDeals(c);
    return c;
  }();
  return checks;
}

// A picture finished before its finish button is tapped: the oracles tap it.
inline void tapFinishButton(DealFixture& f, game::Game& g, engine::Object* button) {
  if (g.HasEnded() || !button) return;
  if (f.stepUntil([&] { return button->activeInHierarchy(); }, 5)) f.tap(testing_support::at(button));
}

// "" when `ok`, else `why`: the checks' way of naming a fault.
inline std::string unless(bool ok, const std::string& why) { return ok ? std::string() : why; }

}  // namespace deal_test
