// The pieces of the level index on small scenes: a tile's stars and open
// look, the pulse, and the page number read from a name.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Renderer.h"
#include "game/framework/root/PUBLIC.h"
#include "tests/game/framework/index_fixture.h"

namespace index_test {
namespace {

using game::LEVELS;

// A tile with its picture and three star marks; no collider, no font.
constexpr const char* kTile = R"({"objects": [
  {"name": "camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "tile", "components": [{"type": "BoxCollider", "size": [100, 100, 10]},
     {"type": "GameIndexItem", "starsSprites": ["s1", "s2", "s3"]}],
   "children": [
     {"name": "pic", "components": [{"type": "SpriteRenderer"}]},
     {"name": "lock", "position": [0, 0, -0.5], "components": [{"type": "SpriteRenderer"}]},
     {"name": "txt-locked"},
     {"name": "s1", "id": "s1", "components": [{"type": "SpriteRenderer"}]},
     {"name": "s2", "id": "s2", "components": [{"type": "SpriteRenderer"}]},
     {"name": "s3", "id": "s3", "components": [{"type": "SpriteRenderer"}]}]}]})";

// The star marks start out active in the scene, so the -1 row also proves that SetStars switches
// marks off. Mark k, counted from 0, shows when stars > k: with 2 stars, marks 0 and 1 are on and
// mark 2 is off. Values outside 0 to 3 act like the nearest end.
TEST(IndexTile, StarMarksShowTheBestStars) {
  shell_test::ShellState state;
  testing_support::TestWorld tw(std::vector<std::filesystem::path>{});
  tw.load(kTile);
  auto* item = tw.find("tile")->getComponent<game::GameIndexItem>();
  const std::vector<std::pair<int, std::vector<bool>>> cases = {
      {-1, {false, false, false}}, {0, {false, false, false}}, {1, {true, false, false}},
      {2, {true, true, false}},    {3, {true, true, true}},    {5, {true, true, true}},
  };
  for (const auto& [stars, shown] : cases) {
    // One tile goes through the whole table without a reload, so SetStars has to set the full row
    // of marks on every call and not just add to the last one.
    item->SetStars(stars);
    std::vector<bool> got;
    for (const auto& s : item->starsSprites) got.push_back(s->object().activeSelf());
    EXPECT_EQ(got, shown) << stars << " stars";
  }
}

