#pragma once
// A headless display over a scratch content folder, with helpers to make
// pictures, materials and quads for pixel checks.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestWorld.h"

namespace render_test {

inline const engine::Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1},
    kBlack{0, 0, 0, 1};

// Writes a PNG whose pixel (x, y from the top) has the colour fn(x, y).
void writePng(const std::filesystem::path& path, int w, int h, const std::function<engine::Color(int, int)>& fn);
// PNG bytes of such a picture.
std::string pngBytes(int w, int h, const std::function<engine::Color(int, int)>& fn);
// For a 64 by 64 picture: red upper left, green upper right, blue lower left, white lower right.
engine::Color quadrants(int x, int y);

class RenderScene {
 public:
  explicit RenderScene(int width = 1024, int height = 768);
  testing_support::TempDir dir;
  testing_support::TestWorld tw;
  engine::World& world() { return tw.world(); }
  engine::Display& display() { return *display_; }
  engine::Object* camera() { return camera_; }

  std::shared_ptr<engine::Material> solid(engine::Color c);
  std::shared_ptr<engine::Material> textured(const std::string& pngName);
  // A quad of the given size centred on its object.
  engine::Object* quad(const std::string& name, engine::Vec3 position, engine::Vec2 size,
                       std::shared_ptr<engine::Material> material, engine::Object* parent = nullptr);
  // Steps one frame (the display draws in it).
  void frame() { tw.step(); }
  // The pixel at world point p (projected through the camera).
  engine::Color atWorld(engine::Vec2 p);
  // The pixel at a screen point, origin bottom left.
  engine::Color atScreen(float x, float y);

 private:
  engine::Display* display_;
  engine::Object* camera_;
};

::testing::AssertionResult near(engine::Color got, engine::Color want, float tolerance = 3.0f / 255.0f);

}  // namespace render_test
