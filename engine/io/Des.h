#pragma once
// Single DES in CBC mode.
#include <string>
#include <string_view>

namespace engine::io {

inline constexpr size_t kDesBlockSize = 8;

// Encrypts `data` (a whole number of 8-byte blocks) under an 8-byte key with
// an 8-byte initialisation vector. Throws std::invalid_argument when the key
// or the vector is not 8 bytes long or the data is not whole blocks.
std::string desCbcEncrypt(std::string_view data, std::string_view key, std::string_view iv);

}  // namespace engine::io
