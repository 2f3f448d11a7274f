#pragma once
// What the game asks of the device it runs on: the platform, the system
// language, keeping the screen awake, quitting and opening web addresses.
#include <functional>
#include <string>

namespace engine {
class World;
}

namespace engine::device {

enum class Platform { Desktop, Android, IPhone };

// The platform this build runs on; a desktop counts as neither phone platform.
Platform platform();
inline bool isAndroid() { return platform() == Platform::Android; }
inline bool isIPhone() { return platform() == Platform::IPhone; }

// The language of the system's first preferred locale, lower case ("ru", "en");
// empty when the system names none.
std::string systemLanguage();

// Keeps the screen from dimming and sleeping (true) or lets it sleep again.
void keepScreenAwake(bool on);
bool screenKeptAwake();

// Asks the world to quit at the end of its frame.
void quit(World& world);

// True for an http or https address with a host and no blanks or control characters.
bool isWebAddress(const std::string& url);
// Opens an http or https address with the system's URL opener (never a shell);
// anything else is logged and refused. True when the opener accepted it.
bool openURL(const std::string& url);
// Replaces the system's URL opener (tests, headless runs); an empty function restores it.
void setUrlOpener(std::function<bool(const std::string& url)> opener);

}  // namespace engine::device
