/*
 * Runs HTTP GET requests on libcurl's multi interface without blocking the caller. start() gives a
 * request an id and parks its curl handle in `active`; poll() advances the transfers, moves
 * finished ones to `ready` as results and calls their completions from that queue. A request that
 * cannot start goes straight to `ready`, so its failure also arrives through poll(). Nothing here
 * is locked, so all calls on one client belong on one thread. curl holds raw pointers to a
 * Request, which must therefore stay at one heap address until release().
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/NetSettings.h"

namespace engine::net {
namespace {

constexpr int kPollOrder = 50;  // after the input module's hooks, before any component runs

void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

constexpr const char* kTextAccept = "text/*, application/xml, application/json;q=0.9, */*;q=0.5";

// Truncates to whole milliseconds with a floor of 1: 2.5 becomes 2500, while 0.0004 would become
// 0, which libcurl takes as its built-in default or as no limit at all.
long toMs(double seconds) { return std::max(1L, static_cast<long>(seconds * 1000.0)); }

struct Ready {
  HttpClient::RequestId id;
  HttpClient::Done done;
  HttpResult result;
};

}  // namespace

struct HttpClient::Impl {
  struct Request {
    RequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    Done done;
    std::string url;
    std::string body;
    std::string statusLine;
    size_t cap = 0;
    // Set by onWrite so that finish() can name the cap instead of reporting curl's plain write
    // error.
    bool tooLarge = false;
    char errbuf[CURL_ERROR_SIZE] = {};
  };

  CURLM* multi = nullptr;
  RequestId lastId = 0;
  std::map<RequestId, std::unique_ptr<Request>> active;
  std::deque<Ready> ready;  // finished, completion not called yet
  bool polling = false;

  Impl() {
    globalInit();
    multi = curl_multi_init();
  }
  ~Impl() {
    for (auto& [id, r] : active) release(*r);
    active.clear();
    if (multi) curl_multi_cleanup(multi);
  }

  // The easy handle goes before the header list, because it refers to that list without a copy.
  // The pointers are nulled, so a second call does nothing.
  void release(Request& r) {
    if (r.easy) {
      curl_multi_remove_handle(multi, r.easy);
      curl_easy_cleanup(r.easy);
      r.easy = nullptr;
    }
    if (r.headers) {
      curl_slist_free_all(r.headers);
      r.headers = nullptr;
    }
  }

  // Collects the body piece by piece. With a cap of 100 and 90 bytes held, 10 more fit exactly and
  // 11 set tooLarge. This also stops bodies whose length was not announced beforehand.
  static size_t onWrite(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<Request*>(user);
    size_t n = size * count;
    if (r->body.size() + n > r->cap) {
      r->tooLarge = true;
      return 0;  // makes the transfer fail with a write error
    }
    r->body.append(data, n);
    return n;
  }

  // libcurl passes one header line at a time. A line starting with "HTTP/" opens a new response,
  // so after a redirect the last status line wins. Returning anything but n would abort the
  // transfer.
  static size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<Request*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    if (line.substr(0, 5) == "HTTP/") {
      while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
        line.remove_suffix(1);
      r->statusLine = std::string(line);
      r->body.clear();  // a redirect's own body is not the answer
    }
    return n;
  }

  // Must run before release(), since the status is read from the easy handle. The size check comes
  // first because an oversized body also shows up as a curl error. A status of 400 or more fails
  // yet keeps its body; a curl error drops what had arrived.
  HttpResult finish(Request& r, CURLcode code) {
    HttpResult res;
    res.url = r.url;
    long status = 0;
    curl_easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &status);
    res.status = status;
    if (r.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      res.error = "response body larger than " + std::to_string(r.cap) + " bytes";
    } else if (code != CURLE_OK) {
      res.error = curl_easy_strerror(code);
      if (r.errbuf[0]) res.error += std::string(": ") + r.errbuf;
    } else if (status >= 400) {
      res.error = r.statusLine.empty() ? "HTTP status " + std::to_string(status) : r.statusLine;
      res.body = std::move(r.body);
    } else {
      res.ok = true;
      res.body = std::move(r.body);
    }
    return res;
  }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::HttpClient(engine::World& world) : HttpClient() {
  // The world clears its hooks before it destroys its services.
  world.addHook(engine::Phase::Input, [this](double) { poll(); }, kPollOrder);
}

HttpClient::~HttpClient() {
  if (size_t n = pending())
    log::debug("net: " + std::to_string(n) + " download(s) dropped unfinished");
}

HttpClient::RequestId HttpClient::get(const std::string& url, Done done) { return start(url, nullptr, std::move(done)); }
HttpClient::RequestId HttpClient::getText(const std::string& url, Done done) {
  return start(url, kTextAccept, std::move(done));
}
HttpClient::RequestId HttpClient::getText(const std::string& url, Done done, const HttpOptions& limits) {
  return start(url, kTextAccept, std::move(done), limits);
}
HttpClient::RequestId HttpClient::getBytes(const std::string& url, Done done) {
  return start(url, "*/*", std::move(done));
}
HttpClient::RequestId HttpClient::getPicture(const std::string& url, Done done) {
  return getPicture(url, std::move(done), HttpOptions{});
}
HttpClient::RequestId HttpClient::getPicture(const std::string& url, Done done, const HttpOptions& limits) {
  return start(url, "image/png, image/jpeg, image/*;q=0.8, */*;q=0.5", std::move(done), limits);
}

