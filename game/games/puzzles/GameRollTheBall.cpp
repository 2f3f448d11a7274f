/*
 * Lets the player slide path tiles until they join the entrance to the exit, then moves a walker
 * along them. Init notes the entrance and exit from the unmixed board and mixes it. Each drag
 * passes through OnItemTouch, OnItemReleased and OnItemBasePos, and the last of these calls
 * CheckFinish. GetRoute follows the gates from tile to tile, and a route that reaches the exit is
 * given to PlayWalk. Update_This then plays it step by step and wins the level at its end; a set
 * routeWalk means that the walk is under way.
 */
#include "game/games/puzzles/GameRollTheBall.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/DebugLines.h"
#include "game/games/puzzles/GameRollTheBall_Item.h"

namespace game {

using engine::Vec2;
using engine::Vec3;
using Board = RollTheBallBoard;

void GameRollTheBall::Simplify() { timeCopper *= 1 + simpleRate(2); }

void GameRollTheBall::Init() {
  // Leaving here keeps boardReady from being set, and StartGame and Update_This both test it
  // before they touch the board or the walker.
  if (!walker) {
    engine::log::error(object().name() + ": the roll-the-ball game has no walker; it stays still");
    return;
  }
  boardReady = board.SetUp(*this, items,
                           emptyItems, {engine::bindWeak(this, &GameRollTheBall::OnItemTouch),
                                        engine::bindWeak(this, &GameRollTheBall::OnItemReleased),
                                        engine::bindWeak(this, &GameRollTheBall::OnItemBasePos)});
  if (!boardReady) return;
  // The entrance and exit are read before MixItems. They are fixed places and sides of the board,
  // and after mixing other tiles may lie there.
  sideEnter = board.first()->gate1;
  pointEnter = board.first()->object().position();
  sideExit = board.last()->gate2;
  pointExit = board.last()->object().position();
  engine::log::info("sideEnter=" + toString(sideEnter) + " point=" + Node::PointText(pointEnter));
  engine::log::info("sideExit=" + toString(sideExit) + " point=" + Node::PointText(pointExit) +
                    " seg=" + board.last()->object().name());
  board.UpdateDragDirs();
  board.MixItems(mixSteps, world().random());
  engine::log::info("Init: nodes count=" + std::to_string(board.nodes->GetNodeList().size()) +
                    " distMax=" + std::to_string(board.distMax));
  // Nothing moves before the level starts.
  board.LockItems(0);
}

void GameRollTheBall::StartGame() {
  Game::StartGame();
  if (boardReady && IsRunning()) board.UnLockItems(0);
}

// ---- Dragging -----------------------------------------------------------------------

void GameRollTheBall::OnItemTouch(int64_t id) {
  // A repeated touch on the tile already held changes nothing and does not play the sound again.
  if (id == currItemId || !IsRunning()) return;
  board.LockItems(id);
  playAudio(onMoveStartAudio);
  currItemId = id;
}

void GameRollTheBall::OnItemReleased(int64_t id) {
  // The board stays locked from the release until OnItemBasePos reports the tile at rest, so no
  // second tile can be taken in between.
  board.LockItems(0);
  if (GameRollTheBall_Item* t = board.GetItem(id)) board.ReleaseTile(*t);
  playAudio(onMoveStopAudio);
  currItemId = 0;
}

void GameRollTheBall::OnItemBasePos(int64_t id) {
  if (GameRollTheBall_Item* t = board.GetItem(id)) engine::log::info("back: " + t->object().name());
  // After the end the board stays locked and nothing is judged.
  if (!IsRunning()) return;
  board.UnLockItems(0);
  // The tile may have changed cells, so the directions in which tiles can move are worked out
  // again.
  board.UpdateDragDirs();
  CheckFinish();
}

// ---- The path -------------------------------------------------------------------------

std::vector<GameRollTheBall::Step> GameRollTheBall::GetRoute() {
  std::vector<Step> route;
  GameRollTheBall_Item* cur = board.GetItem(Board::xy(pointEnter));
  // The route is empty when no tile lies at the entrance or when the one there has no gate on the
  // entrance side.
  if (!cur || !cur->HasGate(sideEnter)) return route;
  BoxSide exit = cur->gate1 == sideEnter ? cur->gate2 : cur->gate1;
  // A step runs from 0 at gate1 to 1 at gate2. A tile with gate1 left and gate2 top that is
  // entered from the left is left by the top, so it gets 0 to 1; entered from the top it gets 1 to
  // 0.
  route.push_back({cur, exit == cur->gate2 ? 0.f : 1.f, exit == cur->gate2 ? 1.f : 0.f});
  auto& lines = world().service<engine::DebugLines>();
  for (int steps = 0; cur; ) {
    engine::log::info("zzz: " + cur->object().name() + " gate=" + toString(exit));
    // Tiles joined in a ring would keep this loop going for ever, so the count of steps is
    // limited. The route collected so far is still returned.
    if (++steps > kRouteSteps) {
      engine::log::error("GetRoad break");
      break;
    }
    GameRollTheBall_Item* next = board.GetNextItem(cur, exit);
    if (next) {
      lines.line(cur->object().position(), next->object().position(), {1, 0, 0, 1}, 5);
      engine::log::info("draw line: " + Node::PointText(cur->object().position()) + " -> " +
                        Node::PointText(next->object().position()));
      // Entered by gate1 it is walked forwards, by gate2 backwards.
      const bool forwards = next->gate1 == NextSide(exit);
      exit = forwards ? next->gate2 : next->gate1;
      route.push_back({next, forwards ? 0.f : 1.f, forwards ? 1.f : 0.f});
    }
    cur = next;
  }
  engine::log::info("---");
  return route;
}

bool GameRollTheBall::IsFinish() {
  const std::vector<Step> route = GetRoute();
  // The route may break off anywhere, so its last tile has to pass two tests: it lies at the exit,
  // and one of its gates opens on the exit side.
  if (route.empty() || !route.back().tile) return false;
  GameRollTheBall_Item* lastTile = route.back().tile.get();
  const float d = (Board::xy(lastTile->object().position()) - Board::xy(pointExit)).length();
  // A quarter of the tile's width is allowed as tolerance: a tile 100 wide may lie up to 25 from
  // the exit point.
  const float quarter = lastTile->Size().x / 4;
  const bool placeExit = d <= quarter;
  engine::log::info(lastTile->object().name() + " placeExit=" + (placeExit ? "True" : "False") +
                    " gate1=" + toString(lastTile->gate1) + " gate2=" + toString(lastTile->gate2) +
                    " gateExit=" + toString(sideExit) + " dist=" + std::to_string(d) +
                    " distMax=" + std::to_string(quarter));
  if (placeExit && lastTile->HasGate(sideExit)) return true;
  engine::log::info("itemLast.pos=" + Node::PointText(lastTile->object().position()) +
                    " pointExit=" + Node::PointText(pointExit));
  return false;
}

void GameRollTheBall::CheckFinish() {
  if (!IsRunning() || !IsFinish()) return;
  // Stopping the game first makes IsRunning false, so later touches and tiles coming to rest are
  // ignored during the walk. The win itself is declared only when the walk is over.
  StopGame();
  board.LockItems(0);
  lockedForGood_ = true;
  PlayWalk(GetRoute());
  playAudio(onCompleteAudio);
}

// ---- The walk -------------------------------------------------------------------------

void GameRollTheBall::PlayWalk(std::vector<Step> route) {
  startWalkTime = world().time();
  routeWalk = std::move(route);
  walker->setTrigger("walk");
  // The seg objects of the tiles fade out over half a second while the walker sets off.
  for (const auto& h : items)
    if (h && h->seg) engine::anim::fadeTo(h->seg.get(), 0, {.time = 0.5});
}

void GameRollTheBall::Update_This() {
  if (!boardReady) return;
  // A level that ended otherwise (the timer) leaves the board locked for good.
  if (HasEnded() && !lockedForGood_ && !routeWalk) {
    board.LockItems(0);
    lockedForGood_ = true;
  }
  if (!routeWalk) return;
  // Started again whenever no sound is playing, so the walking sound repeats for as long as the
  // walk lasts.
  if (!IsAudioPlaying() && !onWalkAudio.empty()) playAudio(onWalkAudio);
  const double now = world().time();
  engine::Object* w = &walker->object();
  if (!routeWalk->empty() && now < startWalkTime + walkSegTime) {
    const Step& s = routeWalk->front();
    if (GameRollTheBall_Item* t = s.tile.get()) {
      // The share of the segment's time that has passed. With walkSegTime 2, half a second gives
      // 0.25: a forward step is then at 0.25 of the path and a backward one at 0.75. Every tile
      // takes the same time, whatever the length of its path.
      const float k = static_cast<float>((now - startWalkTime) / walkSegTime);
      const Vec2 off = t->RoutePoint(s.from + (s.to - s.from) * k);
      // RoutePoint gives an offset from the tile's position, so both are added. The walker keeps
      // its own z and with it its depth.
      const Vec3 p = t->object().position();
      w->setPosition({p.x + off.x, p.y + off.y, w->position().z});
    }
    return;
  }
  // The time of the front step is up. The next one begins at the current time, and the walker is
  // placed on it from the following frame.
  if (!routeWalk->empty()) routeWalk->erase(routeWalk->begin());
  if (routeWalk->empty()) {
    // Cleared before GameWin, so that later frames return early and the level is won once.
    routeWalk.reset();
    walker->setTrigger("idle");
    GameWin();
  } else {
    startWalkTime = now;
  }
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameRollTheBall, game::Game, "GameRollTheBall") {
  using G = game::GameRollTheBall;
  t.setting("items", &G::items);
  t.setting("emptyItems", &G::emptyItems);
  t.setting("walker", &G::walker);
  t.setting("walkSegTime", &G::walkSegTime);
  t.setting("mixSteps", &G::mixSteps);
  t.setting("onMoveStartAudio", &G::onMoveStartAudio);
  t.setting("onMoveStopAudio", &G::onMoveStopAudio);
  t.setting("onCompleteAudio", &G::onCompleteAudio);
  t.setting("onWalkAudio", &G::onWalkAudio);
}
