// The frame state of Input: fingers, mouse, keys, tilt and the screen, fed
// through the injection calls and through SDL events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "tests/engine/input/InputTrace.h"
#include "tests/support/TestWorld.h"

using engine::Finger;
using engine::Input;
using engine::Key;
using engine::TouchPhase;
using engine::Vec2;
using engine::Vec3;
using input_testing::describe;

namespace {

// The world must be declared before the reference, because members are initialised in that order
// and the reference is fetched from the world. Whatever a test injects between two calls of
// frame() becomes visible in the next one.
struct InputWorld {
  testing_support::TestWorld tw;
  Input& in = tw->service<Input>();
  std::string frame() {
    tw.step();
    return describe(in);
  }
};

// SDL gives finger positions as fractions of the window from 0 to 1, measured from the top left,
// not as pixels.
SDL_Event fingerEvent(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Unlike fingers, mouse positions are in pixels, still from the top left. The which value tells a
// real mouse from one that SDL makes out of touches.
SDL_Event mouseButton(Uint32 type, Uint32 which, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Carries both the key symbol and the physical scancode. The game key cases below leave the
// scancode unknown, so those keys must be recognised by symbol alone.
SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode code = SDL_SCANCODE_UNKNOWN, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

}  // namespace

TEST(Input, FingerGoesThroughItsPhasesFrameByFrame) {
  InputWorld w;
  w.in.fingerDown(3, {100, 200});
  w.in.fingerMove(3, {110, 200});  // moved in the frame it began: still began
  EXPECT_EQ(w.frame(), "finger 3 began (110.00,200.00) d(0.00,0.00); ");
  w.in.fingerMove(3, {130, 190});
  // The delta is measured from the position in the previous frame: (130 - 110, 190 - 200) is (20,
  // -10).
  EXPECT_EQ(w.frame(), "finger 3 moved (130.00,190.00) d(20.00,-10.00); ");
  EXPECT_EQ(w.frame(), "finger 3 stationary (130.00,190.00) d(0.00,0.00); ");
  w.in.fingerMove(3, {130, 190});  // a move to where it is is no move
  EXPECT_EQ(w.frame(), "finger 3 stationary (130.00,190.00) d(0.00,0.00); ");
  w.in.fingerUp(3, {140, 190});
  // A lift can bring a last position, and the way to it counts as this frame's delta. The finger
  // is then listed for this one frame and gone in the next.
  EXPECT_EQ(w.frame(), "finger 3 ended (140.00,190.00) d(10.00,0.00); ");
  EXPECT_EQ(w.frame(), "");
}

TEST(Input, FingersKeepTheOrderTheyTouchedIn) {
  InputWorld w;
  w.in.fingerDown(5, {1, 1});
  w.in.fingerDown(2, {2, 2});
  w.tw.step();
  // The cancelled finger stays listed for one frame, so the list holds three for a moment. The new
  // finger goes to the end, whatever its id.
  w.in.fingerCancel(5);
  w.in.fingerDown(7, {3, 3});
  w.tw.step();
  ASSERT_EQ(w.in.fingers().size(), 3u);
  EXPECT_EQ(w.in.fingers()[0].id, 5);
  EXPECT_EQ(w.in.fingers()[0].phase, TouchPhase::Cancelled);
  EXPECT_EQ(w.in.fingers()[1].id, 2);
  EXPECT_EQ(w.in.fingers()[2].id, 7);
  w.tw.step();
  ASSERT_EQ(w.in.fingers().size(), 2u);
  // Looking up a finger that is no longer listed gives a null pointer.
  EXPECT_EQ(w.in.finger(5), nullptr);
  EXPECT_EQ(w.in.finger(7)->phase, TouchPhase::Stationary);
}

// Presses and releases that happen between two frames must each show in a
// frame of their own, or a quick tap would be lost.
TEST(Input, PressAndReleaseBetweenTwoFramesAreNotLost) {
  {
    InputWorld w;
    w.in.fingerDown(0, {10, 10});
    // Without a position the finger ends where it last was.
    w.in.fingerUp(0);
    w.in.fingerDown(0, {50, 50});  // the same finger again
    // All three calls came before this step, yet each gets its own frame: the lift waits for the
    // press to be seen, and the second touch waits for the lift.
    EXPECT_EQ(w.frame(), "finger 0 began (10.00,10.00) d(0.00,0.00); ");
    EXPECT_EQ(w.frame(), "finger 0 ended (10.00,10.00) d(0.00,0.00); ");
    EXPECT_EQ(w.frame(), "finger 0 began (50.00,50.00) d(0.00,0.00); ");
  }
  {
    InputWorld w;
    w.in.mouseDown({10, 10});
    w.in.mouseUp({20, 10});
    w.in.mouseDown({30, 10});
    // Each queued event keeps its own position, so the mouse jumps from 10 to 20 to 30 over three
    // frames. Pressed shows for one frame only, held goes on.
    EXPECT_EQ(w.frame(), "mouse held pressed (10.00,10.00); ");
    EXPECT_EQ(w.frame(), "mouse released (20.00,10.00); ");
    EXPECT_EQ(w.frame(), "mouse held pressed (30.00,10.00); ");
    EXPECT_EQ(w.frame(), "mouse held (30.00,10.00); ");
  }
}

TEST(Input, KeysCountInOneFrameOnly) {
  InputWorld w;
  w.in.pressKey(Key::Back);
  // The trace walks the keys by their number, so the order of the text does not depend on the
  // order of pressing.
  w.in.pressKey(Key::KeypadEnter);
  EXPECT_EQ(w.frame(), "key back; key enter; ");
  EXPECT_EQ(w.frame(), "");
}

TEST(Input, SdlFingersAreFlippedToBottomLeftPixelsAndGetSmallIds) {
  InputWorld w;
  w.in.setScreenSize(800, 600);
  // With 800 by 600 pixels, (0.25, 0.25) becomes (0.25 * 800, (1 - 0.25) * 600) = (200, 450).
  // SDL's own ids can be large, so each finger is given the lowest free small number instead.
  w.in.handleEvent(fingerEvent(SDL_FINGERDOWN, 1, 9001, 0.25f, 0.25f));
  w.in.handleEvent(fingerEvent(SDL_FINGERDOWN, 1, 42, 0.5f, 1.0f));
  EXPECT_EQ(w.frame(), "finger 0 began (200.00,450.00) d(0.00,0.00); finger 1 began (400.00,0.00) d(0.00,0.00); ");
  w.in.handleEvent(fingerEvent(SDL_FINGERUP, 1, 9001, 0.25f, 0.25f));
  w.in.handleEvent(fingerEvent(SDL_FINGERMOTION, 1, 42, 0.5f, 0.5f));
  w.in.handleEvent(fingerEvent(SDL_FINGERDOWN, 1, 77, 0.0f, 0.0f));  // takes the freed id 0
  EXPECT_EQ(w.frame(),
            "finger 0 ended (200.00,450.00) d(0.00,0.00); finger 1 moved (400.00,300.00) d(0.00,300.00); ");
  // The new touch reuses id 0, whose end was shown in the frame before, so its start had to wait
  // until now. It is listed after finger 1 because order follows touching, not id.
  EXPECT_EQ(w.frame(), "finger 1 stationary (400.00,300.00) d(0.00,0.00); finger 0 began (0.00,600.00) d(0.00,0.00); ");
}

// With touch-to-mouse synthesis, SDL would report one finger twice; the copies
// carry SDL_TOUCH_MOUSEID (mouse made from a touch) or SDL_MOUSE_TOUCHID
// (touch made from the mouse) and must be dropped.
TEST(Input, SynthesisedCopiesAreIgnoredSoAFingerCountsOnce) {
  InputWorld w;
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
  // No screen size was set, so the default of 1024 by 768 applies and the middle is (512, 384).
  w.in.handleEvent(fingerEvent(SDL_FINGERDOWN, 1, 1, 0.5f, 0.5f));
  w.in.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 512, 384));
  EXPECT_EQ(w.frame(), "finger 0 began (512.00,384.00) d(0.00,0.00); ");

