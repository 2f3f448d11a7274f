// The swap jigsaw on its level scenes, played by an oracle that reads the
// arrangement and drags each piece onto the piece lying on its home.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/behaviours/ObjectDrag.h"
#include "game/data/ACCOUNT.h"
#include "game/games/puzzles/GamePuzzle.h"
#include "game/games/puzzles/GamePuzzle_Helper.h"
#include "game/games/puzzles/GamePuzzle_Info.h"
#include "game/games/puzzles/PicturePuzzle.h"
#include "tests/game/games/puzzles/JigsawOracle.h"
#include "tests/game/games/puzzles/PictureFixture.h"

namespace puzzle_test {
namespace {

using game::ACCOUNT;
using game::GamePuzzle;
using game::ObjectDrag;

// The tests on level scenes go through start(); those that load an inline picture or only inspect
// the opening call open() or tw->load() themselves. start() reports a missing hand with EXPECT
// because the fatal ASSERT macros need a function returning void, so a failed load comes back as
// null and the caller has to assert on the pointer.
class JigsawTest : public WithJigsawOracle<PictureFixture> {
 protected:
  // Starts the level and lets the help hand go.
  GamePuzzle* start(const std::string& scene) {
    GamePuzzle* g = play<GamePuzzle>(scene);
    if (!g) return nullptr;
    EXPECT_NE(g->findWithNameDeep("HELP-PUZZLE"), nullptr) << "no help hand at the start";
    // The tap lands high above the centre, on the same point the drag tests use as a drop spot
    // away from the pieces, so it dismisses the hand without picking a piece up.
    tap({0, 330});
    step(2);
    return g;
  }
  // The arrangement in the account.
  std::vector<int32_t> stored() { return ACCOUNT::GetPuzzle().value_or(std::vector<int32_t>{}); }
};

// ---- Play-throughs ------------------------------------------------------------------

TEST_F(JigsawTest, QuickPlayWinsWithThreeStarsAtTheFinishTap) {
  GamePuzzle* g = start("scene-puzzle-1");
  ASSERT_TRUE(g);
  ASSERT_EQ(g->items.size(), 4u);
  EXPECT_LT(g->ItemsOnPlaceCount(), 4) << "the level starts solved";
  engine::Object* pic = g->findWithNameDeep("picture");
  EXPECT_FLOAT_EQ(game::ObjBase::GetAlpha(pic), 0);

  EXPECT_GT(solve(g), 0);
  EXPECT_TRUE(g->finish);
  EXPECT_TRUE(g->finished) << "the level timer stops at the finish";
  EXPECT_FALSE(g->started);
  engine::Object* button = g->findWithNameDeep("button-finish");
  ASSERT_TRUE(button && button->activeInHierarchy()) << "the finish button is shown";
  // With the colliders off the solved picture can no longer be dragged apart while it waits for
  // the finish tap.
  for (engine::Object* piece : g->pieceObjects()) EXPECT_FALSE(game::PicturePuzzle::collidersOn(piece));
  // Long enough for the cross-fade to end: the whole picture goes from alpha 0 to 1 while the
  // container of the pieces goes to 0.
  seconds(1.1);
  EXPECT_NEAR(game::ObjBase::GetAlpha(pic), 1, 1e-3);
  EXPECT_NEAR(game::ObjBase::GetAlpha(g->container()), 0, 1e-3);
  EXPECT_FALSE(menuOpened("MENU-WIN")) << "the level waits for the finish tap";

  tap(xy(button->position()));
  seconds(1.1);
  const auto* win = lastMenu("MENU-WIN");
  ASSERT_TRUE(win);
  EXPECT_EQ(win->stars, 3);
  EXPECT_EQ(ACCOUNT::GetStars("scene-puzzle-1"), 3);
  EXPECT_EQ(stored(), (std::vector<int32_t>{0, 1, 2, 3})) << "the finished arrangement is saved";
}

// One play-through of the slow test. The stars are those of this run's win menu, which may be
// fewer than the account keeps.
struct SlowCase {
  const char* what;
  double lastMoveAt;  // seconds of play before the last move
  int stars;
};

// The runs share one account, so their order matters: the first stores 2 stars, and the later
// runs, worth 1 each, must leave that 2 in place. With a one-star case first, the account check
// would fail on it.
TEST_F(JigsawTest, SlowPlayEarnsFewerStarsByTheLevelTimes) {
  // scene-puzzle-2: 3 stars within 15 s, 2 within 30 s, 1 within 120 s.
  for (const SlowCase& c : {SlowCase{"within the silver time", 20, 2}, SlowCase{"past the silver time", 45, 1},
                            SlowCase{"close to the copper time", 110, 1}}) {
    SCOPED_TRACE(c.what);
    newWorld();
    // Without this, a win menu left from the previous case could satisfy the checks on this one.
    menus.clear();
    ACCOUNT::SetPuzzle({});
    GamePuzzle* g = start("scene-puzzle-2");
    ASSERT_TRUE(g);
    // Every move but the last, then a long look, then the last move.
    while (g->ItemsOnPlaceCount() < static_cast<int>(g->items.size()) - 2) ASSERT_TRUE(move(g));
    // The loop stops with two pieces off their homes, which one swap puts right together. A
    // permutation cannot have exactly one piece out of place, so a count of size - 1 does not
    // occur, and a swap that brings one or two pieces home cannot jump from size - 3 or less to a
    // finished picture.
    ASSERT_FALSE(g->finish);
    // Time already spent on the earlier moves is deducted: if they took 6 s and the last move is
    // due at 20 s, this waits 14 s.
    seconds(c.lastMoveAt - (now() - g->startTime));
    solve(g);
    ASSERT_TRUE(g->finish);
    tap(xy(g->findWithNameDeep("button-finish")->position()));
    seconds(1.1);
    ASSERT_TRUE(menuOpened("MENU-WIN"));
    EXPECT_EQ(lastMenu("MENU-WIN")->stars, c.stars) << g->timePuzzle << " s";
    EXPECT_EQ(ACCOUNT::GetStars("scene-puzzle-2"), 2) << "the best result of the table so far is kept";
  }
}

TEST_F(JigsawTest, TheLevelTimerFailsAnUnfinishedPicture) {
  GamePuzzle* g = start("scene-puzzle-1");
  ASSERT_TRUE(g);
  ASSERT_TRUE(move(g));
  // Taken after the move, so the comparison at the end shows that the fail leaves the arrangement
  // the player had reached.
  const std::vector<int32_t> before = stored();
  // The limit exceeds the level's 60 s, so a timer that does not fire ends the wait with a failed
  // assertion; the check below catches one that fires early.
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-FAIL"); }, 65));
  EXPECT_GE(now() - g->startTime, 60);
  EXPECT_EQ(ACCOUNT::GetFailsInRow("scene-puzzle-1"), 1);
  EXPECT_EQ(ACCOUNT::GetStars("scene-puzzle-1"), 0);
  EXPECT_EQ(stored(), before);
}

// The extra time starts at the second fail and does not grow: 60 s becomes 60 * 1.5 = 90 s at two
// fails and is still 90 s at five.
TEST_F(JigsawTest, TwoFailsInARowGiveHalfAsMuchTimeAgain) {
  struct Case {
    int fails;
    float copper;
  };
  for (const Case& c : {Case{0, 60}, Case{1, 60}, Case{2, 90}, Case{5, 90}}) {
    SCOPED_TRACE(c.fails);
    // Both the account in memory and its folder are cleared, since after a reset the account is
    // read from its file again and fails from the previous case would add to this one's.
    ACCOUNT::Reset();
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.path());
    // A result of 0 stars counts as a fail. The fails go in before the level opens, because the
    // time limit is checked straight after opening.
    for (int i = 0; i < c.fails; ++i) ACCOUNT::AddResults("scene-puzzle-1", 0);
    newWorld();
    GamePuzzle* g = open<GamePuzzle>("scene-puzzle-1");
    ASSERT_TRUE(g);
    EXPECT_FLOAT_EQ(g->timeCopper, c.copper);
  }
}

// ---- The stored arrangement ------------------------------------------------------------

// Nothing reads the stored arrangement back: with the same seed a start lays
// out the same shuffle whatever the account holds, and stores that shuffle.
TEST_F(JigsawTest, EveryStartShufflesAnewWhateverIsStored) {
  constexpr uint32_t kSeed = 7;
  newWorld();
  // The generator belongs to the world, so it is seeded after newWorld(), and before open(), which
  // already does the shuffle. Either step out of order would make the runs below incomparable.
  world().random().seed(kSeed);
  GamePuzzle* g = open<GamePuzzle>("scene-puzzle-1");
  ASSERT_TRUE(g);
  const std::vector<int32_t> fresh = g->getSordIndexes();
  ASSERT_EQ(stored(), fresh);

  struct Case {
    const char* what;
    std::vector<int32_t> order;
  };
  // The first order is a valid permutation that a restoring start could accept, so it is the
  // strongest case. The others are unusable for a four-piece puzzle in different ways: six
  // entries, home 1 twice with 0 absent, and index 9 outside 0 to 3. The last would open the level
  // already finished.
  const Case cases[] = {
      {"an unsolved order of these pieces", {3, 2, 1, 0}},
      {"another puzzle's pieces", {1, 0, 3, 2, 5, 4}},
      {"a home taken twice", {1, 1, 2, 3}},
      {"a home outside the picture", {1, 0, 3, 9}},
      {"the solved picture", {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // If the two orders were equal, a start that restored the stored order would look the same as
    // one that shuffled afresh.
    ASSERT_NE(c.order, fresh) << "pick another seed: the case equals the fresh shuffle";
    ACCOUNT::SetPuzzle(c.order);
    // The order has to reach the file before the reset below drops the copy in memory; otherwise
    // the start would not meet it at all.
    ACCOUNT::Save();
    newWorld();
    ACCOUNT::Reset();  // the next start reads the account from its file
    world().random().seed(kSeed);
    g = open<GamePuzzle>("scene-puzzle-1");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->getSordIndexes(), fresh);
    EXPECT_EQ(stored(), fresh) << "the fresh shuffle is stored";
    EXPECT_FALSE(g->finish);
  }
}

// ---- Shuffle ------------------------------------------------------------------------------

// Two pieces: a single pass leaves half of all shuffles solved.
const char* kTwoPieces = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100],
   "components": [{"type": "Camera", "orthographicSize": 384}]},
  {"name": "game", "components": [{"type": "GamePuzzle", "interfaceOn": false}],
   "children": [{"name": "PUZZLE", "children": [
     {"name": "piece-1", "position": [-50, 0, 0], "components": [{"type": "BoxCollider", "size": [100, 100, 1]}]},
     {"name": "piece-2", "position": [50, 0, 0], "components": [{"type": "BoxCollider", "size": [100, 100, 1]}]}
   ]}]}
]})";

