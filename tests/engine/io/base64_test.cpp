/*
 * Checks base64 in both directions: encoding pads to groups of four, and decoding skips whitespace
 * but returns an empty result for malformed text.
 */
#include <gtest/gtest.h>

#include "engine/io/Base64.h"

using engine::io::base64Decode;
using engine::io::base64Encode;

TEST(IoBase64, KnownValuesBothWays) {
  // RFC 4648 test vectors.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(base64Encode(plain), encoded) << plain;
    auto back = base64Decode(encoded);
    ASSERT_TRUE(back) << encoded;
    EXPECT_EQ(*back, plain);
  }
}

TEST(IoBase64, EveryByteValueRoundTrips) {
  std::string all;
  // Byte 0 is among them, so neither direction may treat the data as a C string.
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  EXPECT_EQ(base64Decode(base64Encode(all)), all);
  // The high alphabet characters appear.
  EXPECT_NE(base64Encode("\xFB\xFF").find_first_of("+/"), std::string::npos);
}

TEST(IoBase64, WhitespaceInsideIsIgnored) {
  EXPECT_EQ(base64Decode(" Zm9v\r\nYmFy\t"), "foobar");
}

TEST(IoBase64, MalformedTextGivesNothing) {
  // Covers missing padding, foreign characters, padding without enough data before it, and data
  // following padding.
  for (const char* bad : {"Zm9", "Zm9v!", "<?xml", "Z===", "Zg==Zm9v", "Zm=v", "====", "Zg=a"})
    EXPECT_FALSE(base64Decode(bad)) << bad;
}
