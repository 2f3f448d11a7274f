// Golden-pixel checks of small scenes drawn headless (1024 by 768, one world
// unit per pixel, the camera on the z axis looking towards +z).
#include <gtest/gtest.h>

#include "tests/engine/render/RenderScene.h"

using namespace engine;
using namespace render_test;

namespace {

// Follows a picture all the way from disk to the screen: the scene names the material "quads",
// which is found as materials/quads.json, and that file names the texture within the same scratch
// folder.
TEST(Draw, TexturedQuadFromAMaterialFileLandsWhereTheCameraPutsIt) {
  RenderScene scene;
  writePng(scene.dir.path() / "textures/quads.png", 64, 64, quadrants);
  scene.dir.write("materials/quads.json", R"({"texture": "textures/quads.png", "color": [1, 1, 1, 1], "blend": "alpha"})");
  auto roots = scene.tw.load(R"({"objects": [{"name": "q", "position": [100, 50, 0],
      "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer", "material": "quads"}]}]})");
  ASSERT_EQ(roots.size(), 1u);
  // The scene text gives the MeshFilter no mesh, so one is set before the frame is drawn.
  roots[0]->getComponent<MeshFilter>()->setMesh(Mesh::quad({200, 200}));
  scene.frame();

  // The quad covers x 0..200 and y -50..150; the picture's top row is up.
  EXPECT_TRUE(near(scene.atWorld({50, 100}), kRed));
  EXPECT_TRUE(near(scene.atWorld({150, 100}), kGreen));
  EXPECT_TRUE(near(scene.atWorld({50, 0}), kBlue));
  EXPECT_TRUE(near(scene.atWorld({150, 0}), kWhite));
  // The last three probes lie 10 units beyond the left, right and top edges.
  EXPECT_TRUE(near(scene.atWorld({-10, 50}), kBlack));
  EXPECT_TRUE(near(scene.atWorld({210, 50}), kBlack));
  EXPECT_TRUE(near(scene.atWorld({100, 160}), kBlack));
  // Pixel rows count from the top: world y 100 is row 768 - (384 + 100) - 1.
  EXPECT_TRUE(near(scene.display().pixel(512 + 50, 768 - 484 - 1), kRed));
}

// The colours are those expected on the screen after the pose is applied, not the picture's own
// corners. The probe height varies because a tilt shortens the quad.
struct Pose {
  const char* name;
  Vec3 euler;
  Vec3 scale;
  float probeY;                       // probes at (+-50, +-probeY)
  Color upperLeft, upperRight, lowerLeft, lowerRight;
};

class Poses : public ::testing::TestWithParam<Pose> {};

// A negative scale or a half turn about y shows the quad from behind, and it must still be drawn,
// with its picture mirrored.
TEST_P(Poses, FlipsAndRotationsDrawThroughTheWorldMatrix) {
  const Pose p = GetParam();
  RenderScene scene;
  writePng(scene.dir.path() / "quads.png", 64, 64, quadrants);
  Object* q = scene.quad("q", {0, 0, 0}, {200, 200}, scene.textured("quads.png"));
  q->setLocalEulerAngles(p.euler);
  q->setLocalScale(p.scale);
  scene.frame();
  EXPECT_TRUE(near(scene.atWorld({-50, p.probeY}), p.upperLeft)) << p.name;
  EXPECT_TRUE(near(scene.atWorld({50, p.probeY}), p.upperRight)) << p.name;
  EXPECT_TRUE(near(scene.atWorld({-50, -p.probeY}), p.lowerLeft)) << p.name;
  EXPECT_TRUE(near(scene.atWorld({50, -p.probeY}), p.lowerRight)) << p.name;
}

