// Frame animations: numbered atlas pictures stepped by time or by taps, the
// talking mouth's chain of waits, and a rectangle moved over a frame grid.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "game/framework/sprites/AnimatedSprite.h"
#include "game/framework/sprites/AnimatedSpriteRenderer.h"
#include "game/framework/sprites/AnimationCaders.h"
#include "game/framework/root/Game.h"
#include "game/framework/sprites/Sprite2D.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"
#include "tests/game/framework/RootFixture.h"

namespace frames_test {

// Catches upward messages on the parent of an animated object.
class MessageCatcher : public engine::Component {
 public:
  std::vector<std::string> got;
  void MessageManager(const std::string& m) { got.push_back(m); }
};

}  // namespace frames_test

ENGINE_COMPONENT_NAMED(frames_test::MessageCatcher, engine::Component, "FramesTestMessageCatcher") {
  t.call("MessageManager", &frames_test::MessageCatcher::MessageManager);
}

namespace {

using engine::Object;
using game::AnimatedSprite;
using game::AnimatedSpriteRenderer;

struct FramesTest : ::testing::Test {
  shell_test::ShellState state;
  testing_support::TestWorld tw{shell_test::shellContent()};
};

// Steps of 1/64 s and waits of 1/8 s add up without rounding.
constexpr double kDt = 1.0 / 64;
constexpr float kWait = 0.125f;

// A picture shown and for how long (seconds), in the order shown.
using Runs = std::vector<std::pair<std::string, double>>;

// Steps the world for `seconds` and records how long each picture stayed.
template <class PictureOf>
Runs record(testing_support::TestWorld& tw, double seconds, double dt, PictureOf pictureOf) {
  Runs runs;
  for (double t = 0; t < seconds - 1e-9; t += dt) {
    tw.step(1, dt);
    const std::string pic = pictureOf();
    if (runs.empty() || runs.back().first != pic) runs.push_back({pic, 0});
    runs.back().second += dt;
  }
  return runs;
}

std::vector<std::string> names(const Runs& runs) {
  std::vector<std::string> out;
  for (const auto& r : runs) out.push_back(r.first);
  return out;
}

AnimatedSprite* makeSprite(testing_support::TestWorld& tw, const std::function<void(AnimatedSprite&)>& set) {
  Object* o = tw->createObject("anim");
  auto* a = o->addComponent<AnimatedSprite>();
  a->cadersName = "f";
  a->caderDelay = a->lastCaderDelay = kWait;
  set(*a);
  return a;
}

std::string pictureOf(AnimatedSprite* a) { return a->object().getComponent<game::SpriteTextureMap2D>()->pictureName; }

TEST_F(FramesTest, AnimatedSpriteStepsItsPicturesByTime) {
  struct Case {
    const char* what;
    std::function<void(AnimatedSprite&)> set;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {"defaults: forward and back once", [](AnimatedSprite&) {}, {"f1.png", "f2.png", "f1.png"}},
      {"loop without front and back never shows the last picture",
       [](AnimatedSprite& a) {
         a.lastCader = 4;
         a.frontAndBack = false;
         a.loop = true;
         a.loopDelay = kWait;
       },
       {"f1.png", "f2.png", "f3.png", "f1.png", "f2.png", "f3.png", "f1.png", "f2.png", "f3.png", "f1.png"}},
      {"without loop it stops on the last",
       [](AnimatedSprite& a) {
         a.lastCader = 4;
         a.frontAndBack = false;
       },
       {"f1.png", "f2.png", "f3.png", "f4.png"}},
      {"front and back in a loop",
       [](AnimatedSprite& a) {
         a.lastCader = 3;
         a.loop = true;
         a.loopDelay = kWait;
       },
       {"f1.png", "f2.png", "f3.png", "f2.png", "f1.png", "f2.png", "f3.png", "f2.png", "f1.png", "f2.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tw->setTime(0);  // the first step waits a full delay only from game time 0
    AnimatedSprite* a = makeSprite(tw, [&](AnimatedSprite& s) {
      s.startOnAwake = true;
      c.set(s);
    });
    const Runs runs = record(tw, 1.2, kDt, [&] { return pictureOf(a); });
    EXPECT_EQ(names(runs), c.shown);
    // Every picture between the first and the last shown stayed its delay.
    for (size_t i = 1; i + 1 < runs.size(); ++i) EXPECT_NEAR(runs[i].second, kWait, 1e-6) << "picture " << i;
    game::ObjBase::Delete(&a->object());
  }
}

TEST_F(FramesTest, LoopDelayHoldsTheFirstPictureAndTheLoopMessageFollowsEachLoop) {
  Object* parent = tw->createObject("screen");
  auto* catcher = parent->addComponent<frames_test::MessageCatcher>();
  AnimatedSprite* a = makeSprite(tw, [](AnimatedSprite& s) {
    s.startOnAwake = true;
    s.lastCader = 3;
    s.frontAndBack = false;
    s.loop = true;
    s.loopDelay = 0.5f;
    s.onLoopMessage = "LOOPED";
  });
  a->object().setParent(parent);
  const Runs runs = record(tw, 2.0, kDt, [&] { return pictureOf(a); });
  ASSERT_GE(runs.size(), 6u);
  EXPECT_EQ(names(runs), (std::vector<std::string>{"f1.png", "f2.png", "f1.png", "f2.png", "f1.png", "f2.png",
                                                   "f1.png", "f2.png"}));
  // The first picture of each repetition waits loopDelay, the first of all does not.
  EXPECT_NEAR(runs[1].second, kWait, 1e-6);
  EXPECT_NEAR(runs[2].second, 0.5, 1e-6);
  EXPECT_NEAR(runs[4].second, 0.5, 1e-6);
  // Sent at the step after each loop: three loops ended, three steps followed.
  EXPECT_EQ(catcher->got, (std::vector<std::string>{"LOOPED", "LOOPED", "LOOPED"}));
}

TEST_F(FramesTest, TapsStepATapOnlyAnimationAndStopMessagesShowTheFirstPicture) {
  AnimatedSprite* a = makeSprite(tw, [](AnimatedSprite& s) { s.switchOnTap = true; });
  tw.step();
  EXPECT_EQ(pictureOf(a), "f1.png");
  std::vector<std::string> shown;
  for (int i = 0; i < 3; ++i) {
    a->activateOnTap();
    tw.run(1.0);  // time alone never steps it
    shown.push_back(pictureOf(a));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"f2.png", "f1.png", "f2.png"}));

  AnimatedSprite* b = makeSprite(tw, [](AnimatedSprite& s) {
    s.lastCader = 3;
    s.messageToStop = "STOP";
    s.messagesToStart = {"GO"};
  });
  tw.step();
  b->CatchMessage("GO");
  tw.run(0.3, kDt);  // 2 at once (long idle), 3, now back on 2
  ASSERT_EQ(pictureOf(b), "f2.png");
  ASSERT_EQ(b->dir, -1);
  b->CatchMessage("STOP");
  EXPECT_EQ(pictureOf(b), "f1.png");
  EXPECT_FALSE(b->isPlaying());
  tw.run(0.5);
  EXPECT_EQ(pictureOf(b), "f1.png");

  // Frozen, a playing animation waits.
  b->Play();
  b->freeze();
  tw.run(0.5);
  EXPECT_EQ(pictureOf(b), "f1.png");
  b->unfreeze();
  tw.run(0.05, kDt);
  EXPECT_EQ(pictureOf(b), "f2.png");
}

TEST_F(FramesTest, AnimatedSpriteCadersStepsItsListAndLeavesThePictureAloneUntilTheFirstStep) {
  Object* o = tw->createObject("anim");
  auto* a = o->addComponent<game::AnimatedSpriteCaders>();
  auto* spr = o->getComponent<game::SpriteTextureMap2D>();
  spr->pictureName = "own.png";
  a->cadersName = "c";
  a->caders = {5, 7, 9};
  a->frontAndBack = false;
  a->startMessage = "GO";
  tw.step();
  EXPECT_EQ(spr->pictureName, "own.png");
  a->CatchMessage("GO");
  const Runs runs = record(tw, 0.5, 0.01, [&] { return spr->pictureName; });
  EXPECT_EQ(names(runs), (std::vector<std::string>{"own.png", "c7.png", "c9.png"}));
  EXPECT_TRUE(tw.logs().contains("play --- anim"));
  EXPECT_TRUE(tw.logs().contains("2 pic=c9.png"));
}

struct MouthTest : FramesTest {
  AnimatedSpriteRenderer* mouth = nullptr;
  engine::SpriteRenderer* renderer = nullptr;
  void make(bool oneWay, bool startOnAwake = true) {
    Object* o = tw->createObject("mouth");
    renderer = o->addComponent<engine::SpriteRenderer>();
    mouth = o->addComponent<AnimatedSpriteRenderer>();
    mouth->caders = {{"mouth-0.png"}, {"mouth-1.png"}, {"mouth-2.png"}};
    mouth->oneWay = oneWay;
    mouth->startOnAwake = startOnAwake;
  }
  Runs play(double seconds) {
    return record(tw, seconds, 0.01, [this] { return renderer->picture.name; });
  }
};

TEST_F(MouthTest, PicturesCycleForwardAndBackHoldingTheFirstForItsDelay) {
  struct Case {
    bool oneWay;
    Runs want;
  };
  const std::vector<Case> cases = {
      {false,
       {{"mouth-0.png", 2.0}, {"mouth-1.png", 0.04}, {"mouth-2.png", 0.12}, {"mouth-1.png", 0.04},
        {"mouth-0.png", 2.0}, {"mouth-1.png", 0.04}}},
      {true,
       {{"mouth-0.png", 2.0}, {"mouth-1.png", 0.04}, {"mouth-2.png", 0.08}, {"mouth-0.png", 2.0},
        {"mouth-1.png", 0.04}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.oneWay ? "one way" : "forward and back");
    make(c.oneWay);
    double total = 0;
    for (const auto& r : c.want) total += r.second;
    const Runs got = play(total);
    ASSERT_EQ(names(got), names(c.want));
    // The last run is cut by the end of the recording.
    for (size_t i = 0; i + 1 < got.size(); ++i) EXPECT_NEAR(got[i].second, c.want[i].second, 0.011) << "run " << i;
    game::ObjBase::Delete(&mouth->object());
  }
}

TEST_F(MouthTest, TheScreensMouthTalksWhileTheStartSoundPlaysAndStopsOnTheFirstPicture) {
  make(false, false);
  mouth->delay = 0.05f;
  Object* screen = tw->createObject("screen");
  auto* game = screen->addComponent<game::Game>();
  game->mouth = &mouth->object();
  tw.step();
  EXPECT_FALSE(mouth->isPlaying());

  game->StartSpeach(0.5f);
  EXPECT_TRUE(mouth->isPlaying());
  const Runs talking = play(0.3);
  EXPECT_GE(talking.size(), 3u) << "the mouth moves";
  tw.run(0.3);
  EXPECT_FALSE(mouth->isPlaying());
  EXPECT_EQ(renderer->picture.name, "mouth-0.png");
  // Stopped, it stays still: the pending wait ends the chain.
  const Runs still = play(0.5);
  EXPECT_EQ(still.size(), 1u);

  // Play again while a wait is pending: the first wait cancels the second, so
  // one chain goes on and no picture is skipped.
  mouth->Reset();
  mouth->Play();
  mouth->Play();
  const Runs again = play(0.3);
  ASSERT_GE(again.size(), 3u);
  EXPECT_EQ(again[0].first, "mouth-0.png");
  EXPECT_EQ(again[1].first, "mouth-1.png");
  EXPECT_NEAR(again[1].second, 0.04, 0.011);
  EXPECT_EQ(again[2].first, "mouth-2.png");
}

TEST_F(MouthTest, ACanvasImageFrameWithoutAPictureIsHidden) {
  Object* o = tw->createObject("mouth-ui");
  auto* image = o->addComponent<engine::CanvasImage>();
  auto* m = o->addComponent<AnimatedSpriteRenderer>();
  m->image = image;
  m->caders = {{"mouth-0.png"}, {}};
  m->delay = 0.1f;
  tw.step();
  EXPECT_FLOAT_EQ(image->alpha(), 1.0f);
  EXPECT_EQ(image->picture.name, "mouth-0.png");
  tw.run(0.12);
  EXPECT_FLOAT_EQ(image->alpha(), 0.0f);
}

TEST_F(FramesTest, AnimationCadersMovesTheRectangleOverAGridOfFrames) {
  Object* o = tw->createObject("strip");
  auto* anim = o->addComponent<game::AnimationCaders>();
  auto* spr = o->getComponent<game::Sprite2D>();
  ASSERT_NE(spr, nullptr) << "adding the animation adds a quad sprite";
  spr->size = {100, 80};
  anim->texSize = {512, 512};
  anim->cadersNumber = 10;
  anim->speed = 4;  // one frame per 0.25 s step
  // Frame 7 of five columns: row 1, column 2.
  tw.step(8, 0.25);
  const engine::Rect r = spr->TextureCoords();
  EXPECT_FLOAT_EQ(r.x, anim->firstTexCoords.x + 2 * 102);
  EXPECT_FLOAT_EQ(r.y, anim->firstTexCoords.y + 1 * 82);
  EXPECT_FLOAT_EQ(r.width, anim->firstTexCoords.width);
  // After the last frame it starts over.
  tw.step(3, 0.25);
  EXPECT_FLOAT_EQ(spr->TextureCoords().x, anim->firstTexCoords.x);
  EXPECT_TRUE(tw.logs().contains("Animation start!"));
}

}  // namespace
