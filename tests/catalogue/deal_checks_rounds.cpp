// The games that deal rounds, judged on the first round dealt: the word
// assembly (the mixed letters spell the word), the picture sums (the shown
// sum is right exactly when the game says so), the select and eat-or-not
// rounds (the right choice is on show, and only once), the spot search (the
// item asked for is there) and the sorting games (what comes has a right
// answer within reach).
#include <algorithm>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "game/behaviours/ObjectAnimationPlayer.h"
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
#include "game/games/tap_throw/GameSpotSearch.h"
#include "game/games/tap_throw/GameWordAssemble.h"
#include "tests/catalogue/DealChecks.h"
#include "tests/game/games/tap_throw/CatchSortOracle.h"
#include "tests/game/games/tap_throw/TapChooseFixture.h"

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

std::u16string letterOf(const engine::Handle<game::ObjectDrag>& h) {
  auto* info = h ? h->object().getComponent<game::ObjectInfo>() : nullptr;
  return info ? game::FONT::toUtf16(info->txt_rus) : std::u16string();
}

// The word assembly's oracle: the first patch out of place is fetched by
// dragging the patch with its letter onto it, word after word.
void wordWin(DealFixture& f, game::Game& gg) {
  auto& g = dynamic_cast<game::GameWordAssemble&>(gg);
  auto dealt = [&] {
    return !g.items.empty() && std::all_of(g.items.begin(), g.items.end(), [](const auto& h) { return bool(h); });
  };
  for (int moves = 0; moves < 100 && !g.HasEnded(); ++moves) {
    if (!f.stepUntil([&] { return g.HasEnded() || (dealt() && g.currItemIndex < 0 && g.IsRunning()); }, 10)) break;
    if (g.HasEnded()) break;
    const std::u16string want = game::FONT::toUtf16(g.requiredText);
    size_t k = 0;
    while (k < g.items.size() && k < want.size() && letterOf(g.items[k]) == want.substr(k, 1)) ++k;
    if (k >= g.items.size()) {
      f.seconds(0.5);  // joined: the next word slides in
      continue;
    }
    size_t j = k + 1;
    while (j < g.items.size() && letterOf(g.items[j]) != want.substr(k, 1)) ++j;
    ASSERT_LT(j, g.items.size()) << "no patch holds the letter wanted";
    const engine::Vec3 to = g.items[k]->object().position();
    f.drag(testing_support::at(&g.items[j]->object()), {to.x, to.y}, 8);
    f.stepUntil([&] { return g.currItemIndex < 0; }, 3);
  }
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

// The picture sums' oracle: the sets counted, and "yes" or "no" tapped by them.
void sumWin(DealFixture& f, game::Game& gg) {
  auto& g = dynamic_cast<game::GameMathSumm&>(gg);
  Object* yes = g.findWithNameDeep("button-yes");
  Object* no = g.findWithNameDeep("button-no");
  ASSERT_TRUE(yes && no);
  int answered = 0;
  for (int rounds = 0; rounds < 100 && !g.HasEnded(); ++rounds) {
    if (!f.stepUntil([&] { return g.HasEnded() || (g.roundStarted && g.rounds > answered); }, 10)) break;
    if (g.HasEnded()) break;
    answered = g.rounds;
    std::vector<std::string> a = pictures(g.places[0].get()), b = pictures(g.places[1].get());
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end());
    f.tap(testing_support::at(a == pictures(g.places[2].get()) ? yes : no));
  }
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

// The select rounds' oracle: the cell with the right item tapped, round after round.
void selectWin(DealFixture& f, game::Game& gg) {
  auto& g = dynamic_cast<game::GameSelectFrom&>(gg);
  for (int rounds = 0; rounds < 100 && !g.HasEnded(); ++rounds) {
    if (!f.stepUntil([&] { return g.roundOpen || g.HasEnded(); }, 10) || g.HasEnded()) break;
    for (const auto& c : g.cells)
      if (c && !c->children().empty() && game::GameSelectFrom::getIndex(g.itemsCorrect, c->children().front()) >= 0) {
        f.tap(testing_support::at(c.get()));
        break;
      }
    f.stepUntil([&] { return !g.roundOpen; }, 2);
  }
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

// The eat-or-not oracle: the edible item tapped, turn after turn.
void eatWin(DealFixture& f, game::Game& gg) {
  auto& g = dynamic_cast<game::GameEatNoeat&>(gg);
  for (int turns = 0; turns < 100 && !g.HasEnded(); ++turns) {
    if (!f.stepUntil([&] { return g.turnOpen || g.HasEnded(); }, 10) || g.HasEnded()) break;
    f.tap(testing_support::at(&g.items[static_cast<size_t>(g.eat_index)]->object()));
    f.stepUntil([&] { return !g.turnOpen; }, 2);
  }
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

// The catch-and-sort oracle: the right items tapped mid-jump.
void catchSortWin(DealFixture& f, game::Game& gg) {
  catch_sort_oracle::catchRightItems(f, &dynamic_cast<game::GameCatchSort&>(gg), 120);
}

// The falling item comes down a column the arrows can leave for its own.
std::string fallSortFault(game::Game& gg) {
  auto& g = dynamic_cast<game::GameFallSorting&>(gg);
  const int n = static_cast<int>(g.items.size());
  if (g.currItemIndex < 0 || g.currItemIndex >= n) return "no item falls";
  if (g.currN < 0 || g.currN >= n) return "it falls outside the columns";
  return unless(shown(g.items[static_cast<size_t>(g.currItemIndex)].get()), "the falling item is out of sight");
}

// The falling sort's oracle: the arrows bring each falling item over its own column.
void fallSortWin(DealFixture& f, game::Game& gg) {
  auto& g = dynamic_cast<game::GameFallSorting&>(gg);
  int sorted = -1;
  for (int rounds = 0; rounds < 200 && !g.HasEnded(); ++rounds) {
    if (!f.stepUntil([&] { return g.HasEnded() || (g.startItemTime >= 0 && g.itemsCount > sorted); }, 15)) break;
    if (g.HasEnded()) break;
    sorted = g.itemsCount;
    for (int presses = 0; presses < 20 && g.currN != g.currItemIndex; ++presses) {
      f.input().pressKey(g.currN < g.currItemIndex ? engine::Key::Right : engine::Key::Left);
      f.step();
    }
  }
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

// The toy sorting's oracle: the walker stepped under the toy to pick, which it takes.
void toySortWin(DealFixture& f, game::Game& gg) {
  auto& g = dynamic_cast<game::GameToySorting&>(gg);
  using State = game::GameToySorting::StateType;
  auto idle = [&] { return g.walkerState == State::IDLE; };
  for (int rounds = 0; rounds < 100 && !g.HasEnded(); ++rounds) {
    const int taken = g.count;
    if (!f.stepUntil([&] { return g.HasEnded() || (g.currIndex >= 0 && !g.roundComplete && idle()); }, 15)) break;
    if (g.HasEnded()) break;
    Object* block = g.itemBlocks[static_cast<size_t>(g.currIndex)].get();
    Object* toy = nullptr;
    for (Object* k : block->children())
      if (k->tag() == g.itemTag) toy = k;
    ASSERT_TRUE(toy);
    Object& w = g.walker->object();
    for (int steps = 0; steps < 20 && std::abs(toy->position().x - w.position().x) >= 50; ++steps) {
      f.input().pressKey(toy->position().x > w.position().x ? engine::Key::Right : engine::Key::Left);
      f.step();
      f.stepUntil(idle, 5);
    }
    f.input().pressKey(engine::Key::Down);
    f.step();
    f.stepUntil([&] { return g.HasEnded() || g.count > taken; }, 5);
  }
}

// The spot search: the item asked for is still there, within reach of the spots.
std::string spotFault(game::Game& gg) {
  auto& g = dynamic_cast<game::GameSpotSearch&>(gg);
  if (g.currN < 0 || g.currN >= static_cast<int>(g.items.size())) return "nothing asked for";
  Object* item = g.items[static_cast<size_t>(g.currN)].get();
  if (!shown(item)) return "the item asked for is gone";
  const engine::Vec2 p = testing_support::at(item);
  return unless(std::abs(p.x) <= 512 && std::abs(p.y) <= 384, "the item asked for is out of reach");
}

// The spot search's oracle: every spot dragged onto the item asked for, round after round.
void spotWin(DealFixture& f, game::Game& gg) {
  auto& g = dynamic_cast<game::GameSpotSearch&>(gg);
  for (int rounds = 0; rounds < 100 && !g.HasEnded(); ++rounds) {
    const int found = g.count;
    Object* item = g.items[static_cast<size_t>(g.currN)].get();
    ASSERT_TRUE(item);
    // The lights side by side on it, each taken near a corner away from the other.
    for (size_t k = 0; k < g.spots.size(); ++k) {
      Object* s = &g.spots[k]->object();
      const float side = k % 2 ? 1.f : -1.f;
      const engine::Vec2 from = testing_support::nearCorner(s, side, 1, 12);
      const engine::Vec2 to = testing_support::at(item) + engine::Vec2{25 * side, -6 * side};
      f.drag(from, from + (to - testing_support::at(s)), 6);
    }
    ASSERT_TRUE(f.stepUntil([&] { return g.HasEnded() || g.count > found; }, 3)) << "the spots missed the item";
  }
}

}  // namespace

void addRoundDeals(DealChecks& checks) {
  checks["GameWordAssemble"] = {true,
                                [](game::Game& g) {
                                  const auto& items = dynamic_cast<game::GameWordAssemble&>(g).items;
                                  return !items.empty() && std::all_of(items.begin(), items.end(),
                                                                       [](const auto& h) { return bool(h); });
                                },
                                wordFault, wordWin};
  checks["GameMathSumm"] = {true, [](game::Game& g) { return dynamic_cast<game::GameMathSumm&>(g).rounds > 0; },
                            sumFault, sumWin};
  checks["GameSelectFrom"] = {true, [](game::Game& g) { return dynamic_cast<game::GameSelectFrom&>(g).roundOpen; },
                              selectFault, selectWin};
  checks["GameEatNoeat"] = {true, [](game::Game& g) { return dynamic_cast<game::GameEatNoeat&>(g).turnOpen; },
                            eatFault, eatWin};
  checks["GameCatchSort"] = {true, nullptr, catchSortFault, catchSortWin};
  checks["GameFallSorting"] = {true,
                               [](game::Game& g) { return dynamic_cast<game::GameFallSorting&>(g).currItemIndex >= 0; },
                               fallSortFault, fallSortWin};
  checks["GameSpotSearch"] = {true, [](game::Game& g) { return dynamic_cast<game::GameSpotSearch&>(g).currN >= 0; },
                              spotFault, spotWin};
  checks["GameToySorting"] = {true, [](game::Game& g) { return dynamic_cast<game::GameToySorting&>(g).currIndex >= 0; },
                              toySortFault, toySortWin};
}

}  // namespace deal_test