// Two pieces have just two orders, so an unsolved shuffle means both are off their homes and the
// count is exactly 0. If half of the shuffles could come out solved, forty seeds with two shuffles
// each would be practically certain to show one.
TEST_F(JigsawTest, AShuffleNeverLeavesThePictureSolved) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    newWorld();
    world().random().seed(seed);
    tw->load(kTwoPieces);
    auto* g = dynamic_cast<GamePuzzle*>(game::Game::currGame.get());
    ASSERT_TRUE(g);
    EXPECT_EQ(g->ItemsOnPlaceCount(), 0);
    EXPECT_FALSE(g->finish);
    // The restart shuffles by itself, without a new load, so the rule is checked on that path too.
    g->restartGame();
    EXPECT_EQ(g->ItemsOnPlaceCount(), 0) << "after a re-shuffle";
  }
}

// A single piece has no unsolved order, so shuffling until the picture is unsolved could not end.
// The level must accept the solved order and finish during the load.
TEST_F(JigsawTest, APictureOfOnePieceIsWholeAtOnce) {
  tw->load(R"({"objects": [
    {"name": "game", "components": [{"type": "GamePuzzle", "interfaceOn": false}],
     "children": [{"name": "PUZZLE", "children": [
       {"name": "piece-1", "position": [0, 0, 0], "components": [{"type": "BoxCollider", "size": [100, 100, 1]}]}]}]}
  ]})");
  auto* g = dynamic_cast<GamePuzzle*>(game::Game::currGame.get());
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->finish);
  EXPECT_EQ(g->items.front()->object().localPosition().x, 0);
}

