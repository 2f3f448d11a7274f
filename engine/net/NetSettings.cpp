/*
 * Keeps the download settings of the process in one shared object and checks values before they
 * are stored; a refused value leaves the old one standing. Server addresses from the command line
 * and from the JSON file both pass through applyServer(), and a flag lets the command line win
 * whichever of the two comes first.
 */
#include "engine/net/NetSettings.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine::net {
namespace {

// Lowers `text` but not `prefix`, so the prefix must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// Upper limits that keep a typing error in the file from meaning "for ever".
constexpr double kMaxTimeout = 600.0;

}  // namespace

bool isWebAddress(std::string_view address) {
  size_t rest = 0;
  if (startsWithNoCase(address, "http://"))
    rest = 7;
  else if (startsWithNoCase(address, "https://"))
    rest = 8;
  else
    return false;
  return address.size() > rest;
}

NetSettings& NetSettings::global() {
  static NetSettings settings;
  return settings;
}

std::string NetSettings::contentServerPlain() const {
  if (startsWithNoCase(contentServer_, "https://")) return "http://" + contentServer_.substr(8);
  return contentServer_;
}

bool NetSettings::applyServer(std::string_view address, std::string_view source) {
  std::string a(address);
  while (!a.empty() && std::isspace(static_cast<unsigned char>(a.back()))) a.pop_back();
  while (!a.empty() && std::isspace(static_cast<unsigned char>(a.front()))) a.erase(a.begin());
  while (!a.empty() && a.back() == '/') a.pop_back();
  if (a.empty()) {
    contentServer_.clear();
    return true;
  }
  if (!isWebAddress(a)) {
    log::warning("net: content server \"" + a + "\" from " + std::string(source) +
                 " is not an http:// or https:// address; ignored");
    return false;
  }
  contentServer_ = a;
  return true;
}

bool NetSettings::contentDownloads() {
  if (hasContentServer()) return true;
  if (!noServerSaid_) log::info("net: no content server is set; content is not downloaded");
  noServerSaid_ = true;
  return false;
}

void NetSettings::setContentServer(std::string_view address) {
  // Clearing the server drops the flag too, so the file may then supply one; a refused address
  // leaves the flag as it was.
  if (applyServer(address, "the command line")) serverFromCommandLine_ = !contentServer_.empty();
}

// Values out of range are ignored silently, NaN included, as it fails the comparisons.
void NetSettings::setConnectTimeout(double seconds) {
  if (seconds > 0 && seconds <= kMaxTimeout) connectTimeout_ = seconds;
}
void NetSettings::setTotalTimeout(double seconds) {
  if (seconds > 0 && seconds <= kMaxTimeout) totalTimeout_ = seconds;
}
void NetSettings::setMaxBodyBytes(size_t bytes) {
  if (bytes > 0) maxBodyBytes_ = bytes;
}

bool NetSettings::loadFile(const std::filesystem::path& dataFolder) {
  std::filesystem::path path = dataFolder / kFileName;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream buffer;
  buffer << in.rdbuf();
  // The last argument turns exceptions off: broken JSON gives a discarded value, tested below.
  nlohmann::json doc = nlohmann::json::parse(buffer.str(), nullptr, false);
  std::string label = "net: " + path.string() + ": ";
  if (doc.is_discarded() || !doc.is_object()) {
    log::warning(label + "not a JSON object; network settings keep their defaults");
    return false;
  }

  // The range is tested here as well as in the setter, since the setter refuses silently and gives
  // nothing to log.
  auto seconds = [&](const char* key, void (NetSettings::*set)(double), double current) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    if (!it->is_number() || it->get<double>() <= 0 || it->get<double>() > kMaxTimeout) {
      log::warning(label + "\"" + key + "\" must be a number of seconds above 0 and at most 600; keeping " +
                   std::to_string(current));
      return;
    }
    (this->*set)(it->get<double>());
  };
  seconds("connectTimeoutSeconds", &NetSettings::setConnectTimeout, connectTimeout_);
  seconds("totalTimeoutSeconds", &NetSettings::setTotalTimeout, totalTimeout_);

  if (auto it = doc.find("maxBodyBytes"); it != doc.end()) {
    // 16777216 passes; -1 and 16777216.0 do not, as the parser stores them as signed and
    // floating-point numbers.
    if (it->is_number_unsigned() && it->get<uint64_t>() > 0)
      setMaxBodyBytes(static_cast<size_t>(it->get<uint64_t>()));
    else
      log::warning(label + "\"maxBodyBytes\" must be a whole number above 0; keeping " +
                   std::to_string(maxBodyBytes_));
  }

  if (auto it = doc.find("contentServer"); it != doc.end()) {
    if (!it->is_string())
      log::warning(label + "\"contentServer\" must be a text");
    else if (!serverFromCommandLine_)
      applyServer(it->get<std::string>(), path.string());
  }
  // Also true when single values were refused with a warning.
  return true;
}

void NetSettings::reset() { *this = NetSettings(); }

}  // namespace engine::net