// A positive turn about z is anticlockwise, so the picture's upper right corner (green) arrives at
// the upper left. The 60 degree tilt halves the height, cos 60 being 0.5: the top edge comes down
// from 100 to 50, and the probes move to 25 to stay in the middle of each quarter.
INSTANTIATE_TEST_SUITE_P(
    Quad, Poses,
    ::testing::Values(Pose{"upright", {0, 0, 0}, {1, 1, 1}, 50, kRed, kGreen, kBlue, kWhite},
                      Pose{"flipped in x", {0, 0, 0}, {-1, 1, 1}, 50, kGreen, kRed, kWhite, kBlue},
                      Pose{"flipped in y", {0, 0, 0}, {1, -1, 1}, 50, kBlue, kWhite, kRed, kGreen},
                      Pose{"quarter turn about z", {0, 0, 90}, {1, 1, 1}, 50, kGreen, kWhite, kRed, kBlue},
                      Pose{"half turn about y", {0, 180, 0}, {1, 1, 1}, 50, kGreen, kRed, kWhite, kBlue},
                      Pose{"tilted 60 about x", {60, 0, 0}, {1, 1, 1}, 25, kRed, kGreen, kBlue, kWhite}));

// A large picture drawn far larger than the screen, upright and turned: the
// software rasteriser once read past its pixels (stripes of other pictures)
// or crashed on such triangles.
TEST(Draw, ALargePictureFarBeyondTheScreenDrawsItsOwnPixels) {
  struct Case {
    const char* name;
    float turn, scale;
    Color upperLeft, upperRight, lowerLeft, lowerRight;
  };
  // At twelve times the quad is 12288 units wide and only its middle 1024 are on the screen, so
  // its corners lie far outside.
  const Case cases[] = {{"full screen", 0, 1, kRed, kGreen, kBlue, kWhite},
                        {"twelve times", 0, 12, kRed, kGreen, kBlue, kWhite},
                        {"quarter turn, four times", 90, 4, kGreen, kWhite, kRed, kBlue}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderScene scene;
    // The pattern is defined for 64 by 64, so dividing by 16 spreads it over 1024: columns 0 to
    // 511 become 0 to 31, the left half.
    writePng(scene.dir.path() / "big.png", 1024, 1024, [](int x, int y) { return quadrants(x / 16, y / 16); });
    Object* q = scene.quad("q", {0, 0, 0}, {1024, 1024}, scene.textured("big.png"));
    q->setLocalEulerAngles({0, 0, c.turn});
    q->setLocalScale({c.scale, c.scale, 1});
    scene.frame();
    // 300 units from the centre is on the screen, where the half height is 384, and inside the
    // quad even at scale 1, so the same probes serve every case.
    EXPECT_TRUE(near(scene.atWorld({-300, 300}), c.upperLeft));
    EXPECT_TRUE(near(scene.atWorld({300, 300}), c.upperRight));
    EXPECT_TRUE(near(scene.atWorld({-300, -300}), c.lowerLeft));
    EXPECT_TRUE(near(scene.atWorld({300, -300}), c.lowerRight));
  }
}

