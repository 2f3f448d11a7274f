// Screen and world conversions of the orthographic camera.
#include <gtest/gtest.h>

#include "tests/engine/render/RenderScene.h"

using namespace engine;
using render_test::RenderScene;

namespace {

// The view is a fixed 768 units high, so the width follows the window's shape: 1280 by 720 shows
// 768 * 1280 / 720, about 1365.3 units.
struct Size {
  int w, h;
  float visibleWidth;
};

class CameraSizes : public ::testing::TestWithParam<Size> {};

TEST_P(CameraSizes, RoundTripsAndEdgesFollowTheWindow) {
  const Size sz = GetParam();
  RenderScene scene(sz.w, sz.h);
  // Off the origin on purpose, so that a conversion that forgets the camera's position fails. A
  // depth of 10 from z -10 lands on z 0.
  scene.camera()->setLocalPosition({30, -20, -10});
  Camera* cam = scene.camera()->getComponent<Camera>();

  EXPECT_NEAR(cam->visibleHeight(), 768, 1e-3);
  EXPECT_NEAR(cam->visibleWidth(), sz.visibleWidth, 0.05);

  // Screen centre is the camera's axis; the top edge is 384 units above it.
  Vec3 centre = cam->screenToWorld({sz.w / 2.0f, sz.h / 2.0f, 10});
  EXPECT_NEAR(centre.x, 30, 1e-3);
  EXPECT_NEAR(centre.y, -20, 1e-3);
  EXPECT_NEAR(centre.z, 0, 1e-3);
  Vec3 topRight = cam->screenToWorld({float(sz.w), float(sz.h), 10});
  EXPECT_NEAR(topRight.y, -20 + 384, 1e-2);
  EXPECT_NEAR(topRight.x, 30 + sz.visibleWidth / 2, 0.05);
  // Origin at the bottom left.
  Vec3 bottomLeft = cam->worldToScreen({30 - sz.visibleWidth / 2, -20 - 384, 0});
  EXPECT_NEAR(bottomLeft.x, 0, 0.05);
  EXPECT_NEAR(bottomLeft.y, 0, 0.05);

  // The screen z carries the distance along the view (world z 3 gives 13), and the way back needs
  // it. In the narrower window x 612.5 lies past the right edge at 542, so points off the screen
  // must convert without clamping.
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{-400, 250, 3}, Vec3{612.5f, -383, -2}}) {
    Vec3 s = cam->worldToScreen(p);
    EXPECT_NEAR(s.z, p.z + 10, 1e-3);
    Vec3 back = cam->screenToWorld(s);
    EXPECT_NEAR(back.x, p.x, 1e-2);
    EXPECT_NEAR(back.y, p.y, 1e-2);
    EXPECT_NEAR(back.z, p.z, 1e-3);
  }
  for (Vec2 s : {Vec2{0, 0}, Vec2{17.5f, 300}, Vec2{float(sz.w) - 1, float(sz.h) - 1}}) {
    Vec3 w = cam->screenToWorld({s.x, s.y, 4});
    Vec3 again = cam->worldToScreen(w);
    EXPECT_NEAR(again.x, s.x, 1e-2);
    EXPECT_NEAR(again.y, s.y, 1e-2);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, CameraSizes,
                         ::testing::Values(Size{1024, 768, 1024}, Size{1280, 720, 768.0f * 16 / 9}));

TEST(Camera, RayGoesAlongTheViewFromTheCameraPlaneAndFollowsRotation) {
  RenderScene scene;
  Camera* cam = scene.camera()->getComponent<Camera>();
  // 256 pixels right of the centre is 256 units here, as 768 pixels show 768 units.
  Ray r = cam->screenPointToRay({512 + 256, 384});
  EXPECT_NEAR(r.origin.x, 256, 1e-2);
  EXPECT_NEAR(r.origin.z, -10, 1e-3);
  EXPECT_NEAR(r.direction.z, 1, 1e-5);

  // Turned half round about y, the camera looks down -z and sees x mirrored.
  scene.camera()->setLocalPosition({0, 0, 10});
  scene.camera()->setLocalEulerAngles({0, 180, 0});
  r = cam->screenPointToRay({512 + 256, 384});
  EXPECT_NEAR(r.direction.z, -1, 1e-5);
  EXPECT_NEAR(r.origin.x, -256, 1e-2);
  // Depth counts along the view, so it is +10 although the origin's z is below the camera's.
  EXPECT_NEAR(cam->worldToScreen({0, 0, 0}).z, 10, 1e-3);
}

TEST(Camera, ResizingTheDisplayChangesTheMapping) {
  RenderScene scene(1024, 768);
  Camera* cam = scene.camera()->getComponent<Camera>();
  EXPECT_NEAR(cam->worldToScreen({512, 0, 0}).x, 1024, 1e-2);
  scene.display().resize(1366, 768);
  EXPECT_EQ(scene.display().width(), 1366);
  // No frame runs after the resize, so the new size must count at once: the centre moves to 683
  // and the scale stays one.
  EXPECT_NEAR(cam->worldToScreen({512, 0, 0}).x, 683 + 512, 0.05);
}

}  // namespace
