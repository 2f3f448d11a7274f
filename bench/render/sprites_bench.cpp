// Headless drawing of 2,000 textured sprites from one atlas: the engine's frame
// against a bare loop that hands the same quads straight to SDL_RenderGeometry.
// Figures: per-frame milliseconds and their fraction of a 16.7 ms frame; the
// engine's overhead is the ratio of the two per-frame times.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

constexpr int kSprites = 2000;
constexpr int kCell = 32;            // atlas cell and sprite size in pixels
constexpr int kAtlas = 256;          // 8 by 8 cells
constexpr double kFrameMs = 1000.0 / 60.0;

std::shared_ptr<Texture> makeAtlas() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kAtlas, kAtlas, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < kAtlas; ++y)
    for (int x = 0; x < kAtlas; ++x) {
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
      int cx = x % kCell - kCell / 2, cy = y % kCell - kCell / 2;
      bool inside = cx * cx + cy * cy < (kCell / 2) * (kCell / 2);  // round sprites with clear corners
      p[0] = Uint8(x);
      p[1] = Uint8(y);
      p[2] = Uint8(255 - x);
      p[3] = inside ? 255 : 0;
    }
  return std::make_shared<Texture>("atlas", s);
}

struct Scene {
  World world;
  Display* display;
  std::shared_ptr<Material> material;
  Scene() {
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
    const int cells = kAtlas / kCell;
    for (int i = 0; i < kSprites; ++i) {
      Object* o = world.createObject("sprite");
      o->setLocalPosition({rnd.range(-500.0f, 500.0f), rnd.range(-370.0f, 370.0f), rnd.range(-5.0f, 5.0f)});
      int cell = i % (cells * cells);
      Rect uv{float(cell % cells) / cells, float(cell / cells) / cells, 1.0f / cells, 1.0f / cells};
      o->addComponent<MeshFilter>()->setMesh(Mesh::quad({float(kCell), float(kCell)}, {0.5f, 0.5f}, uv));
      o->addComponent<MeshRenderer>()->setSharedMaterial(material);
    }
  }
};

void report(benchmark::State& state, double seconds) {
  double ms = seconds * 1000.0 / double(state.iterations());
  state.counters["ms_per_frame"] = ms;
  state.counters["fraction_of_16.7ms"] = ms / kFrameMs;
}

double engineMs = 0, bareMs = 0;

void BM_EngineFrame(benchmark::State& state) {
  Scene scene;
  scene.display->drawFrame();
  Uint64 start = SDL_GetPerformanceCounter();
  for (auto _ : state) scene.display->drawFrame();
  double s = double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
  report(state, s);
  engineMs = s * 1000.0 / double(state.iterations());
  if (bareMs > 0) state.counters["overhead_ratio"] = engineMs / bareMs;
}

// order 0: the quad's corners as SDL's software renderer copies fastest (upper
// left first, the shared edge from upper left to lower right); order 1: the
// mesh's own corners and triangles (lower left first), as a naive loop would.
void bareGeometry(benchmark::State& state, int order) {
  Scene scene;
  SDL_Renderer* r = scene.display->renderer();
  SDL_Texture* tex = scene.material->texture->sdl(r);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  // The same quads, projected once, back to front as the engine sorts them.
  struct Quad {
    float depth;
    SDL_Vertex v[4];
  };
  std::vector<Quad> quads;
  CameraView view = CameraView::mainOf(scene.world);
  for (Object* o : scene.world.roots()) {
    auto* mf = o->getComponent<MeshFilter>();
    if (!mf) continue;
    Quad q;
    q.depth = o->position().z;
    Mat4 m = o->worldMatrix();
    for (int i = 0; i < 4; ++i) {
      Vec3 s = view.worldToScreen(m.transformPoint(mf->sharedMesh()->vertices[size_t(i)]));
      Vec2 uv = mf->sharedMesh()->uvs[size_t(i)];
      q.v[i] = SDL_Vertex{{s.x, float(view.screenHeight) - s.y}, {255, 255, 255, 255}, {uv.x, 1 - uv.y}};
    }
    quads.push_back(q);
  }
  std::stable_sort(quads.begin(), quads.end(), [](const Quad& a, const Quad& b) { return a.depth > b.depth; });
  // Mesh corners: 0 lower left, 1 upper left, 2 upper right, 3 lower right.
  const int meshOrder[6] = {0, 1, 2, 0, 2, 3};
  const int fastOrder[6] = {1, 2, 3, 1, 3, 0};
  const int* indices = order == 0 ? fastOrder : meshOrder;
  auto frame = [&] {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (const Quad& q : quads) SDL_RenderGeometry(r, tex, q.v, 4, indices, 6);
    SDL_RenderFlush(r);
  };
  frame();
  Uint64 start = SDL_GetPerformanceCounter();
  for (auto _ : state) frame();
  double s = double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
  report(state, s);
  if (order == 0) bareMs = s * 1000.0 / double(state.iterations());
}

void BM_BareGeometry(benchmark::State& state) { bareGeometry(state, 0); }
void BM_BareGeometryMeshOrder(benchmark::State& state) { bareGeometry(state, 1); }

}  // namespace

// The bare loop runs first so that the engine's run can give the ratio.
BENCHMARK(BM_BareGeometryMeshOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareGeometry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
