/*
 * Checks DES encryption in CBC mode against a published answer, and the length rules: key and IV
 * are exactly 8 bytes, and the text is a multiple of 8, since no padding is added.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/io/Des.h"

using engine::io::desCbcEncrypt;

namespace {
// Turns each pair of hex digits into one byte, so "E5" becomes 0xE5. A single digit left at the
// end is ignored, and std::stoi throws on a pair that does not start with a hex digit.
std::string unhex(std::string_view h) {
  std::string out;
  for (size_t i = 0; i + 1 < h.size(); i += 2) out += static_cast<char>(std::stoi(std::string(h.substr(i, 2)), nullptr, 16));
  return out;
}
}  // namespace

TEST(IoDes, CbcKnownAnswer) {
  // The published CBC example: "Now is the time for all " under 0123456789ABCDEF.
  const std::string cipher = desCbcEncrypt("Now is the time for all ", unhex("0123456789ABCDEF"), unhex("1234567890ABCDEF"));
  EXPECT_EQ(cipher, unhex("E5C7CDDE872BF27C43E934008C389C0F683788499A7C05F6"));
  // No text means no blocks, and so no output.
  EXPECT_EQ(desCbcEncrypt("", unhex("0123456789ABCDEF"), std::string(8, '\0')), "");
}

TEST(IoDes, WrongLengthsAreRefused) {
  const std::string iv(8, '\0');
  const std::string block(8, 'a');
  EXPECT_THROW(desCbcEncrypt(block, "short", iv), std::invalid_argument);
  EXPECT_THROW(desCbcEncrypt(block, std::string(7, 'k'), iv), std::invalid_argument);
  EXPECT_THROW(desCbcEncrypt(block, std::string(9, 'k'), iv), std::invalid_argument);
  EXPECT_THROW(desCbcEncrypt(block, std::string(8, 'k'), "iv"), std::invalid_argument);
  EXPECT_THROW(desCbcEncrypt("seven..", std::string(8, 'k'), iv), std::invalid_argument);
  try {
    desCbcEncrypt(block, "1234567", iv);
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("8 bytes"), std::string::npos);
  }
}