// A large picture, as the menus' panels are: the parts the software path cuts
// it into must close up, with no line of what lies behind showing through and
// no step in its border, whether its corners lie on whole pixels or between.
TEST(Draw, ALargePictureDrawsWithoutSeamsOrSteps) {
  struct Case {
    const char* name;
    Vec3 position, scale;
  };
  // The fractions put edges between pixels: 690 * 0.86 is 593.4 wide, centred a quarter unit off.
  const Case cases[] = {{"at its own size", {0, 0, 0}, {1, 1, 1}},
                        {"scaled between pixels", {0.25f, 0.4f, 0}, {0.86f, 0.7f, 1}},
                        {"enlarged between pixels", {0.25f, 0.4f, 0}, {1.13f, 0.91f, 1}}};
  constexpr int kW = 690, kH = 520, kBorder = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderScene scene;
    writePng(scene.dir.path() / "panel.png", kW, kH, [](int x, int y) {
      const bool border = x < kBorder || y < kBorder || x >= kW - kBorder || y >= kH - kBorder;
      return border ? kRed : kWhite;
    });
    // Farther from the camera than the panel and as large as the screen, so a gap in the panel
    // shows blue.
    scene.quad("behind", {0, 0, 5}, {1024, 768}, scene.solid(kBlue));
    Object* q = scene.quad("panel", c.position, {kW, kH}, scene.textured("panel.png"));
    q->setLocalScale(c.scale);
    scene.frame();
    // The halves are cut to whole pixels, 296.7 becoming 296. The margin of 8 used below skips the
    // border, at most 4 * 1.13, about 4.5 pixels wide, along with the blended pixels beside it.
    const int halfW = int(kW * c.scale.x / 2), halfH = int(kH * c.scale.y / 2);
    int wrong = 0;
    for (int y = 384 - halfH + 8; y <= 384 + halfH - 8; ++y)
      for (int x = 512 - halfW + 8; x <= 512 + halfW - 8; ++x)
        if (!near(scene.display().pixel(x, y), kWhite)) ++wrong;
    EXPECT_EQ(wrong, 0) << "the inside shows seams";
    // Only the unscaled panel has its edges on whole pixels; in the other cases the border blends
    // with its neighbours and has no exact red to check.
    if (c.scale.x != 1) continue;
    // At its own size the border runs straight: its inner columns and rows stay red.
    int stepped = 0;
    // The panel covers columns 167 to 856 and its border is 4 wide, so columns 168 and 855 are the
    // second ones in from either side. The loop after this does the same for rows 125 and 642.
    for (int y = 384 - halfH + 8; y < 384 + halfH - 8; ++y)
      for (int x : {512 - halfW + 1, 512 + halfW - 2})
        if (!near(scene.display().pixel(x, y), kRed)) ++stepped;
    for (int x = 512 - halfW + 8; x < 512 + halfW - 8; ++x)
      for (int y : {384 - halfH + 1, 384 + halfH - 2})
        if (!near(scene.display().pixel(x, y), kRed)) ++stepped;
    EXPECT_EQ(stepped, 0) << "the border steps";
  }
}

// A small picture stretched well beyond the screen, as the block-shape levels'
// backdrop is: the parts the software path cuts it into meet without a line.
TEST(Draw, AStretchedBackdropShowsNoSeam) {
  // The quad stands only (800 - 768) / 2 = 16 units past the screen at top and bottom. The largest
  // vertical shift, 11.25, stays within that; a larger one would uncover the background and fail
  // without any seam.
  const Vec3 places[] = {{0, 0, 0}, {0.3f, -0.45f, 0}, {-7.5f, 11.25f, 0}};
  for (Vec3 place : places) {
    SCOPED_TRACE(::testing::Message() << "at " << place.x << ", " << place.y);
    RenderScene scene;
    // One colour throughout, so stretching cannot change it and a pixel that is not white means a
    // gap.
    writePng(scene.dir.path() / "backdrop.png", 128, 96, [](int, int) { return kWhite; });
    // Makes gaps stand out as blue.
    scene.display().clearColor = kBlue;
    scene.quad("backdrop", place, {1400, 800}, scene.textured("backdrop.png"));
    scene.frame();
    int wrong = 0;
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x) wrong += !near(scene.display().pixel(x, y), kWhite);
    EXPECT_EQ(wrong, 0);
  }
}

TEST(Draw, TiltedQuadIsFlattenedByItsTilt) {
  RenderScene scene;
  Object* q = scene.quad("q", {0, 0, 0}, {200, 200}, scene.solid(kWhite));
  q->setLocalEulerAngles({60, 0, 0});
  scene.frame();
  // The height of 200 shrinks to 200 * cos 60 = 100, which puts the top edge at 50, between the
  // two probes.
  EXPECT_TRUE(near(scene.atWorld({0, 45}), kWhite));
  EXPECT_TRUE(near(scene.atWorld({0, 60}), kBlack));
}

