/*
 * Sends each line to the living captures first and then, if level and quiet setting allow, to
 * standard error. Captures register themselves in a shared list on construction and leave it on
 * destruction, so write needs no knowledge of who listens. One-time warnings pass through a set of
 * texts already seen.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace engine::log {
namespace {
std::vector<Capture*>& captures() {
  // Built on first use, so logging during the static initialisation of another source file finds a
  // ready list.
  static std::vector<Capture*> list;
  return list;
}
Level g_printLevel = Level::Info;
bool g_quiet = false;
}  // namespace

void write(Level level, std::string_view text) {
  for (Capture* c : captures()) c->entries_.push_back({level, std::string(text)});
  if (g_quiet || level < g_printLevel) return;
  const char* prefix = "";
  if (level == Level::Warning) prefix = "warning: ";
  if (level == Level::Error) prefix = "error: ";
  // A string_view need not end in a null character, so its length is passed along.
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

namespace {
// The transparent std::less<> lets find take a string_view without building a string.
std::set<std::string, std::less<>>& warnedOnce() {
  static std::set<std::string, std::less<>> seen;
  return seen;
}
}  // namespace

void warningOnce(std::string_view text) {
  auto& seen = warnedOnce();
  if (seen.find(text) != seen.end()) return;
  seen.emplace(text);
  warning(text);
}

void forgetWarningsOnce() { warnedOnce().clear(); }

void setPrintLevel(Level level) { g_printLevel = level; }
void setQuiet(bool quiet) { g_quiet = quiet; }

Capture::Capture() { captures().push_back(this); }
Capture::~Capture() {
  auto& list = captures();
  // Removes by value, so captures may end in any order.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

int Capture::count(std::string_view part) const {
  // Counts lines, not occurrences: a line holding the part twice adds one.
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [&](const Entry& e) { return e.text.find(part) != std::string::npos; }));
}
int Capture::count(Level level) const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.level == level; }));
}
std::string Capture::all() const {
  std::string out;
  for (const auto& e : entries_) {
    out += e.text;
    out += '\n';
  }
  return out;
}

}  // namespace engine::log
