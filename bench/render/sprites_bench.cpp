// Headless drawing of N textured sprites from one atlas: the engine's frame
// against a bare loop that hands SDL the same sprites by the fastest path it
// has (a rectangle copy on whole pixels per upright sprite; the same triangles
// for turned ones). The two run side by side in one process, in interleaved
// rounds, timed by the thread's CPU clock, so that the load of the machine
// weighs on both alike.
// Figures: engine_ms and bare_ms per frame, their ratio, the engine's share of
// a 16.7 ms frame, and cpu_us_per_sprite: what the engine adds to the bare loop
// for each sprite.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/GeometryBatch.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

constexpr int kCell = 32;                 // atlas cell and sprite size in pixels
constexpr int kCells = 8;                 // 8 by 8 cells
constexpr int kAtlas = kCells * kCell + 2;  // with a one-texel margin, as the built atlases have
constexpr double kFrameMs = 1000.0 / 60.0;

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::shared_ptr<Texture> makeAtlas() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kAtlas, kAtlas, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < kAtlas; ++y)
    for (int x = 0; x < kAtlas; ++x) {
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
      int cx = (x - 1) % kCell - kCell / 2, cy = (y - 1) % kCell - kCell / 2;
      bool inside = cx * cx + cy * cy < (kCell / 2) * (kCell / 2);  // round sprites with clear corners
      p[0] = Uint8(x);
      p[1] = Uint8(y);
      p[2] = Uint8(255 - x);
      p[3] = inside ? 255 : 0;
    }
  return std::make_shared<Texture>("atlas", s);
}

// The scene of N sprites and the same sprites projected once for the bare loop.
struct Scene {
  World world;
  Display* display;
  std::shared_ptr<Material> material;
  SDL_Texture* texture = nullptr;
  struct Sprite {
    float depth;
    SDL_Vertex v[4];  // upper left, upper right, lower right, lower left
    SDL_Rect src, dst;
  };
  std::vector<Sprite> sprites;

  Scene(int count, bool turned) {
    log::setQuiet(true);
    display = &world.service<Display>();
    DisplayOptions o;
    o.headless = true;
    display->open(o);
    Object* cam = world.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->setLocalPosition({0, 0, -10});
    cam->addComponent<Camera>();
    material = std::make_shared<Material>();
    material->texture = makeAtlas();
    Random rnd(7);
    for (int i = 0; i < count; ++i) {
      Object* s = world.createObject("sprite");
      s->setLocalPosition({rnd.range(-500.0f, 500.0f), rnd.range(-370.0f, 370.0f), rnd.range(-5.0f, 5.0f)});
      if (turned) s->setLocalEulerAngles({0, 0, rnd.range(2.0f, 8.0f)});
      int cell = i % (kCells * kCells);
      Rect uv{float(1 + cell % kCells * kCell) / kAtlas, float(1 + cell / kCells * kCell) / kAtlas,
              float(kCell) / kAtlas, float(kCell) / kAtlas};
      s->addComponent<MeshFilter>()->setMesh(Mesh::quad({float(kCell), float(kCell)}, {0.5f, 0.5f}, uv));
      s->addComponent<MeshRenderer>()->setSharedMaterial(material);
    }
    texture = material->texture->sdl(display->renderer());
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    project();
  }

  void project() {
    CameraView view = CameraView::mainOf(world);
    for (Object* o : world.roots()) {
      auto* mf = o->getComponent<MeshFilter>();
      if (!mf) continue;
      Sprite q;
      q.depth = o->position().z;
      Mat4 m = o->worldMatrix();
      const int corner[4] = {1, 2, 3, 0};  // mesh corners: lower left, upper left, upper right, lower right
      for (int i = 0; i < 4; ++i) {
        const size_t k = size_t(corner[i]);
        Vec3 s = view.worldToScreen(m.transformPoint(mf->sharedMesh()->vertices[k]));
        Vec2 uv = mf->sharedMesh()->uvs[k];
        q.v[i] = SDL_Vertex{{s.x, float(view.screenHeight) - s.y}, {255, 255, 255, 255}, {uv.x, 1 - uv.y}};
      }
      q.src = {int(std::lround(q.v[0].tex_coord.x * kAtlas)), int(std::lround(q.v[0].tex_coord.y * kAtlas)), kCell,
               kCell};
      q.dst = {int(std::lround(q.v[0].position.x)), int(std::lround(q.v[0].position.y)), kCell, kCell};
      sprites.push_back(q);
    }
    std::stable_sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) { return a.depth > b.depth; });
  }

  void bareFrame(bool turned) {
    SDL_Renderer* r = display->renderer();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    static const int order[6] = {0, 1, 2, 0, 2, 3};
    for (const Sprite& q : sprites) {
      if (turned) SDL_RenderGeometry(r, texture, q.v, 4, order, 6);
      else SDL_RenderCopy(r, texture, &q.src, &q.dst);
    }
    SDL_RenderFlush(r);
  }
};

// Args: sprite count, turned (0 or 1).
void BM_SpritesEngineAgainstBare(benchmark::State& state) {
  const int count = int(state.range(0));
  const bool turned = state.range(1) != 0;
  Scene scene(count, turned);
  scene.display->drawFrame();
  scene.bareFrame(turned);
  double engineS = 0, bareS = 0;
  const uint64_t copiesBefore = GeometryBatch::counters().copies;
  for (auto _ : state) {
    double t0 = threadSeconds();
    scene.display->drawFrame();
    double t1 = threadSeconds();
    scene.bareFrame(turned);
    double t2 = threadSeconds();
    engineS += t1 - t0;
    bareS += t2 - t1;
  }
  const double n = double(state.iterations());
  const double engineMs = engineS * 1000 / n, bareMs = bareS * 1000 / n;
  state.counters["engine_ms"] = engineMs;
  state.counters["bare_ms"] = bareMs;
  state.counters["ratio"] = bareMs > 0 ? engineMs / bareMs : 0;
  state.counters["of_frame"] = engineMs / kFrameMs;
  state.counters["cpu_us_per_sprite"] = (engineMs - bareMs) * 1000 / count;
  state.counters["copied"] = double(GeometryBatch::counters().copies - copiesBefore) / n / count;
}

}  // namespace

BENCHMARK(BM_SpritesEngineAgainstBare)
    ->ArgNames({"sprites", "turned"})
    ->ArgsProduct({{500, 2000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

BENCHMARK_MAIN();
