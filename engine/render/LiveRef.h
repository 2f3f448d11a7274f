#pragma once
// Settings that hold a live shared resource (a mesh, a material). Scene files
// never name them; copies of an object made by World::clone share the same
// resource, as copies of one scene object do.
#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/TypeRegistry.h"

namespace engine {

template <class T>
struct LiveRegistry {
  static std::map<uint64_t, std::weak_ptr<T>>& entries() {
    static std::map<uint64_t, std::weak_ptr<T>> m;
    return m;
  }
  static uint64_t add(const std::shared_ptr<T>& p) {
    auto& m = entries();
    static size_t purgeAt = 64;
    if (m.size() >= purgeAt) {
      for (auto it = m.begin(); it != m.end();) it = it->second.expired() ? m.erase(it) : std::next(it);
      purgeAt = std::max<size_t>(64, m.size() * 2);
    }
    m[p->serial()] = p;
    return p->serial();
  }
  static std::shared_ptr<T> find(uint64_t id) {
    auto it = entries().find(id);
    return it == entries().end() ? nullptr : it->second.lock();
  }
};

inline uint64_t nextLiveSerial() {
  static uint64_t last = 0;
  return ++last;
}

template <class T>
struct IsLiveResource : std::false_type {};

// Null (serial 0) or {"live": serial}; false with `err` set otherwise.
bool readLiveSerial(const Json& j, uint64_t& serial, std::string& err);
// Null for serial 0.
void writeLiveSerial(Json& out, uint64_t serial);

// Written as {"live": serial}; read back within the same run, otherwise null.
template <class T>
struct ValueTraits<std::shared_ptr<T>, std::enable_if_t<IsLiveResource<T>::value>> {
  static bool read(std::shared_ptr<T>& v, const Json& j, ReadContext&, const std::string&, std::string& err) {
    uint64_t serial = 0;
    if (!readLiveSerial(j, serial, err)) return false;
    v = serial ? LiveRegistry<T>::find(serial) : nullptr;
    return true;
  }
  static void write(const std::shared_ptr<T>& v, WriteContext&, Json& out) {
    writeLiveSerial(out, v ? LiveRegistry<T>::add(v) : 0);
  }
};

}  // namespace engine
