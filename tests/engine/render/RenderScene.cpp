/*
 * Builds small scenes on a headless display and reads the drawn pixels back for comparison.
 * Pictures start as functions from pixel to colour, which are painted into an SDL surface and
 * saved as PNG. A material, plain or with a texture loaded by name, goes onto a quad in front of
 * the tagged main camera that the constructor sets up. Reading goes the other way: a world point
 * is projected by that camera to the screen, then turned into a display pixel, and near compares
 * the result with a tolerance.
 */
#include "tests/engine/render/RenderScene.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <SDL.h>
#include <SDL_image.h>

namespace render_test {

using namespace engine;

namespace {
// The caller owns the returned surface and must free it.
SDL_Surface* makeSurface(int w, int h, const std::function<Color(int, int)>& fn) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color c = fn(x, y);
      // Rows are stepped by pitch, not by w * 4, because SDL may pad them.
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
      // Rounding keeps 0.5 at 128 where truncating would give 127. Channels must lie in 0 to 1, as
      // larger values wrap in the byte.
      p[0] = Uint8(std::lround(c.r * 255));
      p[1] = Uint8(std::lround(c.g * 255));
      p[2] = Uint8(std::lround(c.b * 255));
      p[3] = Uint8(std::lround(c.a * 255));
    }
  return s;
}
}  // namespace

void writePng(const std::filesystem::path& path, int w, int h, const std::function<Color(int, int)>& fn) {
  std::filesystem::create_directories(path.parent_path());
  SDL_Surface* s = makeSurface(w, h, fn);
  IMG_SavePNG(s, path.string().c_str());
  SDL_FreeSurface(s);
}

std::string pngBytes(int w, int h, const std::function<Color(int, int)>& fn) {
  testing_support::TempDir tmp;
  writePng(tmp.path() / "p.png", w, h, fn);
  std::ifstream in(tmp.path() / "p.png", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Made for a 64 x 64 picture, with y counted down from the top row, so red is top left.
Color quadrants(int x, int y) {
  if (y < 32) return x < 32 ? kRed : kGreen;
  return x < 32 ? kBlue : kWhite;
}

RenderScene::RenderScene(int width, int height) : tw({dir.path()}) {
  display_ = &world().service<Display>();
  DisplayOptions o;
  o.headless = true;
  o.width = width;
  o.height = height;
  display_->open(o);
  camera_ = world().createObject("Main Camera");
  camera_->setTag("MainCamera");
  camera_->setLocalPosition({0, 0, -10});
  camera_->addComponent<Camera>();
}

std::shared_ptr<Material> RenderScene::solid(Color c) {
  auto m = std::make_shared<Material>();
  m->color = c;
  return m;
}

std::shared_ptr<Material> RenderScene::textured(const std::string& pngName) {
  auto m = std::make_shared<Material>();
  m->textureName = pngName;
  m->texture = world().service<Textures>().load(pngName);
  return m;
}

Object* RenderScene::quad(const std::string& name, Vec3 position, Vec2 size, std::shared_ptr<Material> material,
                          Object* parent) {
  Object* o = world().createObject(name, parent);
  o->setLocalPosition(position);
  o->addComponent<MeshFilter>()->setMesh(Mesh::quad(size));
  o->addComponent<MeshRenderer>()->setSharedMaterial(std::move(material));
  return o;
}

Color RenderScene::atScreen(float x, float y) {
  // Screen y counts up from the bottom but pixel rows count down from the top: at height 100, y =
  // 0.5 reads row 99.
  return display_->pixel(int(std::floor(x)), display_->height() - 1 - int(std::floor(y)));
}

Color RenderScene::atWorld(Vec2 p) {
  // The point is taken on the z = 0 plane, 10 in front of the camera's starting place.
  Vec3 s = camera_->getComponent<Camera>()->worldToScreen({p.x, p.y, 0});
  return atScreen(s.x, s.y);
}

::testing::AssertionResult near(Color got, Color want, float tol) {
  if (std::fabs(got.r - want.r) <= tol && std::fabs(got.g - want.g) <= tol && std::fabs(got.b - want.b) <= tol &&
      std::fabs(got.a - want.a) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ", " << got.a
                                       << "), want (" << want.r << ", " << want.g << ", " << want.b << ", " << want.a
                                       << ")";
}

}  // namespace render_test
