/*
 * Keeps pending reminders and a badge number in memory, mirrors them to a JSON file, and supplies
 * the local clock. The file is loaded once at initialisation; from then on memory leads and each
 * change rewrites the whole file from it. Initialise before the first change, or that change
 * overwrites the stored reminders. The back-end in use and the pinned clock are process-wide
 * function-local statics.
 */
#include "engine/device/NotificationBackend.h"

#include <ctime>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/Files.h"

namespace engine::device {

using Json = nlohmann::json;

namespace {

std::shared_ptr<NotificationBackend>& current() {
  static std::shared_ptr<NotificationBackend> backend = std::make_shared<NotificationFileBackend>();
  return backend;
}

std::function<LocalTime()>& pinnedClock() {
  static std::function<LocalTime()> clock;
  return clock;
}

std::filesystem::path filePath() { return io::dataDir() / NotificationFileBackend::kFileName; }

// The reminders of a stored document; false when it is not one.
bool readDocument(const std::string& text, std::vector<ScheduledNotification>& out, int& badge) {
  // With exceptions switched off, malformed JSON comes back as a discarded value. The value()
  // calls below still throw when a key exists with the wrong type, so callers need a catch as well
  // as the false result.
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  badge = doc.value("badge", 0);
  const Json& list = doc.contains("notifications") ? doc["notifications"] : Json::array();
  if (!list.is_array()) return false;
  for (const Json& n : list) {
    // Reminders read before the bad entry are already in out, so on false the caller must discard
    // them.
    if (!n.is_object()) return false;
    ScheduledNotification s;
    s.delay = n.value("delay", 0LL);
    s.title = n.value("title", std::string());
    s.text = n.value("text", std::string());
    s.id = n.value("id", 0);
    s.badge = n.value("badge", 0);
    out.push_back(std::move(s));
  }
  return true;
}

}  // namespace

bool NotificationFileBackend::initialize() {
  // Tested before refuseInit, which therefore has no effect on a service that has already started.
  if (initialized_) return true;
  if (refuseInit) return false;
  pending_.clear();
  badge_ = 0;
  if (auto text = io::readFile(filePath())) {
    // Reading into locals means a document that fails halfway leaves the list empty and the badge
    // at 0.
    std::vector<ScheduledNotification> stored;
    int badge = 0;
    try {
      if (readDocument(*text, stored, badge)) {
        pending_ = std::move(stored);
        badge_ = badge;
      } else {
        log::warning(std::string(kFileName) + " is not a reminder list; starting with none");
      }
    } catch (const std::exception& e) {
      log::warning(std::string(kFileName) + " could not be read (" + e.what() + "); starting with none");
    }
  }
  // Set after a broken file too; that file stays on disk until the next change replaces it.
  initialized_ = true;
  return true;
}

void NotificationFileBackend::schedule(const ScheduledNotification& notification) {
  pending_.push_back(notification);
  write();
}

void NotificationFileBackend::cancelAll() {
  pending_.clear();
  write();
}

void NotificationFileBackend::setBadgeNumber(int number) {
  badge_ = number;
  write();
}

void NotificationFileBackend::write() const {
  // An explicit array makes an empty list be stored as [] and not as null, which readDocument
  // would reject.
  Json list = Json::array();
  for (const auto& n : pending_)
    list.push_back({{"delay", n.delay}, {"title", n.title}, {"text", n.text}, {"id", n.id}, {"badge", n.badge}});
  Json doc = {{"badge", badge_}, {"notifications", list}};
  std::string error;
  // The error text stays empty when the folder itself fails, since the write is then not tried.
  // The change remains in memory, and the next one writes the full state again.
  if (!io::ensureDataDir() || !io::writeFileAtomic(filePath(), doc.dump(2) + "\n", &error))
    log::error(std::string("could not write ") + kFileName + (error.empty() ? "" : ": " + error));
}

std::vector<ScheduledNotification> NotificationFileBackend::readFile(int* badge) {
  std::vector<ScheduledNotification> out;
  int b = 0;
  if (auto text = io::readFile(filePath())) {
    try {
      if (!readDocument(*text, out, b)) out.clear();
    } catch (const std::exception&) {
      out.clear();
      b = 0;
    }
  }
  if (badge) *badge = b;
  return out;
}

NotificationBackend& notificationBackend() { return *current(); }

void setNotificationBackend(std::shared_ptr<NotificationBackend> backend) {
  current() = backend ? std::move(backend) : std::make_shared<NotificationFileBackend>();
}

LocalTime localNow() {
  if (pinnedClock()) return pinnedClock()();
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // tm counts years from 1900 and months from 0, so 124 and 2 mean March 2024.
  return makeLocalTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

void setLocalClock(std::function<LocalTime()> clock) { pinnedClock() = std::move(clock); }

LocalTime makeLocalTime(int year, int month, int day, int hour, int minute, int second) {
  using namespace std::chrono;
  // The month must be 1 to 12. A day past the month's end rolls over: April 31 becomes May 1.
  local_days d{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
               std::chrono::day{static_cast<unsigned>(day)}};
  return LocalTime{d} + hours{hour} + minutes{minute} + seconds{second};
}

std::string formatLocalTime(LocalTime t) {
  using namespace std::chrono;
  // Rounds down to midnight, before 1970 too, so the remainder is 0 to 86399 seconds. A remainder
  // of 25689 splits into 07:08:09.
  auto d = floor<days>(t);
  year_month_day ymd{d};
  hh_mm_ss hms{t - d};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                static_cast<int>(hms.seconds().count()));
  return buf;
}

}  // namespace engine::device
