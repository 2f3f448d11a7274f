/*
 * Gives tests a log of events to check what happened and in which order. Each overridden hook
 * appends one "who:what" entry, and entries and indexOf read the log back. Tests may push markers
 * of their own between the entries, and clear the log before the part they check.
 */
#pragma once
// A component that writes each life-cycle call it gets into a shared journal.
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace coretest {

// A static inside an inline function is one object for the whole program, so all test files that
// include this share it.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public engine::Component {
 public:
  std::string label;  // defaults to the object's name
  std::string who() const { return label.empty() ? object().name() : label; }
  void note(const std::string& what) { journal().push_back(who() + ":" + what); }

  void OnCreated() override { note("created"); }
  void OnEnabled() override { note("enabled"); }
  void OnFirstFrame() override { note("first"); }
  void OnFrame() override { note("frame"); }
  void OnDisabled() override { note("disabled"); }
  void OnRemoved() override { note("removed"); }
  void OnAppPause(bool p) override { note(p ? "pause" : "resume"); }
  void OnAppQuit() override { note("quit"); }

  void Ping() { note("ping"); }
  void Say(const std::string& s) { note("say " + s); }
};

// Journal entries that contain `part`, in order.
inline std::vector<std::string> entries(const std::string& part = "") {
  std::vector<std::string> out;
  // Matches any part of an entry, so an empty string returns them all.
  for (const auto& e : journal())
    if (e.find(part) != std::string::npos) out.push_back(e);
  return out;
}

// Takes the whole entry and gives its first position, or -1 if it never came; callers must rule
// out -1 before they compare positions.
inline int indexOf(const std::string& entry) {
  const auto& j = journal();
  for (size_t i = 0; i < j.size(); ++i)
    if (j[i] == entry) return static_cast<int>(i);
  return -1;
}

}  // namespace coretest
