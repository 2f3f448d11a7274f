/*
 * Computes a short MAC in two stages. The terminal id is encrypted under the master key to give a
 * working key, then the message is encrypted under that key in CBC mode, where the last block
 * depends on all the blocks before it. Encrypt serves both stages, and TestMac runs the whole
 * chain on fixed inputs.
 */
#include "game/data/DesHelper.h"

#include <stdexcept>

#include "engine/io/Des.h"
#include "game/data/HexHelper.h"

namespace game {

namespace {
// The self-test: a 117-byte message (the bytes 0 to 116), a master key, the
// terminal id "00000001" and the MAC they give.
constexpr const char* kTestKey = "3A1F5C7E9B2D4E60";
constexpr const char* kTestTerminal = "00000001";
constexpr const char* kTestMac = "D762E107";
constexpr const char* kTestMessage =
    "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F"
    "202122232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F"
    "404142434445464748494A4B4C4D4E4F505152535455565758595A5B5C5D5E5F"
    "606162636465666768696A6B6C6D6E6F7071727374";
}  // namespace

const std::string& DesHelper::zeroIv() {
  static const std::string iv = HexHelper::HexStringToByteArray("0000000000000000");
  return iv;
}

std::string DesHelper::Encrypt(std::string_view data, std::string_view key) {
  std::string padded(data);
  // A length already on a block boundary gets no padding: 117 bytes grow to 120, while 16 stay 16.
  if (padded.size() % engine::io::kDesBlockSize != 0)
    padded.append(engine::io::kDesBlockSize - padded.size() % engine::io::kDesBlockSize, '\0');
  return engine::io::desCbcEncrypt(padded, key, zeroIv());
}

std::string DesHelper::GetWorkingKey(std::string_view masterKey, std::string_view terminalId) {
  // Eight characters fill exactly one block, so the result has the eight bytes a DES key needs.
  // Only the length is checked, not that they are digits.
  if (terminalId.size() != 8) throw std::invalid_argument("terminalId must be 8 digits");
  return Encrypt(terminalId, masterKey);
}

std::string DesHelper::CalculateMac(std::string_view data, std::string_view masterKey, std::string_view terminalId) {
  // An empty message is one zero block, as the MAC's padding method asks.
  const std::string block(data.empty() ? engine::io::kDesBlockSize : 0, '\0');
  // The zero block is a named local because the view passed to Encrypt points into it.
  const std::string cipher = Encrypt(data.empty() ? std::string_view(block) : data, GetWorkingKey(masterKey, terminalId));
  // The cipher text holds at least one block, thanks to the replacement above, so the subtraction
  // cannot wrap.
  return cipher.substr(cipher.size() - engine::io::kDesBlockSize, 4);
}

std::string DesHelper::TestEncrypt(std::string_view hexData, std::string_view hexKey) {
  return HexHelper::ToHexString(
      Encrypt(HexHelper::HexStringToByteArray(hexData), HexHelper::HexStringToByteArray(hexKey)));
}

void DesHelper::TestMac() {
  const std::string key = HexHelper::HexStringToByteArray(kTestKey);
  const std::string mac = CalculateMac(HexHelper::HexStringToByteArray(kTestMessage), key, kTestTerminal);
  if (mac != HexHelper::HexStringToByteArray(kTestMac)) throw std::runtime_error("MAC test failed");
}

}  // namespace game
