// Atlas descriptions: reading the hand-written "atlases/sprite-test.plist",
// the process-wide atlas cache and broken descriptions.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/framework/root/ResourceManager.h"
#include "game/framework/sprites/TextureMapPlist.h"
#include "tests/support/TestWorld.h"

using game::ResourceManager;
using game::TextureMapItem;
using game::TextureMapPlist;
using engine::Rect;
using engine::Vec2;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// Gives each test a world over the shell's test content and an atlas cache without leftovers from
// earlier tests.
class AtlasTest : public ::testing::Test {
 protected:
  // The cache belongs to the process and not to the world, so it has to be emptied by hand;
  // otherwise an atlas from an earlier test could be returned.
  AtlasTest() : tw({SHELL_TEST_CONTENT_DIR}) { ResourceManager::Refresh(); }
  // Goes through the cache, so two calls in one test give the same atlas unless Refresh comes
  // between them.
  std::shared_ptr<TextureMapPlist> atlas() { return ResourceManager::getAtlas(tw.world(), "sprite-test"); }
  TestWorld tw;
};

}  // namespace

TEST_F(AtlasTest, ReadsTrimmedRotatedAndSparseEntries) {
  auto a = atlas();
  // A table is the sign that the description was read; a failed read still gives an atlas object,
  // but one without a table.
  ASSERT_NE(a->getHashTable(), nullptr);
  EXPECT_EQ(a->getPlistFileName(), "sprite-test");

  auto trimmed = a->getItem("red-green.png");
  ASSERT_TRUE(trimmed);
  EXPECT_EQ(trimmed->picName, "red-green.png");
  EXPECT_EQ(trimmed->spriteColorRect, (Rect{10, 0, 20, 10}));
  // The offset runs from the centre of the untrimmed picture to the centre of what is left. The 20
  // wide remainder starts at 10, so its centre is at 20, while that of the 30 wide source is at
  // 15: the offset is 5. The height was not trimmed, so it is 0 there.
  EXPECT_EQ(trimmed->spriteOffset, (Vec2{5, 0}));
  EXPECT_EQ(trimmed->spriteSize, (Vec2{20, 10}));
  EXPECT_EQ(trimmed->spriteSourceSize, (Vec2{30, 10}));
  EXPECT_TRUE(trimmed->spriteTrimmed);
  EXPECT_EQ(trimmed->textureRect, (Rect{0, 0, 20, 10}));
  EXPECT_FALSE(trimmed->textureRotated);
  EXPECT_EQ(trimmed->GetTextureSize(), (Vec2{20, 10}));

  // Lying a quarter turn round: the upright size swaps the texture rectangle's sides.
  auto rotated = a->getItem("rotated.png");
  ASSERT_TRUE(rotated);
  EXPECT_TRUE(rotated->textureRotated);
  // The rectangle is given as it lies in the texture, 10 wide and 20 high; turned upright that
  // becomes 20 by 10, the same as the sprite size.
  EXPECT_EQ(rotated->textureRect, (Rect{24, 0, 10, 20}));
  EXPECT_EQ(rotated->GetTextureSize(), (Vec2{20, 10}));
  EXPECT_EQ(rotated->spriteSize, (Vec2{20, 10}));

  // Missing keys read as zero and false.
  auto bare = a->getItem("bare.png");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->spriteOffset, (Vec2{0, 0}));
  EXPECT_EQ(bare->spriteSourceSize, (Vec2{0, 0}));
  EXPECT_FALSE(bare->textureRotated);
  EXPECT_FALSE(bare->spriteTrimmed);
  // The size is given in the description, so the missing keys around it do not disturb it.
  EXPECT_EQ(bare->spriteSize, (Vec2{8, 6}));

  // Half-pixel offsets are kept.
  auto glyph = a->getItem("font-0065.png");
  ASSERT_TRUE(glyph);
  EXPECT_EQ(glyph->spriteOffset, (Vec2{-4.5f, 1.5f}));

  // Every look-up builds its own record.
  EXPECT_NE(a->getItem("red-green.png"), trimmed);
}

