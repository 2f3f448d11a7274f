#pragma once
// A world over the game content (with the built atlases, for cross marks and
// sprites) where progress bars are made from small JSON scenes and stepped at
// an exact frame time.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/root/ResourceManager.h"
#include "tests/support/TestWorld.h"

namespace progress_test {

class ProgressFixture : public ::testing::Test {
 public:
  static constexpr double kDt = 1.0 / 64;  // exact in binary

 protected:
  ProgressFixture() {
    engine::log::setQuiet(true);
    game::ObjBase::ResetForTests();
    game::ResourceManager::Refresh();
    tw = std::make_unique<testing_support::TestWorld>(std::vector<std::filesystem::path>{
        PROJECT_SOURCE_DIR "/content", PROJECT_BINARY_DIR "/content", SHELL_TEST_CONTENT_DIR});
  }
  ~ProgressFixture() override {
    tw.reset();
    game::ResourceManager::Refresh();
    game::ObjBase::ResetForTests();
  }

  engine::World& world() { return tw->world(); }
  void step(int frames = 1) { tw->step(frames, kDt); }
  engine::Object* load(const std::string& json) {
    auto roots = tw->load(json);
    return roots.empty() ? nullptr : roots.front();
  }
  // Loads the scene and returns the first component of type T in it.
  template <class T>
  T* make(const std::string& json) {
    for (engine::Object* root : tw->load(json))
      if (T* t = root->getComponentInChildren<T>(true)) return t;
    ADD_FAILURE() << "no such component in the scene";
    return nullptr;
  }

  // What a base bar shows: per index "on", "off", or "-" for no copy.
  static std::vector<std::string> looks(const game::ProgressBar& bar) {
    std::vector<std::string> out;
    for (const auto& item : bar.items) {
      if (!item) {
        out.push_back("-");
      } else {
        const std::string& name = item->name();
        out.push_back(name.find("-off") != std::string::npos ? "off" : "on");
      }
    }
    return out;
  }
  static std::vector<float> xs(const game::ProgressBar& bar) {
    std::vector<float> out;
    for (const auto& item : bar.items) out.push_back(item ? item->localPosition().x : -9999.0f);
    return out;
  }

  std::unique_ptr<testing_support::TestWorld> tw;
};

}  // namespace progress_test
