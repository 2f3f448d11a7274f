#include <gtest/gtest.h>

#include <filesystem>

#include "game/data/ACCOUNT.h"
#include "tests/game/data/DataTestSupport.h"

namespace fs = std::filesystem;
using namespace game;
using engine::io::readFile;

namespace {

using AccountTest = data_test::DataFolderTest;

RecordAccount storedAccount() {
  auto r = XMLStoreClass::LoadFromEncrypted<RecordAccount>(ACCOUNT::kFileName);
  EXPECT_TRUE(r) << "account.save does not read back";
  return r ? *r : RecordAccount{};
}

}  // namespace

TEST_F(AccountTest, ResultSequences) {
  struct Step {
    int stars;             // the result recorded
    int expectStars;       // best stars afterwards
    int expectFailsInRow;  // fails in a row afterwards
  };
  struct Case {
    const char* label;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"win, fail, lesser win", {{2, 2, 0}, {0, 2, 1}, {1, 2, 0}}},
      {"fails first, then a win", {{0, 0, 1}, {0, 0, 2}, {-1, 0, 3}, {3, 3, 0}}},
      {"better win replaces stars", {{1, 1, 0}, {3, 3, 0}, {2, 3, 0}}},
      {"fails after wins count again", {{3, 3, 0}, {0, 3, 1}, {0, 3, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string id = std::string("level-") + c.label;
    for (const auto& s : c.steps) {
      ACCOUNT::AddResults(id, s.stars);
      EXPECT_EQ(ACCOUNT::GetStars(id), s.expectStars);
      EXPECT_EQ(ACCOUNT::GetFailsInRow(id), s.expectFailsInRow);
      // Saved at once: the file agrees after every step.
      const RecordAccount onDisk = storedAccount();
      ASSERT_TRUE(onDisk.results);
      bool found = false;
      for (const auto& r : *onDisk.results)
        if (r.scene_id == id) {
          found = true;
          EXPECT_EQ(r.stars, s.expectStars);
          EXPECT_EQ(r.fails_inrow, s.expectFailsInRow);
        }
      EXPECT_TRUE(found);
    }
  }
  // One entry per level, in the order of their first result.
  const auto& results = *ACCOUNT::instance().record.results;
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[0].scene_id, "level-win, fail, lesser win");
  EXPECT_EQ(results[3].scene_id, "level-fails after wins count again");
}

TEST_F(AccountTest, FirstResultTimeIsSetOnceAsFileTime) {
  const int64_t before = ACCOUNT::utcFileTimeNow();
  ACCOUNT::AddResults("a", 0);
  const int64_t after = ACCOUNT::utcFileTimeNow();
  const int64_t first = ACCOUNT::GetResults("a")->first_win_time;
  EXPECT_GE(first, before);
  EXPECT_LE(first, after);
  // 2020-01-01 00:00 UTC is 132223104000000000 in 100 ns steps since 1601.
  EXPECT_GT(first, 132223104000000000LL);
  ACCOUNT::AddResults("a", 3);
  EXPECT_EQ(ACCOUNT::GetResults("a")->first_win_time, first);
  EXPECT_FALSE(ACCOUNT::GetResults("never"));
}

TEST_F(AccountTest, TotalsCountStarsNotPlays) {
  EXPECT_EQ(ACCOUNT::GetStars("never played"), 0);
  EXPECT_EQ(ACCOUNT::GetFailsInRow("never played"), 0);
  EXPECT_EQ(ACCOUNT::GetLevel(), 1);
  ACCOUNT::AddResults("a", 3);
  ACCOUNT::AddResults("b", 0);
  ACCOUNT::AddResults("c", 2);
  ACCOUNT::AddResults(RecordResult{"d", -4, 0, 0});  // a negative result counts as 0
  EXPECT_EQ(ACCOUNT::GetStars(), 5);
  EXPECT_EQ(ACCOUNT::GetSolvedNumber(), 2);
  EXPECT_EQ(ACCOUNT::GetCompleteSceneCount(), 2u);
  for (int i = 0; i < 4; ++i) ACCOUNT::AddResults("x" + std::to_string(i), 1);
  EXPECT_EQ(ACCOUNT::GetStars(), 9);
  EXPECT_EQ(ACCOUNT::GetLevel(), 2);
}

TEST_F(AccountTest, FreshAccountIsWrittenBeforeTheFirstAnswer) {
  ASSERT_FALSE(fs::exists(file("account.save")));
  EXPECT_EQ(ACCOUNT::Age(), -1);
  ASSERT_TRUE(fs::exists(file("account.save")));
  EXPECT_TRUE(ACCOUNT::Exist());
  const RecordAccount a = storedAccount();
  EXPECT_TRUE(a.musicOn);
  EXPECT_TRUE(a.soundOn);
  EXPECT_FALSE(a.microphoneOn);
  EXPECT_EQ(a.age, -1);
  EXPECT_EQ(a.sex, SEX::UNKNOWN);
  EXPECT_EQ(a.language, Language::Unknown);
  EXPECT_FALSE(a.results);
  EXPECT_EQ(a.money, Money{});
}

TEST_F(AccountTest, SettingsWaitForSave) {
  ACCOUNT::SetMusicState(false);
  ACCOUNT::SetSoundState(false);
  ACCOUNT::SetLanguage(Language::English);
  ACCOUNT::SetSex(SEX::MALE);
  ACCOUNT::SetPuzzle({3, 1, 2});
  ACCOUNT::Age(7);
  EXPECT_TRUE(storedAccount().musicOn);  // not saved yet
  ACCOUNT::Save();
  ACCOUNT::Reset();
  EXPECT_FALSE(ACCOUNT::GetMusicState());
  EXPECT_FALSE(ACCOUNT::GetSoundState());
  EXPECT_EQ(ACCOUNT::GetSex(), SEX::MALE);
  EXPECT_EQ(ACCOUNT::GetPuzzle(), (std::vector<int32_t>{3, 1, 2}));
  EXPECT_EQ(ACCOUNT::Age(), 7);
  EXPECT_EQ(DataHooks::language, Language::English);  // the stored language applies on load
}

TEST_F(AccountTest, AgeChangedOnlyByAnotherValue) {
  ACCOUNT::Age(ACCOUNT::Age());
  EXPECT_FALSE(ACCOUNT::ageChanged);
  ACCOUNT::Age(6);
  EXPECT_TRUE(ACCOUNT::ageChanged);
  ACCOUNT::Age(-1);
  EXPECT_TRUE(ACCOUNT::ageChanged);  // never cleared
}

TEST_F(AccountTest, StoredLanguageAppliesOnlyWhenKnown) {
  struct Case {
    Language stored;
    Language before;
    Language after;
  };
  for (const Case c : {Case{Language::English, Language::Russian, Language::English},
                       Case{Language::Russian, Language::English, Language::Russian},
                       Case{Language::Unknown, Language::Russian, Language::Russian}}) {
    RecordAccount a;
    a.language = c.stored;
    XMLStoreClass::SaveToEncrypted(&a, ACCOUNT::kFileName);
    ACCOUNT::Reset();
    DataHooks::language = c.before;
    ACCOUNT::GetStars();
    EXPECT_EQ(DataHooks::language, c.after) << languageName(c.stored);
  }
}

// Every unreadable file is kept under a name of its own (a later one never
// overwrites an earlier, which may be the only copy of a player's progress);
// a folder in its place is one more unreadable file. The last five stay.
TEST_F(AccountTest, UnreadableFilesAreEachKeptAsideBeforeStartingFresh) {
  const std::vector<std::string> junk = {"\xEF\xBB\xBF not base64 at all", "<RecordAccount/>", "", "four", "five",
                                         "six"};
  for (size_t i = 0; i < junk.size(); ++i) {
    SCOPED_TRACE(i);
    ACCOUNT::Reset();
    logs.clear();
    dir.write("account.save", junk[i]);
    EXPECT_EQ(ACCOUNT::GetStars(), 0);
    const std::string kept = i == 0 ? "account.save.bad" : "account.save.bad." + std::to_string(i + 1);
    EXPECT_EQ(readFile(file(kept)), junk[i]);
    EXPECT_EQ(logs.count("kept as " + kept + ","), 1) << logs.all();
    EXPECT_EQ(storedAccount().age, -1);  // a fresh account replaced it
  }
  EXPECT_FALSE(fs::exists(file("account.save.bad"))) << "the oldest of six is not dropped";
  EXPECT_EQ(readFile(file("account.save.bad.2")), junk[1]);

  // A folder where the file belongs: set aside too, and the game goes on with a fresh account.
  ACCOUNT::Reset();
  fs::remove(file("account.save"));
  dir.write("account.save/inside", "x");
  EXPECT_NO_THROW(ACCOUNT::AddResults("a", 2));
  EXPECT_EQ(ACCOUNT::GetStars("a"), 2);
  EXPECT_TRUE(fs::is_directory(file("account.save.bad.7")));
  EXPECT_EQ(readFile(file("account.save.bad.7/inside")), "x");
  ACCOUNT::Reset();
  EXPECT_EQ(ACCOUNT::GetStars("a"), 2) << "the fresh account was not saved";
}

// A save larger than any account is set aside unread (padding the reader
// would skip shows that the size is looked at first); one at the bound reads.
TEST_F(AccountTest, ASaveLargerThanAnyAccountIsKeptAsideUnread) {
  struct Case {
    uintmax_t size;
    bool read;
  } cases[] = {{2000000, false}, {ACCOUNT::kMaxFileBytes, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    for (const char* name : {"account.save", "account.save.bad"}) fs::remove(file(name));
    ACCOUNT::Reset();
    ACCOUNT::AddResults("a", 2);
    std::string bytes = readFile(file("account.save")).value_or("");
    ASSERT_LT(bytes.size(), c.size);
    bytes += std::string(c.size - bytes.size(), '\n');
    dir.write("account.save", bytes);
    ACCOUNT::Reset();
    logs.clear();

    EXPECT_EQ(ACCOUNT::GetStars("a"), c.read ? 2 : 0);
    if (c.read) {
      EXPECT_FALSE(fs::exists(file("account.save.bad")));
      continue;
    }
    EXPECT_EQ(readFile(file("account.save.bad")), bytes);
    EXPECT_TRUE(logs.contains("account.save holds 2000000 bytes, more than any account; kept as account.save.bad"))
        << logs.all();
    EXPECT_EQ(storedAccount().age, -1);  // a fresh account replaced it
  }
}

// A tampered file cannot make the sums overflow: stars above three count as
// three (logged with the file), and the score and money stop at int's ends.
TEST_F(AccountTest, TamperedNumbersAreHeldInRange) {
  RecordAccount a;
  a.results.emplace();
  for (const char* id : {"a", "b", "c"}) {
    RecordResult r;
    r.scene_id = id;
    r.stars = INT32_MAX;
    r.fails_inrow = INT32_MAX;
    a.results->push_back(r);
  }
  a.score = INT32_MAX;
  a.money.ingame = INT32_MIN;
  XMLStoreClass::SaveToEncrypted(&a, ACCOUNT::kFileName);
  ACCOUNT::Reset();
  EXPECT_EQ(ACCOUNT::GetStars(), 9);
  EXPECT_EQ(ACCOUNT::GetStars("b"), 3);
  EXPECT_TRUE(logs.contains("account.save: a holds 2147483647 stars; counted as 3")) << logs.all();
  ACCOUNT::AddResults("a", 0);
  EXPECT_EQ(ACCOUNT::GetFailsInRow("a"), INT32_MAX);
  ACCOUNT::AddScore(5);
  EXPECT_EQ(ACCOUNT::GetScore(), INT32_MAX);
  ACCOUNT::DecMoney(Money{5, 0, 0});
  EXPECT_EQ(ACCOUNT::GetMoney().ingame, INT32_MIN);
}

TEST_F(AccountTest, FailedSaveKeepsTheAccountAndRetries) {
  ACCOUNT::AddResults("a", 2);
  // Every write now dies between the temporary file and the rename.
  engine::io::setBeforeRenameHookForTesting([](const fs::path&) { return false; });
  EXPECT_NO_THROW(ACCOUNT::AddResults("b", 3));
  EXPECT_NO_THROW(ACCOUNT::Save());
  EXPECT_NO_THROW(ACCOUNT::DecMoney(Money{1, 0, 0}));
  EXPECT_TRUE(logs.contains("Could Not Serialize object to " + file("account.save").string()));
  EXPECT_EQ(ACCOUNT::GetStars("b"), 3);  // still in memory

  // The file as the crash left it: the last good save, whole.
  RecordAccount onDisk = storedAccount();
  ASSERT_TRUE(onDisk.results);
  EXPECT_EQ(onDisk.results->size(), 1u);
  EXPECT_TRUE(fs::exists(engine::io::atomicTempPath(file("account.save"))));

  // The next save that works writes everything.
  engine::io::setBeforeRenameHookForTesting(nullptr);
  ACCOUNT::AddResults("c", 1);
  ACCOUNT::Reset();
  EXPECT_EQ(ACCOUNT::GetStars("a"), 2);
  EXPECT_EQ(ACCOUNT::GetStars("b"), 3);
  EXPECT_EQ(ACCOUNT::GetStars("c"), 1);
  EXPECT_EQ(ACCOUNT::GetMoney().ingame, -1);
}

TEST_F(AccountTest, CrashBetweenWriteAndRenameLosesNothingSaved) {
  ACCOUNT::AddResults("a", 3);
  ACCOUNT::Reset();
  // A run that dies while saving: the new bytes never replace the file.
  engine::io::setBeforeRenameHookForTesting([](const fs::path&) { return false; });
  ACCOUNT::AddResults("b", 1);
  engine::io::setBeforeRenameHookForTesting(nullptr);
  ACCOUNT::Reset();  // the next start
  EXPECT_EQ(ACCOUNT::GetStars("a"), 3);
  EXPECT_EQ(ACCOUNT::GetStars("b"), 0);
  EXPECT_FALSE(fs::exists(file("account.save.bad")));
}

TEST_F(AccountTest, UnwritableFolderDoesNotStopTheGame) {
  engine::io::setDataDir(dir.write("blocker", "x"));
  EXPECT_NO_THROW(ACCOUNT::AddResults("a", 2));
  EXPECT_EQ(ACCOUNT::GetStars("a"), 2);
  EXPECT_FALSE(ACCOUNT::Exist());
  EXPECT_GE(logs.count("Could Not Serialize object to"), 1);
}

TEST_F(AccountTest, DecMoneySavesAndTellsTheRoot) {
  std::vector<std::string> sent;
  ACCOUNT::DecMoney(Money{1, 2, 3});  // no root yet: nothing to tell
  DataHooks::sendToRoot = [&](const std::string& m) { sent.push_back(m); };
  ACCOUNT::DecMoney(Money{1, 0, -1});
  EXPECT_EQ(sent, std::vector<std::string>{"MESSAGE_ACCOUNT_CHANGED"});
  EXPECT_EQ(ACCOUNT::GetMoney(), (Money{-2, -2, -2}));
  EXPECT_EQ(storedAccount().money, (Money{-2, -2, -2}));
  EXPECT_EQ(ACCOUNT::instance().ToString(), "ACCOUNT[ money=Money[ ingame=-2 real=-2 special=-2]]");
}

TEST(AccountFunctions, RewardFormulas) {
  struct Case {
    int base, stars, last, money, items, score;
  };
  const Case cases[] = {
      // not better than before
      {90, 0, 0, 1, 0, 0},
      {90, 2, 2, 18, 0, 20},
      {90, 1, 3, 9, 0, 10},
      {5, 1, 1, 1, 0, 0},
      // better
      {90, 1, 0, 30, 30, 30},
      {90, 2, 0, 60, 60, 60},
      {90, 3, 0, 90, 90, 90},
      {90, 3, 1, 60, 60, 60},
      {90, 3, 2, 30, 30, 30},
      {100, 3, 1, 67, 67, 67},
      {100, 3, 2, 34, 34, 34},
      {100, 2, 1, 33, 33, 33},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.base) + " " + std::to_string(c.stars) + " " + std::to_string(c.last));
    EXPECT_EQ(ACCOUNT::GetMoney(c.base, c.stars, c.last), c.money);
    EXPECT_EQ(ACCOUNT::GetItemCount(c.base, c.stars, c.last), c.items);
    EXPECT_EQ(ACCOUNT::GetScore(c.base, c.stars, c.last), c.score);
  }
}

