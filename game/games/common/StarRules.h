#pragma once
// The star rules the mini-games share, each a pure function of its counts.
// A game's currStars() returns one of these; the variants are parameters.
//
//   byMistakes(n, max)              3 for none, 2 for one, 1 below max, else 0
//   byMistakes(n, max, UpToMax)     ... 1 up to and including max
//   byMistakes(n, max, Always)      ... 1 for any more (a win never has 0)
//   byCount(n, gold, silver, copper)  3 at most gold, 2 at most silver, 1 at most copper
//   byTime(seconds, gold, silver, copper)  the base's display rule on whole seconds
//   byKeptShare(share)              3 from 0.7, 2 from 0.6, 1 from 0.5, else 0
//   eased(from, to, rate)           from the maximum to the minimum by an easing rate
namespace game {

class StarRules {
 public:
  StarRules() = delete;

  // Where one star ends for the mistake rule.
  enum class OneStar { BelowMax, UpToMax, Always };

  static int byMistakes(int mistakes, int maxMistakes, OneStar one = OneStar::BelowMax);
  // Counts against three limits (steps, moves): "at most" each.
  static int byCount(int count, int gold, int silver, int copper);
  // The time rule: 0 when copper is not above 0, else by whole seconds, "at most" each.
  static int byTime(double seconds, float gold, float silver, float copper);
  // A kept share 0..1 against the three lower bounds.
  static int byKeptShare(float share, float three = 0.7f, float two = 0.6f, float one = 0.5f);
  // `from` at rate 0, `to` at rate 1, linear between (rate clamped to 0..1):
  // eased(maxSpeed, minSpeed, game.simpleRate(3)).
  static float eased(float from, float to, float rate);
};

}  // namespace game
