// The level menus' layout: the longest level text each menu shows, wrapped as
// the menu wraps it, stays clear of every button the menu shows and of the
// result line above it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/data/LEVELS.h"
#include "game/framework/menus/MenuStartEndGame.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/root/PUBLIC.h"
#include "tests/game/framework/menu_fixture.h"
#include "tests/support/DrawnBounds.h"

namespace menu_test {
namespace {

using engine::Object;
using game::MenuStartEndGame;
using game::ObjBase;
using game::RecordLevel;

using testing_support::Rect;

Rect drawn(Object* menu, const std::string& name) { return testing_support::drawn(ObjBase::findWithNameDeep(menu, name)); }

// Counts line breaks plus one: "a\nb" gives 2 and an empty string gives 1.
size_t lineCount(const std::string& s) { return 1 + std::count(s.begin(), s.end(), '\n'); }

// The level text of the kind that wraps to the most lines (the longest among those).
std::string longest(const std::function<const game::StringLocalized&(const RecordLevel&)>& text) {
  // The best text is kept unwrapped, because the menu wraps what it is given. Wrapping is done
  // here only to compare.
  std::string best;
  for (const RecordLevel& level : game::LEVELS::levels()) {
    const std::string t = text(level).ru.value_or("");
    const std::string w = game::PUBLIC::formatString(t, MenuStartEndGame::kInfoWidth);
    const std::string b = game::PUBLIC::formatString(best, MenuStartEndGame::kInfoWidth);
    // Line count decides first, so a text of 4 lines beats a longer one of 3. Length in bytes
    // breaks ties, and on a full tie the earlier level stays.
    if (lineCount(w) > lineCount(b) || (lineCount(w) == lineCount(b) && t.size() > best.size())) best = t;
  }
  return best;
}

TEST_F(MenuTest, TheLongestLevelTextsClearTheButtonsAndTheResult) {
  struct Case {
    const char* menu;
    std::string text;
    int stars;
    std::vector<std::string> buttons;
  };
  // The win menu appears twice because its buttons depend on the stars: with 2 the replay button
  // is shown and has to be cleared too, with 3 it is hidden.
  const Case cases[] = {
      {"MENU-INTRO", longest([](const RecordLevel& l) -> const auto& { return l.txt_intro; }), 0,
       {"button-menu", "button-start"}},
      {"MENU-WIN", longest([](const RecordLevel& l) -> const auto& { return l.txt_finish; }), 2,
       {"button-menu", "button-replay", "button-next"}},
      {"MENU-WIN", longest([](const RecordLevel& l) -> const auto& { return l.txt_finish; }), 3,
       {"button-menu", "button-next"}},
      {"MENU-FAIL", longest([](const RecordLevel& l) -> const auto& { return l.txt_fail; }), 0,
       {"button-menu", "button-replay"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.menu) + " with " + std::to_string(c.stars) + " stars: " + c.text);
    auto* m = open<MenuStartEndGame>(c.menu);
    ASSERT_TRUE(m);
    m->Init(std::string("TITLE"), std::string("time: 1 min 05 sec"), c.text, "", c.stars);
    // Half a second beyond the slide-in lets the menu come to rest, so the rectangles are measured
    // at their final places.
    stepFor(slideIn(*m) + 0.5);
    Object* menu = &m->object();
    const Rect info = drawn(menu, "txt-info");
    ASSERT_FALSE(info.empty());
    // Guards the test data: if the longest text wrapped to fewer than three lines, clearing the
    // buttons would prove little.
    EXPECT_GE(lineCount(game::PUBLIC::formatString(c.text, MenuStartEndGame::kInfoWidth)), 3u);
    for (const std::string& button : c.buttons) {
      const Rect b = drawn(menu, button);
      // An empty rectangle overlaps nothing, so a button that is not drawn would pass the next
      // check unnoticed.
      ASSERT_FALSE(b.empty()) << button << " is not shown";
      EXPECT_FALSE(info.overlaps(b)) << "the text " << info.text() << " lies on " << button << " " << b.text();
    }
    const Rect result = drawn(menu, "txt-result");
    EXPECT_FALSE(info.overlaps(result)) << "the text " << info.text() << " lies on the result " << result.text();
    // The menu is removed and a frame stepped before the next case, so each menu is measured by
    // itself.
    ObjBase::Delete(menu);
    step();
  }
}

}  // namespace
}  // namespace menu_test
