// The other-apps list (a download or the device copy) and its icon cache:
// the bytes as a list, the icon file names it makes, and as an icon picture.
#include "engine/io/Png.h"
#include "game/services/screens/OtherApps.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  const std::filesystem::path& dir = fuzz::scratch();
  const std::string_view bytes = fuzz::text(data, size);
  if (auto list = game::OtherApps::ReadList(bytes)) {
    if (list->size() > game::OtherApps::kMaxApps) __builtin_trap();
    for (const auto& app : list->apps.value_or(std::vector<game::RecordAppsData>{})) {
      const std::string icon = app.icon_url.value_or("");
      (void)game::OtherApps::IconAddress(icon);
      const std::string path = game::OtherApps::IconPath(app);
      // Every icon file stays inside the data folder.
      if (!path.empty() && std::filesystem::path(path).lexically_normal().string().rfind(dir.string(), 0) != 0)
        __builtin_trap();
    }
  }
  // Outside pictures are decoded only within the size the header check allows.
  if (bytes.substr(0, 4) == "\x89PNG") (void)engine::io::decodeOutsidePng(bytes);
  return 0;
}
