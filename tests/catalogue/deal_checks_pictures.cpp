// The deals of the picture puzzles and the trays: the swap jigsaw, the
// rotating tiles, the sliding tiles, the shifted strips, the memory pieces,
// the block shapes and the assemble trays.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <queue>
#include <set>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "game/behaviours/ObjectDrag.h"
#include "game/behaviours/ObjectDragAxis.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"
#include "game/games/puzzles/GameAssemble.h"
#include "game/games/puzzles/GameAssembleHidden.h"
#include "game/games/puzzles/GamePuzzle.h"
#include "game/games/puzzles/GamePuzzleFind.h"
#include "game/games/puzzles/GamePuzzleFind_Item.h"
#include "game/games/puzzles/GamePuzzleLine.h"
#include "game/games/puzzles/GamePuzzleRotate.h"
#include "game/games/puzzles/GamePuzzleTetris.h"
#include "game/games/puzzles/GamePuzzleTetris_Item.h"
#include "game/games/puzzles/GamePyatnashki.h"
#include "game/games/puzzles/MatrixObjs.h"
#include "tests/catalogue/DealChecks.h"
#include "tests/game/games/puzzles/JigsawOracle.h"
#include "tests/game/games/puzzles/SlideOracle.h"

namespace deal_test {

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using testing_support::at;

namespace {

// Within the screen a finger reaches (the scenes show 1024 by 768 units around the origin).
bool onScreen(Object* o) {
  const Vec2 p = at(o);
  return std::abs(p.x) <= 512 && std::abs(p.y) <= 384;
}

// The swap jigsaw: every piece lies on a home of its own, and not all on theirs.
std::string jigsawFault(game::Game& gg) {
  auto& g = dynamic_cast<game::GamePuzzle&>(gg);
  const size_t n = g.items.size();
  std::vector<int> homeOf(n, -1);
  std::set<int> taken;
  for (size_t k = 0; k < n; ++k)
    for (size_t h = 0; h < n; ++h)
      if (puzzle_test::nearHome(g.items[k]->getBasePosition(), g.itemsStartPos[h])) homeOf[k] = static_cast<int>(h);
  int home = 0;
  for (size_t k = 0; k < n; ++k) {
    if (homeOf[k] < 0) return "piece " + std::to_string(k) + " lies on no home";
    if (!taken.insert(homeOf[k]).second) return "two pieces share home " + std::to_string(homeOf[k]);
    home += homeOf[k] == static_cast<int>(k);
  }
  return unless(n < 2 || home < static_cast<int>(n), "dealt whole");
}

// The swap jigsaw's oracle: each piece away from home dropped onto the piece on its home.
void jigsawWin(DealFixture& f, game::Game& gg) {
  auto& g = dynamic_cast<game::GamePuzzle&>(gg);
  auto settled = [&] {
    for (auto& h : g.items)
      if (h && h->IsBack()) return false;
    return true;
  };
  for (int moves = 0; moves < 100; ++moves) {
    bool moved = false;
    for (size_t k = 0; k < g.items.size() && !moved; ++k) {
      if (puzzle_test::nearHome(g.items[k]->getBasePosition(), g.itemsStartPos[k])) continue;
      for (size_t q = 0; q < g.items.size() && !moved; ++q)
        if (puzzle_test::nearHome(g.items[q]->getBasePosition(), g.itemsStartPos[k])) {
          f.drag(at(&g.items[k]->object()), at(&g.items[q]->object()));
          f.stepUntil(settled, 2);
          moved = true;
        }
    }
    if (!moved) break;
  }
  tapFinishButton(f, g, g.buttonFinish.get());
}

// Quarter turns about the view axis; -1 when the tile is turned about another axis.
int quarterTurns(Object* tile) {
  const engine::Quat q = tile->localRotation();
  if (std::abs(q.x) > 1e-3f || std::abs(q.y) > 1e-3f) return -1;
  const double deg = 2 * std::atan2(static_cast<double>(q.z), static_cast<double>(q.w)) * 180 / 3.14159265358979;
  const double quarters = deg / 90;
  if (std::abs(quarters - std::round(quarters)) > 0.01) return -1;
  return ((static_cast<int>(std::lround(quarters)) % 4) + 4) % 4;
}

// The rotating tiles: each turned a whole number of quarter turns, and not all upright.
std::string rotateFault(game::Game& gg) {
  auto& g = dynamic_cast<game::GamePuzzleRotate&>(gg);
  int home = 0;
  for (const auto& h : g.items) {
    const int q = quarterTurns(&h->object());
    if (q < 0) return h->object().name() + " is turned off the quarter turns";
    home += q == 0;
  }
  return unless(g.items.size() < 2 || home < static_cast<int>(g.items.size()), "dealt whole");
}

// The rotating tiles' oracle: a tile away from upright tapped until it is.
void rotateWin(DealFixture& f, game::Game& gg) {
  auto& g = dynamic_cast<game::GamePuzzleRotate&>(gg);
  for (int taps = 0; taps < 100 && !g.finish && !g.HasEnded(); ++taps) {
    Object* away = nullptr;
    for (const auto& h : g.items)
      if (!away && quarterTurns(&h->object()) != 0) away = &h->object();
    if (!away) break;
    f.tap(at(away));
    f.seconds(game::GamePuzzleRotate::rotateTime + 0.1);
  }
  tapFinishButton(f, g, g.buttonFinish.get());
}

// The sliding tiles: the board a permutation of the homes with one hole,
// and solvable by the parity of the permutation and of the hole's distance.
std::string slidingFault(game::Game& gg) {
  auto& g = dynamic_cast<game::GamePyatnashki&>(gg);
  if (!g.matrix) return "no board";
  const game::MatrixObjs& m = *g.matrix;
  const int nx = m.nx, ny = m.ny, cells = nx * ny;
  if (static_cast<int>(g.items.size()) != cells - 1) return "not one hole";
  // Columns and rows of the homes (the removed tile's home is the hole's home).
  std::set<float> xs, ys;
  for (const Vec3& p : g.itemsStartPos) {
    xs.insert(p.x);
    ys.insert(p.y);
  }
  auto homeCell = [&](Vec3 p) {
    int cx = 0, cy = 0;
    for (float x : xs) cx += x < p.x - 1;
    for (auto it = ys.rbegin(); it != ys.rend(); ++it) cy += *it > p.y + 1;
    return cy * nx + cx;
  };
  std::vector<int> piece(cells, -1);  // the home cell of what lies on each cell; the hole is `cells`
  std::set<int> homes;
  for (size_t i = 0; i < g.items.size(); ++i) {
    const Vec2 c = m.GetPos(&g.items[i]->object());
    if (c.x < 0) return g.items[i]->object().name() + " lies on no cell";
    const int at = static_cast<int>(c.y) * nx + static_cast<int>(c.x);
    piece[at] = homeCell(g.itemsStartPos[i]);
    homes.insert(piece[at]);
  }
  if (static_cast<int>(homes.size()) != cells - 1) return "two tiles share a home";
  int holeHome = 0;
  while (homes.count(holeHome)) ++holeHome;
  int hole = -1;
  for (int c = 0; c < cells; ++c)
    if (piece[c] < 0) {
      hole = c;
      piece[c] = holeHome;
    }
  if (hole < 0) return "no hole";
  // Parity of the permutation by its cycles.
  std::vector<bool> seen(cells, false);
  int cycles = 0;
  for (int c = 0; c < cells; ++c) {
    if (seen[c]) continue;
    ++cycles;
    for (int k = c; !seen[k]; k = piece[k]) seen[k] = true;
  }
  const int permParity = (cells - cycles) % 2;
  const int holeParity = (std::abs(hole % nx - holeHome % nx) + std::abs(hole / nx - holeHome / nx)) % 2;
  return unless(permParity == holeParity, "the tiles cannot be slid home (odd permutation)");
}

// The sliding tiles' oracle (a three-by-three board): the help hand let go,
// then the searched pieces slid toward the hole one by one.
void slidingWin(DealFixture& f, game::Game& gg) {
  auto& g = dynamic_cast<game::GamePyatnashki&>(gg);
  ASSERT_TRUE(g.matrix && g.matrix->nx == 3 && g.matrix->ny == 3) << "the oracle plays three by three";
  const std::vector<int> moves = slide_oracle::solve(slide_oracle::boardOf(&g));
  f.tap({400, 300});
  f.step(2);
  for (int piece : moves) {
    game::ObjectDragAxis* d = g.items[static_cast<size_t>(piece)].get();
    const Vec2 from = at(&d->object());
    f.drag(from, from + Vec2{d->dragTo.x, d->dragTo.y} * 0.8f);
    ASSERT_TRUE(f.stepUntil([&] { return g.currentItemId == 0 && !d->IsBack(); }, 3)) << d->object().name();
  }
  tapFinishButton(f, g, g.buttonFinish.get());
}

// The shifted strips: each strip on a step of its cycle, and the strips in a
// turn of their row that the left and right buttons can undo.
std::string stripsFault(game::Game& gg) {
  auto& g = dynamic_cast<game::GamePuzzleLine&>(gg);
  const int n = static_cast<int>(g.segs.size());
  if (static_cast<int>(g.segsStep.size()) != n) return "strips without a step";
  for (int s : g.segsStep)
    if (s < 0 || s >= g.steps) return "a step outside the cycle";
  std::vector<Object*> home;
  for (const auto& s : g.segs) home.push_back(&s->object());
  std::vector<Object*> now;
  for (const auto& s : g.segsList) now.push_back(s.get());
  if (now.empty()) return "";
  if (static_cast<int>(now.size()) != n) return "strips missing from the row";
  for (int turn = 0; turn < n; ++turn) {
    bool same = true;
    for (int i = 0; i < n && same; ++i) same = now[(i + turn) % n] == home[i];
    if (same) return unless(turn == 0 || g.buttonLeft || g.buttonRight, "the row is turned and nothing turns it back");
  }
  return "the strips are in an order no turn of the row gives";
}

// The shifted strips' oracle: the row turned back by its left button, then
// each strip stepped home by the button nearest to it, then OK.
void stripsWin(DealFixture& f, game::Game& gg) {
  auto& g = dynamic_cast<game::GamePuzzleLine&>(gg);
  auto press = [&](game::TouchObject* b) {
    ASSERT_TRUE(b);
    f.stepUntil([&] { return !g.busy; }, 3);
    f.tap(at(&b->object()));
    f.stepUntil([&] { return !g.busy; }, 3);
  };
  auto inOrder = [&] {
    for (size_t i = 0; i < g.segsList.size(); ++i)
      if (g.segsList[i].get() != &g.segs[i]->object()) return false;
    return true;
  };
  for (size_t turns = 0; turns <= g.segs.size() && !inOrder(); ++turns) press(g.buttonLeft ? g.buttonLeft.get() : g.buttonRight.get());
  ASSERT_TRUE(inOrder());
  for (size_t i = 0; i < g.segs.size(); ++i) {
    game::TouchObject* nearest = nullptr;
    for (const auto& b : g.buttons)
      if (b && (!nearest || std::abs(b->object().position().x - g.segs[i]->object().position().x) <
                                std::abs(nearest->object().position().x - g.segs[i]->object().position().x)))
        nearest = b.get();
    for (int taps = 0; taps < g.steps && g.segsStep[i] != 0; ++taps) press(nearest);
  }
  if (!g.HasEnded() && g.buttonOk) tapFinishButton(f, g, &g.buttonOk->object());
}

// The memory pieces: the round shows its count of distinct pieces, and every
// other piece is left for the later rounds.
std::string memoryFault(game::Game& gg) {
  auto& g = dynamic_cast<game::GamePuzzleFind&>(gg);
  int live = 0, active = 0;
  std::set<int> later(g.itemsIndexList.begin(), g.itemsIndexList.end());
  if (later.size() != g.itemsIndexList.size()) return "a piece left twice for later rounds";
  for (size_t i = 0; i < g.items.size(); ++i) {
    game::GamePuzzleFind_Item* item = g.items[i].get();
    if (!item) continue;
    ++live;
    if (item->active) {
      ++active;
      if (later.count(static_cast<int>(i))) return "a shown piece is left for a later round too";
    } else if (!later.count(static_cast<int>(i))) {
      return "piece " + std::to_string(i) + " comes in no round";
    }
  }
  if (active != g.roundCount) return "the round shows " + std::to_string(active) + " of its " + std::to_string(g.roundCount);
  return unless(live == active + static_cast<int>(later.size()), "pieces lost");
}

// The memory pieces' oracle: once a round is asked, each of its pieces tapped.
void memoryWin(DealFixture& f, game::Game& gg) {
  auto& g = dynamic_cast<game::GamePuzzleFind&>(gg);
  for (int rounds = 0; rounds < 50 && !g.HasEnded(); ++rounds) {
    if (!f.stepUntil([&] { return g.roundStarted || g.HasEnded() || g.finished; }, 15)) break;
    if (g.HasEnded() || g.finished) break;
    for (const auto& h : g.items)
      if (game::GamePuzzleFind_Item* item = h.get(); item && item->active && !item->isOpen) {
        f.tap(at(&item->object()));
        f.seconds(0.2);
      }
    f.stepUntil([&] { return !g.roundStarted; }, 5);
  }
  tapFinishButton(f, g, g.buttonFinish.get());
}

// The block shapes: the fewest presses (left, right, down, up, turn) that
// bring the dealt shape onto its home, searched over its positions and turns
// within its range; none when no presses do.
constexpr engine::Key kBlockKeys[] = {engine::Key::Left, engine::Key::Right, engine::Key::Down, engine::Key::Up,
                                      engine::Key::Return};

std::optional<std::vector<int>> blocksPlan(game::GamePuzzleTetris_Item& item) {
  Object& shape = item.object();
  const Vec3 startPos = shape.position();
  const float startAngle = item.angle;
  auto put = [&](Vec3 p, float a) {
    shape.setPosition(p);
    item.angle = 0;
    item.Rotate(a);
  };
  using Key = std::pair<std::pair<long, long>, int>;
  auto key = [](Vec3 p, float a) {
    return Key{{std::lround(p.x * 4), std::lround(p.y * 4)}, static_cast<int>(std::lround(a)) % 360};
  };
  struct From {
    Key parent;
    int press;
  };
  std::map<Key, From> from{{key(startPos, startAngle), {key(startPos, startAngle), -1}}};
  std::queue<std::pair<Vec3, float>> open;
  open.push({startPos, startAngle});
  std::optional<Key> home;
  while (!open.empty() && !home && from.size() < 20000) {
    const auto [p, a] = open.front();
    open.pop();
    put(p, a);
    if (item.OnPlace()) home = key(p, a);
    for (int press = 0; press < 5 && !home; ++press) {
      put(p, a);
      if (press < 4)
        item.Move({press == 0 ? -1.f : press == 1 ? 1.f : 0.f, press == 2 ? -1.f : press == 3 ? 1.f : 0.f});
      else
        item.Rotate(90);
      const Vec3 q = shape.position();
      if (from.emplace(key(q, item.angle), From{key(p, a), press}).second) open.push({q, item.angle});
    }
  }
  put(startPos, startAngle);
  if (!home) return std::nullopt;
  std::vector<int> presses;
  for (Key k = *home; from.at(k).press >= 0; k = from.at(k).parent) presses.insert(presses.begin(), from.at(k).press);
  return presses;
}

std::string blocksFault(game::Game& gg) {
  game::GamePuzzleTetris_Item* item = dynamic_cast<game::GamePuzzleTetris&>(gg).currItem.get();
  if (!item) return "no shape dealt";
  return unless(blocksPlan(*item).has_value(), "the shape cannot be moved or turned onto its home");
}

bool blockDealt(game::Game& g) {
  // Dealt once it has come in (it appears large and shrinks to its size).
  game::GamePuzzleTetris_Item* item = dynamic_cast<game::GamePuzzleTetris&>(g).currItem.get();
  return item && item->enabled && !engine::anim::of(&item->object()).isRunning(&item->object());
}

// The block shapes' oracle: each shape dealt is pressed home by the keys.
void blocksWin(DealFixture& f, game::Game& gg) {
  auto& g = dynamic_cast<game::GamePuzzleTetris&>(gg);
  for (int shapes = 0; shapes < 50 && !g.HasEnded(); ++shapes) {
    if (!f.stepUntil([&] { return g.HasEnded() || blockDealt(g); }, 10) || g.HasEnded()) break;
    game::GamePuzzleTetris_Item* item = g.currItem.get();
    const auto plan = blocksPlan(*item);
    ASSERT_TRUE(plan);
    for (int press : *plan) {
      f.input().pressKey(kBlockKeys[press]);
      f.step();
    }
    if (plan->empty()) {
      // Dealt home (never meant to be): a turn round brings the check.
      for (int k = 0; k < 4; ++k) {
        f.input().pressKey(engine::Key::Return);
        f.step();
      }
    }
    f.stepUntil([&] { return g.HasEnded() || g.currItem.get() != item || !item->enabled; }, 10);
  }
}

// The trays: as many parts as places, each on a tray place of its own within reach.
template <class G>
std::string trayFault(game::Game& gg) {
  auto& g = dynamic_cast<G&>(gg);
  const int n = g.itemCount();
  if (n == 0) return "no parts";
  std::vector<Vec2> seen;
  for (int i = 0; i < n; ++i) {
    Object* part = g.itemObject(i);
    if (!part || !g.targetObject(i)) return "part " + std::to_string(i) + " or its place is missing";
    if (!part->activeInHierarchy() || !onScreen(part)) return part->name() + " is out of reach";
    for (Vec2 p : seen)
      if ((p - at(part)).length() < 1) return part->name() + " lies on another part";
    seen.push_back(at(part));
  }
  return "";
}

// The trays' oracle: each part dropped on its own place.
template <class G>
void trayWin(DealFixture& f, game::Game& gg) {
  auto& g = dynamic_cast<G&>(gg);
  for (int i = 0; i < g.itemCount() && !g.HasEnded(); ++i) {
    f.drag(at(g.itemObject(i)), at(g.targetObject(i)), 6);
    f.stepUntil([&] { return !g.dragCopy.exists(); }, 2);
  }
  // A finished hidden-places picture waits for its OK button.
  if constexpr (std::is_same_v<G, game::GameAssembleHidden>)
    if (!g.HasEnded() && g.buttonOk) {
      f.stepUntil([&] { return g.buttonOk->activeInHierarchy(); }, 5);
      f.tap(at(g.buttonOk.get()));
    }
}

}  // namespace

void addPictureDeals(DealChecks& checks) {
  checks["GamePuzzle"] = {false, [](game::Game& g) { return !dynamic_cast<game::GamePuzzle&>(g).items.empty(); },
                          jigsawFault, jigsawWin};
  checks["GamePuzzleRotate"] = {false,
                                [](game::Game& g) { return !dynamic_cast<game::GamePuzzleRotate&>(g).items.empty(); },
                                rotateFault, rotateWin};
  checks["GamePyatnashki"] = {false, [](game::Game& g) { return dynamic_cast<game::GamePyatnashki&>(g).matrix != nullptr; },
                              slidingFault, slidingWin};
  checks["GamePuzzleLine"] = {false, nullptr, stripsFault, stripsWin};
  checks["GamePuzzleFind"] = {true, [](game::Game& g) { return dynamic_cast<game::GamePuzzleFind&>(g).roundCount > 0; },
                              memoryFault, memoryWin};
  checks["GamePuzzleTetris"] = {
      true, blockDealt, blocksFault, blocksWin};
  checks["GameAssemble"] = {false, nullptr, trayFault<game::GameAssemble>, trayWin<game::GameAssemble>};
  checks["GameAssembleHidden"] = {false, nullptr, trayFault<game::GameAssembleHidden>,
                                  trayWin<game::GameAssembleHidden>};
}

}  // namespace deal_test
