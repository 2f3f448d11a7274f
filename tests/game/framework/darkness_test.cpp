// The fade overlay and the camera hand-over between scenes.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/framework/root/Darkness.h"
#include "tests/game/framework/RootFixture.h"

namespace {

using engine::Object;
using game::Camera2D;
using game::Darkness;
using game::ObjBase;
using game::PUBLIC;

// No orthographicSize is written here, so a size read back in a test does not come from this text.
std::string cameraScene(const std::string& name, float x) {
  return R"({"objects": [{"name": ")" + name + R"(", "tag": "MainCamera", "position": [)" + std::to_string(x) +
         R"(, 0, -10], "components": [{"type": "Camera"}, {"type": "Camera2D"}]}]})";
}

// Members are destroyed in reverse order, so state is in place before the world exists and
// outlives it.
struct DarknessTest : ::testing::Test {
  shell_test::ShellState state;
  testing_support::TestWorld tw{shell_test::shellContent()};
  void SetUp() override {
    // The camera has to be loaded before initROOT, because the tests expect the overlay to hang
    // under camera-1 once SetUp is done.
    tw.load(cameraScene("camera-1", 0));
    ObjBase::initROOT(tw.world());
  }
  Darkness* dark() { return PUBLIC::DARKNESS.get(); }
};

TEST_F(DarknessTest, OverlayMovesToEachNewCameraAndOnlyTheNewestSurvives) {
  ASSERT_NE(dark(), nullptr);
  Object* overlay = &dark()->object();
  EXPECT_EQ(overlay->name(), "DARKNESS-X");
  EXPECT_EQ(overlay->parent(), tw.find("camera-1"));
  const engine::Vec3 placed = overlay->position();

  engine::Camera* main = Camera2D::HandOverMainCamera(tw.world(), nullptr);
  EXPECT_EQ(&main->object(), tw.find("camera-1"));  // one camera: nothing to do

  // The new cameras stand at x = 200 and x = 300. An overlay that kept its local offset would move
  // with them, which the comparison with placed.x would catch. Each pass hands in the camera the
  // last one returned.
  for (int scene = 2; scene <= 3; ++scene) {
    const std::string name = "camera-" + std::to_string(scene);
    tw.load(cameraScene(name, 100.0f * static_cast<float>(scene)));
    main = Camera2D::HandOverMainCamera(tw.world(), main);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->object().name(), name);
    EXPECT_EQ(tw->findAllWithTag("MainCamera").size(), 1u);
    EXPECT_EQ(overlay->parent(), &main->object());
    EXPECT_EQ(overlay->position().x, placed.x);  // world placement kept
  }

  // A scene without a camera of its own keeps the camera and destroys nothing.
  tw.load(R"({"objects": [{"name": "no-camera"}]})");
  EXPECT_EQ(Camera2D::HandOverMainCamera(tw.world(), main), main);
  EXPECT_EQ(overlay->parent(), &main->object());
  EXPECT_FLOAT_EQ(main->orthographicSize, 384.0f);
}

TEST_F(DarknessTest, TheTemplateCoversTheWholeScreen) {
  auto& display = tw->service<engine::Display>();
  engine::DisplayOptions options;
  options.headless = true;
  options.width = 320;
  options.height = 240;
  ASSERT_TRUE(display.open(options));
  Object* quad = tw->createObject("red");
  quad->addComponent<engine::MeshFilter>()->setMesh(engine::Mesh::quad({4000, 4000}));
  auto red = std::make_shared<engine::Material>();
  red->color = {1, 0, 0, 1};
  quad->addComponent<engine::MeshRenderer>()->setSharedMaterial(red);

  // The red that gets through is 1 - alpha: 0 under an opaque overlay, 1 under a clear one. The
  // points are the centre and two opposite corners, where an overlay that is too small would show
  // first.
  for (float alpha : {1.0f, 0.0f}) {
    dark()->setAlpha(alpha);
    tw.step();
    for (auto [x, y] : {std::pair{2, 2}, {160, 120}, {317, 237}}) {
      const engine::Color c = display.pixel(x, y);
      EXPECT_NEAR(c.r, 1.0f - alpha, 0.02f) << "alpha " << alpha << " at " << x << "," << y;
    }
  }
  display.close();
}

TEST_F(DarknessTest, FadeDownWhenClearCompletesAtOnceAndHidesNextFrame) {
  dark()->setAlpha(0);
  int done = 0;
  PUBLIC::downDarkness([&] { ++done; });
  EXPECT_EQ(done, 1);  // in the same call
  EXPECT_TRUE(dark()->object().activeSelf());
  tw.step();
  EXPECT_FALSE(dark()->object().activeSelf());

  // Rising re-activates it, jumps to clear, then darkens over fadeTime.
  dark()->setAlpha(1);
  PUBLIC::riseDarkness([&] { ++done; });
  EXPECT_TRUE(dark()->object().activeSelf());
  EXPECT_FLOAT_EQ(ObjBase::GetAlpha(&dark()->object()), 0.0f);
  // Half a second giving alpha 0.5 means a default fade of one second, so 0.5 + 0.6 = 1.1 s is
  // past its end. Until then done stays at 1, the count left by the fade down.
  tw.run(0.5);
  EXPECT_NEAR(ObjBase::GetAlpha(&dark()->object()), 0.5f, 0.05f);
  EXPECT_EQ(done, 1);
  tw.run(0.6);
  EXPECT_FLOAT_EQ(ObjBase::GetAlpha(&dark()->object()), 1.0f);
  EXPECT_EQ(done, 2);
}

TEST_F(DarknessTest, AFadeUpStartedWhenAFadeDownEndsStaysVisible) {
  dark()->setAlpha(0);
  // The rise starts inside the down call, while the hiding is still due on the next step. Five
  // steps go past that point; a hiding that still took effect would leave the overlay inactive.
  PUBLIC::downDarkness([] { PUBLIC::riseDarkness(nullptr); });
  tw.step(5);
  EXPECT_TRUE(dark()->object().activeSelf());
  EXPECT_GT(ObjBase::GetAlpha(&dark()->object()), 0.0f);
}

TEST_F(DarknessTest, SceneOverlayDrivenByMessagesStaysActive) {
  Object* screen = tw->createObject("screen", ObjBase::Root.get());
  Object* o = tw->instantiate("DARKNESS", screen);
  auto* d = o->getComponent<Darkness>();
  d->messageToFadeUp = "DARK_UP";
  d->messageToFadeDown = "DARK_DOWN";
  d->messageFadeDownFinish = "DARK_IS_DOWN";
  // 0.2 s fits well inside each 0.5 s run, so both fades are over when alpha is compared. Unlike
  // the PUBLIC overlay, this one stays active at alpha 0.
  d->fadeTime = 0.2f;

  ObjBase::SendMessageDown("DARK_DOWN");
  tw.run(0.5);
  EXPECT_TRUE(o->activeSelf());
  EXPECT_FLOAT_EQ(ObjBase::GetAlpha(o), 0.0f);

  ObjBase::SendMessageDown("DARK_UP");
  tw.run(0.5);
  EXPECT_FLOAT_EQ(ObjBase::GetAlpha(o), 1.0f);
}

}  // namespace
