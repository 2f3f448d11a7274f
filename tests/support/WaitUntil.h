#pragma once
// Waiting in a test for what another thread does (a download ends, a server
// starts or answers): the test checks the event itself, again and again, and
// gives up only after a limit of real time so generous that it never decides
// an outcome; it only ends a test that would otherwise hang.
#include <chrono>
#include <thread>

namespace testing_support {

inline constexpr std::chrono::seconds kWaitLimit{60};

// Checks `done` until it holds, running `between` (a frame, a poll) before
// each new look; false when it still does not hold at the limit.
template <class Done, class Between>
bool waitUntil(Done&& done, Between&& between, std::chrono::steady_clock::duration limit = kWaitLimit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    between();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

template <class Done>
bool waitUntil(Done&& done) {
  return waitUntil(done, [] {});
}

}  // namespace testing_support
