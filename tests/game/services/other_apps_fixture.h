#pragma once
// A content server on the loopback for the other-apps list and its icons:
// each test puts the answers it wants under paths of "/other-apps/" and reads
// how often each path was asked for. Anything not put there answers 404.
// An answer can be held back until the test lets it go, and a kind of answer
// can be held until a number of its requests are open at once, so that the
// server's count shows how many requests the game has under way.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/Png.h"
#include "engine/net/NetSettings.h"
#include "game/services/screens/OtherApps.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/game/services/ServicesTestSupport.h"

namespace services_test {

// A small PNG of one colour.
inline std::string pngBytes(int w, int h, uint32_t argb = 0xff3080c0) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, argb);
  std::string out = engine::io::encodePng(s).value_or("");
  SDL_FreeSurface(s);
  return out;
}

// One app of a list file.
struct AppLine {
  std::string id, name, icon, about, store;
  bool hasStore = true;
};

inline std::string listXml(const std::vector<AppLine>& apps) {
  std::string x = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<RecordApps><apps>";
  for (const AppLine& a : apps) {
    x += "<RecordAppsData><app_id>" + a.id + "</app_id><app_name>" + a.name + "</app_name>";
    if (!a.icon.empty()) x += "<icon_url>" + a.icon + "</icon_url>";
    x += "<about>" + a.about + "</about>";
    if (a.hasStore) x += "<googleplay>" + a.store + "</googleplay>";
    x += "</RecordAppsData>";
  }
  return x + "</apps></RecordApps>";
}

class OtherAppsTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    engine::net::NetSettings::global().reset();
    game::OtherApps::ResetForTests();
    server.routes().Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      Answer answer{404, "not here", "text/plain"};
      {
        std::unique_lock<std::mutex> lock(mutex);
        ++hits[req.path];
        auto it = answers.find(req.path);
        if (it != answers.end()) answer = it->second;
        if (answer.held) changed.wait(lock, [this] { return letGo; });
        if (answer.together) waitTogether(lock, req.path);
      }
      res.status = answer.status;
      res.set_content(answer.body, answer.type);
    });
    // Answers go out at once rather than wait on the client's acknowledgement.
    server.routes().set_tcp_nodelay(true);
    ASSERT_TRUE(server.start());
    engine::net::NetSettings::global().setContentServer(server.url());
  }
  void TearDown() override {
    {
      std::lock_guard<std::mutex> lock(mutex);
      letGo = givenUp = true;  // nothing the server holds outlasts the test
    }
    changed.notify_all();
    server.stop();
    game::OtherApps::ResetForTests();
    engine::net::NetSettings::global().reset();
    ServicesTest::TearDown();
  }

  void put(const std::string& path, std::string body, const std::string& type = "application/xml", int status = 200) {
    std::lock_guard<std::mutex> lock(mutex);
    answers[path] = {status, std::move(body), type};
  }
  // The answer of `path` waits until letAnswersGo().
  void holdBack(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex);
    answers[path].held = true;
  }
  void letAnswersGo() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      letGo = true;
    }
    changed.notify_all();
  }
  // The answers put under `paths` are given `n` at a time: each waits until n
  // of them are open at once (fewer once fewer are left).
  void answerTogether(const std::vector<std::string>& paths, int n) {
    std::lock_guard<std::mutex> lock(mutex);
    for (const std::string& p : paths) answers[p].together = true;
    togetherSize = n;
    togetherLeft = static_cast<int>(paths.size());
  }
  struct Arrival {
    std::string path;
    int answeredBefore;  // answers of its kind already given when it came
  };
  int mostOpenAtOnce() {
    std::lock_guard<std::mutex> lock(mutex);
    return mostOpen;
  }
  std::vector<Arrival> arrivals() {
    std::lock_guard<std::mutex> lock(mutex);
    return togetherArrivals;
  }
  void putIcon(const std::string& path, int size = 8) { put(path, pngBytes(size, size), "image/png"); }
  int hitsOf(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex);
    return hits[path];
  }
  // Every request but the text table's, which the root starts in any run.
  int allHits() {
    std::lock_guard<std::mutex> lock(mutex);
    int n = 0;
    for (const auto& [path, count] : hits)
      if (path.rfind("/data-apps/", 0) != 0) n += count;
    return n;
  }

  // A world holding the root over the game's content, with the shell's stand-in
  // scenes ("index", "end", ...) in front of the game's own.
  testing_support::TestWorld& makeWorldWithRoot() {
    world = std::make_unique<testing_support::TestWorld>(std::vector<std::filesystem::path>{
        SHELL_TEST_CONTENT_DIR, PROJECT_SOURCE_DIR "/content", PROJECT_BINARY_DIR "/content"});
    game::ObjBase::initROOT(world->world());
    return *world;
  }

  // What the store's callback handed over, and how often it came.
  struct Delivery {
    int calls = 0;
    game::RecordApps apps;
    game::OtherApps::IconTextures icons;
  };
  // Asks for the list and steps until the callback has come.
  Delivery load(double failAfterSeconds = 60) {
    Delivery d;
    game::OtherApps::GetApps([&d](const game::RecordApps& apps, const game::OtherApps::IconTextures& icons) {
      ++d.calls;
      d.apps = apps;
      d.icons = icons;
    });
    EXPECT_TRUE(stepUntil([&] { return d.calls > 0; }, failAfterSeconds)) << "the list never arrived";
    world->step(3);  // a second callback would come now
    return d;
  }
  std::filesystem::path data(const std::string& name) const { return dir.path() / name; }

  // Steps the world, letting the transfers move on between steps, until `done`
  // holds. The limit only ends a test that would otherwise never end.
  bool stepUntil(const std::function<bool()>& done, double failAfterSeconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(failAfterSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      world->step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  struct Answer {
    int status = 200;
    std::string body;
    std::string type;
    bool held = false;      // waits for letAnswersGo()
    bool together = false;  // one of answerTogether's
  };
  testing_support::LoopbackServer server;
  std::mutex mutex;
  std::condition_variable changed;
  std::map<std::string, Answer> answers;
  std::map<std::string, int> hits;

 private:
  // With the lock held: counts the request open, and waits until togetherSize
  // of its kind are (or all that are left), or the test lets answers go.
  void waitTogether(std::unique_lock<std::mutex>& lock, const std::string& path) {
    togetherArrivals.push_back({path, togetherAnswered});
    mostOpen = std::max(mostOpen, ++open);
    if (open >= std::min(togetherSize, togetherLeft)) {
      // A moment for any further request the game has under way to come in
      // and show in the count; then these go, and later ones wait for their own.
      changed.wait_for(lock, std::chrono::milliseconds(10), [this] { return givenUp; });
      ++batch;
      changed.notify_all();
    } else {
      const int mine = batch;
      // A game that never opens enough at once would hold every answer:
      // after a minute the server stops waiting and the test fails on its count.
      if (!changed.wait_for(lock, std::chrono::seconds(60), [&] { return batch != mine || givenUp; })) givenUp = true;
    }
    --open;
    --togetherLeft;
    ++togetherAnswered;
  }

  bool letGo = false;
  bool givenUp = false;
  int togetherSize = 0, togetherLeft = 0, togetherAnswered = 0;
  int open = 0, mostOpen = 0, batch = 0;
  std::vector<Arrival> togetherArrivals;
};

}  // namespace services_test
