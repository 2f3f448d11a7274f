#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/io/Png.h"

using namespace engine::io;

TEST(IoPng, EncodeDecodeKeepsPixels) {
  SurfacePtr src(SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32));
  ASSERT_TRUE(src);
  auto* px = static_cast<uint32_t*>(src->pixels);
  for (int i = 0; i < 6; ++i) px[i] = SDL_MapRGBA(src->format, uint8_t(40 * i), uint8_t(255 - 30 * i), 7, uint8_t(255 - i));

  std::string error;
  auto bytes = encodePng(src.get(), &error);
  ASSERT_TRUE(bytes) << error;
  EXPECT_EQ(bytes->substr(1, 3), "PNG");

  SurfacePtr back = decodePng(*bytes, &error);
  ASSERT_TRUE(back) << error;
  ASSERT_EQ(back->w, 3);
  ASSERT_EQ(back->h, 2);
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
