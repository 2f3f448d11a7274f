/*
 * Runs the puzzle as turns of dragging and walking for one walker at a time. Init builds the board
 * and picks the walker, StartGame unlocks the tiles, and a tile that settles leads through
 * OnItemBasePos to CheckWalker. A walk is a chain of half tiles: StartWalk hands the walker to a
 * tile, the tile reports to EndWalk, and EndWalk either calls StartWalk again or stops. currItem
 * and standRate hold the place where the walker waits, while prevItem and startItem keep it from
 * turning straight back or circling.
 */
#include "game/games/puzzles/GameRollTheBallSteps.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/DebugLines.h"
#include "game/games/puzzles/GameRollTheBall_Item.h"
#include "game/games/puzzles/GameRollTheBall_Walker.h"

namespace game {

using engine::Vec2;
using engine::Vec3;
using Board = RollTheBallBoard;

void GameRollTheBallSteps::Simplify() { timeCopper *= 1 + 0.5f * simpleRate(2); }

void GameRollTheBallSteps::Init() {
  const std::string me = object().name() + ": ";
  // Each early return leaves boardReady false, so StartGame will not unlock the tiles. Spare
  // targets pass this check, but a walker without a target does not.
  if (walkers.empty() || targets.size() < walkers.size()) {
    engine::log::error(me + "needs a target for each of its walkers; it has " + std::to_string(walkers.size()) +
                       " walkers and " + std::to_string(targets.size()) + " targets");
    return;
  }
  for (size_t i = 0; i < walkers.size(); ++i)
    if (!walkers[i] || !targets[i]) {
      engine::log::error(me + "walker or target " + std::to_string(i) + " is missing");
      return;
    }
  boardReady = board.SetUp(*this, items, emptyItems,
                           {engine::bindWeak(this, &GameRollTheBallSteps::OnItemTouch),
                            engine::bindWeak(this, &GameRollTheBallSteps::OnItemReleased),
                            engine::bindWeak(this, &GameRollTheBallSteps::OnItemBasePos)});
  if (!boardReady) return;
  SetWalker(currWalkerIndex);
  engine::log::info("Init: nodes count=" + std::to_string(board.nodes->GetNodeList().size()) +
                    " distMax=" + std::to_string(board.distMax));
  engine::log::info("sideEnter=" + toString(sideEnter) + " point=" + Node::PointText(pointEnter));
  engine::log::info("sideExit=" + toString(sideExit) + " point=" + Node::PointText(pointExit) +
                    " seg=" + board.last()->object().name());
  board.UpdateDragDirs();
  board.MixItems(mixSteps, world().random());
  // Nothing moves before the level starts.
  board.LockItems(0);
}

void GameRollTheBallSteps::StartGame() {
  Game::StartGame();
  if (boardReady && IsRunning()) board.UnLockItems(0);
}

float GameRollTheBallSteps::halfWidth() const { return board.first()->Size().x / 2; }

void GameRollTheBallSteps::SetWalker(int index) {
  currWalkerIndex = index;
  walker = walkers[index];
  target = targets[index];
  walker->SetTrigger("ready");
  for (size_t i = 0; i < targets.size(); ++i)
    if (targets[i]) targets[i]->SetTrigger(static_cast<int>(i) == index ? "pulse" : "idle");
  sideEnter = walker->gateExit;
  pointEnter = board.nodes->GetNearestNode(walker->object().position())->point;
  sideExit = target->gateEnter;
  pointExit = target->object().position();
}

// ---- Dragging -----------------------------------------------------------------------

void GameRollTheBallSteps::OnItemTouch(int64_t id) {
  // currItemId is 0 when no tile is held, so a repeated touch of the held tile is dropped here
  // without a second sound.
  if (id == currItemId || !IsRunning() || isWalking) return;
  board.LockItems(id);
  currItemId = id;
  playAudio(onMoveStartAudio);
}

void GameRollTheBallSteps::OnItemReleased(int64_t id) {
  board.LockItems(0);
  GameRollTheBall_Item* t = board.GetItem(id);
  // fits refuses prevItem so that the walker does not turn straight back. Once that tile has been
  // dragged it may lie elsewhere, so the ban is lifted and the walker may step on it again.
  if (t && t == prevItem.get()) prevItem = nullptr;
  if (t) board.ReleaseTile(*t);
  currItemId = 0;
  playAudio(onMoveStopAudio);
}

void GameRollTheBallSteps::OnItemBasePos(int64_t id) {
  if (GameRollTheBall_Item* t = board.GetItem(id)) engine::log::info("back: " + t->object().name());
  if (!IsRunning()) return;
  // The tile the walker stands on stays put under it.
  board.UnLockItems(0);
  if (GameRollTheBall_Item* c = currItem.get()) c->Lock(true);
  board.UpdateDragDirs();
  CheckWalker();
}

// ---- Walking ----------------------------------------------------------------------------

bool GameRollTheBallSteps::fits(GameRollTheBall_Item* t) const {
  return t && t != prevItem.get() && t->gate1 != BoxSide::none && t->gate2 != BoxSide::none;
}

void GameRollTheBallSteps::CheckWalker() {
  engine::log::info("CheckWalker");
  if (!walker || isWalking || !IsRunning()) return;
  GameRollTheBall_Walker& w = *walker;
  if (GameRollTheBall_Item* cur = currItem.get()) {
    engine::log::info("has segment");
    BoxSide way = BoxSide::none;
    // The exit ahead is tried before the entry behind, so the walker turns round only when nothing
    // fits in front.
    if (fits(board.GetNextItem(cur, w.gateExit))) {
      engine::log::info("> > > > exit found");
      way = w.gateExit;
    } else if (fits(board.GetNextItem(cur, w.gateEnter))) {
      engine::log::info("< < < < < enter found");
      way = w.gateEnter;
      prevItem = cur;
    }
    if (way == BoxSide::none) return;
    // Remembers where this walk began, so that EndWalk can break off a closed loop. Starting on A
    // in a ring A, B, C, D, the walker stops at the centre of D, because the next tile would be A,
    // unless the target is near.
    startItem = cur;
    StartWalk(cur, BoxSide::none, way);
    return;
  }
  // A walker beside the board stands on no tile, so its cell is found by looking one tile width
  // ahead on its exit side and taking the nearest node.
  const Vec2 probe = Board::xy(w.object().position()) + GateDir(w.gateExit) * board.first()->Size().x;
  Node* cell = board.nodes->GetNearestNode({probe.x, probe.y, board.nodes->point.z});
  GameRollTheBall_Item* tile = cell ? board.GetItem(Board::xy(cell->point)) : nullptr;
  engine::log::info(std::string("has not curr segment, nearNode=") + (cell ? "Node" : "NULL"));
  engine::log::info("item=" + (tile ? tile->ToString() : std::string("NULL")));
  const BoxSide entry = NextSide(w.gateExit);
  if (tile && tile->HasGate(entry)) StartWalk(tile, entry, BoxSide::none);
}

// Sets up one stretch on a tile. With gateFrom none the walker goes from its waiting place to
// gateTo, otherwise from gateFrom to the centre. Rates run from gate1 to gate2, so on a tile with
// gate1 left and gate2 top, entering by top gives 1 to 0.5 and makes left the exit.
void GameRollTheBallSteps::StartWalk(GameRollTheBall_Item* item, BoxSide gateFrom, BoxSide gateTo) {
  board.LockItems(0);
  GameRollTheBall_Walker& w = *walker;
  if (!isWalking) w.SetTrigger("walk");
  isWalking = true;
  float from, to;
  if (gateFrom == BoxSide::none) {
    // From where it waits on the tile (its centre, or the edge it stopped at).
    from = item == currItem.get() ? standRate : 0.5f;
    const bool forwards = gateTo == item->gate2;
    to = forwards ? 1.f : 0.f;
    w.gateEnter = forwards ? item->gate1 : item->gate2;
    w.gateExit = forwards ? item->gate2 : item->gate1;
  } else {
    to = 0.5f;
    const bool forwards = gateFrom == item->gate1;
    from = forwards ? 0.f : 1.f;
    w.gateEnter = forwards ? item->gate1 : item->gate2;
    w.gateExit = forwards ? item->gate2 : item->gate1;
  }
  // Changed only after the starting rate is chosen, since that choice compares the old currItem
  // and uses the old standRate.
  currItem = item;
  standRate = 0.5f;
  if (from == to) {
    // Already standing on that edge: go on from there.
    EndWalk(*item, to);
    return;
  }
  item->PlayWalk(&w.object(), engine::bindWeak(this, &GameRollTheBallSteps::EndWalk), walkSegTime, from, to);
}

void GameRollTheBallSteps::EndWalk(GameRollTheBall_Item& item, float rate) {
  engine::log::info("EndWalk: rate=" + std::to_string(rate));
  // A level that ended during the walk: the walker stops where it is, and nothing counts.
  if (!IsRunning()) {
    isWalking = false;
    currItem = &item;
    standRate = rate;
    if (walker) walker->SetTrigger("idle");
    return;
  }
  GameRollTheBall_Walker& w = *walker;
  // The tile passes back the exact rateTo it was given, so comparing floats for equality works
  // here.
  if (rate == 0.5f) {
    GameRollTheBall_Item* next = board.GetNextItem(&item, w.gateExit);
    if ((fits(next) && next != startItem.get()) || NearEnd(item.object().position())) {
      StartWalk(&item, BoxSide::none, w.gateExit);
    } else {
      stop(item, rate);
    }
    return;
  }
  const BoxSide exitGate = rate > 0 ? item.gate2 : item.gate1;
  GameRollTheBall_Item* next = board.GetNextItem(&item, exitGate);
  if (fits(next)) {
    engine::log::info("nextItem: " + next->ToString());
    const BoxSide entry = NextSide(exitGate);
    w.gateEnter = entry;
    w.gateExit = next->OtherGate(entry);
    prevItem = &item;
    StartWalk(next, entry, BoxSide::none);
    return;
  }
  // stop has to come before arrive: it sets the idle trigger, unlocks tiles and stores currItem,
  // and arrive then replaces these with its own results.
  stop(item, rate);
  const float d = (Board::xy(item.object().position()) - Board::xy(pointExit)).length();
  if (d < halfWidth() && w.gateExit == NextSide(sideExit)) arrive();
}

void GameRollTheBallSteps::stop(GameRollTheBall_Item& item, float rate) {
  currItem = &item;
  standRate = rate;
  isWalking = false;
  board.UnLockItems(static_cast<int64_t>(item.object().id()));
  walker->SetTrigger("idle");
  engine::log::info("Stop Walking");
}

void GameRollTheBallSteps::arrive() {
  engine::log::info("walker " + std::to_string(currWalkerIndex) + " has arrived");
  walker->SetTrigger("finish");
  playAudio(walker->onFinishAudio);
  if (currWalkerIndex < static_cast<int>(walkers.size()) - 1) {
    SetWalker(currWalkerIndex + 1);
    // With currItem cleared, CheckWalker treats the next walker as standing beside the board. Its
    // first look comes only after another tile settles, since nothing here calls CheckWalker.
    prevItem = nullptr;
    currItem = nullptr;
    startItem = nullptr;
    standRate = 0.5f;
    return;
  }
  board.LockItems(0);
  GameWin();
  finished = true;
}

// The measuring point lies half a tile out from the target on its entry side. With tiles 2 wide it
// is 1 away from the target, and a tile centre at most 1 from that point counts as near.
bool GameRollTheBallSteps::NearEnd(Vec3 pos) {
  const float half = halfWidth();
  const Vec2 goal = Board::xy(pointExit) + GateDir(sideExit) * half;
  world().service<engine::DebugLines>().line({goal.x, goal.y, pointExit.z}, pointExit, {1, 1, 1, 1}, 3);
  const float d = (Board::xy(pos) - goal).length();
  engine::log::info("NearEnd: " + std::to_string(d) + " vs " + std::to_string(half));
  return d <= half;
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameRollTheBallSteps, game::Game, "GameRollTheBallSteps") {
  using G = game::GameRollTheBallSteps;
  t.setting("items", &G::items);
  t.setting("emptyItems", &G::emptyItems);
  // Paired with targets by index, and the order of the list is the order of the turns.
  t.setting("walkers", &G::walkers);
  t.setting("targets", &G::targets);
  t.setting("walkSegTime", &G::walkSegTime);
  t.setting("mixSteps", &G::mixSteps);
  t.setting("onMoveStartAudio", &G::onMoveStartAudio);
  t.setting("onMoveStopAudio", &G::onMoveStopAudio);
}
