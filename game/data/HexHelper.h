#pragma once
// Byte strings to and from hexadecimal text.
#include <string>
#include <string_view>

namespace game {

class HexHelper {
 public:
  // One byte per pair of characters, the first giving the high four bits.
  // Throws std::invalid_argument for an odd number of characters. Other
  // characters than hex digits are not checked and give meaningless bytes.
  static std::string HexStringToByteArray(std::string_view hex);
  // The digit value of a hex character ("0"-"9", "A"-"F", "a"-"f").
  static int GetHexValue(char c);
  // Two upper-case digits per byte, no separators.
  static std::string ToHexString(std::string_view bytes);
};

}  // namespace game
