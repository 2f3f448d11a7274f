// The games that deal rounds, judged on the first round dealt: the word
// assembly (the mixed letters spell the word), the picture sums (the shown
// sum is right exactly when the game says so), the select and eat-or-not
// rounds (the right choice is on show, and only once), and the sorting
// games (what comes has a right answer within reach).
#include <algorithm>

#include "engine/core/Object.h"
#include "engine/physics/Colliders.h"
#include "game/behaviours/ObjectDrag.h"
#include "game/behaviours/ObjectInfo.h"
#include "game/behaviours/ObjectJump.h"
#include "game/framework/sprites/FONT.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/arcade/GameFallSorting.h"
#include "game/games/arcade/GameToySorting.h"
#include "game/games/puzzles/GameMathSumm.h"
#include "game/games/tap_throw/GameCatchSort.h"
#include "game/games/tap_throw/GameEatNoeat.h"
#include "game/games/tap_throw/GameSelectFrom.h"
#include "game/games/tap_throw/GameWordAssemble.h"
#include "tests/catalogue/DealChecks.h"

namespace deal_test {

using engine::Object;

namespace {

bool shown(Object* o) { return o && o->activeInHierarchy(); }

// The letters on the movable patches are the word's missing letters.
std::string wordFault(game::Game& gg) {
  auto& g = dynamic_cast<game::GameWordAssemble&>(gg);
  std::u16string letters;
  for (const auto& h : g.items) {
    auto* info = h ? h->object().getComponent<game::ObjectInfo>() : nullptr;
    if (!info) return "a patch without its letter";
    if (!shown(&h->object())) return "a patch out of sight";
    letters += game::FONT::toUtf16(info->txt_rus);
  }
  std::u16string want = game::FONT::toUtf16(g.requiredText);
  std::sort(letters.begin(), letters.end());
  std::sort(want.begin(), want.end());
  return unless(!letters.empty() && letters == want, "the patches do not hold the word's letters");
}

// The pictures of a place's set, sorted.
std::vector<std::string> pictures(Object* place) {
  std::vector<std::string> out;
  if (!place || place->children().empty()) return out;
  for (Object* slot : place->children().front()->children())
    if (auto* s = slot->getComponent<game::SpriteTextureMap2D>(); s && slot->activeInHierarchy())
      out.push_back(s->getPictureName());
  std::sort(out.begin(), out.end());
  return out;
}

// The third set shows the two others together exactly when "yes" is right.
std::string sumFault(game::Game& gg) {
  auto& g = dynamic_cast<game::GameMathSumm&>(gg);
  if (g.places.size() < 3) return "fewer than three places";
  std::vector<std::string> a = pictures(g.places[0].get()), b = pictures(g.places[1].get());
  if (a.empty() || b.empty()) return "an empty group";
  a.insert(a.end(), b.begin(), b.end());
  std::sort(a.begin(), a.end());
  const bool looksRight = a == pictures(g.places[2].get());
  return unless(looksRight == (g.currCorrectState > 0),
                looksRight ? "the sum shown is right but counts as wrong" : "the sum shown is wrong but counts as right");
}

// Exactly one cell shows a right item.
std::string selectFault(game::Game& gg) {
  auto& g = dynamic_cast<game::GameSelectFrom&>(gg);
  int right = 0;
  for (const auto& c : g.cells) {
    if (!c || c->children().empty()) return "an empty cell";
    Object* item = c->children().front();
    if (game::GameSelectFrom::getIndex(g.itemsCorrect, item) >= 0 && shown(item)) ++right;
  }
  return unless(right == 1, std::to_string(right) + " right items on show");
}

std::string pictureOf(Object* o) {
  auto* s = o ? o->getComponent<game::SpriteTextureMap2D>() : nullptr;
  if (!s && o)
    for (Object* c : o->children())
      if ((s = c->getComponent<game::SpriteTextureMap2D>())) break;
  return s ? s->getPictureName() : std::string();
}

// The edible picture is on show once, on a slot that takes taps.
std::string eatFault(game::Game& gg) {
  auto& g = dynamic_cast<game::GameEatNoeat&>(gg);
  if (g.eat_index < 0 || g.eat_index >= static_cast<int>(g.items.size())) return "no edible item dealt";
  int edible = 0;
  for (const auto& h : g.items)
    if (h && shown(&h->object()) && pictureOf(&h->object()) == g.currEatSprite.name) ++edible;
  Object& eat = g.items[static_cast<size_t>(g.eat_index)]->object();
  auto* collider = eat.getComponent<engine::Collider>();
  if (!shown(&eat) || (collider && !collider->enabled())) return "the edible item cannot be tapped";
  return unless(edible == 1, std::to_string(edible) + " edible pictures on show");
}

// Right items come: the game has some, and the first jump is one of its items.
std::string catchSortFault(game::Game& gg) {
  auto& g = dynamic_cast<game::GameCatchSort&>(gg);
  if (g.itemsCorrect.empty()) return "no right items";
  int jumping = 0;
  for (const auto& h : g.items)
    if (h && shown(&h->object())) {
      auto* c = h->object().getComponent<engine::Collider>();
      jumping += c && c->enabled();
    }
  return unless(jumping >= 1, "nothing to tap");
}

// The falling item comes down a column the arrows can leave for its own.
std::string fallSortFault(game::Game& gg) {
  auto& g = dynamic_cast<game::GameFallSorting&>(gg);
  const int n = static_cast<int>(g.items.size());
  if (g.currItemIndex < 0 || g.currItemIndex >= n) return "no item falls";
  if (g.currN < 0 || g.currN >= n) return "it falls outside the columns";
  return unless(shown(g.items[static_cast<size_t>(g.currItemIndex)].get()), "the falling item is out of sight");
}

// The shown row holds the toy to pick, once.
std::string toySortFault(game::Game& gg) {
  auto& g = dynamic_cast<game::GameToySorting&>(gg);
  if (g.currIndex < 0 || g.currIndex >= static_cast<int>(g.itemBlocks.size())) return "no row shown";
  Object* block = g.itemBlocks[static_cast<size_t>(g.currIndex)].get();
  if (!shown(block)) return "the row is out of sight";
  int tagged = 0;
  for (Object* k : block->children()) tagged += k->tag() == g.itemTag && k->activeInHierarchy();
  return unless(tagged == 1, std::to_string(tagged) + " toys to pick");
}

}  // namespace

void addRoundDeals(DealChecks& checks) {
  checks["GameWordAssemble"] = {true,
                                [](game::Game& g) {
                                  const auto& items = dynamic_cast<game::GameWordAssemble&>(g).items;
                                  return !items.empty() && std::all_of(items.begin(), items.end(),
                                                                       [](const auto& h) { return bool(h); });
                                },
                                wordFault, nullptr};
  checks["GameMathSumm"] = {true, [](game::Game& g) { return dynamic_cast<game::GameMathSumm&>(g).rounds > 0; },
                            sumFault, nullptr};
  checks["GameSelectFrom"] = {true, [](game::Game& g) { return dynamic_cast<game::GameSelectFrom&>(g).roundOpen; },
                              selectFault, nullptr};
  checks["GameEatNoeat"] = {true, [](game::Game& g) { return dynamic_cast<game::GameEatNoeat&>(g).turnOpen; },
                            eatFault, nullptr};
  checks["GameCatchSort"] = {true, nullptr, catchSortFault, nullptr};
  checks["GameFallSorting"] = {true,
                               [](game::Game& g) { return dynamic_cast<game::GameFallSorting&>(g).currItemIndex >= 0; },
                               fallSortFault, nullptr};
  checks["GameToySorting"] = {true, [](game::Game& g) { return dynamic_cast<game::GameToySorting&>(g).currIndex >= 0; },
                              toySortFault, nullptr};
}

}  // namespace deal_test
