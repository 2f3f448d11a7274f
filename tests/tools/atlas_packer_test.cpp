// The atlas packer run as the build runs it, its output read back with the
// test's own reader.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "AtlasReader.h"
#include "tests/support/TestWorld.h"

namespace {

using tools_test::Frame;
using tools_test::Picture;
namespace fs = std::filesystem;

// A picture whose visible pixels all differ, inside transparent borders.
Picture picture(int w, int h, int x0, int y0, int vw, int vh) {
  Picture p;
  p.width = w;
  p.height = h;
  p.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
  for (int y = y0; y < y0 + vh; ++y)
    for (int x = x0; x < x0 + vw; ++x) {
      std::uint8_t* px = p.at(x, y);
      px[0] = static_cast<std::uint8_t>(x * 7 + 3);
      px[1] = static_cast<std::uint8_t>(y * 5 + 11);
      px[2] = static_cast<std::uint8_t>((x * y) % 251);
      px[3] = static_cast<std::uint8_t>(128 + (x + y) % 128);
    }
  return p;
}

int pack(const fs::path& dir, const std::vector<std::string>& inputs, std::string& output,
         const std::string& extra = "") {
  std::string cmd = tools_test::quoted(ATLAS_PACKER) + " " + extra + " " + tools_test::quoted((dir / "out.png").string()) +
                    " " + tools_test::quoted((dir / "out.plist").string());
  for (const std::string& in : inputs) cmd += " " + tools_test::quoted(in);
  return tools_test::run(cmd, output);
}

// Packs with the default padding and reads the atlas back.
void packAndRead(const fs::path& dir, const std::vector<std::string>& paths,
                 std::optional<std::map<std::string, Frame>>& frames, std::optional<Picture>& texture) {
  std::string output, error;
  ASSERT_EQ(pack(dir, paths, output), 0) << output;
  frames = tools_test::readAtlas(dir / "out.plist", error);
  ASSERT_TRUE(frames) << error;
  texture = tools_test::readPng(dir / "out.png");
  ASSERT_TRUE(texture);
}

struct Input {
  std::string name;
  Picture picture;
  int visible[4];  // x, y, w, h of the visible part
};

TEST(AtlasPacker, EveryPictureReadsBackWithItsRectangleOffsetAndSizes) {
  testing_support::TempDir dir;
  // A long thin pair that fits the smallest texture only when one of them is
  // turned, an odd trim that gives a half-pixel offset, a picture visible only
  // at its corners (nothing to trim), one pixel, and a fully transparent one.
  std::vector<Input> inputs = {
      {"tall.png", picture(20, 120, 0, 0, 20, 120), {0, 0, 20, 120}},
      {"wide.png", picture(120, 20, 0, 0, 120, 20), {0, 0, 120, 20}},
      {"trimmed.png", picture(40, 30, 5, 3, 21, 10), {5, 3, 21, 10}},
      {"dot.png", picture(1, 1, 0, 0, 1, 1), {0, 0, 1, 1}},
      {"clear.png", picture(8, 6, 0, 0, 0, 0), {0, 0, 8, 6}},
  };
  Picture corners = picture(16, 12, 0, 0, 0, 0);
  for (auto [x, y] : {std::pair{0, 0}, {15, 0}, {0, 11}, {15, 11}}) corners.at(x, y)[3] = 200;
  inputs.push_back({"corners.png", corners, {0, 0, 16, 12}});

  std::vector<std::string> paths;
  for (const Input& in : inputs) {
    paths.push_back((dir.path() / in.name).string());
    ASSERT_TRUE(tools_test::writePng(paths.back(), in.picture));
  }
  std::string output;
  ASSERT_EQ(pack(dir.path(), paths, output, "--padding 2"), 0) << output;

  std::string error;
  auto frames = tools_test::readAtlas(dir.path() / "out.plist", error);
  ASSERT_TRUE(frames) << error;
  auto texture = tools_test::readPng(dir.path() / "out.png");
  ASSERT_TRUE(texture);
  ASSERT_EQ(frames->size(), inputs.size());

  bool anyRotated = false;
  for (const Input& in : inputs) {
    SCOPED_TRACE(in.name);
    ASSERT_TRUE(frames->count(in.name));
    const Frame& f = frames->at(in.name);
    EXPECT_EQ(f.sourceSize[0], in.picture.width);
    EXPECT_EQ(f.sourceSize[1], in.picture.height);
    EXPECT_EQ(f.size[0], in.visible[2]);
    EXPECT_EQ(f.size[1], in.visible[3]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f.colorRect[i], in.visible[i]);
    EXPECT_EQ(f.trimmed, in.visible[2] != in.picture.width || in.visible[3] != in.picture.height);
    // The stored part's centre relative to the picture's centre, y upward.
    EXPECT_DOUBLE_EQ(f.offset[0], in.visible[0] + in.visible[2] / 2.0 - in.picture.width / 2.0);
    EXPECT_DOUBLE_EQ(f.offset[1], in.picture.height / 2.0 - in.visible[1] - in.visible[3] / 2.0);
    // The rectangle holds the part as it lies: turned ones with width and height swapped.
    EXPECT_EQ(f.rect[2], f.rotated ? f.size[1] : f.size[0]);
    EXPECT_EQ(f.rect[3], f.rotated ? f.size[0] : f.size[1]);
    EXPECT_GE(f.rect[0], 0);
    EXPECT_GE(f.rect[1], 0);
    EXPECT_LE(f.rect[0] + f.rect[2], texture->width);
    EXPECT_LE(f.rect[1] + f.rect[3], texture->height);
    anyRotated = anyRotated || f.rotated;

    const Picture back = tools_test::rebuild(*texture, f);
    ASSERT_EQ(back.width, in.picture.width);
    ASSERT_EQ(back.height, in.picture.height);
    int wrong = 0;
    for (int y = 0; y < back.height; ++y)
      for (int x = 0; x < back.width; ++x) {
        const std::uint8_t *a = back.at(x, y), *b = in.picture.at(x, y);
        const bool same = b[3] == 0 ? a[3] == 0 : std::equal(a, a + 4, b);
        if (!same) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << "pixels that differ from the input picture";
  }
  EXPECT_TRUE(frames->at("trimmed.png").trimmed);
  EXPECT_DOUBLE_EQ(frames->at("trimmed.png").offset[0], -4.5);
  EXPECT_TRUE(anyRotated) << "the thin pair packs tighter with one of them turned";

  // Neighbours keep the padding between them, so filtering never reads a neighbour.
  for (auto a = frames->begin(); a != frames->end(); ++a)
    for (auto b = std::next(a); b != frames->end(); ++b) {
      const double* r = a->second.rect;
      const double* s = b->second.rect;
      const double gapX = std::max(s[0] - (r[0] + r[2]), r[0] - (s[0] + s[2]));
      const double gapY = std::max(s[1] - (r[1] + r[3]), r[1] - (s[1] + s[3]));
      EXPECT_GE(std::max(gapX, gapY), 2) << a->first << " and " << b->first;
    }
  // The texture is cut to what its parts use, keeping the padding at every
  // edge: no part touches the edge, and nothing lies beyond the padding.
  double right = 0, bottom = 0;
  for (const auto& [name, f] : *frames) {
    EXPECT_GE(std::min(f.rect[0], f.rect[1]), 2) << name;
    right = std::max(right, f.rect[0] + f.rect[2]);
    bottom = std::max(bottom, f.rect[1] + f.rect[3]);
  }
  EXPECT_EQ(texture->width, int(right) + 2);
  EXPECT_EQ(texture->height, int(bottom) + 2);
}

TEST(AtlasPacker, EdgesBlendWithTheirOwnColourAndNeverWithANeighbour) {
  testing_support::TempDir dir;
  // Two solid pictures of different colours with transparent borders.
  std::vector<std::string> paths;
  const std::uint8_t colours[2][3] = {{250, 20, 20}, {20, 20, 250}};
  for (int i = 0; i < 2; ++i) {
    Picture p = picture(12, 12, 0, 0, 0, 0);
    for (int y = 3; y < 9; ++y)
      for (int x = 3; x < 9; ++x) {
        std::copy(colours[i], colours[i] + 3, p.at(x, y));
        p.at(x, y)[3] = 255;
      }
    paths.push_back((dir.path() / ("solid-" + std::to_string(i) + ".png")).string());
    ASSERT_TRUE(tools_test::writePng(paths.back(), p));
  }
  std::optional<std::map<std::string, Frame>> frames;
  std::optional<Picture> texture;
  packAndRead(dir.path(), paths, frames, texture);
  if (HasFatalFailure()) return;
  for (int i = 0; i < 2; ++i) {
    const Frame& f = frames->at("solid-" + std::to_string(i) + ".png");
    SCOPED_TRACE(i);
    const int x0 = static_cast<int>(f.rect[0]), y0 = static_cast<int>(f.rect[1]);
    const int x1 = x0 + static_cast<int>(f.rect[2]) - 1, y1 = y0 + static_cast<int>(f.rect[3]) - 1;
    // The ring just outside the rectangle: transparent, in the picture's colour.
    for (int x = x0 - 1; x <= x1 + 1; ++x)
      for (int y : {y0 - 1, y1 + 1}) {
        const std::uint8_t* px = texture->at(x, y);
        EXPECT_EQ(px[3], 0);
        EXPECT_TRUE(std::equal(colours[i], colours[i] + 3, px)) << x << "," << y;
      }
  }
}

TEST(AtlasPacker, APictureFilledToItsBorderRepeatsItsEdgePixelsAroundIt) {
  // A backdrop opaque to its border, next to a picture that gets trimmed: the
  // ring round the backdrop's part holds its own edge pixels, opaque, so
  // filtering at its edge does not fade it; the trimmed part's ring stays clear.
  testing_support::TempDir dir;
  const Picture full = picture(10, 8, 0, 0, 10, 8);
  const Picture trimmed = picture(10, 8, 2, 2, 5, 4);
  std::vector<std::string> paths = {(dir.path() / "full.png").string(), (dir.path() / "trimmed.png").string()};
  ASSERT_TRUE(tools_test::writePng(paths[0], full));
  ASSERT_TRUE(tools_test::writePng(paths[1], trimmed));
  std::optional<std::map<std::string, Frame>> frames;
  std::optional<Picture> texture;
  packAndRead(dir.path(), paths, frames, texture);
  if (HasFatalFailure()) return;

  for (const char* name : {"full.png", "trimmed.png"}) {
    SCOPED_TRACE(name);
    const Frame& f = frames->at(name);
    const int vx = f.colorRect[0], vy = f.colorRect[1], vh = f.colorRect[3];
    const bool isFull = std::string(name) == "full.png";
    const int rx = static_cast<int>(f.rect[0]), ry = static_cast<int>(f.rect[1]);
    const int rw = static_cast<int>(f.rect[2]), rh = static_cast<int>(f.rect[3]);
    int opaqueRing = 0, ringPixels = 0;
    for (int y = ry - 1; y <= ry + rh; ++y)
      for (int x = rx - 1; x <= rx + rw; ++x) {
        if (x >= rx && x < rx + rw && y >= ry && y < ry + rh) continue;
        ++ringPixels;
        opaqueRing += texture->at(x, y)[3] != 0;
      }
    EXPECT_EQ(opaqueRing, isFull ? ringPixels : 0);
    if (isFull && !f.rotated) {
      // The pixel left of the first column repeats the first column.
      for (int y = 0; y < vh; ++y)
        EXPECT_TRUE(std::equal(full.at(vx, vy + y), full.at(vx, vy + y) + 4, texture->at(rx - 1, ry + y))) << y;
    }
  }
}

TEST(AtlasPacker, NamesThePictureItCannotUse) {
  testing_support::TempDir dir;
  const fs::path junk = dir.write("junk.png", "this is no picture");
  const fs::path good = dir.path() / "a" / "same.png";
  const fs::path twin = dir.path() / "b" / "same.png";
  fs::create_directories(good.parent_path());
  fs::create_directories(twin.parent_path());
  ASSERT_TRUE(tools_test::writePng(good, picture(4, 4, 0, 0, 4, 4)));
  ASSERT_TRUE(tools_test::writePng(twin, picture(4, 4, 0, 0, 4, 4)));

  const struct {
    const char* what;
    std::vector<std::string> inputs;
    std::string mention;
  } cases[] = {
      {"not a picture", {good.string(), junk.string()}, junk.string()},
      {"missing file", {(dir.path() / "missing.png").string()}, "missing.png"},
      {"one name twice", {good.string(), twin.string()}, "same.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string output;
    EXPECT_NE(pack(dir.path(), c.inputs, output), 0);
    EXPECT_NE(output.find(c.mention), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(dir.path() / "out.plist"));
  }
}

}  // namespace
