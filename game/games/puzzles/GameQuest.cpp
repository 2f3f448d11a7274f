/*
 * Sends characters to quest items and carries out what they were sent for. OnItemTap finds a path,
 * notes the item as the character's errand and starts the walk. OnGoComplete takes the errand back
 * and either marks the item done or shows why it cannot be done yet. IEPlayAction waits for the
 * action to end, then updates the progress and checks for the win. The lists persons and errands
 * run in parallel, so an index in one is valid for the other.
 */
#include "game/games/puzzles/GameQuest.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Canvas.h"
#include "game/data/RecordLocalization.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/menus/PanelMessage.h"
#include "game/games/graph/Route.h"
#include "game/games/puzzles/GameQuest_Item.h"
#include "game/games/puzzles/GameQuest_Person.h"

namespace game {

using engine::Vec3;

void GameQuest::Init() {
  engine::log::info("Init");
  const std::string me = object().name() + ": ";
  if (!route) {
    engine::log::error(me + "the quest has no route; nothing can be done");
    return;
  }
  route->Init();
  if (!route->nodes) {
    engine::log::error(me + "the quest's route is unusable; nothing can be done");
    return;
  }
  // All items are checked before any is wired up, because the loops below use each item and its
  // character without testing them.
  for (size_t i = 0; i < items.size(); ++i)
    if (!items[i] || !items[i]->person) {
      engine::log::error(me + "quest item " + std::to_string(i) + " or its character is missing; nothing can be done");
      return;
    }
  if (progress) progress->Init(static_cast<int>(items.size()), 0);
  for (const auto& h : items) {
    h->onTap = engine::bindWeak(this, &GameQuest::OnItemTap);
    bool known = false;
    // Several items may share a character, which is listed once. Items for A, B and A give two
    // persons and therefore two errands.
    for (const auto& p : persons) known = known || p.get() == h->person.get();
    if (!known) persons.push_back(h->person);
  }
  errands.assign(persons.size(), {});
  engine::log::info(std::to_string(persons.size()));
  for (const auto& p : persons) {
    // Each character starts exactly on a node of the route and takes the x scale of that node for
    // its whole size.
    Node* n = route->GetNode(p->object().position());
    p->object().setPosition(n->point);
    p->SetScale(n->scale.x);
    engine::log::info(n->name.value_or("") + " point=" + Node::PointText(n->point) +
                      " scale=" + Node::PointText(n->scale));
  }
  // Set only when the whole setup has succeeded. After an early return above it stays false and
  // OnItemTap refuses every tap.
  questReady = true;
}

int GameQuest::Count() const {
  int n = 0;
  // An item counts from the moment it is marked done, even while its action is still playing. An
  // empty handle does not count.
  for (const auto& h : items)
    if (h && h->IsDone()) ++n;
  return n;
}

void GameQuest::OnItemTap(GameQuest_Item& item) {
  GameQuest_Person* person = item.person.get();
  // Nothing before the level starts, after it ended, or while the character walks.
  if (!questReady || !IsRunning() || !person || person->IsWalking()) return;
  engine::log::info("goto " + item.object().name() + " person=" + person->object().name());
  if (!item.point) {
    engine::log::warningOnce(item.object().name() + ": a quest item without a standing point");
    return;
  }
  NodeList path = route->GetPath(person->object().position(), item.point->position());
  if (!path) return;
  // Noted before the walk begins, so that the errand is in place whenever the character reports
  // back.
  if (auto* errand = errandOf(*person)) *errand = engine::Handle<GameQuest_Item>(&item);
  person->Go(path, engine::bindWeak(this, &GameQuest::OnGoComplete));
  playAudio(person->walkSound);
}

engine::Handle<GameQuest_Item>* GameQuest::errandOf(const GameQuest_Person& person) {
  for (size_t i = 0; i < persons.size() && i < errands.size(); ++i)
    if (persons[i].get() == &person) return &errands[i];
  return nullptr;
}

void GameQuest::OnGoComplete(GameQuest_Person& person) {
  if (!IsRunning()) return;
  // The character does the item it was sent for, not the item whose standing
  // point is nearest to where it stopped: two items may share a standing
  // point, and judging by the place would do the first of them again and
  // again, so that the second could never be done and the level never won.
  engine::Handle<GameQuest_Item>* errand = errandOf(person);
  GameQuest_Item* p = errand ? errand->get() : nullptr;
  // Cleared before anything is done with it, so another report without a new tap finds no errand
  // and does nothing.
  if (errand) *errand = {};
  if (!p) return;
  const Vec3 at = person.object().position();
  // Judged on arrival and not at the tap, since another character may have done a required item
  // during the walk.
  if (p->IsReady()) {
    // Marked at once, so the item takes no more taps while its action plays. The progress bar and
    // the win wait for the end of the action.
    p->SetDone(true);
    person.SetTrigger(p->person_trigger);
    playAudio(p->actionSound);
    IEPlayAction(p->action_duration, p->action ? &p->action->object() : nullptr, p->person_item.get());
    return;
  }
  // When no translation is found, the key itself is shown as the message.
  const std::string message =
      RecordLocalization::getStringLoc(p->message_notready_key).getString().value_or(p->message_notready_key);
  if (PanelMessage* panel = panelMessage.get()) {
    // A panel laid out on the screen's canvas keeps its place; one in the world goes above the character.
    if (!panel->object().getComponent<engine::CanvasRect>()) panel->object().setPosition(at + panelMessageDV);
    panel->Show(message);
  }
  playAudio(p->notReadySound);
  person.SetTrigger("notready");
}

void GameQuest::IEPlayAction(float delay, engine::Object* action, engine::Object* unhideObj) {
  // Handles are kept across the wait because either object may be gone, or may have been null from
  // the start.
  engine::Handle<engine::Object> a(action), show(unhideObj);
  waitSeconds(delay, [this, a, show] {
    if (engine::Object* o = a.get())
      if (auto* anim = o->getComponent<engine::Animator>()) anim->setTrigger("action");
    if (engine::Object* o = show.get()) o->setActive(true);
    if (progress) progress->SetCount(static_cast<float>(Count()));
    // Actions of two characters can overlap. If the last two items are done at 0 s for 3 s and at
    // 1 s for 1 s, the count is full at 2 s and the level is won then; the wait ending at 3 s
    // finds finished set and does not win again.
    if (Count() >= static_cast<int>(items.size()) && !finished && IsRunning()) {
      GameWin();
      finished = true;
    }
  });
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameQuest, game::Game, "GameQuest") {
  using G = game::GameQuest;
  t.setting("progress", &G::progress);
  t.setting("route", &G::route);
  t.setting("items", &G::items);
  t.setting("panelMessage", &G::panelMessage);
  t.setting("panelMessageDV", &G::panelMessageDV);
}
