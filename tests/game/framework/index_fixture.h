#pragma once
// The real level-index scenes over the game content, with the shell's state
// fresh for each test, a test exit menu ("MENU-EXIT" from
// content/index-menus, searched first) and stub level scenes ("opened:ID")
// written on demand, so that what a closing index opens can be read back.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "game/data/ACCOUNT.h"
#include "game/data/LEVELS.h"
#include "game/framework/screens/GameIndex.h"
#include "game/framework/screens/GameIndexItem.h"
#include "game/framework/screens/ObjectScale.h"
#include "game/framework/touch/TouchObject.h"
#include "tests/game/framework/RootFixture.h"
#include "tests/support/TestWorld.h"

namespace index_test {

// The stand-in exit menu: counts its openings; Close hides it as a menu does.
class IndexTestMenu : public game::ObjBase {
 public:
  int activations = 0;
  void Activate() {
    ++activations;
    object().setActive(true);
  }
  void Close() { object().setActive(false); }
};

class IndexTest : public ::testing::Test {
 public:
  static constexpr double kDt = 1.0 / 64;

 protected:
  void SetUp() override {
    engine::log::setQuiet(true);
    game::TouchObject::ResetForTests();
  }
  void TearDown() override {
    tw.reset();
    game::TouchObject::ResetForTests();
  }

  // Levels 0 .. n-1 of the line get `stars` stars in the account.
  static void starFirst(game::GameType line, int n, int stars = 1) {
    for (int i = 0; i < n; ++i) game::ACCOUNT::AddResults(game::LEVELS::GetLevel(line, i)->id, stars);
  }
  // Level scenes that only name themselves, so an opened level can be seen.
  void stubLevels(const std::vector<std::string>& ids) {
    for (const auto& id : ids) levels.write("scenes/" + id + ".json", shell_test::stubScene(id));
  }

  // Loads the scene as the router does and steps until the index has started.
  game::GameIndex* open(const std::string& scene) {
    tw = std::make_unique<testing_support::TestWorld>(std::vector<std::filesystem::path>{
        SHELL_TEST_CONTENT_DIR "/index-menus", levels.path(), PROJECT_SOURCE_DIR "/content",
        PROJECT_BINARY_DIR "/content", SHELL_TEST_CONTENT_DIR});
    EXPECT_TRUE(world().loadScene(scene, engine::LoadMode::Additive)) << scene;
    game::GameIndex* index = world().findComponent<game::GameIndex>();
    if (!index) {
      ADD_FAILURE() << "no GameIndex in " << scene;
      return nullptr;
    }
    handle = index;
    for (int i = 0; i < 400 && handle && !(handle->started && !handle->frozen); ++i) step();
    EXPECT_TRUE(handle && handle->started && !handle->frozen) << "the index never started";
    return handle.get();
  }

  engine::World& world() { return tw->world(); }
  engine::Input& input() { return world().service<engine::Input>(); }
  void step(int frames = 1) { tw->step(frames, kDt); }
  void stepSeconds(double s) { step(static_cast<int>(s / kDt + 0.5)); }

  game::GameIndexItem* tile(int i) { return handle->items.at(static_cast<size_t>(i)).get(); }
  float stripX() { return handle->slider->localPosition().x; }
  // Screen pixel of a world point: the camera looks at the origin, one unit a pixel.
  static engine::Vec2 screenOf(engine::Vec3 p) { return {p.x + 512, p.y + 384}; }
  engine::Vec2 screenOfTile(int i) { return screenOf(tile(i)->object().position()); }
  static float alphaOf(game::GameIndexItem* t) { return t->pic->color().a; }
  static bool colliderOn(engine::Object* o) {
    auto* c = o->getComponent<engine::Collider>();
    return c && c->enabled();
  }

  // Finger 0 down at `from`, moved in even steps to `to` over `frames` frames, lifted there.
  void drag(engine::Vec2 from, engine::Vec2 to, int frames = 6) {
    input().fingerDown(0, from);
    step();
    for (int k = 1; k <= frames; ++k) {
      input().fingerMove(0, from + (to - from) * (static_cast<float>(k) / static_cast<float>(frames)));
      step();
    }
    input().fingerUp(0, to);
    step();
  }
  void tap(engine::Vec2 at) { drag(at, at, 2); }
  // Steps past the page move and the release frame.
  void settle() { stepSeconds(0.8); }

  // A fresh shell (data folder, account, statics) for the next case of a table.
  void fresh() {
    tw.reset();
    game::TouchObject::ResetForTests();
    state.reset();
    state.emplace();
  }

  std::optional<shell_test::ShellState> state{std::in_place};
  testing_support::TempDir levels;
  std::unique_ptr<testing_support::TestWorld> tw;
  engine::Handle<game::GameIndex> handle;
};

}  // namespace index_test
