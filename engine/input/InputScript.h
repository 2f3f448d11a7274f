#pragma once
// Scripted input: a text file of timed fingers, mouse clicks, keys and tilts
// that Input plays back, so that a whole play can be replayed frame for frame
// (`--script FILE`, and tests through Input::play).
//
// The format, one event a line; blank lines and text after "#" are ignored:
//
//     TIME  COMMAND  ARGUMENTS...
//
// TIME      seconds of game time since the script started ("1.5"), or a count
//           of frames ("90f" is the 90th frame of the script; "0", "0f" and
//           "1f" are its first frame). An event fires at the start of the
//           first frame at or after its time; events due in the same frame
//           fire in file order. Lines need not be in time order.
// DURATION  seconds or frames, written like TIME, counted from the frame the
//           event fired in.
// POINT     "X,Y": screen pixels from the bottom-left corner; or "w:X,Y" or
//           "w:X,Y,Z": a world point, turned into a screen point through the
//           camera in the frame it is used.
// ID        a finger, a whole number from 0 to 99.
//
// Commands:
//   down ID POINT                 the finger touches the screen
//   move ID POINT                 the finger moves
//   up ID [POINT]                 the finger lifts (where it is, or at POINT)
//   cancel ID                     the platform cancels the finger's touch
//   tap ID POINT [DURATION]       down, then up after DURATION (default: in
//                                 the next frame)
//   drag ID DURATION POINT POINT...
//                                 down at the first point, then along the
//                                 path at an even speed, one step a frame,
//                                 and up at the last point after DURATION
//   mouse down POINT | mouse up [POINT] | mouse move POINT
//                                 the primary mouse button and the pointer
//   click POINT [DURATION]        mouse down, then up after DURATION (default:
//                                 in the next frame)
//   key NAME                      a key pressed in that frame: back, home,
//                                 menu, left, right, up, down, return, enter
//   tilt X Y Z                    the accelerometer reads (X, Y, Z) in units
//                                 of gravity from then on ("tilt 0 0 0": no
//                                 reading)
//   tilt off                      back to the device's own reading
//
// Example:
//     0.5   tap 0 512,384           # a quick tap in the middle
//     1     drag 0 0.5 100,100 300,100 300,300
//     2     tap 1 w:0,120 0.3       # hold a world point for 0.3 s
//     120f  key back
//     3     tilt 0.3 -0.9 -0.2
//
// A line that does not follow the format is an error naming the file and the
// line; nothing of such a script is played.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine {

// A time or a duration: seconds, or frames.
struct ScriptTime {
  bool frames = false;
  double value = 0;
};

struct ScriptPoint {
  bool world = false;
  Vec3 value;
};

struct ScriptEvent {
  enum Kind { Down, Move, Up, Cancel, Tap, Drag, MouseDown, MouseUp, MouseMove, Click, KeyPress, Tilt, TiltOff };
  Kind kind = Down;
  int line = 0;  // in the file, for messages
  ScriptTime at;
  int finger = 0;
  std::vector<ScriptPoint> points;  // none for "up" and "mouse up" without a point
  std::optional<ScriptTime> duration;
  Key key = Key::Back;
  Vec3 tilt;
};

class InputScript {
 public:
  // Parses script text. On a malformed line, returns nothing and sets `error`
  // to "LABEL:LINE: what is wrong".
  static std::optional<InputScript> parse(std::string_view text, std::string_view label, std::string& error);
  // Reads and parses a file; the label of its lines is the path.
  static std::optional<InputScript> load(const std::string& path, std::string& error);

  const std::vector<ScriptEvent>& events() const { return events_; }
  const std::string& label() const { return label_; }

 private:
  std::string label_;
  std::vector<ScriptEvent> events_;
};

// Plays a script into an Input, one call a frame (Input does this).
class InputScriptPlayer {
 public:
  explicit InputScriptPlayer(InputScript script) : script_(std::move(script)), fired_(script_.events().size()) {}
  // Feeds everything due in this frame. `elapsed` is the game time since the
  // script started; the player counts the frames itself.
  void update(Input& input, double elapsed);
  // Every event fired and every tap, click and drag finished.
  bool done() const;

 private:
  struct Activity {  // a tap, click or drag in progress
    const ScriptEvent* event;
    double startTime;
    long startFrame;
    bool began = false;
  };
  bool due(const ScriptTime& t, double elapsed) const;
  double progress(const Activity& a, double elapsed) const;
  bool resolve(Input& input, const ScriptEvent& e, const ScriptPoint& p, Vec2& out) const;
  Vec2 pathPoint(Input& input, const ScriptEvent& e, double fraction, bool& ok) const;
  void fire(Input& input, const ScriptEvent& e, double elapsed);
  bool advance(Input& input, Activity& a, double elapsed);

  InputScript script_;
  std::vector<bool> fired_;
  std::vector<Activity> active_;
  long frame_ = 0;
};

}  // namespace engine
