/*
 * The handler stores the signal's number in one atomic, and quitSignal() reads it back without
 * clearing it; a later signal replaces an earlier one.
 */
#include "app/QuitSignals.h"

#include <atomic>
#include <csignal>

#if !defined(_WIN32)
#include <signal.h>
#endif

namespace app {

namespace {

std::atomic<int> arrived{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may touch only a lock-free atomic");

void noteQuitSignal(int sig) { arrived.store(sig, std::memory_order_relaxed); }

}  // namespace

void installQuitSignals() {
#if defined(_WIN32)
  std::signal(SIGINT, noteQuitSignal);
  std::signal(SIGTERM, noteQuitSignal);
#else
  struct sigaction action {};
  action.sa_handler = noteQuitSignal;
  sigemptyset(&action.sa_mask);
  // Lets many interrupted system calls resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
#endif
}

int quitSignal() { return arrived.load(std::memory_order_relaxed); }

}  // namespace app