// ---- Drops --------------------------------------------------------------------------------

TEST_F(JigsawTest, ADropAwayFromEveryPieceChangesNothingButIsSavedAgain) {
  GamePuzzle* g = start("scene-puzzle-1");
  ASSERT_TRUE(g);
  const std::vector<int32_t> before = g->getSordIndexes();
  // The account is emptied first, so finding the old order there afterwards proves that the drop
  // itself wrote it.
  ACCOUNT::SetPuzzle({});
  ObjectDrag* piece = g->items[0].get();
  const engine::Vec3 anchor = piece->getBasePosition();
  drag(xy(piece->object().position()), {0, 330});
  // The piece glides back after the release, so position and depth are compared once it has come
  // to rest.
  ASSERT_TRUE(stepUntil([&] { return settled(g); }, 2));
  EXPECT_EQ(g->getSordIndexes(), before);
  EXPECT_TRUE(nearHome(piece->object().localPosition(), anchor));
  EXPECT_EQ(piece->object().localPosition().z, 0) << "the lifted piece is put down again";
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(g->currentItemId, 0);
  for (engine::Object* p : g->pieceObjects()) EXPECT_TRUE(game::PicturePuzzle::collidersOn(p));
}

TEST_F(JigsawTest, WhileAPieceIsHeldTheOthersCannotBeTouched) {
  GamePuzzle* g = start("scene-puzzle-2");
  ASSERT_TRUE(g);
  auto& input = world().service<engine::Input>();
  const engine::Vec2 at = xy(g->items[0]->object().position());
  // Finger positions count from a corner of the 1024 by 768 view, world positions from its centre:
  // world (0, 0) is finger (512, 384).
  input.fingerDown(0, {at.x + 512, at.y + 384});
  step(3);
  EXPECT_EQ(g->currentItemId, g->items[0]->instanceId());
  // Smaller z is nearer the viewer, so lifting a piece makes its z negative.
  EXPECT_LT(g->items[0]->object().position().z, -5) << "the held piece is lifted";
  // Starts at 1 because piece 0 is the one being held.
  for (size_t i = 1; i < g->items.size(); ++i)
    EXPECT_FALSE(game::PicturePuzzle::collidersOn(&g->items[i]->object())) << i;
  input.fingerUp(0);
  step(4);
  // An id of 0 stands for no piece held; the release must clear it and give the other pieces their
  // colliders back.
  EXPECT_EQ(g->currentItemId, 0);
  for (auto& h : g->items) EXPECT_TRUE(game::PicturePuzzle::collidersOn(&h->object()));
}

