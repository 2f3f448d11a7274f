#pragma once
// Menus made from the test templates ("menu-test", ...) or the game's own
// ("MENU-WIN", ...) in a world over the game content, the generated pack, the
// shell's test content and a folder of extra files (voice lines), with the
// shell's process-wide state fresh for each test. The menus open under an
// object that records every message they send upward.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/device/AnalyticsBackend.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/touch/TouchObject.h"
#include "tests/support/TestWorld.h"

namespace menu_test {

// Stands in for the router: what climbs to it, and when.
class MessageLog : public engine::Component {
 public:
  struct Entry {
    std::string message;
    double time;
  };
  std::vector<Entry> entries;
  std::function<void(const std::string&)> onMessage;  // runs as each message arrives

  void MessageManager(const std::string& message) {
    entries.push_back({message, world().time()});
    if (onMessage) onMessage(message);
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.message);
    return out;
  }
};

class MenuTest : public ::testing::Test {
 public:
  static constexpr double kDt = 1.0 / 64;  // a step that keeps every time exact

 protected:
  void SetUp() override;
  void TearDown() override;

  engine::World& world() { return tw->world(); }
  double now() { return world().time(); }
  void step(int frames = 1) { tw->step(frames, kDt); }
  void stepFor(double seconds) {
    const double end = now() + seconds;
    while (now() + kDt / 2 < end) step();
  }
  // Steps until `done` holds; false after `seconds` without it.
  bool stepUntil(const std::function<bool()>& done, double seconds = 5);
  bool logged(const std::string& line) const;

  // Makes the template under the recording object and opens it (Activate).
  // `before` runs between the making and the opening.
  template <class M = game::Menu>
  M* open(const std::string& templateName, const std::function<void(M&)>& before = {}) {
    engine::Object* obj = world().instantiate(templateName, router);
    M* menu = obj ? obj->getComponent<M>() : nullptr;
    if (!menu) {
      ADD_FAILURE() << templateName << " gave no menu of the asked type";
      return nullptr;
    }
    if (before) before(*menu);
    menu->Activate();
    return menu;
  }
  // A tap on the first touchable named `name` below `parent` (its callbacks, sound and message).
  static void tap(engine::Object* parent, const std::string& name);
  static game::TouchObject* touchOf(engine::Object* parent, const std::string& name);
  // The time the slide-in of a menu opened now ends.
  static double slideIn(const game::Menu& m) { return 0.7 * m.moveTime; }

  testing_support::TempDir data;
  testing_support::TempDir extra;  // a content root for files a test writes
  std::shared_ptr<engine::device::MemoryAnalyticsBackend> analytics;
  std::unique_ptr<testing_support::TestWorld> tw;
  engine::Object* router = nullptr;
  MessageLog* sent = nullptr;
};

}  // namespace menu_test
