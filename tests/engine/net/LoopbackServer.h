#pragma once
// A small HTTP server on 127.0.0.1 at a free port, run on its own thread for
// the length of a test. Routes are added before start().
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "tests/support/WaitUntil.h"

namespace testing_support {

class LoopbackServer {
 public:
  LoopbackServer() = default;
  ~LoopbackServer() { stop(); }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& routes() { return server_; }

  // Binds and starts serving, and returns once the server runs (so that stop()
  // reaches it); false when no port could be bound or it never ran.
  bool start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    server_.set_keep_alive_timeout(1);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    return waitUntil([this] { return server_.is_running(); });
  }
  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    woken_.notify_all();
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }

  int port() const { return port_; }
  std::string url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // For handlers that stall: sleeps up to `seconds`, waking early when the
  // server stops or the test releases the stalled answers.
  void stall(double seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    woken_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_ || released_; });
  }
  // Ends every stall, those under way and those to come: a handler that stalls
  // "longer than the test looks" answers when the test has looked.
  void release() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      released_ = true;
    }
    woken_.notify_all();
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable woken_;
  bool stopping_ = false;
  bool released_ = false;
  int port_ = -1;
};

}  // namespace testing_support
