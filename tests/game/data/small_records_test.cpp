/*
 * Checks the small data records in isolation: default values, text forms, language names parsed
 * both ways, and the award an arena gives for a number of stars. The tests share no fixture or
 * state.
 */
#include <gtest/gtest.h>

#include "game/data/AudioData.h"
#include "game/data/DesignRecords.h"
#include "game/data/DataHooks.h"
#include "game/data/Index.h"

using namespace game;

TEST(SmallRecords, IndexAndEntriesStartEmpty) {
  EXPECT_EQ(Index{}.ToString(), "{i=0, j=0}");
  // The inner parentheses keep the comma between the braces from splitting the macro's arguments.
  EXPECT_EQ((Index{3, -1}).ToString(), "{i=3, j=-1}");
  AudioData audio;
  EXPECT_TRUE(audio.clip.empty());
  EXPECT_EQ(audio.startTime, 0.0f);
  AnimationData anim;
  EXPECT_TRUE(anim.clips.empty());
  EXPECT_EQ(anim.rnd.GetRandom(), 0);
}

TEST(SmallRecords, LanguageNames) {
  for (Language l : {Language::Unknown, Language::Russian, Language::English}) {
    Language back = Language::Unknown;
    ASSERT_TRUE(parseLanguageName(languageName(l), back));
    EXPECT_EQ(back, l);
  }
  // Starts at a value other than Unknown, so a failed parse that wrote to its output would show.
  Language out = Language::Russian;
  EXPECT_FALSE(parseLanguageName("russian", out));
  EXPECT_EQ(out, Language::Russian);
}

TEST(SmallRecords, ArenaAwardByStars) {
  RecordArena arena;
  EXPECT_EQ(arena.getAward(1), nullptr);  // no awards
  RecordAward gold;
  gold.item_id = "gem";
  gold.item_count = 2;
  gold.money = Money{5, 0, 0};
  arena.awards = std::vector<RecordAward>{gold, RecordAward{}};
  // Stars count from 1: one star picks awards[0], two pick awards[1], and 0 or 3 fall outside this
  // list of two.
  EXPECT_EQ(arena.getAward(0), nullptr);
  ASSERT_NE(arena.getAward(1), nullptr);
  EXPECT_EQ(arena.getAward(1)->item_id, "gem");
  EXPECT_NE(arena.getAward(2), nullptr);
  EXPECT_EQ(arena.getAward(3), nullptr);
  EXPECT_EQ(gold.ToString(), "RecordAward[ money=Money[ ingame=5 real=0 special=0], item_id=gem, item_count=2 ]");
}