TEST_F(JigsawTest, APieceGlidingToItsPlaceCannotBeTaken) {
  GamePuzzle* g = start("scene-puzzle-2");
  ASSERT_TRUE(g);
  ObjectDrag* piece = g->items[0].get();
  drag(xy(piece->object().position()), {0, 330}, 2);
  // Makes sure the piece is still on its way back; on a piece already at rest the tap below would
  // test nothing.
  ASSERT_TRUE(piece->IsBack());
  // A touch on it while it glides back would hold it with no drag to let it go.
  tap(xy(piece->object().position()));
  EXPECT_EQ(g->currentItemId, 0);
  for (auto& h : g->items) EXPECT_TRUE(game::PicturePuzzle::collidersOn(&h->object()));
}

// ---- Finish and re-shuffle ---------------------------------------------------------------

TEST_F(JigsawTest, ReshufflingAfterTheFinishPlaysOnButWinsOnce) {
  GamePuzzle* g = start("scene-puzzle-1");
  ASSERT_TRUE(g);
  solve(g);
  ASSERT_TRUE(g->finish);
  engine::Object* button = g->findWithNameDeep("button-finish");
  tap(xy(button->position()));
  seconds(1.1);
  ASSERT_TRUE(menuOpened("MENU-WIN"));

  g->restartGame();
  EXPECT_FALSE(g->finish);
  EXPECT_LT(g->ItemsOnPlaceCount(), 4);
  // The fade of the finish now runs the other way, bringing the pieces back and hiding the whole
  // picture.
  seconds(1.1);
  EXPECT_NEAR(game::ObjBase::GetAlpha(g->container()), 1, 1e-3);
  EXPECT_NEAR(game::ObjBase::GetAlpha(g->findWithNameDeep("picture")), 0, 1e-3);
  for (engine::Object* p : g->pieceObjects()) EXPECT_TRUE(game::PicturePuzzle::collidersOn(p));
  EXPECT_FALSE(g->started) << "the level stays stopped";

  // The pieces can still be moved although the level is no longer started, so the picture can be
  // completed again after the win.
  solve(g);
  EXPECT_TRUE(g->finish) << "a new completion runs the finish again";
  tap(xy(button->position()));
  seconds(1.1);
  int wins = 0;
  // The list was not cleared after the first win, so a total of 1 means that the second finish tap
  // opened no further win menu.
  for (const auto& m : menus) wins += m.menuName == "MENU-WIN";
  EXPECT_EQ(wins, 1) << "the level is won once";
  EXPECT_EQ(ACCOUNT::GetResults("scene-puzzle-1")->fails_inrow, 0);
}

