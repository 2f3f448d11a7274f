/*
 * Converts between a serial number and its JSON form, where null and serial 0 stand for each
 * other.
 */
#include "engine/render/LiveRef.h"

#include <nlohmann/json.hpp>

namespace engine {

bool readLiveSerial(const Json& j, uint64_t& serial, std::string& err) {
  // Null and failure both leave 0.
  serial = 0;
  if (j.is_null()) return true;
  if (j.is_object() && j.contains("live") && j["live"].is_number_unsigned()) {
    serial = j["live"].get<uint64_t>();
    return true;
  }
  err = "expected null";
  return false;
}

void writeLiveSerial(Json& out, uint64_t serial) { out = serial ? Json{{"live", serial}} : Json(); }

}  // namespace engine
