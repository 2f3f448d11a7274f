/*
 * Gathers device events in a queue and turns them once per frame into a steady picture of fingers,
 * mouse, keys and tilt. SDL events are translated into calls of the feeding methods, which only
 * append to the queue; the frame hook then clears the one-frame states, applies the queue and
 * works out the acceleration. An event that would hide another in the same frame stays queued for
 * the next. Screen positions have y pointing up, so SDL's y is flipped on the way in. Sensor
 * readings and orientation changes skip the queue and are stored at once.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/input/InputScript.h"

namespace engine {

namespace {
struct KeyNameEntry {
  const char* name;
  Key key;
};
// Searched in both directions with the first match winning, so a second entry for a name or key
// would be unreachable from that side. Names match by exact case.
constexpr KeyNameEntry kKeyNames[] = {
    {"back", Key::Back}, {"home", Key::Home}, {"menu", Key::Menu},     {"left", Key::Left},
    {"right", Key::Right}, {"up", Key::Up},   {"down", Key::Down},     {"return", Key::Return},
    {"enter", Key::KeypadEnter},
};

// Writes key only when it returns true. Escape doubles as the back button, so a desktop keyboard
// can stand in for a phone's.
bool keyFromSdl(SDL_Keycode sym, Key& key) {
  switch (sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: key = Key::Back; return true;
    case SDLK_AC_HOME:
    case SDLK_HOME: key = Key::Home; return true;
    case SDLK_MENU:
    case SDLK_APPLICATION: key = Key::Menu; return true;
    case SDLK_LEFT: key = Key::Left; return true;
    case SDLK_RIGHT: key = Key::Right; return true;
    case SDLK_UP: key = Key::Up; return true;
    case SDLK_DOWN: key = Key::Down; return true;
    case SDLK_RETURN: key = Key::Return; return true;
    case SDLK_KP_ENTER: key = Key::KeypadEnter; return true;
    default: return false;
  }
}

// Desktop tilt keys, by position on the keyboard: W, A, S, D.
enum TiltKeyBit { kTiltUp = 1, kTiltLeft = 2, kTiltDown = 4, kTiltRight = 8 };
// Each key has its own bit, so held keys combine: W and D together are 1 + 8 = 9. Zero means the
// key is not a tilt key.
int tiltKeyFromScancode(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_W: return kTiltUp;
    case SDL_SCANCODE_A: return kTiltLeft;
    case SDL_SCANCODE_S: return kTiltDown;
    case SDL_SCANCODE_D: return kTiltRight;
    default: return 0;
  }
}
// How far a held tilt key tips the pull of gravity into the screen's plane.
constexpr float kKeyTilt = 0.5f;

Orientation fromSdl(SDL_DisplayOrientation o) {
  switch (o) {
    case SDL_ORIENTATION_PORTRAIT: return Orientation::Portrait;
    case SDL_ORIENTATION_PORTRAIT_FLIPPED: return Orientation::PortraitUpsideDown;
    case SDL_ORIENTATION_LANDSCAPE: return Orientation::LandscapeLeft;
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED: return Orientation::LandscapeRight;
    default: return Orientation::Unknown;
  }
}
}  // namespace

// Leaves key untouched when the name is unknown.
bool keyFromName(std::string_view name, Key& key) {
  for (const auto& k : kKeyNames)
    if (name == k.name) {
      key = k.key;
      return true;
    }
  return false;
}

const char* keyName(Key key) {
  for (const auto& k : kKeyNames)
    if (k.key == key) return k.name;
  return "?";
}

const char* phaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: return "cancelled";
  }
  // Reached only by a value outside the enumerators. Leaving out a default label lets compilers
  // warn when a new phase is not handled.
  return "?";
}

Input::Input(World& world) : world_(world) {
  configureHints();
  // The hook captures this object's address, so the destructor has to remove it.
  hook_ = world_.addHook(Phase::Input, [this](double) { beginFrame(); }, -1000);
}

Input::~Input() {
  world_.removeHook(hook_);
  if (sensor_) SDL_SensorClose(sensor_);
}

// With both hints at "0" SDL makes no mouse events from touches and no touches from the mouse;
// otherwise one tap could arrive twice, as a finger and as a click. handleEvent also drops such
// events by their special ids.
void Input::configureHints() {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

// The pointer leads into fingers_, which beginFrame erases from and appends to, so it should not
// be kept past the frame.
const Finger* Input::finger(int id) const {
  for (const Finger& f : fingers_)
    if (f.id == id) return &f;
  return nullptr;
}

// ---- Screen ---------------------------------------------------------------

void Input::setScreenSize(int width, int height) {
  // Each side is checked by itself; a zero or negative value keeps the former one.
  if (width > 0) width_ = width;
  if (height > 0) height_ = height;
}

void Input::setDpi(float dpi) {
  // Some desktops report a physical size of 0 mm or a made-up one; a value
  // outside this range would make every "how far did the finger travel in
  // inches" test meaningless.
  dpi_ = (std::isfinite(dpi) && dpi >= 50 && dpi <= 1200) ? dpi : kFallbackDpi;
}

void Input::readDisplay(SDL_Window* window) {
  int index = window ? SDL_GetWindowDisplayIndex(window) : 0;
  // SDL gives a negative index on failure; the first display is used then, as it is without a
  // window.
  if (index < 0) index = 0;
  float ddpi = 0;
  // Zero lies outside the range setDpi accepts, so a failed query ends in the fallback value.
  if (SDL_GetDisplayDPI(index, &ddpi, nullptr, nullptr) != 0) ddpi = 0;
  setDpi(ddpi);
  orientation_ = fromSdl(SDL_GetDisplayOrientation(index));
}

bool Input::openSensor() {
  if (sensor_) return true;
  // Takes the first accelerometer that opens; one that fails to open does not end the search.
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    sensor_ = SDL_SensorOpen(i);
    if (sensor_) {
      // Events name a sensor by instance id and not by the index used in this loop.
      sensorId_ = SDL_SensorGetInstanceID(sensor_);
      log::info(std::string("input: accelerometer \"") + (SDL_SensorGetName(sensor_) ? SDL_SensorGetName(sensor_) : "") +
                "\"");
      return true;
    }
  }
  return false;
}

// ---- Feeding ---------------------------------------------------------------

void Input::fingerDown(int id, Vec2 p) { queue_.push_back({Pending::FingerDown, id, true, false, p, {}, Key::Back}); }
// In these entries Key::Back is only a filler: applyQueue reads the key for KeyPress alone. The
// first flag says whether the position counts, the second whether a tilt key is held.
void Input::fingerMove(int id, Vec2 p) { queue_.push_back({Pending::FingerMove, id, true, false, p, {}, Key::Back}); }
// Without a position the finger ends where it last was.
void Input::fingerUp(int id) { queue_.push_back({Pending::FingerUp, id, false, false, {}, {}, Key::Back}); }
void Input::fingerUp(int id, Vec2 p) { queue_.push_back({Pending::FingerUp, id, true, false, p, {}, Key::Back}); }
void Input::fingerCancel(int id) { queue_.push_back({Pending::FingerCancel, id, false, false, {}, {}, Key::Back}); }
void Input::mouseDown(Vec2 p) { queue_.push_back({Pending::MouseDown, 0, true, false, p, {}, Key::Back}); }
void Input::mouseUp() { queue_.push_back({Pending::MouseUp, 0, false, false, {}, {}, Key::Back}); }
void Input::mouseUp(Vec2 p) { queue_.push_back({Pending::MouseUp, 0, true, false, p, {}, Key::Back}); }
void Input::mouseMove(Vec2 p) { queue_.push_back({Pending::MouseMove, 0, true, false, p, {}, Key::Back}); }
void Input::pressKey(Key key) { queue_.push_back({Pending::KeyPress, 0, false, false, {}, {}, key}); }
void Input::setTilt(Vec3 a) { queue_.push_back({Pending::Tilt, 0, false, false, {}, a, Key::Back}); }
void Input::clearTilt() { queue_.push_back({Pending::TiltOff, 0, false, false, {}, {}, Key::Back}); }

Vec2 Input::sdlToScreen(float x, float y, uint32_t windowId) const {
  // Mouse events come in window coordinates, which differ from the drawing
  // area's pixels on high-density screens.
  float sx = 1, sy = 1;
  // An id of 0 or an unknown window leaves the scale at 1.
  if (SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww > 0 && wh > 0) {
      sx = static_cast<float>(width_) / static_cast<float>(ww);
      sy = static_cast<float>(height_) / static_cast<float>(wh);
    }
  }
  // With a 400 x 300 window and an 800 x 600 drawing area both scales are 2, so window point (100,
  // 50) becomes (200, 500).
  return {x * sx, static_cast<float>(height_) - y * sy};
}

int Input::fingerFromSdl(int64_t touch, int64_t finger, bool create) {
  // Keyed by device and finger, so equal finger ids on two touch devices stay apart.
  auto key = std::make_pair(touch, finger);
  auto it = sdlFingers_.find(key);
  if (it != sdlFingers_.end()) return it->second;
  // A move or lift whose touch was not seen starting gets -1, and handleEvent drops it.
  if (!create) return -1;
  // The smallest id no finger of the platform holds.
  std::set<int> used;
  for (const auto& [k, id] : sdlFingers_) used.insert(id);
  // With ids 0 and 2 taken, the new finger gets 1.
  int id = 0;
  while (used.count(id)) ++id;
  sdlFingers_[key] = id;
  return id;
}

void Input::handleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // made from the mouse
      // SDL gives touch positions as fractions from the top left: y 0.25 on a height of 600
      // becomes 450.
      Vec2 p{e.tfinger.x * static_cast<float>(width_), (1.0f - e.tfinger.y) * static_cast<float>(height_)};
      int id = fingerFromSdl(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return;
      if (e.type == SDL_FINGERDOWN) fingerDown(id, p);
      else if (e.type == SDL_FINGERMOTION) fingerMove(id, p);
      else {
        fingerUp(id, p);
        // The id is free as soon as the lift is queued. A new touch before the next frame may
        // reuse it, and applyQueue then holds that touch back until the ended finger is gone.
        sdlFingers_.erase({e.tfinger.touchId, e.tfinger.fingerId});
      }
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      Vec2 p = sdlToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), e.button.windowID);
      if (e.type == SDL_MOUSEBUTTONDOWN) mouseDown(p);
      else mouseUp(p);
      return;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      mouseMove(sdlToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), e.motion.windowID));
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Tilt keys stop here and do not become key presses. Their release is queued as well, since
      // they act for as long as they are held; the bit travels in the id field.
      if (int bit = tiltKeyFromScancode(e.key.keysym.scancode)) {
        if (!e.key.repeat)
          queue_.push_back({Pending::TiltKey, bit, false, e.type == SDL_KEYDOWN, {}, {}, Key::Back});
        return;
      }
      Key key;
      // Releases and repeats are ignored because a key flag marks only the frame of the press. key
      // is read only after keyFromSdl has filled it.
      if (e.type == SDL_KEYDOWN && !e.key.repeat && keyFromSdl(e.key.keysym.sym, key)) pressKey(key);
      return;
    }
    case SDL_SENSORUPDATE:
      // A device lying face up reads about (0, 0, 9.8) and is stored as about (0, 0, -1).
      if (sensor_ && e.sensor.which == sensorId_) {
        // SDL gives m/s² pointing away from the ground; we give the pull of
        // gravity in units of g.
        sensorReading_ = Vec3{-e.sensor.data[0], -e.sensor.data[1], -e.sensor.data[2]} / SDL_STANDARD_GRAVITY;
      }
      return;
    case SDL_DISPLAYEVENT:
      if (e.display.event == SDL_DISPLAYEVENT_ORIENTATION)
        orientation_ = fromSdl(static_cast<SDL_DisplayOrientation>(e.display.data1));
      return;
    default:
      return;
  }
}

// ---- The frame --------------------------------------------------------------

void Input::beginFrame() {
  // Runs before applyQueue, so what the script feeds now takes effect in this same frame. Its
  // clock starts at 0 when play() is called.
  if (script_) script_->update(*this, world_.worldTime() - scriptStart_);
  // Fingers that ended last frame are gone; the rest stand still until an
  // event says otherwise.
  fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                [](const Finger& f) {
                                  return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Cancelled;
                                }),
                 fingers_.end());
  for (Finger& f : fingers_) {
    f.phase = TouchPhase::Stationary;
    f.delta = {};
  }
  // These flags last one frame, whereas mouseHeld_ and tiltKeys_ carry over until a release is
  // applied.
  mousePressed_ = mouseReleased_ = false;
  std::fill(std::begin(keys_), std::end(keys_), false);
  applyQueue();
  // Comes after the queue, which may have changed the tilt override or the held tilt keys.
  updateAcceleration();
}

void Input::applyQueue() {
  // Positions at the start of the frame, for the deltas.
  std::map<int, Vec2> before;
  for (const Finger& f : fingers_) before[f.id] = f.position;

  // An event that cannot show in this frame (a lift in the frame its touch
  // began, a new press in the frame of a release) waits for the next one,
  // and so does every later event of the same finger or of the mouse.
  constexpr int kMouseChannel = -1;
  // Holds the finger ids, or the mouse's -1, that have an event waiting. fingerFromSdl hands out
  // ids from 0, so the two do not clash.
  std::set<int> blocked;
  std::vector<Pending> later;
  auto findFinger = [&](int id) -> Finger* {
    for (Finger& f : fingers_)
      if (f.id == id) return &f;
    return nullptr;
  };

  for (const Pending& p : queue_) {
    bool isFinger = p.kind == Pending::FingerDown || p.kind == Pending::FingerMove || p.kind == Pending::FingerUp ||
                    p.kind == Pending::FingerCancel;
    bool isMouse = p.kind == Pending::MouseDown || p.kind == Pending::MouseUp || p.kind == Pending::MouseMove;
    // Key and tilt entries also get the mouse's channel, but they neither test it nor defer, so a
    // waiting click does not delay them.
    int channel = isFinger ? p.id : kMouseChannel;
    if ((isFinger || isMouse) && blocked.count(channel)) {
      later.push_back(p);
      continue;
    }
    // Down, move and up in one frame show as a touch that began at the moved position; the up
    // waits and ends the touch in the next frame.
    auto defer = [&] {
      blocked.insert(channel);
      later.push_back(p);
    };

    switch (p.kind) {
      case Pending::FingerDown: {
        Finger* f = findFinger(p.id);
        if (!f) {
          fingers_.push_back({p.id, TouchPhase::Began, p.position, {}});
        } else if (f->phase == TouchPhase::Ended || f->phase == TouchPhase::Cancelled) {
          // The ended finger stays listed until the next beginFrame; adding the new touch now
          // would put the same id in the list twice.
          defer();
        } else {
          // Already down: take it as a move.
          if (f->phase != TouchPhase::Began && !(f->position == p.position)) f->phase = TouchPhase::Moved;
          f->position = p.position;
        }
        break;
      }
      case Pending::FingerMove: {
        Finger* f = findFinger(p.id);
        if (!f || f->phase == TouchPhase::Ended || f->phase == TouchPhase::Cancelled) break;
        f->position = p.position;
        if (f->phase != TouchPhase::Began) {
          auto it = before.find(f->id);
          // Compared with the start of the frame, not with the previous event: a finger going from
          // (10, 10) to (20, 10) and back counts as stationary.
          bool moved = it == before.end() || !(it->second == f->position);
          f->phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        break;
      }
      case Pending::FingerUp:
      case Pending::FingerCancel: {
        Finger* f = findFinger(p.id);
        if (!f || f->phase == TouchPhase::Ended || f->phase == TouchPhase::Cancelled) break;
        // A cancel waits just like a lift, so the beginning of a touch is visible for a whole
        // frame.
        if (f->phase == TouchPhase::Began) {
          defer();
          break;
        }
        if (p.hasPosition) f->position = p.position;
        f->phase = p.kind == Pending::FingerUp ? TouchPhase::Ended : TouchPhase::Cancelled;
        break;
      }
      case Pending::MouseDown:
        // A release and a new press in one frame are spread over two, so both flags can be seen.
        if (mouseReleased_) {
          defer();
          break;
        }
        mousePosition_ = p.position;
        // A second press while the button is held only moves the pointer and raises no new pressed
        // flag.
        if (!mouseHeld_) mouseHeld_ = mousePressed_ = true;
        break;
      case Pending::MouseUp:
        // A release without a press sets no released flag, but its position is still taken.
        if (!mouseHeld_) {
          if (p.hasPosition) mousePosition_ = p.position;
          break;
        }
        if (mousePressed_) {
          defer();
          break;
        }
        if (p.hasPosition) mousePosition_ = p.position;
        mouseHeld_ = false;
        mouseReleased_ = true;
        break;
      case Pending::MouseMove:
        mousePosition_ = p.position;
        break;
      case Pending::KeyPress:
        // A flag and not a count: two presses of a key within one frame show as one.
        keys_[static_cast<int>(p.key)] = true;
        break;
      case Pending::Tilt:
        // Stays in force over frames until a TiltOff entry clears it.
        tiltOverride_ = p.tilt;
        break;
      case Pending::TiltOff:
        tiltOverride_.reset();
        break;
      case Pending::TiltKey:
        // Releasing W while D is held turns 9 into 8 and leaves the other key's bit alone.
        if (p.held) tiltKeys_ |= static_cast<unsigned>(p.id);
        else tiltKeys_ &= ~static_cast<unsigned>(p.id);
        break;
    }
  }
  // Deferred entries keep their order and stand ahead of whatever is fed before the next frame.
  queue_ = std::move(later);

  // Done after the whole queue, so several moves add up to one delta. A finger that began in this
  // frame has no earlier position and gets zero.
  for (Finger& f : fingers_) {
    auto it = before.find(f.id);
    f.delta = (f.phase == TouchPhase::Began || it == before.end()) ? Vec2{} : f.position - it->second;
  }
}

void Input::updateAcceleration() {
  // An explicit tilt wins over the sensor, and the sensor over the tilt keys.
  if (tiltOverride_) {
    acceleration_ = *tiltOverride_;
  } else if (sensor_) {
    acceleration_ = sensorReading_;
  } else if (tiltKeys_) {
    // The result keeps length 1: D alone gives x 0.5 and z about -0.866, while W and D give 0.5,
    // 0.5 and about -0.707.
    float x = 0, y = 0;
    if (tiltKeys_ & kTiltLeft) x -= kKeyTilt;
    if (tiltKeys_ & kTiltRight) x += kKeyTilt;
    if (tiltKeys_ & kTiltUp) y += kKeyTilt;
    if (tiltKeys_ & kTiltDown) y -= kKeyTilt;
    // The rest of the pull goes into the screen, as for a device lying
    // face up; two opposite keys give the device at rest.
    float z = -std::sqrt(std::max(0.0f, 1.0f - x * x - y * y));
    acceleration_ = {x, y, z};
  } else {
    // With no source at all the vector is zero, unlike the (0, 0, -1) of two opposite keys.
    acceleration_ = {};
  }
}

// ---- World points and scripts -----------------------------------------------

bool Input::worldToScreen(Vec3 world, Vec2& screen) const {
  // Without a projection function the caller's point is left unchanged.
  if (!worldToScreen_) return false;
  screen = worldToScreen_(world);
  return true;
}

void Input::play(InputScript script) {
  // Replaces a script that is still playing. The start time is taken anew, since beginFrame passes
  // the script the time elapsed since then.
  script_ = std::make_unique<InputScriptPlayer>(std::move(script));
  scriptStart_ = world_.worldTime();
}

// A finished player is kept, and beginFrame goes on updating it until stopScript() or another
// play().
bool Input::scriptPlaying() const { return script_ && !script_->done(); }

// Only the player goes; events already queued are still applied, and the finger and mouse states
// are not reset here.
void Input::stopScript() { script_.reset(); }

}  // namespace engine
