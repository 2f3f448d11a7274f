// The frames of an other-apps load against a hostile list: the longest frame
// from the request to the callback, with the root and a loopback server
// answering in place of the content server. A list past 1 MiB is refused; a
// copy on the device of 300,000 apps (as a run before the bound kept it) is
// read once and cut to 1,000; a list of many small entries within 1 MiB is cut.
// Figures: longest_ms (the longest frame of the load) and frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/DataDir.h"
#include "engine/io/Files.h"
#include "engine/net/NetSettings.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/root/ShellReset.h"
#include "game/services/screens/OtherApps.h"
#include "tests/engine/net/LoopbackServer.h"

namespace {

std::string listOf(int apps, const std::string& prefix) {
  std::string x = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<RecordApps><apps>";
  for (int i = 0; i < apps; ++i) x += "<RecordAppsData><app_id>" + prefix + std::to_string(i) + "</app_id></RecordAppsData>";
  return x + "</apps></RecordApps>";
}

// served: apps in the answer; copy: apps in the copy on the device (0: none).
void BM_OtherAppsLoad(benchmark::State& state) {
  const int served = static_cast<int>(state.range(0));
  const int copy = static_cast<int>(state.range(1));
  engine::log::setQuiet(true);
  const std::string body = listOf(served, "www-");
  const std::string copyText = copy > 0 ? listOf(copy, "copy-") : "";
  testing_support::LoopbackServer server;
  server.routes().Get("/other-apps/other-apps.xml", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(body, "application/octet-stream");
  });
  if (!server.start()) return state.SkipWithError("no loopback port");
  const auto dir = std::filesystem::temp_directory_path() / ("other-apps-bench-" + std::to_string(::getpid()));
  double longest = 0, frames = 0;
  size_t kept = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::io::setDataDir(dir);
    if (copy > 0) engine::io::writeFile(dir / "other-apps.xml", copyText);
    game::ResetShellForTests();
    game::OtherApps::ResetForTests();
    engine::net::NetSettings::global().reset();
    engine::net::NetSettings::global().setContentServer(server.url());
    {
      engine::World world(engine::Content({PROJECT_SOURCE_DIR "/content"}));
      game::ObjBase::initROOT(world);
      world.step(1.0 / 60);
      state.ResumeTiming();
      bool done = false;
      game::OtherApps::GetApps([&](const game::RecordApps& apps, const game::OtherApps::IconTextures&) {
        done = true;
        kept = apps.size();
      });
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (!done && std::chrono::steady_clock::now() < end) {
        const auto t0 = std::chrono::steady_clock::now();
        world.step(1.0 / 60);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        longest = std::max(longest, ms);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      state.PauseTiming();
      game::OtherApps::ResetForTests();
    }
    game::ResetShellForTests();
    state.ResumeTiming();
  }
  engine::io::setDataDir({});
  std::filesystem::remove_all(dir);
  state.counters["longest_ms"] = longest;
  state.counters["frames"] = frames / static_cast<double>(state.iterations());
  state.counters["apps_kept"] = static_cast<double>(kept);
  state.counters["body_bytes"] = static_cast<double>(body.size());
}
BENCHMARK(BM_OtherAppsLoad)
    ->ArgNames({"served", "copy"})
    ->Args({300000, 0})
    ->Args({300000, 300000})
    ->Args({15000, 0})
    ->Args({3, 0})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