// ---- Words --------------------------------------------------------------------------------

// Three pieces in a row: the first has a word with its text, the second a word
// without a text, the third none.
const char* kWords = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100],
   "components": [{"type": "Camera", "orthographicSize": 384}]},
  {"name": "game", "components": [{"type": "GamePuzzle", "interfaceOn": false}],
   "children": [
     {"name": "ui", "components": [{"type": "Canvas"}], "children": [
       {"name": "word-1", "components": [{"type": "CanvasText", "text": "cat", "color": [0.2, 0.2, 0.8, 1]}]}]},
     {"name": "PUZZLE", "children": [
       {"name": "piece-1", "position": [-100, 0, 0], "components": [{"type": "BoxCollider", "size": [100, 100, 1]},
        {"type": "GamePuzzle_Info", "audio": "sounds/word-a", "text": "word-1"}]},
       {"name": "piece-2", "position": [0, 0, 0], "components": [{"type": "BoxCollider", "size": [100, 100, 1]},
        {"type": "GamePuzzle_Info", "audio": "sounds/word-b"}]},
       {"name": "piece-3", "position": [100, 0, 0], "components": [{"type": "BoxCollider", "size": [100, 100, 1]}]}]}]}
]})";

TEST_F(JigsawTest, TheWordsAreColouredByPlaceAndReadInHomeOrderBeforeTheWin) {
  testing_support::TempDir sounds;
  writeSilentWav(sounds.path() / "sounds/word-a.wav", 0.5);
  writeSilentWav(sounds.path() / "sounds/word-b.wav", 0.75);
  // Set before newWorld() so that the world the words are loaded into is built with the folder of
  // the silent sounds.
  extraRoots = {sounds.path()};
  newWorld();
  tw->load(kWords);
  auto* g = dynamic_cast<GamePuzzle*>(game::Game::currGame.get());
  ASSERT_TRUE(g);
  auto* info = g->items[0]->object().getComponent<game::GamePuzzle_Info>();
  ASSERT_TRUE(info && info->text);
  const engine::Color own{0.2f, 0.2f, 0.8f, 1};
  // With three pieces an unsolved shuffle may leave the first at home while the other two trade
  // places, so the expected colour depends on where it lies.
  const bool home = nearHome(g->items[0]->getBasePosition(), g->itemsStartPos[0]);
  EXPECT_EQ(info->text->color(), home ? own : info->colorIncorrect);
  // The two clips add up, 0.5 + 0.75 = 1.25 s; the third piece has no word and adds nothing.
  EXPECT_NEAR(g->GetTotalInfoAudioLength(), 1.25, 1e-3);

  ASSERT_TRUE(stepUntil([&] { return g->started; }, 3));
  tap({0, 330});
  solve(g);
  ASSERT_TRUE(g->finish);
  // Without a finish button the words are read at once: home 0 first, in the ready colour.
  EXPECT_EQ(info->text->color(), info->colorReady);
  // At 0.6 s the first clip of 0.5 s is over and the second is playing.
  seconds(0.6);
  EXPECT_FALSE(menuOpened("MENU-WIN")) << "the second word is still being read";
  EXPECT_NE(g->iePlayFinishAudio, 0u);
  // That makes 1.4 s in all, past the 1.25 s of both clips, so the reading has ended and its
  // handle is back to 0. The win menu is given a further 1.1 s to open.
  seconds(0.8);
  EXPECT_EQ(g->iePlayFinishAudio, 0u);
  seconds(1.1);
  EXPECT_TRUE(menuOpened("MENU-WIN"));
}

}  // namespace
}  // namespace puzzle_test
