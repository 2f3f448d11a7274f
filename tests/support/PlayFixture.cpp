/*
 * Builds a world for each test and plays it through simulated input. The finger and key gestures
 * set the state of the input service and then run frames so that the game can react; tilt() only
 * sets the state and leaves the stepping to the caller. Traces are recorded in step(), which
 * seconds(), stepUntil() and the gestures run through. newWorld() installs the hook that fills the
 * list of menus, which lastMenu() searches.
 */
#include "tests/support/PlayFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/DataDir.h"
#include "engine/physics/Colliders.h"
#include "game/data/ACCOUNT.h"
#include "game/data/LEVELS.h"
#include "game/framework/root/ShellReset.h"

ENGINE_COMPONENT_NAMED(testing_support::RecordingDisplay, game::ObjBase, "RecordingDisplay") {}

namespace testing_support {

namespace {

engine::Vec2 screenOf(engine::Vec2 w) { return {w.x + 512, w.y + 384}; }

// A point inside the button's box, a fifth of its size in from its lower right corner.
bool nearEdgeOf(engine::Object* button, engine::Vec2& point) {
  auto* box = button ? button->getComponent<engine::BoxCollider>() : nullptr;
  if (!box) return false;
  const engine::Vec3 p = button->position(), s = button->lossyScale();
  // Takes the box as centred on the object and unrotated: a box 100 wide and 100 high at scale 1
  // gives a point 30 right of the centre and 30 below it.
  point = {p.x + box->size.x * s.x * 0.3f, p.y - box->size.y * s.y * 0.3f};
  return true;
}

}  // namespace

// A null object gives (0, 0), the same as an object standing at the origin.
engine::Vec2 at(engine::Object* o) {
  const engine::Vec3 p = o ? o->position() : engine::Vec3{};
  return {p.x, p.y};
}

void PlayFixture::SetUp() {
  engine::log::setQuiet(true);
  engine::io::setDataDir(dir.path());
  game::ResetShellForTests();
  analytics = std::make_shared<engine::device::MemoryAnalyticsBackend>();
  engine::device::setAnalyticsBackend(analytics);
  content.write("templates/INTERFACE.json",
                R"({"object": {"name": "INTERFACE", "components": [{"type": "RecordingDisplay"}]}})");
  newWorld(firstSeed);
}

void PlayFixture::TearDown() {
  // The world goes first, while the test's analytics and data folder are still in place for
  // whatever its objects do as they are destroyed.
  tw.reset();
  game::ResetShellForTests();
  engine::device::setAnalyticsBackend(nullptr);
  engine::io::setDataDir({});
}

// Menus and traces belong to one world, so both are cleared here; a test that wants a trace in the
// new world must call traceObjects() again.
void PlayFixture::newWorld(uint32_t seed) {
  tw.reset();
  // The account stays: a new world is the player's next visit.
  game::ResetShellForTests(game::ShellReset::KeepPlayerData);
  menus.clear();
  traced_.clear();
  traces_.clear();
  game::Game::levelMenuHook = [this](game::Game&, const game::LevelMenuContent& c, engine::Object* menu) {
    // The content is copied before the menu may be deleted, so lastMenu() also works for menus put
    // away.
    menus.push_back(c);
    if (putMenusAway) game::ObjBase::Delete(menu);
  };
  std::vector<std::filesystem::path> roots{content.path()};
  roots.insert(roots.end(), extraRoots.begin(), extraRoots.end());
  roots.insert(roots.end(), {PROJECT_SOURCE_DIR "/content", PROJECT_BINARY_DIR "/content"});
  tw = std::make_unique<TestWorld>(roots);
  world().random().seed(seed);
}

void PlayFixture::useRealDisplay() { std::filesystem::remove(content.path() / "templates/INTERFACE.json"); }

void PlayFixture::freshAccount() {
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(entry.path());
  game::ACCOUNT::Reset();
}

void PlayFixture::step(int frames) {
  for (int i = 0; i < frames; ++i) {
    tw->step(1, kDt);
    // Names are looked up anew each frame. A frame without the object adds no point, so an index
    // into a trace is a frame number only while the object exists.
    for (const std::string& name : traced_)
      if (engine::Object* o = world().find(name)) traces_[name].push_back(o->position());
  }
}

// Runs whole steps and does not pass the end: 0.02 s is one step of 1/64 s, and 0.01 s is none.
// The small tolerance keeps rounding from dropping the last step.
void PlayFixture::seconds(double s) {
  const double end = now() + s;
  while (now() + kDt <= end + 1e-9) step();
}

// The coarse steps bypass step(), so they leave no trace points. The rest is run finely: 0.6 s is
// two coarse steps, then six of 1/64 s.
void PlayFixture::wait(double s) {
  const double end = now() + s;
  while (now() + 0.25 <= end + 1e-9) tw->step(1, 0.25);
  seconds(end - now());
}

bool PlayFixture::stepUntil(const std::function<bool()>& done, double limit) {
  const double end = now() + limit;
  // The condition is tested before the time, so one that already holds costs no frame, and one met
  // on the last step still counts.
  while (!done()) {
    if (now() >= end) return false;
    step();
  }
  return true;
}

void PlayFixture::openScene(const std::string& scene) {
  game::Game::SetCurrLevel(game::LEVELS::GetLevel(scene));
  ASSERT_TRUE(world().loadScene(scene, engine::LoadMode::Additive)) << scene;
  step();
}

void PlayFixture::startLevel(game::Game* g) {
  // The frames run below may destroy the game, so it is reached through a handle that is tested
  // each time, not through the bare pointer.
  engine::Handle<game::Game> h(g);
  // The fade-in from dark ends with Go, which unfreezes the game.
  ASSERT_TRUE(stepUntil([&] { return h && !h->frozen; })) << "the fade-in never ended";
  if (!h->started) {
    engine::Object* intro = h->findWithNameDeep("MENU-INTRO");
    engine::Vec2 point;
    if (intro && nearEdgeOf(game::ObjBase::findWithNameDeep(intro, "button-start"), point)) {
      seconds(1);  // the intro comes in
      tap(point);
    }
    else
      game::ObjBase::SendMessageUp(game::Game::MENU_MESSAGE_START);
    // A real intro closes first, then starts the level.
    stepUntil([&] { return !h || h->started; }, 3);
  }
  ASSERT_TRUE(h && h->started) << "the level did not start";
  step();
}

bool PlayFixture::tapButton(const std::string& menuName, const std::string& buttonName) {
  // A menu takes taps once it has come in.
  seconds(1);
  // Looked up only after the wait, so a menu that opens during that second is found too.
  engine::Object* menu = world().find(menuName);
  engine::Vec2 point;
  if (!menu || !nearEdgeOf(game::ObjBase::findWithNameDeep(menu, buttonName), point)) return false;
  tap(point);
  return true;
}

void PlayFixture::press(engine::Vec2 p, int finger) {
  input().fingerDown(finger, screenOf(p));
  step(2);
}

void PlayFixture::moveTo(engine::Vec2 p, int finger) {
  input().fingerMove(finger, screenOf(p));
  step();
}

void PlayFixture::release(int finger) {
  input().fingerUp(finger);
  step(3);
}

// Takes five frames in all: two with the finger down, three after it lifts.
void PlayFixture::tap(engine::Vec2 p) {
  press(p);
  release();
}

// Moves in equal parts, one a frame: 100 units in 4 steps stops at 25, 50, 75 and 100. The finger
// then rests a frame before it lifts.
void PlayFixture::drag(engine::Vec2 from, engine::Vec2 to, int steps) {
  press(from);
  for (int i = 1; i <= steps; ++i) moveTo(from + (to - from) * (float(i) / float(steps)));
  step();
  release();
  // The release reaches a dragged piece a frame after the finger lifts.
  step();
}

void PlayFixture::swipe(engine::Vec2 from, engine::Vec2 to, double s) {
  input().fingerDown(0, screenOf(from));
  step();
  // At least one move, however short the time; 0.1 s gives 6. Unlike drag(), there is no resting
  // frame at the end, so the finger lifts straight out of the movement.
  const int frames = std::max(1, static_cast<int>(s / kDt));
  for (int i = 1; i <= frames; ++i) {
    input().fingerMove(0, screenOf(from + (to - from) * (float(i) / float(frames))));
    step();
  }
  release();
}

void PlayFixture::holdButton(engine::Vec2 p, double s) {
  input().fingerDown(0, screenOf(p));
  seconds(s);
  release();
}

void PlayFixture::holdKey(engine::Key key, double s) {
  const double end = now() + s;
  while (now() + kDt <= end + 1e-9) {
    // The key is pressed again before every frame of the hold; a hold shorter than one step
    // presses nothing.
    input().pressKey(key);
    step();
  }
}

void PlayFixture::tilt(engine::Vec3 g) { input().setTilt(g); }
void PlayFixture::tiltOff() { input().clearTilt(); }

// Searches from the newest, so a menu opened twice gives its latest content. The pointer goes into
// the list of menus: it is good only until another menu is recorded or newWorld() clears the list.
const game::LevelMenuContent* PlayFixture::lastMenu(const std::string& name) const {
  for (auto it = menus.rbegin(); it != menus.rend(); ++it)
    if (it->menuName == name) return &*it;
  return nullptr;
}

int PlayFixture::eventCount(const std::string& name) const {
  int n = 0;
  for (const auto& e : analytics->events)
    if (e.name == name) ++n;
  return n;
}

// Replaces the list of names but keeps the points already recorded; a name traced again goes on
// from its old points.
void PlayFixture::traceObjects(const std::vector<std::string>& names) { traced_ = names; }

}  // namespace testing_support