// The case and the file extension both count, and an entry whose value is not a dictionary is no
// picture even when its name matches.
TEST_F(AtlasTest, PictureNamesMatchExactlyAndOnlyDictionariesArePictures) {
  auto a = atlas();
  for (const char* name : {"font-0065", "FONT-0065.png", "red-green", "", "not-a-dict.png", "metadata"})
    EXPECT_FALSE(a->getItem(name)) << name;
  EXPECT_FALSE(tw.logs().contains("hashTable == null"));  // a missing picture is not an atlas failure

  // Every dictionary entry of "frames", and nothing else.
  auto items = a->getItemList();
  EXPECT_EQ(items.size(), 15u);
  for (const auto& item : items) EXPECT_NE(item->picName, "not-a-dict.png");
}

TEST_F(AtlasTest, ValueTextsParse) {
  struct Case {
    const char* text;
    Rect rect;
  };
  // Blanks between the parts are ignored, and text without numbers gives zeros instead of an
  // error. In the last case 1e30 and infinity are cut to 65536, -1e300 to -65536, and a value that
  // is not a number becomes 0, so later arithmetic gets finite values.
  const Case cases[] = {
      {"{{1,2},{3,4}}", {1, 2, 3, 4}},
      {"{ { 1.5 , -2 } , { 30 , 40.25 } }", {1.5f, -2, 30, 40.25f}},
      {"{{1,2}}", {1, 2, 0, 0}},  // too few numbers: the rest read as 0
      {"garbage", {0, 0, 0, 0}},
      {"", {0, 0, 0, 0}},
      {"{{1e30,-1e300},{nan,inf}}", {65536, -65536, 0, 65536}},  // held at the largest extent
  };
  for (const Case& c : cases) EXPECT_EQ(TextureMapItem::parseRect(c.text), c.rect) << c.text;
  EXPECT_EQ(TextureMapItem::parsePair("{-4.5,0}"), (Vec2{-4.5f, 0}));
  EXPECT_EQ(TextureMapItem::parsePair("{7}"), (Vec2{7, 0}));
}

TEST_F(AtlasTest, TheCacheKeepsOneAtlasPerNameAndContent) {
  auto first = atlas();
  // Compares pointers: the second request must return the very same object, not an equal one.
  EXPECT_EQ(atlas(), first);
  // The path forms of the name find the same file but are their own entries.
  auto byPath = ResourceManager::getAtlas(tw.world(), "atlases/sprite-test.plist");
  ASSERT_NE(byPath->getHashTable(), nullptr);
  EXPECT_EQ(ResourceManager::getAtlas(tw.world(), "atlases/sprite-test.plist"), byPath);

  // No name: one logged atlas without a table, found again by the next call.
  auto none = ResourceManager::getAtlas(tw.world(), "");
  EXPECT_EQ(none->getHashTable(), nullptr);
  EXPECT_EQ(ResourceManager::getAtlas(tw.world(), ""), none);
  // Two requests but one message: the second was answered from the cache and did not try to read
  // again.
  EXPECT_EQ(tw.logs().count("------ TextureMapPlist: flistFileName == NULL"), 1);
  EXPECT_FALSE(none->getItem("red-green.png"));
  EXPECT_TRUE(tw.logs().contains("--------- TextureMapPlist: getItem: hashTable == null, itemName=red-green.png"));

  // Another world whose content holds a different file of the same name gets its own atlas.
  TempDir other;
  other.write("atlases/sprite-test.plist",
              R"(<plist version="1.0"><dict><key>frames</key><dict><key>only.png</key><dict/></dict></dict></plist>)");
  // Lives alongside the fixture's world, so both files named sprite-test can be asked for at the
  // same time.
  TestWorld tw2({other.path()});
  auto second = ResourceManager::getAtlas(tw2.world(), "sprite-test");
  EXPECT_NE(second, first);
  EXPECT_TRUE(second->getItem("only.png"));
  EXPECT_FALSE(second->getItem("red-green.png"));
  // The first atlas still answers from its own table, so loading the second did not overwrite it.
  EXPECT_TRUE(first->getItem("red-green.png"));

  // Refresh drops everything: the next request reads again.
  ResourceManager::Refresh();
  auto reread = atlas();
  // The old atlas is still held by "first", so its address cannot be reused and different pointers
  // do mean a new object.
  EXPECT_NE(reread, first);
  EXPECT_TRUE(reread->getItem("red-green.png"));
}

