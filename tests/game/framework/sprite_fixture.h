#pragma once
// A world over the test content with the texture of the hand-written atlas
// "atlases/sprite-test.plist" drawn at run time into a temporary content root:
// 64 by 64 pixels, y from the top:
//   x 0..9, y 0..9 red and x 10..19, y 0..9 green   (red-green.png)
//   x 24..33, y 0..9 blue and y 10..19 yellow       (rotated.png, stored a quarter turn round)
//   x 0..29, y 32..51 white                          (num-0.png .. num-9.png)
// The temporary root also holds "materials/interface.json" drawing that atlas,
// so the digit displays find their pictures.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/io/Png.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/root/ResourceManager.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"
#include "tests/support/TestWorld.h"

namespace sprite_testing {

inline std::string spriteTexturePng() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
  auto fill = [&](int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Rect rc{x, y, w, h};
    SDL_FillRect(s, &rc, SDL_MapRGBA(s->format, r, g, b, 255));
  };
  fill(0, 0, 10, 10, 255, 0, 0);
  fill(10, 0, 10, 10, 0, 255, 0);
  fill(24, 0, 10, 10, 0, 0, 255);
  fill(24, 10, 10, 10, 255, 255, 0);
  fill(0, 32, 30, 20, 255, 255, 255);
  std::optional<std::string> png = engine::io::encodePng(s);
  SDL_FreeSurface(s);
  return png ? *png : std::string();
}

class SpriteFixture : public ::testing::Test {
 protected:
  SpriteFixture() {
    temp.write("atlases/sprite-test.png", spriteTexturePng());
    temp.write("materials/interface.json",
               R"({"texture": "atlases/sprite-test.png", "atlas": "atlases/sprite-test.plist"})");
    tw = std::make_unique<testing_support::TestWorld>(
        std::vector<std::filesystem::path>{SHELL_TEST_CONTENT_DIR, temp.path()});
  }

  engine::World& world() { return tw->world(); }

  engine::Object* sprite(const std::string& picture, const std::string& name = "spr") {
    return game::ResourceManager::createSprite(world(), "sprite-test", picture, name);
  }

  static game::SpriteTextureMap2D* spr(engine::Object* o) { return o->getComponent<game::SpriteTextureMap2D>(); }
  static engine::Mesh* mesh(engine::Object* o) { return o->getComponent<engine::MeshFilter>()->sharedMesh(); }

  // A headless display of 320 by 240 pixels with a camera showing one world unit a pixel.
  engine::Display& openDisplay() {
    engine::Object* cam = world().createObject("camera");
    cam->setTag("MainCamera");
    cam->setLocalPosition({0, 0, -10});
    cam->addComponent<engine::Camera>()->orthographicSize = 120;
    auto& display = world().service<engine::Display>();
    engine::DisplayOptions options;
    options.headless = true;
    options.width = 320;
    options.height = 240;
    EXPECT_TRUE(display.open(options));
    return display;
  }

  testing_support::TempDir temp;
  std::unique_ptr<testing_support::TestWorld> tw;
};

}  // namespace sprite_testing
