#include <gtest/gtest.h>

#include <vector>

#include "game/framework/root/IdDataList.h"

namespace {

using game::IdData;
using game::IdDataArray;
using game::IdDataList;

std::vector<int64_t> ids(const IdDataArray& a) {
  std::vector<int64_t> out;
  for (const IdData& d : a) out.push_back(d.id);
  return out;
}

IdDataList listOf(std::vector<int64_t> idList) {
  IdDataList l;
  float t = 1;
  for (int64_t id : idList) l.Add(id, t++);
  return l;
}

TEST(TouchIdList, RemoveKeepsTheOthersInOrder) {
  IdDataList l = listOf({7, 8, 9});
  l.Remove(8);
  EXPECT_EQ(ids(l.GetList()), (std::vector<int64_t>{7, 9}));
  EXPECT_EQ(l.GetTime(9), 3);
  l.Remove(42);  // absent: nothing changes
  EXPECT_EQ(l.Count(), 2);
  l.Remove(IdDataArray{{7, 0}, {9, 0}});
  EXPECT_EQ(l.Count(), 0);
  EXPECT_TRUE(l.GetList().empty());
  EXPECT_EQ(l.GetIndex(7), -1);
  EXPECT_EQ(l.GetTime(7), -1);
}

TEST(TouchIdList, CompareGivesTheEntriesNotHeld) {
  struct Case {
    std::vector<int64_t> list, other, expected;
  } cases[] = {
      {{7}, {7, 8}, {8}},
      {{7}, {7}, {}},        // nothing left: none
      {{}, {5, 6}, {5, 6}},  // an empty list gives the other array itself
      {{7}, {}, {}},
  };
  for (const Case& c : cases) {
    IdDataArray other;
    for (int64_t id : c.other) other.push_back({id, 0});
    EXPECT_EQ(ids(listOf(c.list).Compare(other)), c.expected);
  }
}

TEST(TouchIdList, AddKeepsTheFirstEntryOfAnId) {
  IdDataList l;
  l.Add(5, 1.0f);
  l.Add(5, 2.0f);
  EXPECT_EQ(l.Count(), 1);
  EXPECT_EQ(l.GetTime(5), 1.0f);

  // An empty list takes an array as it stands, repeats included...
  IdDataList fresh;
  fresh.Add(IdDataArray{{5, 1}, {5, 2}});
  EXPECT_EQ(ids(fresh.GetList()), (std::vector<int64_t>{5, 5}));
  // ...a list holding the id takes none of its entries, and new ids go at the end.
  l.Add(IdDataArray{{5, 3}, {6, 4}});
  EXPECT_EQ(ids(l.GetList()), (std::vector<int64_t>{5, 6}));
  EXPECT_EQ(l.GetTime(5), 1.0f);

  // A press taken in twice is still removed in one go.
  fresh.Remove(5);
  EXPECT_EQ(fresh.Count(), 0);
}

TEST(TouchIdList, RemoveAtTimeKeepsLaterEntries) {
  IdDataList l = listOf({1, 2, 3});  // times 1, 2, 3
  l.RemoveAtTime(2);
  EXPECT_EQ(ids(l.GetList()), (std::vector<int64_t>{2, 3}));
  l.RemoveAtTime(10);
  EXPECT_EQ(l.Count(), 0);
}

}  // namespace
