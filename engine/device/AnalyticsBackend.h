#pragma once
// Where analytics events go. The game hands every event, with its one named
// parameter, to the back-end in use; a back-end may throw on a failed send.
//
// Back-ends:
// - AnalyticsFileBackend (the default): appends one line per event to
//   "analytics.log" in the data folder (engine::io::dataDir()).
// - MemoryAnalyticsBackend: keeps the events in memory; tests use it and can
//   make it fail.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::device {

struct AnalyticsEvent {
  std::string name;
  std::string field;
  std::string value;
  bool operator==(const AnalyticsEvent&) const = default;
};

class AnalyticsBackend {
 public:
  virtual ~AnalyticsBackend() = default;
  // The start-up check of the back-end's own dependencies. `done` is called
  // with true and "available", or false and a status text. May be called
  // before checkDependencies returns.
  virtual void checkDependencies(std::function<void(bool available, const std::string& status)> done) = 0;
  // Touches the back-end's default instance (after a check that reported it available).
  virtual void touchDefaultInstance() {}
  // Logs one event; throws std::exception on failure.
  virtual void logEvent(const std::string& name, const std::string& field, const std::string& value) = 0;
};

// One line per event in the file "analytics.log" of the data folder (the folder
// is read at every event, so a test's data folder takes effect at once).
// Line format: name, field and value separated by tabs; a tab, line break or
// backslash inside a text is written as \t, \n, \r or \\.
class AnalyticsFileBackend : public AnalyticsBackend {
 public:
  static constexpr const char* kFileName = "analytics.log";
  static std::string formatLine(const std::string& name, const std::string& field, const std::string& value);
  // The events of a log's text (lines that do not split in three are skipped).
  static std::vector<AnalyticsEvent> parse(const std::string& text);
  // The events now in the data folder's log; empty when there is none.
  static std::vector<AnalyticsEvent> readLog();

  void checkDependencies(std::function<void(bool, const std::string&)> done) override;
  // Never throws: where the log cannot be written (a read-only data folder)
  // the event is dropped, and the first such event of the back-end says so
  // in one warning.
  void logEvent(const std::string& name, const std::string& field, const std::string& value) override;

 private:
  bool toldCannotWrite_ = false;
};

// Keeps every event sent, in order. failWith makes every later send throw
// std::runtime_error with that text (an empty text: sends succeed again);
// failCheckWith makes the start-up check report that status.
class MemoryAnalyticsBackend : public AnalyticsBackend {
 public:
  std::vector<AnalyticsEvent> events;
  std::string failure;        // non-empty: logEvent throws with it
  std::string checkFailure;   // non-empty: the check reports it as the status
  int touches = 0;            // calls of touchDefaultInstance

  void failWith(std::string message) { failure = std::move(message); }
  void failCheckWith(std::string status) { checkFailure = std::move(status); }
  void checkDependencies(std::function<void(bool, const std::string&)> done) override;
  void touchDefaultInstance() override { ++touches; }
  void logEvent(const std::string& name, const std::string& field, const std::string& value) override;
};

// The back-end in use (process-wide). An AnalyticsFileBackend until another is set;
// setting nullptr restores the file back-end.
AnalyticsBackend& analyticsBackend();
void setAnalyticsBackend(std::shared_ptr<AnalyticsBackend> backend);

}  // namespace engine::device