TEST(Draw, NearerAlongTheViewDrawsOverFartherThenHierarchyOrder) {
  RenderScene scene;
  // Made in scrambled order so that only depth can sort them.
  scene.quad("blue", {40, 0, -5}, {100, 100}, scene.solid(kBlue));
  // The quads overlap in steps: red covers x -90 to 10, green -50 to 50 and blue -10 to 90. From
  // the camera at z -10 they are 15, 10 and 5 away, so each probe shows the nearest of those
  // covering it.
  scene.quad("red", {-40, 0, 5}, {100, 100}, scene.solid(kRed));
  scene.quad("green", {0, 0, 0}, {100, 100}, scene.solid(kGreen));
  scene.frame();
  EXPECT_TRUE(near(scene.atWorld({-70, 0}), kRed));
  EXPECT_TRUE(near(scene.atWorld({-30, 0}), kGreen));
  EXPECT_TRUE(near(scene.atWorld({0, 0}), kBlue));
  EXPECT_TRUE(near(scene.atWorld({30, 0}), kBlue));

  // Seen from the other side, the far one is now the nearest.
  scene.camera()->setLocalPosition({0, 0, 10});
  // From z 10 the distances swap, red 5 and blue 15. World points are projected through the turned
  // camera, so the probes keep their meaning although the screen is mirrored.
  scene.camera()->setLocalEulerAngles({0, 180, 0});
  scene.frame();
  EXPECT_TRUE(near(scene.atWorld({0, 0}), kRed));
  EXPECT_TRUE(near(scene.atWorld({30, 0}), kGreen));
}

TEST(Draw, EqualDepthDrawsInHierarchyOrder) {
  RenderScene scene;
  Object* parent = scene.world().createObject("panel");
  Object* red = scene.quad("red", {0, 0, 0}, {100, 100}, scene.solid(kRed), parent);
  scene.quad("green", {20, 0, 0}, {100, 100}, scene.solid(kGreen), parent);
  scene.frame();
  EXPECT_TRUE(near(scene.atWorld({0, 0}), kGreen));
  // Both quads lie at z 0, where the later sibling is drawn on top. Index 1 puts red after green,
  // so the order flips without any change of depth.
  red->setSiblingIndex(1);
  scene.frame();
  EXPECT_TRUE(near(scene.atWorld({0, 0}), kRed));
}

TEST(Draw, AlphaBlendsOverWhatIsBehind) {
  RenderScene scene;
  scene.quad("white", {-50, 0, 1}, {100, 100}, scene.solid(kWhite));
  scene.quad("veil", {0, 0, 0}, {200, 100}, scene.solid({1, 0, 0, 0.5f}));
  scene.frame();
  // Half red over white keeps red at 0.5 + 0.5 = 1 and leaves 0.5 of green and blue; over the
  // black background only 0.5 of red remains. The tolerance is a little wider because 0.5 has no
  // exact 8-bit value.
  EXPECT_TRUE(near(scene.atWorld({-50, 0}), {1, 0.5f, 0.5f, 1}, 4.0f / 255));
  EXPECT_TRUE(near(scene.atWorld({75, 0}), {0.5f, 0, 0, 1}, 4.0f / 255));
}

TEST(Draw, SettingAlphaThroughOneObjectLeavesTheSharedMaterialAlone) {
  RenderScene scene;
  auto shared = scene.solid(kRed);
  Object* a = scene.quad("a", {-100, 0, 0}, {50, 50}, shared);
  Object* b = scene.quad("b", {100, 0, 0}, {50, 50}, shared);
  // Must give this object a material of its own before changing it. If the change went into the
  // shared one, the other quad would fade too.
  a->getComponent<MeshRenderer>()->setAlpha(0.5f);
  scene.frame();
  EXPECT_TRUE(near(scene.atWorld({-100, 0}), {0.5f, 0, 0, 1}, 4.0f / 255));
  EXPECT_TRUE(near(scene.atWorld({100, 0}), kRed));
  EXPECT_EQ(shared->color.a, 1.0f);
  EXPECT_EQ(b->getComponent<MeshRenderer>()->sharedMaterial(), shared.get());
  EXPECT_NE(a->getComponent<MeshRenderer>()->sharedMaterial(), shared.get());
}

