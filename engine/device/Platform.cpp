/*
 * Answers questions about the device and passes requests on to SDL or the world. Opening an
 * address is the one path with several steps: the text is checked first, then goes to the
 * replacement opener if one is set, and otherwise to SDL. The screen-awake flag and the
 * replacement opener are process-wide state.
 */
#include "engine/device/Platform.h"

#include <SDL.h>

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::device {

namespace {
bool screenAwake = false;
std::function<bool(const std::string&)>& urlOpener() {
  static std::function<bool(const std::string&)> opener;
  return opener;
}

// The prefix must be lower case, because only the text's characters are lowered.
bool startsWithNoCase(const std::string& text, const char* prefix) {
  size_t i = 0;
  for (; prefix[i]; ++i) {
    if (i >= text.size()) return false;
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// The text with control characters shown as \xNN, for log lines.
std::string printable(const std::string& text) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) {
    // Bytes from 0x80 up pass unchanged, which keeps UTF-8 readable; a line break becomes \x0a.
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}
}  // namespace

Platform platform() {
#if defined(__ANDROID__)
  return Platform::Android;
#elif defined(__IPHONEOS__)
  return Platform::IPhone;
#else
  return Platform::Desktop;
#endif
}

std::string systemLanguage() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return {};
  std::string language;
  if (locales[0].language) {
    // Copied before SDL_free releases the list the pointer belongs to.
    language = locales[0].language;
    // Some systems give the whole tag ("en-GB") as the language.
    language = language.substr(0, language.find_first_of("-_."));
    for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  SDL_free(locales);
  return language;
}

void keepScreenAwake(bool on) {
  if (on)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
  // Records what was last asked for, not what SDL reports.
  screenAwake = on;
}

bool screenKeptAwake() { return screenAwake; }

void quit(World& world) { world.requestQuit(); }

bool isWebAddress(const std::string& url) {
  size_t schemeLength = 0;
  if (startsWithNoCase(url, "https://"))
    schemeLength = 8;
  else if (startsWithNoCase(url, "http://"))
    schemeLength = 7;
  else
    return false;
  // A host must follow: not empty, not starting with a path, query or fragment.
  if (url.size() <= schemeLength) return false;
  // An address that is only a scheme has been refused above, so this index exists.
  char first = url[schemeLength];
  if (first == '/' || first == '?' || first == '#' || first == '@') return false;
  // The unsigned type matters: as negative chars, UTF-8 bytes would count as below 0x20 and be
  // refused.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

bool openURL(const std::string& url) {
  if (!isWebAddress(url)) {
    log::warning("openURL: refused, not an http or https address: \"" + printable(url) + "\"");
    return false;
  }
  // A replacement opener sees only addresses that passed the check, and its answer is returned
  // without a log line.
  if (urlOpener()) return urlOpener()(url);
  if (SDL_OpenURL(url.c_str()) != 0) {
    log::error("openURL: could not open " + url + ": " + SDL_GetError());
    return false;
  }
  log::info("openURL: " + url);
  return true;
}

void setUrlOpener(std::function<bool(const std::string& url)> opener) {
  urlOpener() = std::move(opener);
}

}  // namespace engine::device
