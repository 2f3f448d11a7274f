// Every game that deals or mixes at random, in every scene that plays it:
// fifty seeds of the world's random source (and of the shared one the
// shuffle bags draw from), each dealt as the scene opens or the level
// starts and judged solvable on the game's own model; three of them played
// to the win by the family's oracle.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Random.h"
#include "tests/catalogue/DealChecks.h"
#include "tests/catalogue/SceneGames.h"

namespace deal_test {
namespace {

constexpr uint32_t kSeeds = 50;
constexpr uint32_t kPlayedSeeds = 3;

std::vector<std::string> dealerClasses() {
  std::vector<std::string> out;
  for (const auto& [name, check] : dealChecks()) out.push_back(name);
  return out;
}

class DealSeeds : public DealFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  const DealCheck& check() { return dealChecks().at(testing_support::sceneGameOf(GetParam(), dealerClasses())); }
  // The scene dealt from `seed`; null (with a failure) when it never deals.
  game::Game* deal(uint32_t seed, bool start = false) {
    newWorld(seed);
    engine::Random::global().seed(seed);
    const DealCheck& c = check();
    game::Game* g = c.atStart || start ? play<game::Game>(GetParam()) : open<game::Game>(GetParam());
    if (!g) {
      ADD_FAILURE() << GetParam() << " has no game";
      return nullptr;
    }
    engine::Handle<game::Game> h(g);
    if (c.dealt && !stepUntil([&] { return h && c.dealt(*h); }, 5)) {
      ADD_FAILURE() << "seed " << seed << ": nothing dealt";
      return nullptr;
    }
    return h.get();
  }
};

TEST_P(DealSeeds, EverySeedDealsASolvableGame) {
  std::ostringstream faults;
  int bad = 0;
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
    game::Game* g = deal(seed);
    if (!g) return;
    if (const std::string why = check().fault(*g); !why.empty()) {
      ++bad;
      faults << "\n  seed " << seed << ": " << why;
    }
  }
  EXPECT_EQ(bad, 0) << GetParam() << " dealt unsolvable games:" << faults.str();
}

TEST_P(DealSeeds, ThreeSeedsArePlayedToTheWin) {
  ASSERT_TRUE(check().win) << "no oracle plays " << GetParam();
  for (uint32_t seed = 1; seed <= kPlayedSeeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    game::Game* g = deal(seed, true);
    if (!g) return;
    engine::Handle<game::Game> h(g);
    check().win(*this, *g);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(h);
    EXPECT_TRUE(stepUntil([&] { return h->HasEnded(); }, 10)) << "no ending";
    seconds(2);
    EXPECT_TRUE(menuOpened("MENU-WIN")) << "not won";
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, DealSeeds, ::testing::ValuesIn(testing_support::scenesPlaying(dealerClasses())),
                         [](const auto& info) { return testing_support::paramName(info.param); });

}  // namespace
}  // namespace deal_test
