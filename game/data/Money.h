#pragma once
// Amounts in the game's three currencies.
#include <cstdint>
#include <string>

namespace game {

struct Money {
  static constexpr const char* kXmlName = "Money";

  int32_t ingame = 0;
  int32_t real = 0;
  int32_t special = 0;

  template <class V>
  void fields(V& v) {
    v("ingame", ingame);
    v("real", real);
    v("special", special);
  }

  // The sum of each currency.
  Money Add(const Money& other) const;
  // Whether this amount is worth more than `other` (worth: ingame + real * 1e11
  // + special * 1e6, in single precision).
  bool More(const Money& other) const;
  float worth() const;
  std::string ToString() const;

  bool operator==(const Money&) const = default;
};

}  // namespace game
