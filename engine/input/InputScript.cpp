/*
 * Turns a text of timed commands into a list of input events and plays that list back through the
 * injection calls of Input. Parsing goes line by line and gives up at the first bad one, with a
 * message that names label and line. For playback, update() runs once per frame: it counts the
 * frame, advances the taps, clicks and drags still in progress, then fires the events that have
 * come due. A gesture in progress holds a pointer to its event in the script, so the event list
 * must not change or move while playing.
 */
#include "engine/input/InputScript.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kMaxFinger = 99;
constexpr double kTimeSlack = 1e-6;  // fixed steps add up to a hair under a round time

// Accepts a string only if strtod consumes it to the end: "1.5x" stops at the x and fails, and so
// does "abc". Infinities, NaN and numbers too large for a double are refused, so later arithmetic
// can rely on finite values. `out` is untouched on failure.
bool toNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (*end || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// A trailing f means a count of frames, anything else means seconds: "90f" gives {true, 90} and
// "1.5" gives {false, 1.5}. Frame counts take plain digits, at most nine, so "1.5f" and "-3f"
// fail.
bool toTime(const std::string& s, ScriptTime& out) {
  if (!s.empty() && s.back() == 'f') {
    std::string n = s.substr(0, s.size() - 1);
    if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos || n.size() > 9) return false;
    out = {true, std::strtod(n.c_str(), nullptr)};
    return true;
  }
  double v = 0;
  if (!toNumber(s, v) || v < 0) return false;
  out = {false, v};
  return true;
}

bool toPoint(const std::string& s, ScriptPoint& out) {
  std::string body = s;
  // rfind with position 0 tests just the start of the string, so this is a prefix check.
  out.world = body.rfind("w:", 0) == 0;
  if (out.world) body = body.substr(2);
  std::vector<std::string> parts;
  std::stringstream ss(body);
  std::string part;
  while (std::getline(ss, part, ',')) parts.push_back(part);
  // getline yields no last empty part after a trailing comma, so "10,20," would otherwise pass as
  // two good numbers.
  if (!body.empty() && body.back() == ',') return false;
  size_t most = out.world ? 3 : 2;
  if (parts.size() < 2 || parts.size() > most) return false;
  // A world point given as w:X,Y keeps z at 0.
  double v[3] = {0, 0, 0};
  for (size_t i = 0; i < parts.size(); ++i)
    if (!toNumber(parts[i], v[i])) return false;
  out.value = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
  return true;
}

