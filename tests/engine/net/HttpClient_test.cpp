/*
 * Runs HttpClient against a real HTTP server on the loopback address and checks what its callbacks
 * report. The fixture adds the routes and then starts the server. A test starts requests with
 * get() and drives them with poll() or waitAll(), or by stepping a world that holds the client as
 * a service. For the single-request tests, fetch() does all of this and records in an Outcome how
 * the callback was called. The main rules are that a callback runs once, on the polling thread,
 * never from inside get(), and not at all after a cancel or the end of its world.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "engine/core/World.h"
#include "engine/net/NetSettings.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/support/WaitUntil.h"

using engine::net::HttpClient;
using engine::net::HttpOptions;
using engine::net::HttpResult;
using testing_support::LoopbackServer;

namespace {

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings are shared by the whole process, and one test below shortens the total timeout
    // in them. Without the reset, that value would carry over into later tests.
    engine::net::NetSettings::global().reset();
    auto& r = server.routes();
    r.Get("/body", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello, world", "text/plain"); });
    r.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("server trouble", "text/plain");
    });
    r.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      server.stall(60);  // longer than any request waits: it answers when the server stops
      res.set_content("late", "text/plain");
    });
    r.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(5000, 'x'), "application/octet-stream");
    });
    r.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      // A chunked answer announces no length, so the client can notice the excess only while the
      // 10 parts of 500 bytes arrive. The /big route sends the same 5000 bytes with a known
      // length.
      res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
        std::string part(500, 'y');
        for (int i = 0; i < 10; ++i) sink.write(part.data(), part.size());
        sink.done();
        return true;
      });
    });
    r.Get("/exact", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(1000, 'z'), "application/octet-stream");
    });
    r.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/body"); });
    ASSERT_TRUE(server.start());
  }

  // Each test has its own fixture and so its own server and port. The destructor stops the server,
  // which also wakes a /slow handler that is still stalling.
  LoopbackServer server;
};

struct Outcome {
  int calls = 0;
  bool duringGet = false;
  bool otherThread = false;
  HttpResult result;
};

// Starts one GET and polls until it completes; checks the calls it got.
Outcome fetch(HttpClient& client, const std::string& url) {
  Outcome out;
  // Stays true until get() has returned, so a callback that runs inside get() is caught by
  // duringGet.
  bool inGet = true;
  auto mainThread = std::this_thread::get_id();
  client.get(url, [&](const HttpResult& r) {
    ++out.calls;
    // The flags are accumulated, so one wrong call stays visible even if a later call is right.
    out.duringGet = out.duringGet || inGet;
    out.otherThread = out.otherThread || std::this_thread::get_id() != mainThread;
    out.result = r;
  });
  inGet = false;
  // The 60 seconds are an upper bound that keeps a stuck request from hanging the run; the wait
  // ends once nothing is pending.
  client.waitAll(60.0);
  for (int i = 0; i < 5; ++i) client.poll();  // later polls call nothing again
  return out;
}

}  // namespace

TEST_F(HttpClientTest, OutcomesOfOneRequest) {
  struct Case {
    const char* name;
    std::string path;
    HttpOptions options;
    bool ok;
    long status;
    std::string body;       // expected body when ok
    std::string errorPart;  // expected in the error when not ok
  };
  // The part "imeout" matches the word with either a capital or a small t. Oversized answers fail
  // although their status is 200, because the status line arrives before the body goes over the
  // cap. A body of exactly 1000 bytes still passes a cap of 1000.
  const Case cases[] = {
      {"body", "/body", {}, true, 200, "hello, world", ""},
      {"redirect followed", "/redirect", {}, true, 200, "hello, world", ""},
      {"404 is a failure", "/missing", {}, false, 404, "", "404"},
      {"500 is a failure", "/fail", {}, false, 500, "", "500"},
      {"total timeout", "/slow", {.totalTimeout = 0.3}, false, 0, "", "imeout"},
      {"too large, length known", "/big", {.maxBodyBytes = 1000}, false, 200, "", "larger than 1000 bytes"},
      {"too large, chunked", "/big-chunked", {.maxBodyBytes = 1000}, false, 200, "", "larger than 1000 bytes"},
      {"exactly at the cap", "/exact", {.maxBodyBytes = 1000}, true, 200, std::string(1000, 'z'), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpClient client;
    client.setOptions(c.options);
    Outcome out = fetch(client, server.url(c.path));
    EXPECT_EQ(out.calls, 1);
    EXPECT_FALSE(out.duringGet);
    EXPECT_FALSE(out.otherThread);
    EXPECT_EQ(client.pending(), 0u);
    EXPECT_EQ(out.result.ok, c.ok) << out.result.error;
    EXPECT_EQ(out.result.status, c.status);
    // The result carries the address that was asked for, even after a redirect to /body.
    EXPECT_EQ(out.result.url, server.url(c.path));
    if (c.ok) {
      EXPECT_EQ(out.result.body, c.body);
      EXPECT_TRUE(out.result.error.empty());
    } else {
      EXPECT_NE(out.result.error.find(c.errorPart), std::string::npos) << out.result.error;
    }
  }
}

TEST_F(HttpClientTest, TimeoutsComeFromTheSettingsWhenNotGiven) {
  // This client gets no options of its own, so the 0.3 seconds from the global settings must end
  // the stalled request.
  engine::net::NetSettings::global().setTotalTimeout(0.3);
  HttpClient client;
  Outcome out = fetch(client, server.url("/slow"));
  EXPECT_EQ(out.calls, 1);
  EXPECT_FALSE(out.result.ok);
  EXPECT_NE(out.result.error.find("imeout"), std::string::npos) << out.result.error;
}

TEST_F(HttpClientTest, NoServerListeningFails) {
  // A loopback port held bound but not listening: connections to it are refused,
  // and no other test running at the same time can take it over.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname() then reads back for the address.
  addr.sin_port = 0;
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/body";
  HttpClient client;
  Outcome out = fetch(client, url);
  ::close(fd);
  EXPECT_EQ(out.calls, 1);
  EXPECT_FALSE(out.result.ok);
  EXPECT_EQ(out.result.status, 0);
  EXPECT_FALSE(out.result.error.empty());
}

TEST_F(HttpClientTest, AddressesThatAreNotWebAddressesFailAtTheNextPoll) {
  // What a download becomes when no content server is set: a bare path.
  for (std::string url : {"/data-apps/file.xml?1", "", "file:///etc/passwd", "ftp://127.0.0.1/x"}) {
    SCOPED_TRACE(url);
    HttpClient client;
    int calls = 0;
    HttpResult got;
    client.get(url, [&](const HttpResult& r) {
      ++calls;
      got = r;
    });
    EXPECT_EQ(calls, 0) << "never from inside get()";
    // The refused address still counts as pending until poll() delivers its failure, so callers
    // handle it like any other request.
    EXPECT_EQ(client.pending(), 1u);
    client.poll();
    // The second poll shows that the failure is not delivered again.
    client.poll();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(got.ok);
    EXPECT_NE(got.error.find("not an http:// or https:// address"), std::string::npos) << got.error;
  }
}

TEST_F(HttpClientTest, CancelledRequestsNeverComplete) {
  HttpClient client;
  int calls = 0;
  auto slow = client.get(server.url("/slow"), [&](const HttpResult&) { ++calls; });
  // This request has already failed by its address, but its callback is still waiting for a poll,
  // so it can be cancelled too.
  auto bad = client.get("nowhere", [&](const HttpResult&) { ++calls; });
  EXPECT_TRUE(client.cancel(slow));
  EXPECT_TRUE(client.cancel(bad));
  // Cancelling an id that is already gone reports false.
  EXPECT_FALSE(client.cancel(slow));
  EXPECT_TRUE(client.waitAll(60.0));
  EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, CompletionsMayStartAndCancelRequests) {
  HttpClient client;
  int first = 0, second = 0, third = 0;
  // Declared before the first request because that callback reads it. The callback cannot run
  // before a poll, so the id has been assigned by then.
  HttpClient::RequestId thirdId = 0;
  client.get(server.url("/body"), [&](const HttpResult& r) {
    ++first;
    EXPECT_TRUE(r.ok);
    // Started while the client is delivering a completion. The waitAll() under way must also wait
    // for this new request, or second would stay 0.
    client.get(server.url("/body"), [&](const HttpResult&) { ++second; });
    client.cancel(thirdId);
  });
  thirdId = client.get(server.url("/slow"), [&](const HttpResult&) { ++third; });
  EXPECT_TRUE(client.waitAll(60.0));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(third, 0);
}

TEST_F(HttpClientTest, WorldServicePollsOnEveryFrame) {
  engine::World world;
  int calls = 0;
  HttpResult got;
  world.service<HttpClient>().getText(server.url("/body"), [&](const HttpResult& r) {
    ++calls;
    got = r;
  });
  // No code here polls the client: the world steps in the second lambda have to do it.
  EXPECT_TRUE(testing_support::waitUntil([&] { return calls > 0; }, [&] { world.step(1.0 / 60.0); }));
  for (int i = 0; i < 5; ++i) world.step(1.0 / 60.0);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(got.ok);
  EXPECT_EQ(got.text(), "hello, world");
}

TEST_F(HttpClientTest, AWorldThatEndsDropsItsDownloads) {
  int calls = 0;
  {
    // The inner scope ends the world while the download is still stalled. The counter lives
    // outside it and can be checked afterwards.
    engine::World world;
    world.service<HttpClient>().get(server.url("/slow"), [&](const HttpResult&) { ++calls; });
    world.step(1.0 / 60.0);
  }
  EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, LoopbackBypassesAProxyFromTheEnvironment) {
  // Nothing listens at the proxy's port: going through it would fail.
  const char* names[] = {"http_proxy", "HTTP_PROXY", "ALL_PROXY"};
  for (const char* n : names) ::setenv(n, "http://127.0.0.1:9", 1);
  HttpClient client;
  Outcome out = fetch(client, server.url("/body"));
  // The variables apply to the whole process, so they are removed as soon as the request is over
  // and before the result is checked.
  for (const char* n : names) ::unsetenv(n);
  EXPECT_TRUE(out.result.ok) << out.result.error;
}
