// Property lists and atlas frames: the bytes as the measuring atlas of a
// bitmap font, read by the atlas code and laid out as a text.
#include <fstream>

#include "engine/core/World.h"
#include "engine/io/PropertyList.h"
#include "game/framework/sprites/FONT.h"
#include "game/framework/root/ResourceManager.h"
#include "game/framework/sprites/TextureMapPlist.h"
#include "tests/fuzz/FuzzSupport.h"

// Takes one input through two routes: the bytes are parsed straight into an atlas, then written
// out as a font's plist and found by name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  const std::filesystem::path& dir = fuzz::scratch();
  // Built once and kept for later inputs. The folder must exist first, because it is the world's
  // content root.
  static engine::World world(engine::Content({dir}));
  const std::string_view bytes = fuzz::text(data, size);

  std::string why;
  engine::io::PlistValue root = engine::io::parsePropertyList(bytes, &why);
  game::TextureMapPlist atlas;
  // A root of another kind leaves the atlas empty, so the item loop below still runs on it.
  if (root.isDict()) atlas.hashTable = std::move(root);
  for (const auto& item : atlas.getItemList()) (void)item->ToString();

  std::filesystem::create_directories(dir / "fonts");
  {
    // The inner block ends the stream's life, so the bytes are flushed and the file closed before
    // the font code looks for it.
    std::ofstream out(dir / "fonts" / "fuzz-font.plist", std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  game::ResourceManager::Refresh();
  // Without this reset and the refresh above, the list kept from an earlier input could be
  // measured in place of the new file.
  game::FONT::baseMapList.reset();
  (void)game::FONT::getSpaceSize(world, 45, "fuzz-font", game::FONT::SIZE_BASE);
  if (engine::Object* text = game::FONT::getText(world, 45, "fuzz-font", "fuzz-font", game::FONT::Align::CENTER,
                                                 game::FONT::VAlign::MIDDLE, game::FONT::SIZE_BASE, "Iab 12\ncd"))
    world.destroy(text);
  return 0;
}
