// Opening the display: a window where a video driver works, the in-memory
// target otherwise, reading frames back from either, and a playing movie over
// the frame.
#include <cstdlib>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "tests/engine/render/RenderScene.h"

using namespace engine;
using namespace render_test;

namespace {

// Restores an environment variable when it goes.
struct EnvVar {
  std::string name, old;
  bool had;
  EnvVar(const char* n, const char* value) : name(n) {
    const char* o = std::getenv(n);
    had = o != nullptr;
    if (had) old = o;
    setenv(n, value, 1);
  }
  ~EnvVar() {
    if (had) setenv(name.c_str(), old.c_str(), 1);
    else unsetenv(name.c_str());
  }
};

void drawRedSquare(World& world) {
  Object* q = world.createObject("q");
  q->addComponent<MeshFilter>()->setMesh(Mesh::quad({100, 100}));
  auto m = std::make_shared<Material>();
  m->color = kRed;
  q->addComponent<MeshRenderer>()->setSharedMaterial(m);
}

TEST(Display, WindowDrawsAndReadsTheFrameBack) {
  EnvVar driver("SDL_VIDEODRIVER", "dummy");
  testing_support::TestWorld tw(std::vector<std::filesystem::path>{});
  Display& d = tw->service<Display>();
  DisplayOptions o;
  o.width = 320;
  o.height = 240;
  ASSERT_TRUE(d.open(o));
  ASSERT_FALSE(d.headless());
  ASSERT_NE(d.window(), nullptr);
  EXPECT_EQ(d.width(), 320);
  drawRedSquare(tw.world());
  tw.step();
  EXPECT_EQ(d.frameCount(), 1);
  // 100 units of a 768-unit high view on 240 pixels: about 31 pixels around the centre.
  EXPECT_TRUE(near(d.pixel(160, 120), kRed));
  EXPECT_TRUE(near(d.pixel(10, 10), kBlack));
  d.close();
  EXPECT_EQ(d.window(), nullptr);
}

TEST(Display, NoWorkingVideoDriverFallsBackToHeadless) {
  EnvVar driver("SDL_VIDEODRIVER", "no-such-driver");
  testing_support::TestWorld tw(std::vector<std::filesystem::path>{});
  Display& d = tw->service<Display>();
  DisplayOptions o;
  o.width = 200;
  o.height = 100;
  ASSERT_TRUE(d.open(o));
  EXPECT_TRUE(d.headless());
  EXPECT_EQ(d.window(), nullptr);
  EXPECT_TRUE(tw.logs().contains("drawing headless"));
  drawRedSquare(tw.world());
  tw.step();
  EXPECT_TRUE(near(d.pixel(100, 50), kRed));
  EXPECT_EQ(d.pixel(-1, 0), (Color{0, 0, 0, 0})) << "outside the frame";
}

TEST(Display, ScreenshotShowsTheLastFrame) {
  RenderScene scene(320, 240);
  scene.quad("red", {0, 0, 0}, {100, 100}, scene.solid(kRed));
  scene.frame();
  auto path = scene.dir.path() / "shot.png";
  ASSERT_TRUE(scene.display().saveScreenshot(path.string()));
  auto shot = scene.world().service<Textures>().load("shot.png");
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width(), 320);
  ASSERT_EQ(shot->height(), 240);
  auto rgb = [&](int x, int y) {
    Uint8 r, g, b, a;
    const auto* p = static_cast<const Uint8*>(shot->pixels()->pixels) + y * shot->pixels()->pitch + x * 4;
    SDL_GetRGBA(*reinterpret_cast<const Uint32*>(p), shot->pixels()->format, &r, &g, &b, &a);
    return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  };
  EXPECT_TRUE(near(rgb(160, 120), kRed));
  EXPECT_TRUE(near(rgb(5, 5), kBlack));
  EXPECT_FALSE(scene.display().saveScreenshot((scene.dir.path() / "no/such/folder/x.png").string()));
  EXPECT_TRUE(scene.tw.logs().contains("could not be written"));
}

