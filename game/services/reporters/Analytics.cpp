/*
 * Sends game events to the analytics back-end, either at once or through a queue held by one
 * component on the root object. Level reports go straight through SendEvent, while BufferEvent
 * stores an event that OnFrame later releases, one at a time and spaced out. Close and the
 * component's removal flush whatever is still queued. The static functions reach the queue through
 * Instance, which both Init and OnCreated set.
 */
#include "game/services/reporters/Analytics.h"

#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/device/AnalyticsBackend.h"
#include "game/data/ACCOUNT.h"
#include "game/data/LEVELS.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/root/ROOT.h"

ENGINE_COMPONENT_NAMED(game::Analytics, engine::Component, "Analytics") {}

namespace game {

engine::Handle<Analytics> Analytics::Instance;

namespace {
std::string indexOf(const std::string& level_id) { return std::to_string(LEVELS::GetLevelIndex(level_id)); }
}  // namespace

void Analytics::Init() {
  if (Instance) return;
  if (!ROOT::Instance) {
    // The root starts analytics itself when it is made.
    ObjBase::initROOT();
    // Making the root may already have created the component; adding another here would leave two
    // of them.
    if (Instance) return;
  }
  if (!ROOT::Instance) {
    engine::log::error("Analytics.Init: no root object to carry the analytics");
    return;
  }
  Analytics* a = ROOT::Instance->object().addComponent<Analytics>();
  // OnCreated sets the handle too; assigning it here makes it usable by BufferEvent as soon as
  // Init returns.
  Instance = a;
}

void Analytics::SendEvent(const std::string& eventName, const std::string& field, const std::string& value) {
  // Nothing thrown by the back-end leaves this function. A failed event is logged and dropped, not
  // retried, and a flush goes on with the next one.
  try {
    engine::device::analyticsBackend().logEvent(eventName, field, value);
  } catch (const std::exception& e) {
    engine::log::error(std::string("exception catched: ") + e.what());
    engine::log::error(eventName + " | " + field + " | " + value);
  } catch (...) {
    engine::log::error("exception catched: unknown exception");
    engine::log::error(eventName + " | " + field + " | " + value);
  }
}

void Analytics::SendEvent(const std::string& eventName, const std::string& value) {
  SendEvent(eventName, "value", value);
}

void Analytics::BufferEvent(const std::string& eventName, const std::string& field, const std::string& value) {
  if (!Instance) Init();
  if (!Instance) {
    // No root to queue on: the event still goes out rather than being lost.
    engine::log::warning("Analytics: no component to buffer \"" + eventName + "\"; sending it at once");
    SendEvent(eventName, field, value);
    return;
  }
  game::BufferEvent e;
  e.eventName = eventName;
  e.field = field;
  e.value = value;
  Instance->AddBufferEvent(e);
}

void Analytics::BufferEvent(const std::string& eventName, const std::string& value) {
  BufferEvent(eventName, "value", value);
}

void Analytics::LevelStart(const std::string& level_id) {
  SendEvent("StartLevel", "id", level_id);
  SendEvent("StartLevel", "index", indexOf(level_id));
}

int Analytics::RoundedTime(float time) {
  // Converting NaN or infinity to int is undefined, so such times report 0.
  if (!std::isfinite(time)) return 0;
  // nearbyint rounds halves to the even neighbour under the default rounding mode.
  return static_cast<int>(std::nearbyint(static_cast<double>(time) / 5.0)) * 5;
}

void Analytics::LevelComplete(const std::string& level_id, int stars, float time) {
  const std::string index = indexOf(level_id);
  const std::string t = std::to_string(RoundedTime(time));
  SendEvent("LevelComplete", "id", level_id);
  SendEvent("LevelComplete", "index", index);
  // Stars and time use the level id itself as the event name, so each level has its own event.
  SendEvent(level_id, "stars", std::to_string(stars));
  SendEvent(level_id, "time", t);
  // The account must still hold the result from before this win. If the new stars are stored
  // first, the test fails and no First-Pass event is sent.
  if (ACCOUNT::GetStars(level_id) <= 0) {
    SendEvent("First-Pass", "id", level_id);
    SendEvent("First-Pass", "index", index);
    SendEvent("First-Pass", "time", t);
  }
}

void Analytics::LevelFailed(const std::string& level_id) {
  SendEvent("StartFailed", "id", level_id);
  SendEvent("StartFailed", "index", indexOf(level_id));
}

void Analytics::LevelAbort(const std::string& level_id) {
  SendEvent("StartAbort", "id", level_id);
  SendEvent("StartAbort", "index", indexOf(level_id));
}

void Analytics::Close() {
  // Without a component there is no queue, so nothing is created just to be closed.
  if (Instance) Instance->SendBufferEvents();
}

void Analytics::ResetForTests() { Instance.reset(); }

void Analytics::OnCreated() {
  // Must come before the age event below: BufferEvent would otherwise find no Instance and call
  // Init, which adds a second component.
  Instance = this;
  engine::device::analyticsBackend().checkDependencies([](bool available, const std::string& status) {
    if (available)
      engine::device::analyticsBackend().touchDefaultInstance();
    else
      engine::log::error("Analytics: could not resolve all dependencies: " + status);
  });
  if (ACCOUNT::ageChanged) BufferEvent("age", "value", std::to_string(ACCOUNT::Age()));
}

void Analytics::OnFrame() {
  if (!bufferEventList || bufferEventList->empty()) return;
  const double now = world().time();
  // The first frame that sees a queued event only starts the wait. If that is at time 100, the
  // event goes out on the first frame after 105, and the next one more than 5 seconds after that
  // frame.
  if (lastSendTime < 0) lastSendTime = now;
  if (now - lastSendTime <= kBufferInterval) return;
  // The event is copied and removed before it is sent, so it leaves the queue whether or not the
  // send succeeds.
  game::BufferEvent e = bufferEventList->front();
  bufferEventList->erase(bufferEventList->begin());
  if (!e.eventName.empty()) SendEvent(e.eventName, e.field, e.value);
  if (bufferEventList->empty()) {
    bufferEventList.reset();
    // Ends the wait, so an event queued later starts a full interval of its own.
    lastSendTime = -1;
  } else {
    lastSendTime = now;
  }
}

void Analytics::OnRemoved() { SendBufferEvents(); }

void Analytics::AddBufferEvent(const game::BufferEvent& e) {
  if (!bufferEventList) bufferEventList.emplace();
  bufferEventList->push_back(e);
}

void Analytics::SendBufferEvents() {
  if (!bufferEventList) return;
  // Take the queue first: a send that buffers again starts a new one.
  std::vector<game::BufferEvent> list = std::move(*bufferEventList);
  bufferEventList.reset();
  lastSendTime = -1;
  for (const auto& e : list) SendEvent(e.eventName, e.field, e.value);
}

}  // namespace game