TEST(AccountFunctions, SmallPureHelpers) {
  EXPECT_EQ(ACCOUNT::version(), "1.3.6 v51");
  EXPECT_EQ(ACCOUNT::ParseLanguage("russian"), Language::Russian);
  EXPECT_EQ(ACCOUNT::ParseLanguage("rus"), Language::Russian);
  EXPECT_EQ(ACCOUNT::ParseLanguage("Russian"), Language::English);
  EXPECT_EQ(ACCOUNT::ParseLanguage(""), Language::English);
  std::tm t{};
  t.tm_mday = 2;
  t.tm_hour = 3;
  t.tm_min = 4;
  t.tm_sec = 5;
  EXPECT_EQ(ACCOUNT::getSeconds(t), 2 * 86400 + 3 * 3600 + 4 * 60 + 5);
  EXPECT_EQ(ACCOUNT::getFileName(), "account.save");
  EXPECT_EQ((RecordResult{"lv", 2, 1, 0}).ToString(), "RecordResult[ scene_id=lv, stars=2]");
}

TEST(AccountFunctions, MoneyWorth) {
  EXPECT_EQ((Money{1, 2, 3}.Add(Money{10, 20, 30})), (Money{11, 22, 33}));
  EXPECT_TRUE((Money{0, 1, 0}).More(Money{1000000, 0, 0}));
  EXPECT_TRUE((Money{0, 0, 1}).More(Money{999999, 0, 0}));
  EXPECT_FALSE((Money{5, 0, 0}).More(Money{5, 0, 0}));
  // Single precision: a small difference next to a large one does not count.
  EXPECT_FALSE((Money{1, 1, 0}).More(Money{0, 1, 0}));
  EXPECT_EQ((Money{1, 2, 3}).ToString(), "Money[ ingame=1 real=2 special=3]");
}
