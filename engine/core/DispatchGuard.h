#pragma once
// Marks a stretch in which user code runs: objects deleted meanwhile are freed
// only when the outermost stretch ends, so no caller is left holding freed memory.
#include "engine/core/World.h"

namespace engine {

class DispatchGuard {
 public:
  explicit DispatchGuard(World& w);
  ~DispatchGuard();
  DispatchGuard(const DispatchGuard&) = delete;
  DispatchGuard& operator=(const DispatchGuard&) = delete;

 private:
  World& world_;
};

}  // namespace engine
