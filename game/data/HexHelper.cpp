/*
 * Converts both ways between byte strings and hex text, with GetHexValue decoding one character
 * for HexStringToByteArray.
 */
#include "game/data/HexHelper.h"

#include <stdexcept>

namespace game {

int HexHelper::GetHexValue(char ch) {
  const int c = static_cast<unsigned char>(ch);
  if (c <= '9') return c - '0';
  if (c <= '`') return c - 55;  // upper case: 'A' (65) gives 10
  return c - 87;                // lower case: 'a' (97) gives 10
}

// "4F" becomes the single byte 79: 4 << 4 is 64, plus 15. Empty input gives an empty string.
std::string HexHelper::HexStringToByteArray(std::string_view hex) {
  if (hex.size() % 2 != 0) throw std::invalid_argument("hex string must contain an even number of digits");
  std::string out(hex.size() / 2, '\0');
  for (size_t i = 0; i < out.size(); ++i) {
    const int v = (GetHexValue(hex[2 * i]) << 4) + GetHexValue(hex[2 * i + 1]);
    // Characters outside the hex digits can push v beyond a byte, so only its low eight bits are
    // kept.
    out[i] = static_cast<char>(static_cast<unsigned char>(v & 0xFF));
  }
  return out;
}

std::string HexHelper::ToHexString(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

}  // namespace game
