#pragma once
// The engine's debug log: free text lines to standard error, capturable in tests.
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct Entry {
  Level level;
  std::string text;
};

void write(Level level, std::string_view text);
inline void debug(std::string_view text) { write(Level::Debug, text); }
inline void info(std::string_view text) { write(Level::Info, text); }
inline void warning(std::string_view text) { write(Level::Warning, text); }
inline void error(std::string_view text) { write(Level::Error, text); }

// Writes a warning the first time `text` is seen in this run, nothing after.
void warningOnce(std::string_view text);
// Forgets which texts warningOnce has already written (tests start afresh).
void forgetWarningsOnce();

// Lines below this level are not printed (they still reach captures).
void setPrintLevel(Level level);
// Silences printing to standard error (captures still see every line).
void setQuiet(bool quiet);

// Collects every line written while it lives; nests.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  const std::vector<Entry>& entries() const { return entries_; }
  bool contains(std::string_view part) const { return count(part) > 0; }
  int count(std::string_view part) const;
  int count(Level level) const;
  void clear() { entries_.clear(); }
  std::string all() const;

 private:
  friend void write(Level, std::string_view);
  std::vector<Entry> entries_;
};

}  // namespace engine::log
