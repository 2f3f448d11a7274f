/*
 * Gives tests a throwaway folder, a quiet engine world they can load and step, and a generated
 * silent sound file. A test usually writes content into the folder, builds a world over it, loads
 * scenes and then advances time by frames or by world seconds. Stepping happens only on request,
 * so the test alone decides how far the world has moved.
 */
#include "tests/support/TestWorld.h"

#include <atomic>
#include <fstream>
#include <random>

#include <unistd.h>

namespace testing_support {

TempDir::TempDir() {
  // The counter separates folders within one process, and the process id separates test programs
  // running at the same time.
  static std::atomic<int> counter{0};
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("storygame-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(rd() % 100000));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(const std::string& relative, std::string_view text) const {
  auto p = path_ / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return p;
}

TestWorld::TestWorld() : world_(std::make_unique<engine::World>()) { engine::log::setQuiet(true); }

TestWorld::TestWorld(std::vector<std::filesystem::path> roots)
    : world_(std::make_unique<engine::World>(engine::Content(std::move(roots)))) {
  engine::log::setQuiet(true);
}

std::vector<engine::Object*> TestWorld::load(std::string_view json, std::string_view label) {
  return world_->loadSceneFromString(json, label, engine::LoadMode::Additive);
}

void TestWorld::step(int frames, double dt) {
  for (int i = 0; i < frames; ++i) world_->step(dt);
}

// Steps whole frames, so it may overshoot by part of one. The 1e-9 keeps rounding in the summed
// steps from costing an extra frame.
void TestWorld::run(double seconds, double dt) {
  // World seconds: a held level's clock stands still.
  double end = world_->worldTime() + seconds - 1e-9;
  while (world_->worldTime() < end) world_->step(dt);
}

void writeSilentWav(const std::filesystem::path& file, double seconds) {
  const uint32_t rate = 8000;
  const uint32_t samples = static_cast<uint32_t>(seconds * rate);
  const uint32_t data = samples * 2;
  std::string out;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto u16 = [&](uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
  };
  out += "RIFF";
  // The size counts what follows this field: 36 header bytes plus the samples. Half a second is
  // 4000 samples, 8000 data bytes and a size of 8036.
  u32(36 + data);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(data);
  out.append(data, '\0');
  std::filesystem::create_directories(file.parent_path());
  std::ofstream f(file, std::ios::binary);
  f.write(out.data(), static_cast<std::streamsize>(out.size()));
}

}  // namespace testing_support
