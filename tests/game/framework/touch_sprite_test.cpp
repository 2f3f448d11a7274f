// Taps on atlas sprites reach their touchables through a collider sized from the picture.
#include "engine/render/Renderer.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"
#include "tests/game/framework/touch_fixture.h"

namespace touch_test {
namespace {

class SpriteTaps : public TouchFixture {
 protected:
  // A star picture of the interface atlas at (x, 150), its collider fitted to what it shows.
  RecordingTouch* star(const std::string& name, float x) {
    auto objs = tw.load(R"({"objects": [{"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
                        R"(, 150, 0], "components": [
        {"type": "SpriteTextureMap2D", "pictureName": "star-full.png"},
        {"type": "MeshRenderer", "material": "interface"},
        {"type": "BoxCollider"}]}]})");
    EXPECT_EQ(objs.size(), 1u);
    frames();  // the sprite builds its quad
    auto* box = objs[0]->getComponent<engine::BoxCollider>();
    EXPECT_TRUE(box->fitToBounds());
    EXPECT_GT(box->size.x, 10);
    return objs[0]->addComponent<RecordingTouch>();
  }
  void tapAt(engine::Vec2 p) {
    input().fingerDown(1, p);
    frames();
    input().fingerUp(1, p);
    frames(2);
  }
};

TEST_F(SpriteTaps, ATapOnThePictureReachesItsTouchableAndBesideItDoesNot) {
  RecordingTouch* left = star("left-star", -300);
  RecordingTouch* right = star("right-star", 300);
  frames();
  tapAt(screenOf(-300, 150));
  EXPECT_EQ(left->taps, 1);
  EXPECT_EQ(right->taps, 0);
  tapAt(screenOf(300, 150));
  EXPECT_EQ(right->taps, 1);
  tapAt(screenOf(0, 300));  // empty sky between them
  EXPECT_EQ(left->taps + right->taps, 2);
}

}  // namespace
}  // namespace touch_test