  InputWorld m;
  // The height is flipped as for fingers: 768 - 68 = 700.
  m.in.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 0, 100, 68));
  m.in.handleEvent(fingerEvent(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.1f, 0.1f));
  // Only the left button counts as the mouse, so this press leaves the frame unchanged.
  m.in.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 0, 100, 68, SDL_BUTTON_RIGHT));
  EXPECT_EQ(m.frame(), "mouse held pressed (100.00,700.00); ");
  m.in.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 0, 300, 768));
  EXPECT_EQ(m.frame(), "mouse released (300.00,0.00); ");
}

TEST(Input, SdlKeysMapToTheGameKeys) {
  struct Case {
    SDL_Keycode sym;
    const char* expect;
  } cases[] = {
      {SDLK_ESCAPE, "key back; "}, {SDLK_AC_BACK, "key back; "},    {SDLK_AC_HOME, "key home; "},
      {SDLK_MENU, "key menu; "},   {SDLK_LEFT, "key left; "},       {SDLK_RIGHT, "key right; "},
      {SDLK_UP, "key up; "},       {SDLK_DOWN, "key down; "},       {SDLK_RETURN, "key return; "},
      {SDLK_KP_ENTER, "key enter; "}, {SDLK_SPACE, ""},
  };
  for (const Case& c : cases) {
    // A world for each key, so that nothing left from one case can show in the next.
    InputWorld w;
    w.in.handleEvent(keyEvent(SDL_KEYDOWN, c.sym));
    // The release arrives before the frame is stepped, and the press must still show once. Space
    // has no game key and gives an empty frame.
    w.in.handleEvent(keyEvent(SDL_KEYUP, c.sym));
    EXPECT_EQ(w.frame(), c.expect) << SDL_GetKeyName(c.sym);
  }
  InputWorld w;
  // SDL repeats the key-down event while a key is held. Counting repeats would turn one long press
  // into many.
  w.in.handleEvent(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 1));  // auto-repeat
  EXPECT_EQ(w.frame(), "");
}