bool toFinger(const std::string& s, int& out) {
  // The limit of two digits also keeps atoi clear of overflow.
  if (s.empty() || s.size() > 2 || s.find_first_not_of("0123456789") != std::string::npos) return false;
  out = std::atoi(s.c_str());
  return out <= kMaxFinger;
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// Parses the words of one line (time first) into `e`; an empty result is success.
std::string parseLine(const std::vector<std::string>& w, ScriptEvent& e) {
  // Needs at least one word in `w`; parse() skips blank lines before calling.
  if (!toTime(w[0], e.at)) return "bad time " + inQuotes(w[0]) + " (seconds like 1.5, or frames like 90f)";
  if (w.size() < 2) return "a command is missing after the time";
  const std::string& cmd = w[1];
  std::vector<std::string> args(w.begin() + 2, w.end());
  auto count = [&](size_t least, size_t most) -> std::string {
    if (args.size() < least) return cmd + ": too few arguments";
    if (args.size() > most) return cmd + ": too many arguments";
    return {};
  };
  auto finger = [&](const std::string& s) -> std::string {
    return toFinger(s, e.finger) ? std::string() : "bad finger " + inQuotes(s) + " (a whole number from 0 to 99)";
  };
  // Appends to the event, so the points of a drag end up in the order they were written.
  auto point = [&](const std::string& s) -> std::string {
    ScriptPoint p;
    if (!toPoint(s, p)) return "bad point " + inQuotes(s) + " (X,Y in screen pixels, or w:X,Y[,Z] in the world)";
    e.points.push_back(p);
    return {};
  };
  auto duration = [&](const std::string& s) -> std::string {
    ScriptTime t;
    if (!toTime(s, t)) return "bad duration " + inQuotes(s) + " (seconds like 0.5, or frames like 30f)";
    e.duration = t;
    return {};
  };
  std::string err;
  // Runs the checks in order and stops at the first message. The steps are lambdas so that nothing
  // in them is evaluated early: the count check must come first, because the later steps index
  // `args` without looking at its size.
  auto first = [&](std::initializer_list<std::function<std::string()>> steps) {
    for (auto& step : steps) {
      std::string m = step();
      if (!m.empty()) return m;
    }
    return std::string();
  };

  if (cmd == "down" || cmd == "move") {
    e.kind = cmd == "down" ? ScriptEvent::Down : ScriptEvent::Move;
    return first({[&] { return count(2, 2); }, [&] { return finger(args[0]); }, [&] { return point(args[1]); }});
  }
  if (cmd == "up") {
    e.kind = ScriptEvent::Up;
    return first({[&] { return count(1, 2); }, [&] { return finger(args[0]); },
                  [&] { return args.size() > 1 ? point(args[1]) : std::string(); }});
  }
  if (cmd == "cancel") {
    e.kind = ScriptEvent::Cancel;
    return first({[&] { return count(1, 1); }, [&] { return finger(args[0]); }});
  }
  if (cmd == "tap") {
    e.kind = ScriptEvent::Tap;
    return first({[&] { return count(2, 3); }, [&] { return finger(args[0]); }, [&] { return point(args[1]); },
                  [&] { return args.size() > 2 ? duration(args[2]) : std::string(); }});
  }
  if (cmd == "drag") {
    // For example "2 drag 0 0.5 100,100 300,100" has the minimum of four arguments; each further
    // one is another point on the path.
    e.kind = ScriptEvent::Drag;
    err = first({[&] { return args.size() < 4 ? cmd + ": needs a finger, a duration and at least two points"
                                              : std::string(); },
                 [&] { return finger(args[0]); }, [&] { return duration(args[1]); }});
    if (!err.empty()) return err;
    for (size_t i = 2; i < args.size(); ++i)
      if (std::string m = point(args[i]); !m.empty()) return m;
    return {};
  }
  if (cmd == "mouse") {
    if (args.empty()) return "mouse: expected down, up or move";
    // Copied, because the erase below shifts the arguments down. From there on args[0] is the
    // point, and the counts leave out the sub-command.
    const std::string sub = args[0];
    args.erase(args.begin());
    if (sub == "down" || sub == "move") {
      e.kind = sub == "down" ? ScriptEvent::MouseDown : ScriptEvent::MouseMove;
      return first({[&] { return count(1, 1); }, [&] { return point(args[0]); }});
    }
    if (sub == "up") {
      e.kind = ScriptEvent::MouseUp;
      return first({[&] { return count(0, 1); }, [&] { return args.empty() ? std::string() : point(args[0]); }});
    }
    return "mouse: expected down, up or move, got " + inQuotes(sub);
  }
  if (cmd == "click") {
    e.kind = ScriptEvent::Click;
    return first({[&] { return count(1, 2); }, [&] { return point(args[0]); },
                  [&] { return args.size() > 1 ? duration(args[1]) : std::string(); }});
  }
  if (cmd == "key") {
    e.kind = ScriptEvent::KeyPress;
    return first({[&] { return count(1, 1); },
                  [&] {
                    return keyFromName(args[0], e.key)
                               ? std::string()
                               : "unknown key " + inQuotes(args[0]) +
                                     " (back, home, menu, left, right, up, down, return, enter)";
                  }});
  }
  if (cmd == "tilt") {
    if (args.size() == 1 && args[0] == "off") {
      e.kind = ScriptEvent::TiltOff;
      return {};
    }
    e.kind = ScriptEvent::Tilt;
    if (args.size() != 3) return "tilt: expected X Y Z, or off";
    double v[3];
    for (int i = 0; i < 3; ++i)
      if (!toNumber(args[i], v[i])) return "tilt: bad number " + inQuotes(args[i]);
    e.tilt = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
    return {};
  }
  return "unknown command " + inQuotes(cmd);
}

}  // namespace