// A tile is open when its level has no predecessor in the table, either as the first of its line
// or as an unknown id, or when the level just before it has a star. Stars further on do not count:
// with only the third level starred, the second stays locked.
TEST(IndexTile, OpenWhenFirstOrAfterAStarredLevel) {
  struct Case {
    const char* what;
    std::string id;
    std::string starred;  // level given a star first; empty: none
    bool open;
  };
  const std::string second = LEVELS::levels()[1].id;
  const std::vector<Case> cases = {
      {"first of the main line", LEVELS::levels()[0].id, "", true},
      {"first of a side line", LEVELS::levels_memory()[0].id, "", true},
      {"an id the table does not know", "scene-nothing", "", true},
      {"previous level without stars", second, "", false},
      {"previous level with a star", second, LEVELS::levels()[0].id, true},
      {"only a later level starred", second, LEVELS::levels()[2].id, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own shell state, because a star written to the account in one row would
    // unlock the tile in the next.
    shell_test::ShellState state;
    testing_support::TempDir pics;
    pics.write("index-items/p.png", "not a png");
    testing_support::TestWorld tw(std::vector<std::filesystem::path>{});
    tw.load(kTile);
    // The star must be in the account before Init, since the tile's look is checked straight after
    // Init with no frame in between.
    if (!c.starred.empty()) game::ACCOUNT::AddResults(c.starred, 2);
    auto* item = tw.find("tile")->getComponent<game::GameIndexItem>();
    game::RecordLevel level;
    level.id = c.id;
    level.pic = "p";
    std::string tapped;
    // The callback writes into the local string, which therefore has to outlive the tap below; the
    // level record is kept alive in the same scope.
    item->Init(&level, [&](const std::string& id) { tapped = id; });
    EXPECT_FLOAT_EQ(item->pic->color().a, c.open ? 1.0f : 0.3f);
    EXPECT_EQ(item->object().getComponent<engine::Collider>()->enabled(), c.open);
    EXPECT_FALSE(tw.find("tile/txt-locked")) << "the locked text is hidden";
    // The lock, in front of the faded picture, shows on a locked tile only.
    EXPECT_EQ(static_cast<bool>(tw.find("tile/lock")), !c.open);
    EXPECT_EQ(item->pic->picture.name, "index-items/p");
    // Calling the tap action directly goes past the collider, so even a locked tile reports its id
    // here. What keeps a player from opening a locked level is the disabled collider, not a check
    // in the tap action.
    item->onTapAction();
    EXPECT_EQ(tapped, c.id);
  }
}

// A tile given no level must stay harmless: the picture name stays empty and a tap does not reach
// the callback. Spare placeholders of an index end up as such tiles.
TEST(IndexTile, WithoutALevelATapReportsNothing) {
  shell_test::ShellState state;
  testing_support::TestWorld tw(std::vector<std::filesystem::path>{});
  tw.load(kTile);
  auto* item = tw.find("tile")->getComponent<game::GameIndexItem>();
  int taps = 0;
  item->Init(nullptr, [&](const std::string&) { ++taps; });
  item->onTapAction();
  EXPECT_EQ(taps, 0);
  EXPECT_TRUE(item->pic->picture.name.empty());
}

// A pulsing object whose start scale is 2 and not 1, so that a factor can be told from an absolute
// size: scaleTo 1.5 must give a peak of 2 * 1.5 = 3. The world owns the object and its pulse; the
// raw pointers are good only while tw lives.
class PulseTest : public ::testing::Test {
 protected:
  // A power of two, so that the step is exact in binary and a quarter of a second is exactly 16
  // frames.
  static constexpr double kDt = 1.0 / 64;
  void SetUp() override {
    game::TouchObject::ResetForTests();
    obj = tw->createObject("pulsing");
    obj->setLocalScale({2, 2, 1});
    pulse = obj->addComponent<game::ObjectScale>();
    pulse->scaleTo = 1.5f;
    pulse->scaleTime = 1;
    pulse->number = 2;
  }
  void TearDown() override { game::TouchObject::ResetForTests(); }
  testing_support::TestWorld tw{std::vector<std::filesystem::path>{}};
  engine::Object* obj = nullptr;
  game::ObjectScale* pulse = nullptr;
};

TEST_F(PulseTest, TwoPulsesACycleThenBackToTheStartScale) {
  tw.step(1, kDt);
  pulse->Play();
  const double t0 = tw->time();
  // With two pulses a second the peaks are at 0.25 s and 0.75 s, rests at 0.5 s.
  const std::vector<std::pair<double, float>> cases = {{0.25, 3.0f}, {0.5, 2.0f}, {0.75, 3.0f}};
  // The rows share one running pulse, so their times must rise. The small tolerance in the loop
  // keeps a rounding error in the clock from adding a frame beyond the wanted moment.
  for (const auto& [t, sx] : cases) {
    while (tw->time() - t0 < t - 1e-9) tw.step(1, kDt);
    EXPECT_NEAR(obj->localScale().x, sx, 1e-3) << "at " << t;
    // The depth follows the same factor as the width: at a peak of 3 the factor is 3 / 2, so z
    // goes from 1 to 1.5.
    EXPECT_FLOAT_EQ(obj->localScale().z, 1.0f * sx / 2.0f);
    EXPECT_FALSE(pulse->onTapMessageOn) << "no tap message while pulsing";
  }
  // Twenty frames after 0.75 s make about 1.06 s, just past the one-second cycle. Without loop the
  // pulse ends there by itself, puts back the start scale and allows tap messages again.
  tw.step(20, kDt);
  EXPECT_FALSE(pulse->onScale);
  EXPECT_EQ(obj->localScale(), (engine::Vec3{2, 2, 1}));
  EXPECT_TRUE(pulse->onTapMessageOn);
}

// Only the exact start message sets the pulse going. With loop on it would not end by itself, so
// the restored scale at the end is the work of Stop.
TEST_F(PulseTest, StartMessageStartsItAndStopRestoresTheScale) {
  pulse->startMessage = "GO";
  pulse->loop = true;
  pulse->CatchMessage("OTHER");
  EXPECT_FALSE(pulse->onScale);
  pulse->CatchMessage("GO");
  EXPECT_TRUE(pulse->onScale);
  // Sixteen frames are a quarter of a second, around the first peak, where the scale is far from
  // its start value.
  tw.step(16, kDt);
  EXPECT_NE(obj->localScale(), (engine::Vec3{2, 2, 1}));
  pulse->Stop();
  EXPECT_FALSE(pulse->onScale);
  EXPECT_EQ(obj->localScale(), (engine::Vec3{2, 2, 1}));
}

TEST_F(PulseTest, StopBeforeAnyPulseKeepsTheScale) {
  pulse->Stop();  // there is no start scale yet: the object must not shrink to nothing
  EXPECT_EQ(obj->localScale(), (engine::Vec3{2, 2, 1}));
}

// An index scene without arrows or buttons, with more placeholders than its line has levels.
constexpr const char* kBareIndex = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "index", "components": [{"type": "GameIndex", "interfaceOn": false, "gameType": "TETRIS",
     "itemsContainer": "items", "itemProto": "proto"}],
   "children": [
     {"name": "NAVIGATE", "children": [{"name": "items", "id": "items", "children": [
       {"name": "p1"}, {"name": "p2"}, {"name": "p3"}, {"name": "p4"}, {"name": "p5"}, {"name": "p6"},
       {"name": "p7", "position": [50, 60, 0], "scale": [2, 2, 1]}]}]},
     {"name": "tile", "id": "proto", "active": false, "components": [
       {"type": "BoxCollider", "size": [10, 10, 10]}, {"type": "GameIndexItem"}],
      "children": [{"name": "pic", "components": [{"type": "SpriteRenderer"}]}]}]}]})";

