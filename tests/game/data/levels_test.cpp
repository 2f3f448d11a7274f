/*
 * Pins down the level tables and the lookups over them: four lines of levels (main, tetris,
 * puzzle, memory) with their ids, clips, times, texts and videos. The plain tests read the static
 * tables alone, first by general rules and then row by row, so a change to a level usually has to
 * be repeated in the expected rows here. Lookups hand out pointers into the tables, with null for
 * no match. The last test also needs an account, because the index of the level to play next is
 * worked out from recorded stars; it therefore runs on the data folder fixture.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/data/LEVELS.h"
#include "tests/game/data/DataTestSupport.h"

using game::GameType;
using game::LEVELS;
using game::RecordLevel;

namespace {

// Turns a lookup result into text, so that a missing level can stand in the expected column as
// "(nothing)" and a failed check prints an id instead of an address.
std::string idOf(const RecordLevel* l) { return l ? l->id : "(nothing)"; }

}  // namespace

TEST(Levels, LinesHoldTheirLevelsUnderTheNamingRules) {
  EXPECT_EQ(LEVELS::GetLevelsCount(GameType::MAIN), 32);
  EXPECT_EQ(LEVELS::GetLevelsCount(GameType::TETRIS), 5);
  EXPECT_EQ(LEVELS::GetLevelsCount(GameType::PUZZLE), 5);
  EXPECT_EQ(LEVELS::GetLevelsCount(GameType::MEMORY), 5);
  EXPECT_EQ(&LEVELS::GetLevels(GameType::PUZZLE), &LEVELS::levels_puzzle());
  EXPECT_EQ(&LEVELS::GetLevels(GameType::TETRIS), &LEVELS::levels_tetris());

  // One set serves all lines, because GetLevel(id) takes no line: an id used in two lines would
  // make its answer ambiguous. insert().second is false for an id already seen.
  std::set<std::string> ids;
  for (const auto* line : LEVELS::levels_set())
    for (const RecordLevel& l : *line) {
      SCOPED_TRACE(l.id);
      EXPECT_TRUE(ids.insert(l.id).second) << "ids are unique over all lines";
      EXPECT_EQ(l.visual, l.id);
      for (const auto* text : {&l.txt_title, &l.txt_intro, &l.txt_finish, &l.txt_fail}) {
        EXPECT_FALSE(text->key.has_value());
        // ASSERT rather than EXPECT, since the next check dereferences the Russian text and an
        // empty optional must not be read.
        ASSERT_TRUE(text->ru.has_value());
        EXPECT_FALSE(text->ru->empty());
      }
      // The block-shape line's intro alone is worded in English too.
      EXPECT_EQ(l.txt_intro.en.has_value(), l.id.starts_with("scene-tetris-"));
      // A cooper time above zero marks a timed level, and its limits may not fall from gold to
      // cooper, as in 10, 30, 120 for scene-0A. A level without one, such as scene-1, has no gold
      // or silver time either.
      if (l.timeCooper > 0) {
        EXPECT_LE(l.timeGold, l.timeSilver);
        EXPECT_LE(l.timeSilver, l.timeCooper);
      } else {
        EXPECT_EQ(l.timeGold + l.timeSilver, 0);
      }
    }

  // Only the first level's title has an English text, and it is empty.
  EXPECT_EQ(LEVELS::levels()[0].txt_title.en, std::optional<std::string>(""));
  // An absent English text and an empty one are different states here: the first level holds an
  // empty string, the second holds nothing, so has_value() tells them apart.
  EXPECT_FALSE(LEVELS::levels()[1].txt_title.en.has_value());
}

TEST(Levels, EveryRowOfTheTable) {
  struct Row {
    GameType line;
    int index;
    std::string id, intro, finish, fail;
    float gold, silver, cooper;
  };
  // Rows follow table order, and the index is the position within the line, starting again at 0
  // for each. Clip names can't be derived from the id alone: scene-2B and the later B levels use
  // the scene1b clips, while the A levels have their own. A level inserted in the middle of a line
  // shifts the index of the rows after it.
  const Row rows[] = {
      {GameType::MAIN, 0, "scene-0A", "scene0a-text-intro", "scene0a-text-finish", "scene0a-text-fail", 10, 30, 120},
      {GameType::MAIN, 1, "scene-1", "scene1-text-intro", "scene1-text-finish", "scene1-text-fail", 0, 0, 0},
      {GameType::MAIN, 2, "scene-1A", "scene1a-text-intro", "scene1a-text-finish", "scene1a-text-fail", 0, 0, 0},
      {GameType::MAIN, 3, "scene-1B", "scene1b-text-intro", "scene1b-text-finish", "scene1b-text-fail", 15, 30, 90},
      {GameType::MAIN, 4, "scene-2", "scene2-text-intro", "scene2-text-finish", "scene2-text-fail", 15, 45, 120},
      {GameType::MAIN, 5, "scene-2A", "scene2a-text-intro", "scene2a-text-finish", "scene2a-text-fail", 15, 45, 120},
      {GameType::MAIN, 6, "scene-2B", "scene1b-text-intro", "scene1b-text-finish", "scene1b-text-fail", 30, 60, 180},
      {GameType::MAIN, 7, "scene-3", "scene3-text-intro", "scene3-text-finish", "scene3-text-fail", 10, 30, 45},
      {GameType::MAIN, 8, "scene-3A", "scene3a-text-intro", "scene3a-text-finish", "scene3a-text-fail", 0, 0, 0},
      {GameType::MAIN, 9, "scene-4", "scene4-text-intro", "scene4-text-finish", "scene4-text-fail", 15, 45, 120},
      {GameType::MAIN, 10, "scene-4A", "scene4a-text-intro", "scene4a-text-finish", "scene4a-text-fail", 20, 30, 90},
      {GameType::MAIN, 11, "scene-4B", "scene1b-text-intro", "scene1b-text-finish", "scene1b-text-fail", 30, 45, 180},
      {GameType::MAIN, 12, "scene-5", "scene5-text-intro", "scene5-text-finish", "scene5-text-fail", 10, 20, 30},
      {GameType::MAIN, 13, "scene-5A", "scene5a-text-intro", "scene5a-text-finish", "scene5a-text-fail", 30, 45, 150},
      {GameType::MAIN, 14, "scene-5B", "scene1b-text-intro", "scene1b-text-finish", "scene1b-text-fail", 25, 40, 120},
      {GameType::MAIN, 15, "scene-6", "scene6-text-intro", "scene6-text-finish", "scene6-text-fail", 0, 0, 0},
      {GameType::MAIN, 16, "scene-6A", "scene6a-text-intro", "scene6a-text-finish", "scene6a-text-fail", 25, 60, 120},
      {GameType::MAIN, 17, "scene-6B", "scene1b-text-intro", "scene1b-text-finish", "scene1b-text-fail", 30, 45, 180},
      {GameType::MAIN, 18, "scene-7", "scene7-text-intro", "scene7-text-finish", "scene7-text-fail", 60, 90, 180},
      {GameType::MAIN, 19, "scene-7A", "scene7a-text-intro", "scene7a-text-finish", "scene7a-text-fail", 25, 40, 60},
      {GameType::MAIN, 20, "scene-8", "scene8-text-intro", "scene8-text-finish", "scene8-text-fail", 0, 0, 0},
      {GameType::MAIN, 21, "scene-8A", "scene8a-text-intro", "scene8a-text-finish", "scene8a-text-fail", 40, 50, 90},
      {GameType::MAIN, 22, "scene-9", "scene9-text-intro", "scene9-text-finish", "scene9-text-fail", 45, 60, 150},
      {GameType::MAIN, 23, "scene-9A", "scene9a-text-intro", "scene9a-text-finish", "scene9a-text-fail", 50, 60, 90},
      {GameType::MAIN, 24, "scene-9B", "scene1b-text-intro", "scene1b-text-finish", "scene1b-text-fail", 30, 45, 120},
      {GameType::MAIN, 25, "scene-10", "scene10-text-intro", "scene10-text-finish", "scene10-text-fail", 0, 0, 0},
      {GameType::MAIN, 26, "scene-10A", "scene10a-text-intro", "scene10a-text-finish", "scene10a-text-fail", 10, 20, 45},
      {GameType::MAIN, 27, "scene-10B", "scene1b-text-intro", "scene1b-text-finish", "scene1b-text-fail", 30, 45, 120},
      {GameType::MAIN, 28, "scene-11", "scene11-text-intro", "scene11-text-finish", "scene11-text-fail", 30, 45, 90},
      {GameType::MAIN, 29, "scene-11A", "scene11a-text-intro", "scene11a-text-finish", "scene11a-text-fail", 30, 40, 90},
      {GameType::MAIN, 30, "scene-12", "scene12-text-intro", "scene12-text-finish", "scene12-text-fail", 30, 45, 90},
      {GameType::MAIN, 31, "scene-12B", "scene1b-text-intro", "scene1b-text-finish", "scene1b-text-fail", 25, 45, 60},
      {GameType::TETRIS, 0, "scene-tetris-1", "scene-tetris-intro", "scene-tetris-win", "scene-tetris-fail", 45, 120, 240},
      {GameType::TETRIS, 1, "scene-tetris-2", "scene-tetris-intro", "scene-tetris-win", "scene-tetris-fail", 90, 120, 180},
      {GameType::TETRIS, 2, "scene-tetris-3", "scene-tetris-intro", "scene-tetris-win", "scene-tetris-fail", 95, 120, 150},
      {GameType::TETRIS, 3, "scene-tetris-4", "scene-tetris-intro", "scene-tetris-win", "scene-tetris-fail", 105, 120, 150},
      {GameType::TETRIS, 4, "scene-tetris-5", "scene-tetris-intro", "scene-tetris-win", "scene-tetris-fail", 90, 120, 150},
      {GameType::PUZZLE, 0, "scene-puzzle-1", "scene-puzzle-intro", "scene-puzzle-win", "scene-puzzle-fail", 5, 15, 60},
      {GameType::PUZZLE, 1, "scene-puzzle-2", "scene-puzzle-intro", "scene-puzzle-win", "scene-puzzle-fail", 15, 30, 120},
      {GameType::PUZZLE, 2, "scene-puzzle-3", "scene-puzzle-intro", "scene-puzzle-win", "scene-puzzle-fail", 30, 60, 120},
      {GameType::PUZZLE, 3, "scene-puzzle-4", "scene-puzzle-intro", "scene-puzzle-win", "scene-puzzle-fail", 45, 90, 150},
      {GameType::PUZZLE, 4, "scene-puzzle-5", "scene-puzzle-intro", "scene-puzzle-win", "scene-puzzle-fail", 60, 90, 150},
      {GameType::MEMORY, 0, "scene-memory-1", "scene-memory-intro", "scene-memory-win", "scene-memory-fail", 0, 0, 0},
      {GameType::MEMORY, 1, "scene-memory-2", "scene-memory-intro", "scene-memory-win", "scene-memory-fail", 0, 0, 0},
      {GameType::MEMORY, 2, "scene-memory-3", "scene-memory-intro", "scene-memory-win", "scene-memory-fail", 0, 0, 0},
      {GameType::MEMORY, 3, "scene-memory-4", "scene-memory-intro", "scene-memory-win", "scene-memory-fail", 0, 0, 0},
      {GameType::MEMORY, 4, "scene-memory-5", "scene-memory-intro", "scene-memory-win", "scene-memory-fail", 0, 0, 0},
  };
  // 32 main levels plus 5 in each of the three other lines make 47, the same counts as in the
  // first test. A level added to the tables needs a row here and a new count in both places.
  ASSERT_EQ(std::size(rows), 47u);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    const RecordLevel* l = LEVELS::GetLevel(r.line, r.index);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->id, r.id);
    EXPECT_EQ(l->visual, r.id);
    // Compares addresses, not contents: the search by visual must give the very entry that the
    // search by line and index gave.
    EXPECT_EQ(LEVELS::GetLevelByVisual(r.id), l);
    EXPECT_EQ(l->audio_intro, r.intro);
    EXPECT_EQ(l->audio_finish, r.finish);
    EXPECT_EQ(l->audio_fail, r.fail);
    // Exact float comparison works because the limits are small whole numbers, which a float holds
    // without rounding.
    EXPECT_EQ(l->timeGold, r.gold);
    EXPECT_EQ(l->timeSilver, r.silver);
    EXPECT_EQ(l->timeCooper, r.cooper);
  }
}

TEST(Levels, RowsSpelledOut) {
  struct Row {
    std::string id, pic, title, intro_clip, fail_clip;
    float gold, silver, cooper;
  };
  // Adds the picture and the Russian title, which the full table leaves out, for a sample of
  // levels found by id. In the main line the picture name puts "pic-" in place of "scene-", and in
  // the other lines "scene-" is just dropped, so scene-puzzle-1 has puzzle-1. Note scene-3A: it
  // has the same title as the B levels but clips of its own.
  const Row rows[] = {
      {"scene-0A", "pic-0A", "ЧТО ЗА ПРАЗДНИК?", "scene0a-text-intro", "scene0a-text-fail", 10, 30, 120},
      {"scene-1", "pic-1", "ПРАЗДНИЧНЫЙ СТОЛ", "scene1-text-intro", "scene1-text-fail", 0, 0, 0},
      {"scene-1B", "pic-1B", "ЧТО ЖЕ ЕЩЁ?", "scene1b-text-intro", "scene1b-text-fail", 15, 30, 90},
      {"scene-10B", "pic-10B", "ЧТО ЖЕ ЕЩЁ?", "scene1b-text-intro", "scene1b-text-fail", 30, 45, 120},
      {"scene-10A", "pic-10A", "НА ДНЕ", "scene10a-text-intro", "scene10a-text-fail", 10, 20, 45},
      {"scene-3A", "pic-3A", "ЧТО ЖЕ ЕЩЁ?", "scene3a-text-intro", "scene3a-text-fail", 0, 0, 0},
      {"scene-12B", "pic-12B", "ЧТО ЖЕ ЕЩЁ?", "scene1b-text-intro", "scene1b-text-fail", 25, 45, 60},
      {"scene-puzzle-1", "puzzle-1", "СОБЕРИ КАРТИНКУ", "scene-puzzle-intro", "scene-puzzle-fail", 5, 15, 60},
      {"scene-tetris-3", "tetris-3", "ОТКРОЙ КАРТИНКУ", "scene-tetris-intro", "scene-tetris-fail", 95, 120, 150},
      {"scene-memory-5", "memory-5", "ОТКРОЙ КАРТИНКУ", "scene-memory-intro", "scene-memory-fail", 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    const RecordLevel* l = LEVELS::GetLevel(r.id);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->pic, r.pic);
    // The title is an optional compared with a plain string; an absent text counts as unequal, so
    // this fails cleanly without a separate has_value() check.
    EXPECT_EQ(l->txt_title.ru, r.title);
    EXPECT_EQ(l->audio_intro, r.intro_clip);
    EXPECT_EQ(l->audio_fail, r.fail_clip);
    EXPECT_EQ(l->timeGold, r.gold);
    EXPECT_EQ(l->timeSilver, r.silver);
    EXPECT_EQ(l->timeCooper, r.cooper);
  }
  EXPECT_EQ(LEVELS::GetLevel("scene-tetris-2")->audio_finish, "scene-tetris-win");
  EXPECT_EQ(LEVELS::GetLevel("scene-5B")->audio_finish, "scene1b-text-finish");
}

TEST(Levels, SharedTextsOfThePictureRepairLevels) {
  const RecordLevel* first = LEVELS::GetLevel("scene-1B");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->txt_finish.ru, "Картинка собрана! Молодец!");
  // These seven and scene-1B itself form the group of eight that share intro, finish and fail
  // texts. The texts are compared whole, so a wording changed for one of them alone fails here.
  for (const char* id : {"scene-2B", "scene-4B", "scene-5B", "scene-6B", "scene-9B", "scene-10B", "scene-12B"}) {
    SCOPED_TRACE(id);
    const RecordLevel* l = LEVELS::GetLevel(id);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->txt_intro, first->txt_intro);
    EXPECT_EQ(l->txt_finish, first->txt_finish);
    EXPECT_EQ(l->txt_fail, first->txt_fail);
  }
  // The other main-line levels tell their own story.
  std::set<std::string> intros;
  for (const RecordLevel& l : LEVELS::levels())
    if (l.txt_intro != first->txt_intro) {
      EXPECT_TRUE(intros.insert(*l.txt_intro.ru).second) << l.id;
    }
  // 32 main levels less the eight with the shared intro leave 24, and each must bring a Russian
  // intro not seen before. The count also catches a ninth level taking the shared intro, which the
  // loop would silently skip.
  EXPECT_EQ(intros.size(), 24u);
  EXPECT_EQ(LEVELS::GetLevel("scene-tetris-4")->txt_fail, LEVELS::GetLevel("scene-puzzle-2")->txt_fail);
}

TEST(Levels, TheBlockShapeIntroTellsTheGameAsPlayed) {
  // Nothing falls and no row is cleared: each shape is moved and turned onto its own place.
  for (const RecordLevel& l : LEVELS::levels_tetris()) {
    SCOPED_TRACE(l.id);
    // Both languages are needed before the references below are taken, as dereferencing an empty
    // optional is undefined.
    ASSERT_TRUE(l.txt_intro.ru && l.txt_intro.en);
    const std::string& ru = *l.txt_intro.ru;
    const std::string& en = *l.txt_intro.en;
    // find() compares bytes and minds case, so the words must occur in lower case exactly as
    // spelled here. The unwanted ones are matched as parts of words: "пада" catches several forms
    // of the verb, and "line" catches "lines" as well, so rewording an intro can trip these
    // checks.
    for (const char* word : {"двигай", "поворачивай", "своё место"}) EXPECT_NE(ru.find(word), std::string::npos) << word;
    for (const char* word : {"пада", "линию"}) EXPECT_EQ(ru.find(word), std::string::npos) << word;
    for (const char* word : {"move", "turn", "own place"}) EXPECT_NE(en.find(word), std::string::npos) << word;
    for (const char* word : {"fall", "line"}) EXPECT_EQ(en.find(word), std::string::npos) << word;
  }
}

TEST(Levels, ThirteenVideosNumberedInTableOrder) {
  std::vector<std::string> withVideo;
  int number = 0;
  for (const RecordLevel& l : LEVELS::levels())
    if (l.video) {
      // Counts only levels that have a video, so the file numbers must run without gaps in table
      // order: scene-4A is the fifth level but the third with a video, and its address must end in
      // 3.mp4.
      ++number;
      const std::string tail = "/video/Candorama/" + std::to_string(number) + ".mp4";
      // Keeps the subtraction below from wrapping round: for an address shorter than the tail, the
      // unsigned difference would be huge and substr would throw. The tail includes the folder, so
      // 11.mp4 can't pass for 1.mp4.
      ASSERT_GE(l.video->size(), tail.size());
      EXPECT_EQ(l.video->substr(l.video->size() - tail.size()), tail) << l.id;
      withVideo.push_back(l.id);
    }
  EXPECT_EQ(withVideo, (std::vector<std::string>{"scene-0A", "scene-1", "scene-4A", "scene-5", "scene-6",
                                                 "scene-6B", "scene-7", "scene-8A", "scene-9", "scene-10",
                                                 "scene-10A", "scene-11A", "scene-12B"}));
  for (const auto* line : {&LEVELS::levels_puzzle(), &LEVELS::levels_tetris(), &LEVELS::levels_memory()})
    for (const RecordLevel& l : *line) EXPECT_FALSE(l.video.has_value()) << l.id;
}

TEST(Levels, Lookups) {
  struct Case {
    const char* what;
    const RecordLevel* got;
    std::string expected;
  };
  const Case cases[] = {
      {"GetLevel(MAIN, 0)", LEVELS::GetLevel(GameType::MAIN, 0), "scene-0A"},
      {"GetLevel(MAIN, 31)", LEVELS::GetLevel(GameType::MAIN, 31), "scene-12B"},
      {"GetLevel(MAIN, 32)", LEVELS::GetLevel(GameType::MAIN, 32), "(nothing)"},
      {"GetLevel(MAIN, -1)", LEVELS::GetLevel(GameType::MAIN, -1), "(nothing)"},
      {"GetLevel(line 7, 1)", LEVELS::GetLevel(static_cast<GameType>(7), 1), "scene-1"},
      {"GetLevel(line -1, 0)", LEVELS::GetLevel(static_cast<GameType>(-1), 0), "scene-0A"},
      {"GetLevel(PUZZLE, 4)", LEVELS::GetLevel(GameType::PUZZLE, 4), "scene-puzzle-5"},
      {"GetLevel(TETRIS, 5)", LEVELS::GetLevel(GameType::TETRIS, 5), "(nothing)"},
      {"GetLevel(\"scene-memory-4\")", LEVELS::GetLevel("scene-memory-4"), "scene-memory-4"},
      {"GetLevel wrong case", LEVELS::GetLevel("scene-0a"), "(nothing)"},
      {"GetLevel empty", LEVELS::GetLevel(""), "(nothing)"},
      {"GetLevel in another line's array", LEVELS::GetLevel("scene-1", LEVELS::levels_puzzle()), "(nothing)"},
      {"GetNextLevel(scene-0A)", LEVELS::GetNextLevel("scene-0A"), "scene-1"},
      {"GetNextLevel(scene-12)", LEVELS::GetNextLevel("scene-12"), "scene-12B"},
      {"GetNextLevel(scene-12B)", LEVELS::GetNextLevel("scene-12B"), "(nothing)"},
      {"GetNextLevel(scene-tetris-5)", LEVELS::GetNextLevel("scene-tetris-5"), "(nothing)"},
      {"GetNextLevel(scene-puzzle-2)", LEVELS::GetNextLevel("scene-puzzle-2"), "scene-puzzle-3"},
      {"GetNextLevel(unknown)", LEVELS::GetNextLevel("scene-99"), "(nothing)"},
      {"GetPreviousLevel(scene-0A)", LEVELS::GetPreviousLevel("scene-0A"), "(nothing)"},
      {"GetPreviousLevel(scene-puzzle-1)", LEVELS::GetPreviousLevel("scene-puzzle-1"), "(nothing)"},
      {"GetPreviousLevel(scene-memory-3)", LEVELS::GetPreviousLevel("scene-memory-3"), "scene-memory-2"},
      {"GetPreviousLevel(scene-tetris-1)", LEVELS::GetPreviousLevel("scene-tetris-1"), "(nothing)"},
      {"GetPreviousLevel(unknown)", LEVELS::GetPreviousLevel("nope"), "(nothing)"},
      {"GetLevelByVisual(scene-7A)", LEVELS::GetLevelByVisual("scene-7A"), "scene-7A"},
      {"GetLevelByVisual(scene-tetris-2)", LEVELS::GetLevelByVisual("scene-tetris-2"), "scene-tetris-2"},
      {"GetLevelByVisual(unknown)", LEVELS::GetLevelByVisual("main"), "(nothing)"},
  };
  for (const Case& c : cases) EXPECT_EQ(idOf(c.got), c.expected) << c.what;

  struct Index {
    std::string id;
    int index;
    GameType line;
  };
  // An id that isn't found gives index -1 but still the line MAIN, so GetGameType alone can't tell
  // an unknown level from a main one; a caller who must know has to look at the index.
  const Index indexes[] = {
      {"scene-0A", 0, GameType::MAIN},          {"scene-puzzle-3", 2, GameType::PUZZLE},
      {"scene-12B", 31, GameType::MAIN},        {"scene-tetris-5", 4, GameType::TETRIS},
      {"scene-memory-2", 1, GameType::MEMORY},  {"scene-nowhere", -1, GameType::MAIN},
      {"", -1, GameType::MAIN},
  };
  for (const Index& c : indexes) {
    EXPECT_EQ(LEVELS::GetLevelIndex(c.id), c.index) << c.id;
    EXPECT_EQ(LEVELS::GetGameType(c.id), c.line) << c.id;
  }

  // Numbers outside 1 to 3 become 0 and are not moved to the nearest end: 4 and 100 give 0, not 3.
  // This matches the fallback to the main line in the lookups above.
  for (int n : {-3, 0, 1, 2, 3, 4, 100}) {
    const int clamped = n >= 1 && n <= 3 ? n : 0;
    EXPECT_EQ(LEVELS::GetN(static_cast<GameType>(n)), clamped) << n;
    EXPECT_EQ(LEVELS::GetGameType(n), static_cast<GameType>(clamped)) << n;
  }
  EXPECT_EQ(LEVELS::GetLevel(GameType::MAIN, 3)->ToString(), "[id=scene-1B, visual=scene-1B]");
}

// Gives the test a fresh account in a temporary folder, since results recorded by one test would
// otherwise change the index found by another.
class LevelsWithAccount : public data_test::DataFolderTest {};

TEST_F(LevelsWithAccount, LastLevelIndexIsTheFirstWithoutAStar) {
  EXPECT_EQ(LEVELS::GetLastLevelIndex(GameType::MAIN), 0);  // empty account
  EXPECT_TRUE(std::filesystem::exists(file("account.save"))) << "the first use loads (and makes) the account";

  game::ACCOUNT::AddResults("scene-0A", 3);
  // Index 0 now has stars and index 1 has a result without any, so the search must stop at 1.
  // Merely having a recorded result is not enough to pass a level.
  game::ACCOUNT::AddResults("scene-1", 0);  // a recorded fail counts as unsolved
  EXPECT_EQ(LEVELS::GetLastLevelIndex(GameType::MAIN), 1);

  // One star is enough to count as solved. With no main level left without a star the answer is
  // -1, which callers must handle before using it as an index. The puzzle line is judged by its
  // own levels and stays at 0.
  for (const RecordLevel& l : LEVELS::levels()) game::ACCOUNT::AddResults(l.id, 1);
  EXPECT_EQ(LEVELS::GetLastLevelIndex(GameType::MAIN), -1);
  EXPECT_EQ(LEVELS::GetLastLevelIndex(GameType::PUZZLE), 0);

  game::ACCOUNT::AddResults("scene-memory-1", 2);
  game::ACCOUNT::AddResults("scene-memory-3", 2);
  // Levels 0 and 2 are solved, so the gap at 1 is the answer, not 3, the place after the furthest
  // solved level.
  EXPECT_EQ(LEVELS::GetLastLevelIndex(GameType::MEMORY), 1);
}
