#include "engine/io/Des.h"

#include <nettle/cbc.h>
#include <nettle/des.h>

#include <cstdint>
#include <stdexcept>

namespace engine::io {

std::string desCbcEncrypt(std::string_view data, std::string_view key, std::string_view iv) {
  // The cipher always reads exactly 8 key bytes; never hand it fewer.
  if (key.size() != DES_KEY_SIZE)
    throw std::invalid_argument("DES key must be 8 bytes long, got " + std::to_string(key.size()));
  if (iv.size() != DES_BLOCK_SIZE)
    throw std::invalid_argument("DES initialisation vector must be 8 bytes long, got " + std::to_string(iv.size()));
  if (data.size() % DES_BLOCK_SIZE != 0)
    throw std::invalid_argument("DES data must be a whole number of 8-byte blocks, got " +
                                std::to_string(data.size()) + " bytes");

  des_ctx ctx;
  // Returns 0 for weak keys; the context is still usable, as DES itself is.
  des_set_key(&ctx, reinterpret_cast<const uint8_t*>(key.data()));
  uint8_t chain[DES_BLOCK_SIZE];
  for (size_t i = 0; i < DES_BLOCK_SIZE; ++i) chain[i] = static_cast<uint8_t>(iv[i]);
  std::string out(data.size(), '\0');
  if (!data.empty())
    cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE, chain, data.size(),
                reinterpret_cast<uint8_t*>(out.data()), reinterpret_cast<const uint8_t*>(data.data()));
  return out;
}

}  // namespace engine::io