// Returns an id without calling `done`, whatever happens. A limit is looked up in this call's
// `limits`, then the client's options, then the global settings: total timeouts of 3, unset and 15
// give 3, and with the first unset too, 15.
HttpClient::RequestId HttpClient::start(const std::string& url, const char* accept, Done done,
                                        const HttpOptions& limits) {
  Impl& m = *impl_;
  RequestId id = ++m.lastId;
  NetSettings& s = NetSettings::global();
  double connectTimeout = limits.connectTimeout.value_or(options_.connectTimeout.value_or(s.connectTimeout()));
  double totalTimeout = limits.totalTimeout.value_or(options_.totalTimeout.value_or(s.totalTimeout()));
  size_t cap = limits.maxBodyBytes.value_or(options_.maxBodyBytes.value_or(s.maxBodyBytes()));

  // Moves from `done` by reference, so `done` must hold the callback when this is called. Failures
  // after the Request has taken it must first move it back.
  auto failEarly = [&](std::string why) {
    HttpResult res;
    res.url = url;
    res.error = std::move(why);
    m.ready.push_back({id, std::move(done), std::move(res)});
    return id;
  };
  if (!isWebAddress(url)) return failEarly("not an http:// or https:// address: \"" + url + "\"");
  if (!m.multi) return failEarly("the HTTP client could not start");

  auto r = std::make_unique<Impl::Request>();
  r->id = id;
  r->url = url;
  r->done = std::move(done);
  r->cap = cap;
  r->easy = curl_easy_init();
  if (!r->easy) {
    done = std::move(r->done);
    return failEarly("the HTTP client could not start a transfer");
  }
  CURL* e = r->easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, toMs(connectTimeout));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, toMs(totalTimeout));
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cap));
  // Loopback never goes through a proxy; other hosts follow the environment.
  curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_USERAGENT, "storygame/1");
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r->errbuf);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onWrite);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, r.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::onHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, r.get());
  curl_easy_setopt(e, CURLOPT_PRIVATE, r.get());
  if (accept) {
    // curl does not copy the list: it stays in the Request until release() frees it.
    r->headers = curl_slist_append(nullptr, (std::string("Accept: ") + accept).c_str());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, r->headers);
  }
  if (CURLMcode mc = curl_multi_add_handle(m.multi, e); mc != CURLM_OK) {
    std::string why = std::string("the HTTP client could not start a transfer: ") + curl_multi_strerror(mc);
    m.release(*r);
    done = std::move(r->done);
    return failEarly(why);
  }
  m.active.emplace(id, std::move(r));
  return id;
}

// Looks in both places a request can wait. During its own completion a request is already in
// neither, so cancelling it there returns false.
bool HttpClient::cancel(RequestId id) {
  Impl& m = *impl_;
  if (auto it = m.active.find(id); it != m.active.end()) {
    m.release(*it->second);
    m.active.erase(it);
    return true;
  }
  auto it = std::find_if(m.ready.begin(), m.ready.end(), [&](const Ready& r) { return r.id == id; });
  if (it == m.ready.end()) return false;
  m.ready.erase(it);
  return true;
}

size_t HttpClient::pending() const { return impl_->active.size() + impl_->ready.size(); }

void HttpClient::poll() {
  Impl& m = *impl_;
  if (m.polling) return;  // a completion that polls again does nothing
  m.polling = true;
  if (m.multi && !m.active.empty()) {
    int running = 0;
    curl_multi_perform(m.multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m.multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Impl::Request* r = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&r));
      if (!r) continue;
      // The order matters: curl's message becomes invalid once its handle is removed, so the
      // result code is read first, and id and callback are taken out before erase() destroys the
      // Request.
      HttpResult res = m.finish(*r, msg->data.result);
      RequestId id = r->id;
      Done done = std::move(r->done);
      m.release(*r);
      m.active.erase(id);
      m.ready.push_back({id, std::move(done), std::move(res)});
    }
  }
  // Only what finished so far: requests started by these completions wait for the next poll.
  RequestId limit = m.lastId;
  // New entries join at the back with higher ids. If lastId is 7 and a completion starts a request
  // with a bad address, that one is queued at once as 8 and the loop stops at it.
  while (!m.ready.empty() && m.ready.front().id <= limit) {
    Ready item = std::move(m.ready.front());
    m.ready.pop_front();
    if (!item.done) continue;
    // An exception is logged and swallowed here: let through, it would leave `polling` set and
    // every later poll() would return at once.
    try {
      item.done(item.result);
    } catch (const std::exception& ex) {
      log::error("net: the completion of " + item.result.url + " failed: " + ex.what());
    } catch (...) {
      log::error("net: the completion of " + item.result.url + " failed");
    }
  }
  m.polling = false;
}

// Polls at least once, even for 0 seconds. While transfers run it waits in curl for up to 10 ms,
// waking early on network activity. On a timeout the requests stay pending.
bool HttpClient::waitAll(double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (true) {
    poll();
    if (pending() == 0) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    if (impl_->multi && !impl_->active.empty())
      curl_multi_poll(impl_->multi, nullptr, 0, 10, nullptr);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace engine::net
