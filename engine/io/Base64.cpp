/*
 * Turns bytes into Base64 text and back, three bytes to four digits at a time. Both directions
 * pack a group into one 24-bit number, with the first byte or digit highest, and cut it up again
 * by shifts. Decoding first drops whitespace, then reverses the alphabet lookup through digitValue
 * and refuses the whole text at the first bad group.
 */
#include "engine/io/Base64.h"

#include <array>
#include <cstdint>

namespace engine::io {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int digitValue(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

std::string base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Each byte goes through uint8_t first: where char is signed, a byte such as 0xFF would
    // otherwise widen to all ones and overwrite its neighbours' bits.
    uint32_t v = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) | uint8_t(bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest == 1) {
    // Eight bits need two digits, the second filled up with four zero bits: "M" (0x4D) gives 19
    // and 16, so "TQ==".
    uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    uint32_t v = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
  std::string digits;
  digits.reserve(text.size());
  for (unsigned char c : text)
    if (!isSpace(c)) digits += static_cast<char>(c);
  // Empty or all-whitespace text passes with no groups and decodes to an empty string, not
  // nullopt.
  if (digits.size() % 4 != 0) return std::nullopt;

  std::string out;
  out.reserve(digits.size() / 4 * 3);
  for (size_t g = 0; g < digits.size(); g += 4) {
    const bool last = g + 4 == digits.size();
    std::array<int, 4> v{};
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      unsigned char c = static_cast<unsigned char>(digits[g + k]);
      if (c == '=') {
        // Padding only in the last two places of the last group.
        if (!last || k < 2) return std::nullopt;
        ++pad;
        v[k] = 0;
        continue;
      }
      if (pad > 0) return std::nullopt;  // a digit after padding
      v[k] = digitValue(c);
      if (v[k] < 0) return std::nullopt;
    }
    uint32_t n = (uint32_t(v[0]) << 18) | (uint32_t(v[1]) << 12) | (uint32_t(v[2]) << 6) | uint32_t(v[3]);
    out += static_cast<char>((n >> 16) & 0xFF);
    // Padding was counted as zero bits, so the bytes it stands for are dropped here: "TWE=" has
    // pad 1 and yields the two bytes "Ma".
    if (pad < 2) out += static_cast<char>((n >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(n & 0xFF);
  }
  return out;
}

}  // namespace engine::io