// On success `error` is emptied and the events stay in file order, not sorted by time. A text with
// no commands gives a valid, empty script.
std::optional<InputScript> InputScript::parse(std::string_view text, std::string_view label, std::string& error) {
  InputScript script;
  script.label_ = std::string(label);
  std::string all(text);
  std::stringstream lines(all);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Counted before blank and comment lines are skipped, so messages give the line as an editor
    // shows it.
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::vector<std::string> words;
    std::stringstream ws(line);
    // Splitting on whitespace also drops the carriage return that Windows line ends leave behind,
    // which matters since load() reads in binary mode.
    for (std::string w; ws >> w;) words.push_back(w);
    if (words.empty()) continue;
    ScriptEvent e;
    e.line = number;
    std::string message = parseLine(words, e);
    if (!message.empty()) {
      error = script.label_ + ":" + std::to_string(number) + ": " + message;
      return std::nullopt;
    }
    script.events_.push_back(std::move(e));
  }
  error.clear();
  return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot read the input script";
    return std::nullopt;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return parse(buffer.str(), path, error);
}

// ---- Playback -----------------------------------------------------------------

bool InputScriptPlayer::due(const ScriptTime& t, double elapsed) const {
  // The slack lets a time of 1.5 count as reached at 1.4999995 elapsed seconds; without it the
  // event would slip a whole frame. Frame counts are exact and need none.
  return t.frames ? static_cast<double>(frame_) >= t.value : elapsed >= t.value - kTimeSlack;
}

// The share of the duration that has passed: 30f started in frame 10 gives 0.5 in frame 25. It can
// exceed 1, so callers test for 1 or more. A missing or zero duration is finished at once.
double InputScriptPlayer::progress(const Activity& a, double elapsed) const {
  const ScriptTime d = a.event->duration.value_or(ScriptTime{});
  if (d.value <= 0) return 1;
  double p = d.frames ? static_cast<double>(frame_ - a.startFrame) / d.value : (elapsed - a.startTime) / d.value;
  // Within the slack of a round time counts as there.
  if (!d.frames && elapsed - a.startTime >= d.value - kTimeSlack) p = 1;
  return p;
}

bool InputScriptPlayer::resolve(Input& input, const ScriptEvent& e, const ScriptPoint& p, Vec2& out) const {
  if (!p.world) {
    out = p.value.xy();
    return true;
  }
  if (input.worldToScreen(p.value, out)) return true;
  log::warningOnce("input script " + script_.label() + ":" + std::to_string(e.line) +
                   ": a world point needs a camera; the event is skipped");
  return false;
}

// Example: the points (0,0), (100,0), (100,300) have a length of 400. A fraction of 0.5 wants 200;
// the first leg uses up 100, and the remaining 100 of the second leg's 300 gives (100,100). World
// points are converted again on each call. Needs at least one point.
Vec2 InputScriptPlayer::pathPoint(Input& input, const ScriptEvent& e, double fraction, bool& ok) const {
  // Even speed along the path: by length, not by the number of points.
  std::vector<Vec2> pts;
  for (const ScriptPoint& p : e.points) {
    Vec2 s;
    if (!resolve(input, e, p, s)) {
      ok = false;
      return {};
    }
    pts.push_back(s);
  }
  ok = true;
  double total = 0;
  for (size_t i = 1; i < pts.size(); ++i) total += (pts[i] - pts[i - 1]).length();
  if (fraction >= 1 || total <= 0) return pts.back();
  double want = std::max(0.0, fraction) * total;
  for (size_t i = 1; i < pts.size(); ++i) {
    double seg = (pts[i] - pts[i - 1]).length();
    // The test for a positive length avoids dividing by zero where a point is repeated.
    if (want <= seg && seg > 0) return pts[i - 1] + (pts[i] - pts[i - 1]) * static_cast<float>(want / seg);
    want -= seg;
  }
  return pts.back();
}