// Seven placeholders meet a line of five levels: each placeholder still becomes a tile, but the
// last two carry no level. All seven fit on one page, hence a MaxDist of 0.
TEST(IndexScene, MissingArrowsAndSpareTilesAreSimplyAbsent) {
  shell_test::ShellState state;
  testing_support::TestWorld tw(std::vector<std::filesystem::path>{PROJECT_SOURCE_DIR "/content"});
  tw.load(kBareIndex);
  game::GameIndex* index = tw->findComponent<game::GameIndex>();
  ASSERT_NE(index, nullptr);
  tw.run(2.0, 1.0 / 64);
  EXPECT_TRUE(index->started);
  EXPECT_FALSE(index->arrowLeft);
  EXPECT_FALSE(index->arrowRight);
  ASSERT_EQ(index->items.size(), 7u);
  EXPECT_FLOAT_EQ(index->MaxDist(), 0);
  EXPECT_EQ(index->items[4]->recordLevel->id, LEVELS::levels_tetris()[4].id);
  EXPECT_FALSE(index->items[5]->recordLevel) << "the line has only five levels";
  // The last placeholder has a position and scale of its own, which the tile made from the
  // template must take over.
  EXPECT_EQ(index->items[6]->object().localPosition(), (engine::Vec3{50, 60, 0}));
  EXPECT_EQ(index->items[6]->object().localScale(), (engine::Vec3{2, 2, 1}));
  index->onRight();  // no arrow to switch: the strip still moves
  tw.run(1.0, 1.0 / 64);
  // onRight moves the strip one page width even though MaxDist is 0, so it does not check the
  // range itself.
  EXPECT_FLOAT_EQ(index->slider->localPosition().x, -1363);
}

TEST(IndexScene, WithoutATileTemplateTheIndexIsEmptyAndSaysSo) {
  shell_test::ShellState state;
  testing_support::TestWorld tw(std::vector<std::filesystem::path>{PROJECT_SOURCE_DIR "/content"});
  std::string json = kBareIndex;
  const std::string proto = "\"itemProto\": \"proto\"";
  // The template entry is swapped for another setting instead of being cut out, which keeps the
  // commas of the JSON valid.
  json.replace(json.find(proto), proto.size(), "\"pagesDX\": 1000");
  tw.load(json);
  game::GameIndex* index = tw->findComponent<game::GameIndex>();
  ASSERT_NE(index, nullptr);
  EXPECT_TRUE(index->items.empty());
  // Checked before the first frame runs, so the tiles are built, or found impossible to build,
  // during loading.
  EXPECT_TRUE(tw.logs().contains("no tile template"));
  tw.run(2.0, 1.0 / 64);
  EXPECT_TRUE(index->started);
  EXPECT_FLOAT_EQ(index->MaxDist(), 0);
}

// The name must be a number as a whole: "12abc" gives 0, not 12. A single letter counts on after
// the digits in either case, from a = 10 to z = 35. A value too large for an int and an empty name
// also give 0.
TEST(IndexNames, PageNumberOfAName) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"12", 12}, {"3", 3}, {"12abc", 0}, {"1-2", 0}, {"99999999999", 0}, {"a", 10}, {"Z", 35}, {"", 0},
  };
  for (const auto& [name, page] : cases) EXPECT_EQ(game::PUBLIC::getPageNumber(name), page) << name;
}

}  // namespace
}  // namespace index_test
