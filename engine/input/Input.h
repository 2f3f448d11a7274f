#pragma once
// What the player does to the game this frame: fingers, the mouse, the device
// keys, the accelerometer, and the screen they all happen on.
//
// Events arrive between frames (the app's SDL event pump, handleEvent(); tests
// and scripts through the injection calls) and are queued. At the start of
// every frame (a Phase::Input hook that runs before any component) the queue is
// applied and the frame's state below stays fixed until the next frame.
//
// A finger or mouse button that goes down and up between two frames is never
// lost: the press shows in one frame and the release in the next. Positions are
// screen pixels with the origin at the bottom-left corner and y upward.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

union SDL_Event;
struct SDL_Window;
struct _SDL_Sensor;

namespace engine {

class InputScript;
class InputScriptPlayer;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Finger {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;  // screen pixels, bottom-left origin
  Vec2 delta;     // change of position since the previous frame; zero when it began
};

// The keys the game reacts to. Back is Escape or the device's back key.
enum class Key { Back, Home, Menu, Left, Right, Up, Down, Return, KeypadEnter };
constexpr int kKeyCount = 9;

// How the device is held, as the platform reports it; Unknown where it says
// nothing (desktops). Landscape-left is turned a quarter turn to the left of
// portrait (its right side up).
enum class Orientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// "back", "home", ... "return", "enter" (keypad enter); false for other names.
bool keyFromName(std::string_view name, Key& key);
const char* keyName(Key key);
const char* phaseName(TouchPhase phase);

class Input : public Service {
 public:
  // Dots per inch when the platform does not tell (or tells nonsense).
#if defined(__ANDROID__) || defined(__IPHONEOS__)
  static constexpr float kFallbackDpi = 160;
#else
  static constexpr float kFallbackDpi = 96;
#endif

  explicit Input(World& world);
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // ---- This frame --------------------------------------------------------
  // Fingers on the screen, in the order they touched down. A finger that
  // ended or was cancelled is listed in that one frame, then dropped.
  const std::vector<Finger>& fingers() const { return fingers_; }
  const Finger* finger(int id) const;
  // The primary mouse button.
  bool mouseHeld() const { return mouseHeld_; }
  bool mousePressed() const { return mousePressed_; }    // went down this frame
  bool mouseReleased() const { return mouseReleased_; }  // went up this frame
  Vec2 mousePosition() const { return mousePosition_; }
  bool keyPressed(Key key) const { return keys_[static_cast<int>(key)]; }
  // The accelerometer in units of gravity, in the device's axes (x to the
  // right of the screen, y up it, z out of it towards the player): a device
  // held upright reads about (0, -1, 0). Exactly zero means "no reading".
  // On a desktop, holding W, A, S or D tilts it (the pull points up, left,
  // down, right); scripts and tests set it with setTilt().
  Vec3 acceleration() const { return acceleration_; }

  // ---- The screen --------------------------------------------------------
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }
  float dpi() const { return dpi_; }
  Orientation orientation() const { return orientation_; }
  void setScreenSize(int width, int height);
  // A value of 0 or less, or an implausible one, gives kFallbackDpi.
  void setDpi(float dpi);
  void setOrientation(Orientation orientation) { orientation_ = orientation; }
  // Reads the dots per inch and orientation of the display the window is on
  // (or the first display when window is null); needs SDL's video.
  void readDisplay(SDL_Window* window);
  // Opens the first accelerometer the platform has; false when there is none.
  // Needs SDL_INIT_SENSOR.
  bool openSensor();
  bool hasSensor() const { return sensor_ != nullptr; }
  // Turns off SDL's mouse events made from touches (and touches made from the
  // mouse), so that a finger is never counted twice. The constructor calls it.
  static void configureHints();

  // ---- Feeding events ----------------------------------------------------
  // One SDL event from the app's pump: fingers, mouse, keys, sensor and
  // display orientation; anything else is ignored.
  void handleEvent(const SDL_Event& event);
  void fingerDown(int id, Vec2 position);
  void fingerMove(int id, Vec2 position);
  void fingerUp(int id);  // where it was
  void fingerUp(int id, Vec2 position);
  void fingerCancel(int id);
  void mouseDown(Vec2 position);
  void mouseUp();  // where the pointer is
  void mouseUp(Vec2 position);
  void mouseMove(Vec2 position);
  void pressKey(Key key);
  // A reading that replaces the device's (zero included) until clearTilt().
  void setTilt(Vec3 acceleration);
  void clearTilt();

  // ---- World points and scripts ------------------------------------------
  // How world points become screen points (set from the drawing camera);
  // scripts need it for their world points.
  void setWorldToScreen(std::function<Vec2(Vec3)> convert) { worldToScreen_ = std::move(convert); }
  bool worldToScreen(Vec3 world, Vec2& screen) const;
  // Plays a script from the next frame on; its times count from now.
  // Replaces a script that is playing.
  void play(InputScript script);
  bool scriptPlaying() const;
  void stopScript();

 private:
  struct Pending {
    enum Kind {
      FingerDown, FingerMove, FingerUp, FingerCancel, MouseDown, MouseUp, MouseMove, KeyPress, Tilt, TiltOff,
      TiltKey
    } kind;
    int id = 0;               // finger id; tilt key index
    bool hasPosition = true;  // fingers and mouse
    bool held = false;        // tilt key
    Vec2 position;
    Vec3 tilt;
    Key key = Key::Back;
  };
  void beginFrame();
  void applyQueue();
  void updateAcceleration();
  Vec2 sdlToScreen(float x, float y, uint32_t windowId) const;
  int fingerFromSdl(int64_t touch, int64_t finger, bool create);

  World& world_;
  World::HookId hook_ = 0;
  std::vector<Pending> queue_;
  std::vector<Finger> fingers_;
  bool mouseHeld_ = false;
  bool mousePressed_ = false;
  bool mouseReleased_ = false;
  Vec2 mousePosition_;
  bool keys_[kKeyCount] = {};
  Vec3 acceleration_;
  std::optional<Vec3> tiltOverride_;
  Vec3 sensorReading_;
  unsigned tiltKeys_ = 0;
  int width_ = 1024;
  int height_ = 768;
  float dpi_ = kFallbackDpi;
  Orientation orientation_ = Orientation::Unknown;
  _SDL_Sensor* sensor_ = nullptr;
  int32_t sensorId_ = -1;
  std::map<std::pair<int64_t, int64_t>, int> sdlFingers_;
  std::function<Vec2(Vec3)> worldToScreen_;
  std::unique_ptr<InputScriptPlayer> script_;
  double scriptStart_ = 0;
};

}  // namespace engine