TEST(Input, TiltComesFromKeysOrScriptAndZeroMeansNoReading) {
  InputWorld w;
  EXPECT_EQ(w.in.acceleration(), Vec3{});
  // Holding D imitates a device leaning to the right. The reading keeps length 1 like gravity at
  // rest, so what x gains is taken from z.
  w.in.handleEvent(keyEvent(SDL_KEYDOWN, SDLK_d, SDL_SCANCODE_D));
  w.tw.step();
  Vec3 a = w.in.acceleration();
  EXPECT_GT(a.x, 0);
  EXPECT_FLOAT_EQ(a.y, 0);
  EXPECT_NEAR(a.length(), 1.0f, 1e-5f);
  EXPECT_FALSE(w.in.keyPressed(Key::Right));  // tilt keys are not game keys

  // D is still down at this point, so the exact values show that the set reading replaces the key
  // tilt and is not added to it.
  w.in.setTilt({0.25f, -0.5f, 0});  // a set reading wins over the keys
  EXPECT_EQ(w.frame(), "tilt (0.25,-0.50,0.00); ");
  // Clearing hands control back to the keys, so D has to be released as well before the frame is
  // empty.
  w.in.clearTilt();
  w.in.handleEvent(keyEvent(SDL_KEYUP, SDLK_d, SDL_SCANCODE_D));
  EXPECT_EQ(w.frame(), "");
  // A zero reading set by hand still overrides the keys, unlike clearTilt(), so holding W changes
  // nothing.
  w.in.setTilt({});  // an explicit "no reading"
  w.in.handleEvent(keyEvent(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W));
  EXPECT_EQ(w.frame(), "");
}

TEST(Input, DpiFallsBackWhenThePlatformGivesNothingSane) {
  InputWorld w;
  EXPECT_EQ(w.in.dpi(), Input::kFallbackDpi);
  // Zero, negative, NaN and absurdly large values all give the fallback. NaN makes every ordered
  // comparison false, so a check that only asks for "too small or too large" would let it through.
  struct Case {
    float given, expect;
  } cases[] = {{220, 220}, {0, Input::kFallbackDpi}, {-1, Input::kFallbackDpi}, {NAN, Input::kFallbackDpi},
               {100000, Input::kFallbackDpi}};
  for (const Case& c : cases) {
    // The same Input is used throughout: after the valid 220, a bad value must lead to the
    // fallback and not keep the earlier one.
    w.in.setDpi(c.given);
    EXPECT_EQ(w.in.dpi(), c.expect) << c.given;
  }
  w.in.readDisplay(nullptr);  // no video here: the fallback
  EXPECT_EQ(w.in.dpi(), Input::kFallbackDpi);
}
