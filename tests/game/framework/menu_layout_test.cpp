// The level menus' layout: the longest level text each menu shows, wrapped as
// the menu wraps it, stays clear of every button the menu shows and of the
// result line above it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/data/LEVELS.h"
#include "game/framework/MenuStartEndGame.h"
#include "game/framework/ObjBase.h"
#include "game/framework/PUBLIC.h"
#include "tests/game/framework/menu_fixture.h"

namespace menu_test {
namespace {

using engine::Object;
using engine::Vec3;
using game::MenuStartEndGame;
using game::ObjBase;
using game::RecordLevel;

struct Rect {
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  bool empty() const { return x0 > x1; }
  bool overlaps(const Rect& o) const { return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

std::string str(const Rect& r) {
  return "[" + std::to_string(r.x0) + ", " + std::to_string(r.y0) + " .. " + std::to_string(r.x1) + ", " +
         std::to_string(r.y1) + "]";
}

// What the object and its active descendants draw, in world x and y.
void addDrawn(const Object& obj, Rect& r) {
  if (!obj.activeInHierarchy()) return;
  for (const auto& c : obj.components()) {
    Vec3 center, size;
    if (!c->localBounds(center, size)) continue;
    for (float sx : {-0.5f, 0.5f})
      for (float sy : {-0.5f, 0.5f}) {
        const Vec3 p = obj.transformPoint({center.x + sx * size.x, center.y + sy * size.y, center.z});
        r.x0 = std::min(r.x0, p.x), r.x1 = std::max(r.x1, p.x);
        r.y0 = std::min(r.y0, p.y), r.y1 = std::max(r.y1, p.y);
      }
  }
  for (const Object* child : obj.children()) addDrawn(*child, r);
}

Rect drawn(Object* menu, const std::string& name) {
  Rect r;
  if (Object* o = ObjBase::findWithNameDeep(menu, name)) addDrawn(*o, r);
  return r;
}

size_t lineCount(const std::string& s) { return 1 + std::count(s.begin(), s.end(), '\n'); }

// The level text of the kind that wraps to the most lines (the longest among those).
std::string longest(const std::function<const game::StringLocalized&(const RecordLevel&)>& text) {
  std::string best;
  for (const RecordLevel& level : game::LEVELS::levels()) {
    const std::string t = text(level).ru.value_or("");
    const std::string w = game::PUBLIC::formatString(t, MenuStartEndGame::kInfoWidth);
    const std::string b = game::PUBLIC::formatString(best, MenuStartEndGame::kInfoWidth);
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
    stepFor(slideIn(*m) + 0.5);
    Object* menu = &m->object();
    const Rect info = drawn(menu, "txt-info");
    ASSERT_FALSE(info.empty());
    EXPECT_GE(lineCount(game::PUBLIC::formatString(c.text, MenuStartEndGame::kInfoWidth)), 3u);
    for (const std::string& button : c.buttons) {
      const Rect b = drawn(menu, button);
      ASSERT_FALSE(b.empty()) << button << " is not shown";
      EXPECT_FALSE(info.overlaps(b)) << "the text " << str(info) << " lies on " << button << " " << str(b);
    }
    const Rect result = drawn(menu, "txt-result");
    EXPECT_FALSE(info.overlaps(result)) << "the text " << str(info) << " lies on the result " << str(result);
    ObjBase::Delete(menu);
    step();
  }
}

}  // namespace
}  // namespace menu_test
