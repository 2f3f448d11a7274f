#include <gtest/gtest.h>

#include <stdexcept>

#include "game/data/DesHelper.h"
#include "game/data/HexHelper.h"

using game::DesHelper;
using game::HexHelper;

namespace {
std::string bytes(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s += static_cast<char>(b);
  return s;
}

template <class F>
std::string thrownText(F f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nothing thrown)";
}
}  // namespace

TEST(HexHelperTest, ConvertsBothWays) {
  EXPECT_EQ(HexHelper::HexStringToByteArray("0aFF"), bytes({10, 255}));
  EXPECT_EQ(HexHelper::ToHexString(bytes({10, 255})), "0AFF");
  EXPECT_EQ(HexHelper::HexStringToByteArray(""), "");
  EXPECT_EQ(HexHelper::ToHexString(""), "");
  EXPECT_EQ(HexHelper::HexStringToByteArray("00017f80FFfe"), bytes({0, 1, 127, 128, 255, 254}));
  const std::pair<char, int> digits[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'F', 15}, {'a', 10}, {'f', 15}};
  for (auto [c, v] : digits) EXPECT_EQ(HexHelper::GetHexValue(c), v) << c;
}

TEST(HexHelperTest, OddLengthThrowsAndOtherCharactersAreNotChecked) {
  EXPECT_EQ(thrownText([] { HexHelper::HexStringToByteArray("abc"); }),
            "hex string must contain an even number of digits");
  // Not hex digits: the digit rule applied as is, the pair taken modulo 256.
  // 'G' is 71 - 55 = 16, so "G0" is 16 * 16 + 0 = 256, which wraps to 0.
  EXPECT_EQ(HexHelper::HexStringToByteArray("G0"), bytes({0}));
  EXPECT_EQ(HexHelper::HexStringToByteArray("zz"), bytes({((35 << 4) + 35) & 0xFF}));
}

TEST(DesHelperTest, EncryptPadsWithZeros) {
  // Key 0123456789ABCDEF, single block: the classic test plaintext.
  EXPECT_EQ(DesHelper::TestEncrypt("4E6F772069732074", "0123456789ABCDEF"), "3FA40E8A984D4815");
  // A partial block equals the block padded with zeros by hand.
  EXPECT_EQ(DesHelper::TestEncrypt("4E6F77", "0123456789ABCDEF"),
            DesHelper::TestEncrypt("4E6F770000000000", "0123456789ABCDEF"));
  EXPECT_EQ(DesHelper::TestEncrypt("", "0123456789ABCDEF"), "");
}

TEST(DesHelperTest, MacTakesTheLastBlock) {
  const std::string key = HexHelper::HexStringToByteArray("3A1F5C7E9B2D4E60");
  // Working key of terminal "00000001" (checked against an independent DES).
  EXPECT_EQ(HexHelper::ToHexString(DesHelper::GetWorkingKey(key, "00000001")), "3365CFB69D7A1F7F");
  // 8 bytes: the first 4 of the one block; 9 bytes: of the second (zero-padded) block.
  EXPECT_EQ(HexHelper::ToHexString(DesHelper::CalculateMac("ABCDEFGH", key, "00000001")), "D7A09933");
  EXPECT_EQ(HexHelper::ToHexString(DesHelper::CalculateMac("ABCDEFGHI", key, "00000001")), "3E73EA7D");
  // An empty message is one zero block.
  EXPECT_EQ(DesHelper::CalculateMac("", key, "00000001"),
            DesHelper::CalculateMac(std::string(8, '\0'), key, "00000001"));
  EXPECT_NO_THROW(DesHelper::TestMac());
  EXPECT_EQ(DesHelper::zeroIv(), std::string(8, '\0'));
}

TEST(DesHelperTest, BadLengthsAreRefused) {
  const std::string key(8, 'k');
  EXPECT_EQ(thrownText([&] { DesHelper::GetWorkingKey(key, "0000001"); }), "terminalId must be 8 digits");
  EXPECT_EQ(thrownText([&] { DesHelper::GetWorkingKey(key, "000000001"); }), "terminalId must be 8 digits");
  EXPECT_THROW(DesHelper::Encrypt("data", "short"), std::invalid_argument);
  EXPECT_THROW(DesHelper::CalculateMac("data", "1234567", "00000001"), std::invalid_argument);
  EXPECT_THROW(DesHelper::TestEncrypt("00", "00112233"), std::invalid_argument);
}