TEST_F(AtlasTest, ABrokenDescriptionLogsAndFindsNothing) {
  struct Case {
    const char* what;
    const char* text;  // nullptr: no file at all
    const char* logPart;
  };
  // A case with a log part fails while the description is read and leaves no table. With nullptr
  // the file is a valid property list that lacks a usable "frames" dictionary, which shows only
  // when the entries are asked for.
  const Case cases[] = {
      {"missing", nullptr, "not found"},
      {"not XML", "frames = {}", "not XML"},
      {"not a property list", "<frames/>", "not a property list"},
      {"other version", R"(<plist version="2.0"><dict/></plist>)", "version"},
      {"root is no dictionary", R"(<plist version="1.0"><array/></plist>)", "not a dictionary"},
      {"no frames", R"(<plist version="1.0"><dict><key>metadata</key><dict/></dict></plist>)", nullptr},
      {"frames is no dictionary", R"(<plist version="1.0"><dict><key>frames</key><array/></dict></plist>)", nullptr},
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (c.text) dir.write("atlases/broken.plist", c.text);
    // A world of its own per case: the cache tells atlases apart by content as well as name, so
    // "broken" is read afresh each time.
    TestWorld w({dir.path()});
    auto a = ResourceManager::getAtlas(w.world(), "broken");
    // These two look-ups have to come before the log checks, because they write the messages
    // looked for there.
    EXPECT_FALSE(a->getItem("x.png")) << c.what;
    EXPECT_TRUE(a->getItemList().empty()) << c.what;
    if (c.logPart) {
      EXPECT_EQ(a->getHashTable(), nullptr) << c.what;
      EXPECT_TRUE(w.logs().contains(c.logPart)) << c.what;
      EXPECT_TRUE(w.logs().contains("getItem: hashTable == null, itemName=x.png in plistFileName=broken")) << c.what;
    } else {
      EXPECT_TRUE(w.logs().contains("getItemList: hash == null")) << c.what;
    }
  }
}

// Checks the real atlases, not the hand-written one, so it needs the build folder's content as
// well as the source folder's. It compares each description with the size of its texture instead
// of with fixed numbers.
TEST(AtlasPackTest, TheBuildersAtlasesReadBackConsistently) {
  TestWorld tw({PROJECT_SOURCE_DIR "/content", PROJECT_BINARY_DIR "/content"});
  for (const char* name : {"interface", "font-base"}) {
    auto atlas = ResourceManager::getAtlas(tw.world(), name);
    auto mat = ResourceManager::getMaterial(tw.world(), name);
    ASSERT_TRUE(mat && mat->texture) << name;
    auto items = atlas->getItemList();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(items.empty()) << name;
    const float w = float(mat->texture->width()), h = float(mat->texture->height());
    for (const auto& item : items) {
      const Rect r = item->textureRect;
      // For a rotated picture this holds only if the sides are swapped back, so it checks the
      // rotation flag along with the size.
      EXPECT_EQ(item->GetTextureSize(), item->spriteSize) << name << " " << item->picName;
      // The rectangle must lie wholly inside the texture; touching the right or bottom edge is
      // allowed.
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= w && r.y + r.height <= h) << name << " " << item->picName;
      // Trimming can only take away, so the sprite may be as wide as its source but not wider.
      EXPECT_LE(item->spriteSize.x, item->spriteSourceSize.x) << name << " " << item->picName;
    }
  }
}
