/*
 * Checks that SDL surfaces survive a trip through PNG bytes, and that pictures from outside are
 * refused by size before they are decoded. Surfaces are encoded and decoded in memory, so no
 * picture files are needed. For the size check, small headers are built by hand, which lets a few
 * bytes claim a huge picture. The check and the guarded decoder are run on the same bytes and have
 * to agree, down to the reason they give.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/io/Png.h"

using namespace engine::io;

TEST(IoPng, EncodeDecodeKeepsPixels) {
  SurfacePtr src(SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32));
  ASSERT_TRUE(src);
  auto* px = static_cast<uint32_t*>(src->pixels);
  // Writing through one running index needs rows without padding: 3 pixels of 4 bytes make a
  // 12-byte row. Pixel 5, for example, gets red 200, green 105, blue 7, alpha 250.
  for (int i = 0; i < 6; ++i) px[i] = SDL_MapRGBA(src->format, uint8_t(40 * i), uint8_t(255 - 30 * i), 7, uint8_t(255 - i));

  std::string error;
  auto bytes = encodePng(src.get(), &error);
  ASSERT_TRUE(bytes) << error;
  EXPECT_EQ(bytes->substr(1, 3), "PNG");

  SurfacePtr back = decodePng(*bytes, &error);
  ASSERT_TRUE(back) << error;
  ASSERT_EQ(back->w, 3);
  ASSERT_EQ(back->h, 2);
  // The decoder may return another pixel layout, so the result is converted before whole 32-bit
  // pixels are compared.
  SurfacePtr same(SDL_ConvertSurfaceFormat(back.get(), SDL_PIXELFORMAT_RGBA32, 0));
  ASSERT_TRUE(same);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(same->pixels) + y * same->pitch);
      EXPECT_EQ(row[x], px[y * 3 + x]) << x << "," << y;
    }
}

TEST(IoPng, NotAPictureGivesNothing) {
  std::string error;
  EXPECT_FALSE(decodePng("", &error));
  EXPECT_FALSE(decodePng("\x89PNG\r\n\x1a\n truncated", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(encodePng(nullptr, &error));
}

// The header check that pictures from outside pass before they are decoded.
TEST(IoPng, OutsidePicturesAreMeasuredByTheirHeaderBeforeDecoding) {
  auto headerOf = [](int w, int h) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    return encodePng(s.get()).value_or("");
  };
  // PNG stores its numbers with the highest byte first: 30000 becomes the bytes 00 00 75 30.
  auto bigEndian = [](uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16 & 0xff), char(v >> 8 & 0xff), char(v & 0xff)};
  };
  // A header that says w by h, of a picture with no pixels at all.
  auto claimed = [&](uint32_t w, uint32_t h) {
    // The explicit length 5 keeps the zero bytes, at which a plain literal would end. The whole is
    // 33 bytes, so cutting it at 20 leaves the width but loses the height.
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + "IHDR" + bigEndian(w) + bigEndian(h) +
           std::string("\x08\x06\0\0\0", 5) + bigEndian(0);
  };
  struct Case {
    const char* what;
    std::string bytes;
    bool fits;
    const char* why;
  } cases[] = {
      {"2048 by 2048", headerOf(2048, 2048), true, ""},
      {"1 by 2048", headerOf(1, 2048), true, ""},
      {"2049 wide", headerOf(2049, 1), false, "2049 by 1 pixels, more than the 2048 by 2048 allowed"},
      {"30000 by 30000 claimed", claimed(30000, 30000), false, "30000 by 30000 pixels"},
      {"the largest width a header holds", claimed(0xffffffffu, 1), false, "4294967295 by 1 pixels"},
      {"no width", claimed(0, 10), false, "not a PNG picture"},
      {"cut inside the header", claimed(10, 10).substr(0, 20), false, "not a PNG picture"},
      {"another format", "GIF89a" + std::string(40, '\0'), false, "not a PNG picture"},
      {"nothing", "", false, "no picture data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    EXPECT_EQ(outsidePictureFits(c.bytes, &why), c.fits);
    // For pictures that fit, the expected part is empty and is found in whatever text there is.
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    std::string error;
    SurfacePtr decoded = decodeOutsidePng(c.bytes, &error);
    EXPECT_EQ(bool(decoded), c.fits) << error;
    if (!c.fits) {
      EXPECT_EQ(error, why);
    }
  }
  ASSERT_TRUE(readPngSize(headerOf(3, 5)));
  EXPECT_EQ(readPngSize(headerOf(3, 5))->width, 3u);
  EXPECT_EQ(readPngSize(headerOf(3, 5))->height, 5u);
}
