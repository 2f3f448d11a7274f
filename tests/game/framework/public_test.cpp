// The shared statics: names to numbers, sorting, word wrap, language, menus.
#include <gtest/gtest.h>

#include "tests/game/framework/RootFixture.h"

namespace {

using game::PUBLIC;

// When a name has both separators, the underscore decides: a-b_3 gives 3, but a_b-2 gives 0. A
// name that is a number as a whole keeps its sign, as -5 does. 0 also means that no number was
// found, so callers cannot tell the two apart.
TEST(PublicNames, NumberInAName) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"piece-7.png", 7}, {"12", 12}, {"7-piece", 0}, {"a-b_3", 3},  {"star", 0},
      {"-5", -5},         {"item 4", 4}, {"a:2", 2},   {"x_y_9", 9}, {"a_b-2", 0},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(PUBLIC::getIndex(name), expected) << name;
}

TEST(PublicNames, SortByNumberInNames) {
  testing_support::TestWorld tw(std::vector<std::filesystem::path>{});
  std::vector<engine::Object*> objs;
  // Text order would put item-10 before item-2. The repeated name checks that objects with equal
  // numbers are both kept.
  for (const char* n : {"item-10", "item-2", "item-1", "item-2"}) objs.push_back(tw->createObject(n));
  PUBLIC::SortByIndex(objs);
  std::vector<std::string> names;
  for (auto* o : objs) names.push_back(o->name());
  EXPECT_EQ(names, (std::vector<std::string>{"item-1", "item-2", "item-2", "item-10"}));
}

// A break replaces the space before a word that would pass the width. A word longer than the width
// is not cut; it gets a line of its own, even with an empty line before it. An existing line break
// starts the count anew. In the last case the first line has 18 characters but 33 bytes, so
// counting bytes against 25 would break it too early.
TEST(PublicText, WordWrap) {
  struct Case {
    std::string text;
    int width;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"aa bb cc", 5, "aa bb\ncc"},
      {"aa bb", 5, "aa bb"},              // short enough: unchanged
      {"abc d", 4, "abc\nd"},             // a last word of one letter
      {"toolongword ab", 5, "\ntoolongword\nab"},
      {"aa bb cc\ndd ee ff", 5, "aa bb\ncc\ndd ee\nff"},
      {"nospaceslongtext", 4, "nospaceslongtext"},
      // Widths count characters: a Cyrillic letter is two bytes of UTF-8.
      {"аа бб", 5, "аа бб"},
      {"аа бб вв", 5, "аа бб\nвв"},
      {"абв г", 4, "абв\nг"},
      {"Прогулка по лесу с загадками", 25, "Прогулка по лесу с\nзагадками"},
  };
  for (const Case& c : cases) EXPECT_EQ(PUBLIC::formatString(c.text, c.width), c.expected) << c.text;
  // The first separator is replaced, and everything from the second one on is dropped.
  EXPECT_EQ(PUBLIC::insertString("a|b|c", '|', "-"), "a-b");
  EXPECT_EQ(PUBLIC::insertString("abc", '|', "-"), "abc");
}

// The ratio counts in either orientation: 1280 by 960 is 4:3, while 1280 by 800 is 1.6. A height
// of 0 must give false.
TEST(PublicDevice, FourByThreeScreensAndPageNumbers) {
  EXPECT_TRUE(PUBLIC::isiPadScreen(1024, 768));
  EXPECT_TRUE(PUBLIC::isiPadScreen(768, 1024));
  EXPECT_TRUE(PUBLIC::isiPadScreen(1280, 960));
  EXPECT_FALSE(PUBLIC::isiPadScreen(1280, 800));
  EXPECT_FALSE(PUBLIC::isiPadScreen(10, 0));
  EXPECT_EQ(PUBLIC::getPageNumber("12"), 12);
  // Letters go on after the digits, in either case: a is 10 and Z is 35.
  EXPECT_EQ(PUBLIC::getPageNumber("a"), 10);
  EXPECT_EQ(PUBLIC::getPageNumber("Z"), 35);
  EXPECT_EQ(PUBLIC::getDeviceID().size(), 40u);
}

TEST(PublicLanguage, IsTheDataLayersVariable) {
  shell_test::ShellState state;
  // Written through one name and read through the other, then the reverse, so a separate copy on
  // either side would fail.
  PUBLIC::language = game::Language::English;
  EXPECT_EQ(game::DataHooks::language, game::Language::English);
  EXPECT_EQ(PUBLIC::getLocalSuffix(), "");
  game::DataHooks::language = game::Language::Russian;
  EXPECT_EQ(PUBLIC::getLocalSuffix(), "-ru");
  EXPECT_EQ(PUBLIC::ParseLanguage("rus"), game::Language::Russian);
  // The full word is not recognised, and such input falls back to English.
  EXPECT_EQ(PUBLIC::ParseLanguage("Russian"), game::Language::English);
}

TEST(PublicMenus, CachedByNameWhileTheObjectLives) {
  shell_test::ShellState state;
  testing_support::TempDir content;
  content.write("templates/MENU-TEST.json", R"({"object": {"name": "menu"}})");
  testing_support::TestWorld tw({content.path()});
  engine::Object* cam = tw->createObject("cam");
  cam->setPosition({5, 0, -10});
  engine::Object* first = PUBLIC::GetMenu("MENU-TEST", cam);
  ASSERT_NE(first, nullptr);
  // The object in the template is called "menu"; the instance is renamed to the template's name.
  EXPECT_EQ(first->name(), "MENU-TEST");
  EXPECT_EQ(first->position().z, 0.0f);  // 10 in front of the camera
  EXPECT_EQ(PUBLIC::GetMenu("MENU-TEST", cam), first);
  // The raw pointer cannot tell whether its object still lives, but the handle turns null.
  // Comparing the two addresses would prove nothing, as a new object may reuse the old one's
  // memory.
  engine::Handle<engine::Object> firstHandle(first);
  tw->destroy(first);
  engine::Object* second = PUBLIC::GetMenu("MENU-TEST", cam);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(firstHandle);
  EXPECT_FALSE(second->destroyed());
  // The new menu takes over the dead one's entry instead of adding a second.
  EXPECT_EQ(PUBLIC::menuList.size(), 1u);
  EXPECT_EQ(PUBLIC::GetMenu("MENU-NONE", cam), nullptr);

  // Opening places the menu under the camera and hands it to the menus' hook.
  std::vector<engine::Object*> activated;
  PUBLIC::activateMenu = [&](engine::Object* m) { activated.push_back(m); };
  engine::Object* opened = PUBLIC::OpenMenu("MENU-TEST", cam);
  EXPECT_EQ(opened, second);
  EXPECT_EQ(opened->parent(), cam);
  EXPECT_EQ(activated, std::vector<engine::Object*>{opened});
}

TEST(PublicQuit, SendsTheBufferedEventsAndAsksToQuit) {
  shell_test::ShellState state;
  testing_support::TestWorld tw(shell_test::shellContent());
  game::ObjBase::initROOT(tw.world());
  game::Analytics::BufferEvent("age", "age", "5");
  // Counted after the root has started, so that only events sent by QuitGame can raise the number.
  const size_t before = state.analytics->events.size();
  PUBLIC::QuitGame();
  EXPECT_GT(state.analytics->events.size(), before);
  tw.step();
  EXPECT_TRUE(tw->quitRequested());
}

}  // namespace