TEST(Display, HeadlessCanDrawOnlyWhenAPictureIsTaken) {
  testing_support::TestWorld tw(std::vector<std::filesystem::path>{});
  Display& d = tw->service<Display>();
  DisplayOptions o;
  o.headless = true;
  o.width = 200;
  o.height = 100;
  o.drawOnlyWhenCaptured = true;
  ASSERT_TRUE(d.open(o));
  drawRedSquare(tw.world());
  tw.step(3);
  EXPECT_EQ(d.frameCount(), 0) << "no frame drawn while nobody looks";
  EXPECT_TRUE(near(d.pixel(100, 50), kRed));
  EXPECT_EQ(d.frameCount(), 1);
  // The picture is of the world as it is now, not of the last frame drawn.
  tw.world().destroy(tw.world().find("q"));
  tw.step();
  EXPECT_TRUE(near(d.pixel(100, 50), kBlack));
  // The option is for the in-memory target only: a window draws every frame.
  EnvVar driver("SDL_VIDEODRIVER", "dummy");
  o.headless = false;
  ASSERT_TRUE(d.open(o));
  ASSERT_FALSE(d.headless());
  tw.step(2);
  EXPECT_EQ(d.frameCount(), 2);
}

TEST(Display, APlayingMovieCoversTheFrameOnWhiteFillingItKeepingItsShape) {
  testing_support::TestWorld tw(std::vector<std::filesystem::path>{});
  Display& d = tw->service<Display>();
  DisplayOptions o;
  o.headless = true;
  o.width = 200;
  o.height = 100;
  o.drawOnlyWhenCaptured = true;
  ASSERT_TRUE(d.open(o));
  drawRedSquare(tw.world());
  VideoSink& movie = d.movieScreen();
  movie.beginMovie(2, 2);
  EXPECT_TRUE(near(d.pixel(100, 50), kWhite)) << "white until the first picture";
  // A square picture, green left and blue right, in rows padded past their pixels.
  const uint8_t g[4] = {0, 255, 0, 255}, b[4] = {0, 0, 255, 255}, pad[4] = {255, 0, 0, 255};
  std::vector<uint8_t> rgba;
  for (int row = 0; row < 2; ++row)
    for (const uint8_t* px : {g, b, pad}) rgba.insert(rgba.end(), px, px + 4);
  movie.showFrame({.width = 2, .height = 2, .stride = 12, .rgba = rgba.data(), .time = 0});
  rgba.assign(rgba.size(), 0);  // the picture is only valid during the call
  // 200 by 200 on the 200 by 100 screen: the top and bottom are cut off, no white anywhere.
  for (int y : {2, 50, 97}) {
    EXPECT_TRUE(near(d.pixel(10, y), kGreen)) << y;
    EXPECT_TRUE(near(d.pixel(190, y), kBlue)) << y;
  }
  // A new in-memory target of another shape shows the same picture, filled
  // anew (its two columns blend towards the middle of the screen).
  d.resize(100, 200);
  EXPECT_TRUE(near(d.pixel(5, 100), kGreen, 0.1f));
  EXPECT_TRUE(near(d.pixel(95, 100), kBlue, 0.1f));
  EXPECT_TRUE(near(d.pixel(5, 3), kGreen, 0.1f)) << "no white band";
  movie.endMovie();
  EXPECT_TRUE(near(d.pixel(50, 100), kRed)) << "the game again";
}

TEST(Display, ScreenshotWithoutAnOpenDisplayFails) {
  testing_support::TestWorld tw(std::vector<std::filesystem::path>{});
  EXPECT_FALSE(tw->service<Display>().saveScreenshot("/tmp/never.png"));
  EXPECT_TRUE(tw.logs().contains("no display is open"));
}

}  // namespace
