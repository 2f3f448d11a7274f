// Every scene of the catalogue under a child's random hands: with each of
// three seeds, the level is started from its intro and then gets 20 s of
// seeded taps, drags, swipes, held keys and tilts. Nothing may crash or wake
// the sanitizers (this table is built only in the sanitizer build), a level
// ends at most once, and no error is logged but the board mixing's "break".
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/PlayFixture.h"
#include "tests/support/SceneCatalogue.h"

namespace testing_support {
namespace {

constexpr double kPlaySeconds = 20;
constexpr double kAfterEnd = 2;  // hands off once the level has ended, to see it stays ended
const uint32_t kSeeds[] = {1, 2, 3};
// Errors a game logs by design: the board mixing says "break" when a slide finds no way.
const char* const kExpectedErrors[] = {"break"};

// One gesture at a time, laid out in frames.
class Hands {
 public:
  explicit Hands(uint32_t seed) : rng_(seed) {}

  enum class Kind { Tap, Drag, Swipe, Key, Tilt, Rest };
  struct Gesture {
    Kind kind = Kind::Rest;
    engine::Vec2 from{}, to{};
    engine::Key key = engine::Key::Left;
    engine::Vec3 g{};
    int frames = 1;
  };

  Gesture next() {
    Gesture m;
    const int roll = pick(0, 99);
    m.kind = roll < 35 ? Kind::Tap : roll < 55 ? Kind::Drag : roll < 70 ? Kind::Swipe : roll < 82 ? Kind::Key
           : roll < 90 ? Kind::Tilt : Kind::Rest;
    m.from = point();
    m.to = point();
    switch (m.kind) {
      case Kind::Tap: m.frames = pick(2, 5); break;
      case Kind::Drag: m.frames = pick(8, 60); break;
      case Kind::Swipe: m.frames = pick(3, 8); break;
      case Kind::Key: {
        // The back key rarely: it opens the pause menu, which the random taps then may leave by.
        static const engine::Key keys[] = {engine::Key::Left, engine::Key::Right, engine::Key::Up, engine::Key::Down,
                                           engine::Key::Return, engine::Key::Left, engine::Key::Right,
                                           engine::Key::Back};
        m.key = keys[pick(0, 7)];
        m.frames = pick(4, 40);
        break;
      }
      case Kind::Tilt:
        m.g = {unit() * 1.2f, unit() * 1.2f, -0.8f};
        m.frames = pick(10, 80);
        break;
      case Kind::Rest: m.frames = pick(2, 30); break;
    }
    return m;
  }

 private:
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  float unit() { return std::uniform_real_distribution<float>(-1, 1)(rng_); }
  engine::Vec2 point() { return {unit() * 512, unit() * 384}; }
  std::mt19937 rng_;
};

class CatalogueMonkey : public PlayFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  static engine::Vec2 screen(engine::Vec2 w) { return {w.x + 512, w.y + 384}; }

  // Plays one gesture frame by frame; false once the level is over or gone.
  bool perform(const Hands::Gesture& m, const engine::Handle<game::Game>& g, double end) {
    using Kind = Hands::Kind;
    const bool finger = m.kind == Kind::Tap || m.kind == Kind::Drag || m.kind == Kind::Swipe;
    if (finger) input().fingerDown(0, screen(m.from));
    if (m.kind == Kind::Tilt) tilt(m.g);
    bool on = true;
    for (int f = 1; f <= m.frames && on; ++f) {
      if (m.kind == Kind::Drag || m.kind == Kind::Swipe)
        input().fingerMove(0, screen(m.from + (m.to - m.from) * (float(f) / float(m.frames))));
      if (m.kind == Kind::Key) input().pressKey(m.key);
      step();
      on = g && !g->HasEnded() && game::Game::currGame.get() == g.get() && now() < end;
    }
    if (finger) {
      input().fingerUp(0);
      step();
    }
    if (m.kind == Kind::Tilt && (m.frames % 3 == 0)) tiltOff();
    return on;
  }
};

TEST_P(CatalogueMonkey, RandomHandsBreakNothing) {
  const std::string scene = GetParam();
  for (uint32_t seed : kSeeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    newWorld(seed);
    freshAccount();
    game::Game* opened = play<game::Game>(scene);
    ASSERT_TRUE(opened) << scene << " has no game";
    engine::Handle<game::Game> g(opened);
    Hands hands(seed);
    const double end = now() + kPlaySeconds;
    while (now() < end && perform(hands.next(), g, end)) {
    }
    tiltOff();
    seconds(kAfterEnd);

    int endings = 0;
    for (const auto& m : menus) endings += m.menuName == "MENU-WIN" || m.menuName == "MENU-FAIL";
    EXPECT_LE(endings, 1) << scene << " ended more than once";
    for (const auto& e : tw->logs().entries()) {
      if (e.level != engine::log::Level::Error) continue;
      bool expected = false;
      for (const char* text : kExpectedErrors) expected |= e.text == text;
      EXPECT_TRUE(expected) << scene << " logged: " << e.text;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, CatalogueMonkey, ::testing::ValuesIn(gameSceneNames()),
                         [](const auto& info) { return paramName(info.param); });

}  // namespace
}  // namespace testing_support
