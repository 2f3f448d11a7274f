#pragma once
// HTTP GET through libcurl's multi interface, advanced without blocking once a
// frame. Every request's completion is called exactly once, on the thread that
// polls (the main thread), never from inside get() itself.
//
// In a World: world.service<engine::net::HttpClient>() polls in Phase::Input.
// Without one: construct an HttpClient and call poll() yourself.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine::net {

struct HttpResult {
  std::string url;
  bool ok = false;        // an answer with a status below 400 and a body within the cap
  long status = 0;        // the HTTP status; 0 when no answer came
  std::string error;      // why it failed (the client's description); empty when ok
  std::string body;       // the response body as bytes (also for a failed status)

  const std::string& text() const { return body; }
  std::vector<uint8_t> bytes() const { return {body.begin(), body.end()}; }
};

// Limits of one request; an unset value takes NetSettings::global()'s.
struct HttpOptions {
  std::optional<double> connectTimeout = std::nullopt;  // seconds
  std::optional<double> totalTimeout = std::nullopt;    // seconds
  std::optional<size_t> maxBodyBytes = std::nullopt;
};

class HttpClient : public engine::Service {
 public:
  using RequestId = uint64_t;
  using Done = std::function<void(const HttpResult&)>;

  HttpClient();
  explicit HttpClient(engine::World& world);
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts a GET. An address that is not http:// or https:// fails at the next poll.
  RequestId get(const std::string& url, Done done);
  // The same with an Accept header for the kind of body expected. A picture
  // comes back as its encoded bytes; decoding is up to whoever draws it.
  RequestId getText(const std::string& url, Done done);
  // The same with limits of this request alone; each unset one is the client's.
  RequestId getText(const std::string& url, Done done, const HttpOptions& limits);
  RequestId getBytes(const std::string& url, Done done);
  RequestId getPicture(const std::string& url, Done done);
  RequestId getPicture(const std::string& url, Done done, const HttpOptions& limits);

  // Drops a request: its completion will not be called. False when it is not pending.
  bool cancel(RequestId id);
  // Requests whose completion has not been called yet.
  size_t pending() const;

  // Moves transfers on and calls the completions of the finished ones. Never blocks.
  void poll();
  // Polls (sleeping briefly between polls) until nothing is pending or the
  // seconds have passed; for tools and tests. Returns whether nothing is pending.
  bool waitAll(double seconds);

  void setOptions(const HttpOptions& options) { options_ = options; }
  const HttpOptions& options() const { return options_; }

 private:
  struct Impl;
  RequestId start(const std::string& url, const char* accept, Done done, const HttpOptions& limits = {});
  std::unique_ptr<Impl> impl_;
  HttpOptions options_;
};

}  // namespace engine::net
