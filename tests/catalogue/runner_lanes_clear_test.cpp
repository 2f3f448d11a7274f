// In every runner of the catalogue the lanes are clear of the heads-up
// display: where the runner and what comes along the road are drawn (the
// runner put on every way of the road, the scene's buttons pressed in turn,
// the things of the road as they come over some seconds of play) meets no
// button of the game nor the display's pause button, progress circle, stars
// and the game's own progress bars.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/games/paths/GameRace.h"
#include "game/games/paths/GameRunNJump.h"
#include "game/games/paths/GameRunNJump_Runner.h"
#include "game/games/paths/GameRunTeam.h"
#include "game/games/paths/GameRunTeam_Runner.h"
#include "game/games/paths/RunRoad.h"
#include "tests/catalogue/SceneGames.h"
#include "tests/support/DrawnBounds.h"
#include "tests/support/PlayFixture.h"

namespace testing_support {
namespace {

constexpr double kPlaySeconds = 16;
constexpr double kPressEvery = 1.5;

// The part of `r` on the screen.
Rect onScreen(Rect r) {
  if (r.empty()) return r;
  r.x0 = std::max(r.x0, -512.0f), r.x1 = std::min(r.x1, 512.0f);
  r.y0 = std::max(r.y0, -384.0f), r.y1 = std::min(r.y1, 384.0f);
  return r;
}

// Every place where something of the lanes was drawn.
using Band = std::vector<Rect>;

void addTo(Band& band, const Rect& r) {
  const Rect s = onScreen(r);
  if (!s.empty() && s.x0 < s.x1 && s.y0 < s.y1) band.push_back(s);
}

const Rect* overlapping(const Band& band, const Rect& r) {
  for (const Rect& b : band)
    if (b.overlaps(r)) return &b;
  return nullptr;
}

class RunnerLanesClear : public PlayFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    useRealDisplay();
    newWorld(firstSeed);
  }

  std::vector<engine::Object*> runners(game::Game* g) {
    std::vector<engine::Object*> out;
    if (auto* road = dynamic_cast<game::RunRoad*>(g)) out.push_back(road->walkerObject());
    if (auto* race = dynamic_cast<game::GameRace*>(g)) out.push_back(race->racer.get());
    if (auto* jump = dynamic_cast<game::GameRunNJump*>(g))
      if (auto* r = jump->runner.get()) out.push_back(&r->object());
    if (auto* team = dynamic_cast<game::GameRunTeam*>(g))
      for (auto& r : team->runners)
        if (r) out.push_back(&r->object());
    return out;
  }

  // The runner and every thing of the road as drawn now: on a scrolling road
  // those still coming (one taken flies off and fades), elsewhere every
  // tagged thing.
  void sample(game::Game* g, Band& band) {
    for (engine::Object* r : runners(g)) addTo(band, drawn(r));
    if (auto* road = dynamic_cast<game::RunRoad*>(g)) {
      for (auto* list : {&road->items, &road->obstacles, &road->bonuses})
        for (auto& h : *list)
          if (engine::Object* o = h.get()) addTo(band, drawn(o));
      return;
    }
    for (const char* tag : {"ITEM", "OBSTACLE", "BONUS"})
      for (engine::Object* o : world().findAllWithTag(tag)) addTo(band, drawn(o));
  }

  // The road's walker drawn on each of its ways, with the scale of that way's depth.
  void sampleWays(game::Game* g, Band& band) {
    auto* road = dynamic_cast<game::RunRoad*>(g);
    engine::Object* w = road ? road->walkerObject() : nullptr;
    if (!w) return;
    const engine::Vec3 pos = w->position(), scale = w->localScale();
    for (const engine::Vec3& way : road->ways) {
      const float s = road->depthScale(road->getRate(way));
      w->setPosition({pos.x, way.y, pos.z});
      w->setLocalScale({road->walkerScaleBase.x * s, road->walkerScaleBase.y * s, road->walkerScaleBase.z * s});
      addTo(band, drawn(w));
    }
    w->setPosition(pos);
    w->setLocalScale(scale);
  }

  // What the display and the game show over play.
  std::vector<std::pair<std::string, engine::Object*>> display(game::Game* g) {
    std::vector<std::pair<std::string, engine::Object*>> out;
    if (engine::Object* hud = world().find("INTERFACE"))
      for (engine::Object* c : hud->children()) out.emplace_back("INTERFACE/" + c->name(), c);
    for (const std::string& name : {std::string("PROGRESS"), std::string("PROGRESS-FAIL")})
      if (engine::Object* o = g->findWithNameDeep(name)) out.emplace_back(name, o);
    for (const std::string& name : sceneObjectsNamed(GetParam(), "button-"))
      if (engine::Object* o = g->findWithNameDeep(name)) out.emplace_back(name, o);
    return out;
  }
};

TEST_P(RunnerLanesClear, NoButtonOrCircleOverTheLanes) {
  const std::string scene = GetParam();
  engine::Handle<game::Game> g(play<game::Game>(scene));
  ASSERT_TRUE(g) << scene << " has no game";
  const std::vector<std::string> buttons = sceneObjectsNamed(scene, "button-");
  Band band;
  sampleWays(g.get(), band);
  const double start = now();
  double nextPress = start + kPressEvery;
  size_t pressed = 0;
  while (g && !g->HasEnded() && now() < start + kPlaySeconds) {
    if (!buttons.empty() && now() >= nextPress) {
      nextPress = now() + kPressEvery;
      if (engine::Object* b = g->findWithNameDeep(buttons[pressed++ % buttons.size()])) tap(at(b));
    }
    step(4);
    if (g) sample(g.get(), band);
  }
  ASSERT_TRUE(g) << scene;
  ASSERT_FALSE(band.empty()) << scene << " shows no runner nor road";
  for (const auto& [name, obj] : display(g.get())) {
    const Rect shown = drawn(obj);
    if (const Rect* under = overlapping(band, shown))
      ADD_FAILURE() << scene << ": " << name << " " << shown.text() << " is over the lanes, where "
                    << under->text() << " was drawn";
  }
}

INSTANTIATE_TEST_SUITE_P(Runners, RunnerLanesClear, ::testing::ValuesIn(scenesPlaying(runnerClasses())),
                         [](const auto& info) { return paramName(info.param); });

}  // namespace
}  // namespace testing_support
