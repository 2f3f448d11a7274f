#pragma once
// A content server on the loopback for the other-apps list and its icons:
// each test puts the answers it wants under paths of "/other-apps/" and reads
// how often each path was asked for. Anything not put there answers 404.
#include <SDL.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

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
        std::lock_guard<std::mutex> lock(mutex);
        ++hits[req.path];
        auto it = answers.find(req.path);
        if (it != answers.end()) answer = it->second;
      }
      if (answer.delay > 0) server.stall(answer.delay);
      res.status = answer.status;
      res.set_content(answer.body, answer.type);
    });
    ASSERT_TRUE(server.start());
    engine::net::NetSettings::global().setContentServer(server.url());
  }
  void TearDown() override {
    server.stop();
    game::OtherApps::ResetForTests();
    engine::net::NetSettings::global().reset();
    ServicesTest::TearDown();
  }

  void put(const std::string& path, std::string body, const std::string& type = "application/xml", int status = 200,
           double delay = 0) {
    std::lock_guard<std::mutex> lock(mutex);
    answers[path] = {status, std::move(body), type, delay};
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

  // Steps the world (with real time passing for the transfers) until `done` holds.
  bool stepUntil(const std::function<bool()>& done, double realSeconds = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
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
    double delay = 0;  // seconds before the answer
  };
  testing_support::LoopbackServer server;
  std::mutex mutex;
  std::map<std::string, Answer> answers;
  std::map<std::string, int> hits;
};

}  // namespace services_test
