#pragma once
// The test world: a World over the content pack (or JSON strings), stepped at
// a fixed rate, with its log captured.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace testing_support {

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Writes a file below the folder (making folders) and returns its path.
  std::filesystem::path write(const std::string& relative, std::string_view text) const;

 private:
  std::filesystem::path path_;
};

// Writes a silent mono 16-bit PCM WAV file of `seconds` at 8 kHz (making folders).
void writeSilentWav(const std::filesystem::path& file, double seconds);

class TestWorld {
 public:
  static constexpr double kStep = 1.0 / 60.0;

  // Over the default content pack.
  TestWorld();
  // Over the given content folders only.
  explicit TestWorld(std::vector<std::filesystem::path> contentRoots);

  engine::World& world() { return *world_; }
  engine::World* operator->() { return world_.get(); }
  engine::log::Capture& logs() { return logs_; }

  // Loads a scene from JSON text (additively) and returns its roots.
  std::vector<engine::Object*> load(std::string_view json, std::string_view label = "test-scene");
  // Steps `frames` frames of `dt` seconds each.
  void step(int frames = 1, double dt = kStep);
  // Steps until `seconds` of game time have passed.
  void run(double seconds, double dt = kStep);
  engine::Object* find(std::string_view name) { return world_->find(name); }

 private:
  engine::log::Capture logs_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace testing_support