TEST(Draw, VertexColoursTintTheMaterial) {
  RenderScene scene;
  Object* q = scene.quad("q", {0, 0, 0}, {100, 100}, scene.solid({1, 1, 1, 1}));
  Mesh* mesh = q->getComponent<MeshFilter>()->ownMesh();
  // One colour for each of the quad's four corners. They multiply the material's colour, so white
  // times green comes out green.
  mesh->colors.assign(4, Color{0, 1, 0, 1});
  scene.frame();
  EXPECT_TRUE(near(scene.atWorld({0, 0}), kGreen));
}

TEST(Draw, SpriteRendererShowsItsPictureAtOneUnitPerPixelWithItsColour) {
  RenderScene scene;
  writePng(scene.dir.path() / "bar.png", 40, 20, [](int x, int) { return x < 20 ? kRed : kGreen; });
  auto roots = scene.tw.load(R"({"objects": [{"name": "s", "position": [0, 0, 0],
      "components": [{"type": "SpriteRenderer", "picture": "bar.png", "color": [1, 1, 1, 0.5]}]}]})");
  scene.frame();
  // At one unit per pixel the sprite covers x -20 to 20 and y -10 to 10, which puts the last two
  // probes just outside. Alpha 0.5 over black halves each colour.
  EXPECT_TRUE(near(scene.atWorld({-10, 0}), {0.5f, 0, 0, 1}, 4.0f / 255));
  EXPECT_TRUE(near(scene.atWorld({10, 0}), {0, 0.5f, 0, 1}, 4.0f / 255));
  EXPECT_TRUE(near(scene.atWorld({25, 0}), kBlack));
  EXPECT_TRUE(near(scene.atWorld({0, 12}), kBlack));
  Vec3 c, s;
  ASSERT_TRUE(roots[0]->getComponent<SpriteRenderer>()->localBounds(c, s));
  EXPECT_EQ(s, (Vec3{40, 20, 0}));
}

}  // namespace

#include "engine/anim/Tintable.h"
#include "engine/render/Canvas.h"

namespace {

// The same code fades a mesh in the world and an image on a canvas, knowing both only as Tintable,
// so a fade need not know what it acts on.
TEST(Draw, FadesReachRenderersAndCanvasGraphicsThroughTintable) {
  RenderScene scene;
  auto shared = scene.solid(kRed);
  Object* q = scene.quad("q", {-200, 0, 0}, {100, 100}, shared);
  Object* canvas = scene.world().createObject("canvas");
  canvas->addComponent<Canvas>();
  Object* img = scene.world().createObject("img", canvas);
  img->addComponent<CanvasRect>()->setOffsets({-50, -50}, {50, 50});
  img->addComponent<CanvasImage>()->setColor(kGreen);
  for (Object* o : {q, img}) {
    auto tints = o->getComponents<Tintable>();
    // Exactly one is required: none would make the index below invalid, and with two, fading the
    // first might leave the other showing.
    ASSERT_EQ(tints.size(), 1u) << o->name();
    // The colour is read, given a new alpha and written back, so red, green and blue stay as they
    // were.
    Color c = tints[0]->color();
    c.a = 0;
    tints[0]->setColor(c);
  }
  scene.frame();
  EXPECT_TRUE(near(scene.atWorld({-200, 0}), kBlack));
  EXPECT_TRUE(near(scene.atWorld({0, 0}), kBlack));
  EXPECT_EQ(shared->color.a, 1.0f) << "the fade went to the object's own copy";
}

}  // namespace
