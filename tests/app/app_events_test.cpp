// The window's events as the app handles them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppEvents.h"
#include "tests/support/TestWorld.h"

namespace {

// Hands hand-made SDL events to AppEvents::handle in a headless world and checks what comes out:
// the calls a listening component hears, the minimised and closed flags, and the size and key that
// reach Display and Input. Each test, and each turn of the quit loop, builds its own AppWorld, so
// nothing carries over. The recorder appends through a pointer it does not check, so heard must be
// set before an event is handled.
class PauseRecorder : public engine::Component {
 public:
  std::vector<std::string>* heard = nullptr;
  void OnAppPause(bool paused) override { heard->push_back(paused ? "pause" : "resume"); }
  void OnAppQuit() override { heard->push_back("quit"); }
};

SDL_Event windowEvent(Uint8 kind, int a = 0, int b = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = kind;
  e.window.data1 = a;
  e.window.data2 = b;
  return e;
}

// Members are built in declaration order, so tw must stay first: input and display refer to its
// services, and events is built from all three.
struct AppWorld {
  testing_support::TestWorld tw;
  engine::Input& input = tw->service<engine::Input>();
  engine::Display& display = tw->service<engine::Display>();
  app::AppEvents events{tw.world(), display, input};
  std::vector<std::string> heard;
  AppWorld() {
    engine::DisplayOptions o;
    o.headless = true;
    EXPECT_TRUE(display.open(o));
    tw->createObject("listener")->addComponent<PauseRecorder>()->heard = &heard;
  }
};

}  // namespace

TEST(AppEvents, MinimiseAndRestorePauseAndResumeOnce) {
  AppWorld w;
  w.events.handle(windowEvent(SDL_WINDOWEVENT_MAXIMIZED));  // not minimised: nothing to resume
  w.events.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_TRUE(w.events.minimised());
  w.events.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
  w.events.handle(windowEvent(SDL_WINDOWEVENT_RESTORED));
  EXPECT_FALSE(w.events.minimised());
  w.events.handle(windowEvent(SDL_WINDOWEVENT_RESTORED));  // e.g. from maximised
  EXPECT_EQ(w.heard, (std::vector<std::string>{"pause", "resume"}));
  EXPECT_FALSE(w.events.closed());
}

TEST(AppEvents, ClosingTheWindowOrQuittingEndsTheRun) {
  for (Uint32 type : {Uint32(SDL_WINDOWEVENT), Uint32(SDL_QUIT)}) {
    AppWorld w;
    SDL_Event e = windowEvent(SDL_WINDOWEVENT_CLOSE);
    // Only the type changes between the two rounds; under SDL_QUIT the window fields left in the
    // event have no meaning.
    e.type = type;
    w.events.handle(e);
    EXPECT_TRUE(w.events.closed()) << type;
  }
}

TEST(AppEvents, AResizeReachesDrawingAndInputAndInputEventsReachInput) {
  AppWorld w;
  w.events.handle(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600));
  EXPECT_EQ(w.display.width(), 800);
  EXPECT_EQ(w.input.screenWidth(), 800);
  EXPECT_EQ(w.input.screenHeight(), 600);

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_AC_BACK;
  w.events.handle(key);
  // The key is looked up after a step, while the new size above is expected at once.
  w.tw.step();
  EXPECT_TRUE(w.input.keyPressed(engine::Key::Back));
}
