/*
 * Adds amounts currency by currency and compares them through a single float.
 */
#include "game/data/Money.h"

namespace game {

// Each total must fit in int32_t.
Money Money::Add(const Money& other) const {
  Money m;
  m.ingame = ingame + other.ingame;
  m.real = real + other.real;
  m.special = special + other.special;
  return m;
}

float Money::worth() const {
  // At 1e11 neighbouring floats are 8192 apart, so one real plus 1000 ingame equals one real.
  return static_cast<float>(ingame) + static_cast<float>(real) * 1e11f + static_cast<float>(special) * 1e6f;
}

bool Money::More(const Money& other) const { return worth() > other.worth(); }

std::string Money::ToString() const {
  return "Money[ ingame=" + std::to_string(ingame) + " real=" + std::to_string(real) +
         " special=" + std::to_string(special) + "]";
}

}  // namespace game
