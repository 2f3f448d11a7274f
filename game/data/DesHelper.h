#pragma once
// A four-byte message authentication code: DES CBC-MAC (ISO/IEC 9797-1 MAC
// algorithm 1, zero padding) truncated to 32 bits, under a working key made
// from a master key and an eight-character terminal id.
#include <string>
#include <string_view>

namespace game {

class DesHelper {
 public:
  // The initialisation vector of every encryption: eight zero bytes.
  static const std::string& zeroIv();

  // DES-CBC of `data`, zero-padded to whole 8-byte blocks, under an 8-byte
  // key. Throws std::invalid_argument for a key that is not 8 bytes long.
  static std::string Encrypt(std::string_view data, std::string_view key);
  // Encrypt of the terminal id's 8 ASCII bytes under the master key. Throws
  // std::invalid_argument "terminalId must be 8 digits" for another length.
  static std::string GetWorkingKey(std::string_view masterKey, std::string_view terminalId);
  // The first 4 bytes of the last cipher block of `data` under the working key.
  static std::string CalculateMac(std::string_view data, std::string_view masterKey, std::string_view terminalId);
  // ToHexString(Encrypt(data, key)) of hex inputs.
  static std::string TestEncrypt(std::string_view hexData, std::string_view hexKey);
  // Checks CalculateMac against a known answer; throws std::runtime_error
  // "MAC test failed" when it differs.
  static void TestMac();
};

}  // namespace game