void InputScriptPlayer::fire(Input& input, const ScriptEvent& e, double elapsed) {
  Vec2 p;
  // Fills `p` and tells whether it can be used; when a point cannot be resolved, the event injects
  // nothing.
  auto at = [&](size_t i) { return i < e.points.size() && resolve(input, e, e.points[i], p); };
  switch (e.kind) {
    case ScriptEvent::Down:
      if (at(0)) input.fingerDown(e.finger, p);
      break;
    case ScriptEvent::Move:
      if (at(0)) input.fingerMove(e.finger, p);
      break;
    case ScriptEvent::Up:
      if (e.points.empty()) input.fingerUp(e.finger);
      else if (at(0)) input.fingerUp(e.finger, p);
      break;
    case ScriptEvent::Cancel:
      input.fingerCancel(e.finger);
      break;
    case ScriptEvent::MouseDown:
      if (at(0)) input.mouseDown(p);
      break;
    case ScriptEvent::MouseUp:
      if (e.points.empty()) input.mouseUp();
      else if (at(0)) input.mouseUp(p);
      break;
    case ScriptEvent::MouseMove:
      if (at(0)) input.mouseMove(p);
      break;
    case ScriptEvent::KeyPress:
      input.pressKey(e.key);
      break;
    case ScriptEvent::Tilt:
      input.setTilt(e.tilt);
      break;
    case ScriptEvent::TiltOff:
      input.clearTilt();
      break;
    case ScriptEvent::Tap:
    case ScriptEvent::Click:
    case ScriptEvent::Drag: {
      // The first step runs right away, so the press belongs to the frame in which the event came
      // due. A gesture without a duration ends here too and never enters `active_`.
      Activity a{&e, elapsed, frame_};
      if (!advance(input, a, elapsed)) active_.push_back(a);
      break;
    }
  }
}

// One frame of a tap, click or drag; true when it has finished.
bool InputScriptPlayer::advance(Input& input, Activity& a, double elapsed) {
  const ScriptEvent& e = *a.event;
  bool mouse = e.kind == ScriptEvent::Click;
  if (!a.began) {
    Vec2 start;
    // Returning true ends the gesture before any press was made, so no lift is owed.
    if (!resolve(input, e, e.points.front(), start)) return true;
    if (mouse) input.mouseDown(start);
    else input.fingerDown(e.finger, start);
    a.began = true;
  }
  double f = progress(a, elapsed);
  if (e.kind == ScriptEvent::Drag) {
    bool ok = false;
    Vec2 p = pathPoint(input, e, f, ok);
    // The finger is already down, so the gesture is kept and tried again next frame.
    if (!ok) return false;
    if (f >= 1) {
      input.fingerUp(e.finger, p);
      return true;
    }
    // No move in the frame of the press, where the finger is still at the start of the path.
    if (frame_ > a.startFrame) input.fingerMove(e.finger, p);
    return false;
  }
  if (f < 1) return false;
  // A lift queued in the frame of its press shows in the next frame.
  if (mouse) input.mouseUp();
  else input.fingerUp(e.finger);
  return true;
}

// Running gestures advance before new events fire, so a finger lifted in this frame can be pressed
// again by an event of the same frame, in that order. It also keeps a gesture started below from
// being advanced twice in one frame.
void InputScriptPlayer::update(Input& input, double elapsed) {
  ++frame_;
  for (size_t i = 0; i < active_.size();) {
    // After an erase the next gesture sits at index i, so i stays.
    if (advance(input, active_[i], elapsed)) active_.erase(active_.begin() + static_cast<long>(i));
    else ++i;
  }
  const auto& events = script_.events();
  // The whole list is scanned because it is not sorted by time. Several events due in one frame
  // fire in file order.
  for (size_t i = 0; i < events.size(); ++i) {
    if (fired_[i] || !due(events[i].at, elapsed)) continue;
    // Set before firing, so an event whose point cannot be resolved is not tried again.
    fired_[i] = true;
    fire(input, events[i], elapsed);
  }
}

// Finished once each event has fired and no gesture is waiting for its lift; true from the start
// for an empty script.
bool InputScriptPlayer::done() const {
  if (!active_.empty()) return false;
  for (bool f : fired_)
    if (!f) return false;
  return true;
}

}  // namespace engine
