/*
 * Gives each menu test a fresh world and the helpers to step it, search its log and tap its
 * buttons. SetUp clears the process-wide state before it builds the world, then adds the router
 * with its message log, under which open() places menus. TearDown destroys the world first and
 * resets that state afterwards, so nothing carries over into the next test. The tap helper goes
 * through touchOf and fires the touch object directly, without camera or collider.
 */
#include "tests/game/framework/menu_fixture.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/io/DataDir.h"
#include "game/framework/sprites/FONT.h"
#include "game/framework/root/ObjBase.h"
#include "tests/game/framework/game_fixture.h"

ENGINE_COMPONENT_NAMED(menu_test::MessageLog, engine::Component, "MenuTestMessageLog") {
  // Registering the method under this name lets a message sent upward by name reach the log.
  t.call("MessageManager", &menu_test::MessageLog::MessageManager);
}

namespace menu_test {

void MenuTest::SetUp() {
  engine::log::setQuiet(true);
  engine::io::setDataDir(data.path());
  shell_test::resetShell();
  game::TouchObject::ResetForTests();
  game::FONT::ResetForTests();
  analytics = std::make_shared<engine::device::MemoryAnalyticsBackend>();
  engine::device::setAnalyticsBackend(analytics);
  // The test scenes first: they stand in for the real level scenes of the same names.
  tw = std::make_unique<testing_support::TestWorld>(std::vector<std::filesystem::path>{
      SHELL_TEST_CONTENT_DIR, extra.path(), PROJECT_SOURCE_DIR "/content", PROJECT_BINARY_DIR "/content"});
  router = world().createObject("router");
  sent = router->addComponent<MessageLog>();
}

void MenuTest::TearDown() {
  tw.reset();
  shell_test::resetShell();
  game::TouchObject::ResetForTests();
  game::FONT::ResetForTests();
  engine::device::setAnalyticsBackend(nullptr);
  engine::io::setDataDir({});
}

bool MenuTest::stepUntil(const std::function<bool()>& done, double seconds) {
  const double end = now() + seconds;
  while (!done()) {
    // The condition is tested before the time limit, so one that comes true on the last frame
    // still counts.
    if (now() >= end) return false;
    step();
  }
  return true;
}

bool MenuTest::logged(const std::string& line) const {
  for (const auto& entry : tw->logs().entries())
    if (entry.text == line) return true;
  return false;
}

game::TouchObject* MenuTest::touchOf(engine::Object* parent, const std::string& name) {
  engine::Object* obj = game::ObjBase::findWithNameDeep(parent, name);
  return obj ? obj->getComponent<game::TouchObject>() : nullptr;
}

void MenuTest::tap(engine::Object* parent, const std::string& name) {
  game::TouchObject* touch = touchOf(parent, name);
  ASSERT_TRUE(touch) << "no touchable \"" << name << "\"";
  touch->activateOnTap();
}

}  // namespace menu_test
