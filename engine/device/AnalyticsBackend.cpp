/*
 * Turns analytics events into tab-separated log lines and back, and holds the one back-end the
 * process sends through. The file back-end escapes the three texts and appends them as a line;
 * reading splits the log first and unescapes each part afterwards, so both directions must change
 * together. The memory back-end collects events in a vector or throws on request. The back-end in
 * use sits in a function-local static, made on first use.
 */
#include "engine/device/AnalyticsBackend.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/Files.h"

namespace engine::device {

namespace {

// Leaves no raw tab or line break in a text, so those in the log can only be separators. The
// backslash is doubled so that a typed backslash followed by t does not read back as a tab.
std::string escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::string unescape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // An escape is consumed as a pair. An unknown one yields its second character, and a lone
    // backslash at the end is kept.
    if (text[i] == '\\' && i + 1 < text.size()) {
      char n = text[++i];
      out += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::shared_ptr<AnalyticsBackend>& current() {
  static std::shared_ptr<AnalyticsBackend> backend = std::make_shared<AnalyticsFileBackend>();
  return backend;
}

}  // namespace

std::string AnalyticsFileBackend::formatLine(const std::string& name, const std::string& field,
                                             const std::string& value) {
  return escape(name) + "\t" + escape(field) + "\t" + escape(value);
}

std::vector<AnalyticsEvent> AnalyticsFileBackend::parse(const std::string& text) {
  std::vector<AnalyticsEvent> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a line break still counts; start then passes the end of the text and
    // stops the loop.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    size_t a = line.find('\t');
    size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    // Needs exactly two tabs. For "a", tab, "b", tab, "c" the tabs are at 1 and 3, which gives the
    // parts at 0, 2 and 4.
    if (b == std::string::npos || line.find('\t', b + 1) != std::string::npos) continue;
    out.push_back({unescape(line.substr(0, a)), unescape(line.substr(a + 1, b - a - 1)), unescape(line.substr(b + 1))});
  }
  return out;
}

std::vector<AnalyticsEvent> AnalyticsFileBackend::readLog() {
  auto text = io::readFile(io::dataDir() / kFileName);
  return text ? parse(*text) : std::vector<AnalyticsEvent>{};
}

void AnalyticsFileBackend::checkDependencies(std::function<void(bool, const std::string&)> done) {
  // Nothing to resolve for a file in the data folder.
  if (done) done(true, "available");
}

void AnalyticsFileBackend::logEvent(const std::string& name, const std::string& field, const std::string& value) {
  const auto path = io::dataDir() / kFileName;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  // Binary mode keeps the line break a single character on Windows too; parse would otherwise
  // leave a carriage return in the value.
  std::ofstream out(path, std::ios::app | std::ios::binary);
  if (out) {
    out << formatLine(name, field, value) << '\n';
    // Flushing here makes a failed write show in the stream's state, which is tested next.
    out.flush();
  }
  if (out || toldCannotWrite_) return;
  toldCannotWrite_ = true;
  log::warning("analytics: " + path.string() + " cannot be written; events are dropped");
}

void MemoryAnalyticsBackend::checkDependencies(std::function<void(bool, const std::string&)> done) {
  if (!done) return;
  if (checkFailure.empty())
    done(true, "available");
  else
    done(false, checkFailure);
}

void MemoryAnalyticsBackend::logEvent(const std::string& name, const std::string& field, const std::string& value) {
  if (!failure.empty()) throw std::runtime_error(failure);
  events.push_back({name, field, value});
}

AnalyticsBackend& analyticsBackend() { return *current(); }

void setAnalyticsBackend(std::shared_ptr<AnalyticsBackend> backend) {
  // Drops this holder's share of the old back-end, so a reference from analyticsBackend() should
  // not be kept across the call.
  current() = backend ? std::move(backend) : std::make_shared<AnalyticsFileBackend>();
}

}  // namespace engine::device
