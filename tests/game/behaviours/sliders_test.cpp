/*
 * Tests for tap-driven slides and menus: a slider that plays numbered slides, a slide show that
 * steps through named ones, and a menu that slides out and back. A test builds an object with the
 * fixture's helpers, sets the component's public fields and steps frames so that the component is
 * running before input reaches it. From then on taps or messages drive it, and the checks read the
 * shown slide, the component's flags and the message log. Time passes in fixed frames of 1/16 s,
 * so expected moments fall on frame borders.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/behaviours/Sliders.h"
#include "game/framework/root/ROOT.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"
#include "tests/game/behaviours/buttons_fixture.h"

namespace ui_test {
namespace {

using game::ObjectMovingMenu;
using game::ObjectSlider;
using game::ObjectSlideShow;

// An empty string stands for "no slide", as when a template is missing; the pointer is tested
// first because the name is read through it.
std::string slideOf(const ObjectSlider* s) { return s->slide ? s->slide->name() : ""; }

class SliderTest : public UiFixture {
 protected:
  // Plays the templates "sliders-door1" to "sliders-door3"; the slides made from them are named
  // "door-1" to "door-3", and those are the names the tests compare. A test can still change
  // fields before it steps the first frame, which shows the first slide.
  ObjectSlider* door() {
    auto* s = box("door")->addComponent<ObjectSlider>();
    s->slideName = "sliders-door";
    s->slideCount = 3;
    return s;
  }
  // Called after the frame that started the play: steps until the slider stops
  // (or `seconds` pass) and lists each slide change with the play time
  // accumulated up to it, the start frame included.
  std::vector<std::pair<double, std::string>> playback(ObjectSlider* s, double seconds = 6) {
    std::vector<std::pair<double, std::string>> out;
    std::string last = slideOf(s);
    double played = kFrame;  // the frame that started the play counts its time
    // The frame limit ends the loop even if the slider never stops: the default 6 s make 96
    // frames.
    for (int i = 0; i < static_cast<int>(seconds / kFrame) && s->isPlay; ++i) {
      frames(1);
      played += kFrame;
      // The assignment inside the call also moves `last` on, so a slide that stays for several
      // frames is listed once.
      if (slideOf(s) != last) out.emplace_back(played, last = slideOf(s));
    }
    return out;
  }
  // A tap whose tap frame starts the play: returns once the slider plays.
  void tapToStart(ObjectSlider* s) {
    down(0, 0);
    frames(1);
    up();
    // Stops on the very frame that sets isPlay, because playback() counts that frame as its first
    // 1/16 s; one frame more here would shift its times. The limit of four frames keeps a slider
    // that does not start from hanging the test.
    for (int i = 0; i < 4 && !s->isPlay; ++i) frames(1);
  }
};

TEST_F(SliderTest, DefaultSliderPlaysUpAndBackDownOnceWithTheLongerLastSlide) {
  ObjectSlider* s = door();
  frames(1);
  ASSERT_EQ(slideOf(s), "door-1");
  ASSERT_EQ(s->object().children().size(), 1u);
  tapToStart(s);
  // Slides stay 0.5 s and the last one 1 s: changes come at 0.5, 1.0, 1.0 + 1 = 2.0 and 2.0 + 0.5
  // = 2.5. The doubles are compared exactly, which works because sums of 1/16 s carry no rounding
  // error.
  const std::vector<std::pair<double, std::string>> expected = {
      {0.5, "door-2"}, {1.0, "door-3"}, {2.0, "door-2"}, {2.5, "door-1"}};
  EXPECT_EQ(playback(s), expected);
  EXPECT_FALSE(s->isPlay);
  EXPECT_EQ(s->object().children().size(), 1u);
  runFor(2);
  EXPECT_EQ(slideOf(s), "door-1");

  // The second play must count from zero again; time left over from the first would bring door-2
  // before 0.5 s.
  tapToStart(s);
  const auto again = playback(s);
  ASSERT_FALSE(again.empty());
  EXPECT_EQ(again.front(), (std::pair<double, std::string>{0.5, "door-2"}));
}

TEST_F(SliderTest, WithoutFrontAndBackTheLastSlideJumpsStraightToTheFirst) {
  ObjectSlider* s = door();
  s->frontAndBack = false;
  frames(1);
  tapToStart(s);
  // The times match the default play up to the last slide; after its full second, at 2.0 s, the
  // play ends on door-1 without passing door-2.
  const std::vector<std::pair<double, std::string>> expected = {{0.5, "door-2"}, {1.0, "door-3"}, {2.0, "door-1"}};
  EXPECT_EQ(playback(s), expected);
  EXPECT_FALSE(s->isPlay);
}

TEST_F(SliderTest, SwitchOnTapStepsOncePerTapAndNeverPlaysByItself) {
  ObjectSlider* s = door();
  s->switchOnTap = true;
  frames(1);
  // The direction turns at both ends, so five taps walk 2, 3, 2, 1, 2.
  for (const char* expected : {"door-2", "door-3", "door-2", "door-1", "door-2"}) {
    tap(0, 0);
    EXPECT_EQ(slideOf(s), expected);
    EXPECT_FALSE(s->isPlay);
  }
  runFor(2);
  EXPECT_EQ(slideOf(s), "door-2");
}

TEST_F(SliderTest, WithLoopATapPausesAndTheNextResumes) {
  ObjectSlider* s = door();
  s->loop = true;
  frames(1);
  tap(0, 0);
  ASSERT_TRUE(s->isPlay);
  runFor(3);  // past the first slide: a looping slider goes on
  EXPECT_TRUE(s->isPlay);
  tap(0, 0);
  EXPECT_FALSE(s->isPlay);
  const std::string paused = slideOf(s);
  runFor(3);
  EXPECT_EQ(slideOf(s), paused);
  tap(0, 0);
  EXPECT_TRUE(s->isPlay);
  // 1.1 s outlasts even the 1 s of the last slide, so the picture must change whichever slide the
  // pause caught.
  runFor(1.1);
  EXPECT_NE(slideOf(s), paused);
}

TEST_F(SliderTest, AutoPlayStartsAgainAfterTheDelayOfStandingStill) {
  ObjectSlider* s = door();
  s->autoPlay = true;
  s->autoPlayDelay = 3;
  s->isPlay = true;  // playing from the start
  frames(1);
  // Runs the whole first play, so that the wait below is counted from the frame in which it
  // stopped.
  playback(s);
  ASSERT_FALSE(s->isPlay);
  // 3 s are 48 frames of 1/16 s: after 47 the slider must still stand, and the 48th starts it.
  for (int i = 1; i < 48; ++i) {
    frames(1);
    ASSERT_FALSE(s->isPlay) << "frame " << i;
  }
  frames(1);  // 3 s after the stop
  EXPECT_TRUE(s->isPlay);
}

TEST_F(SliderTest, StartMessagePlaysSendsTheTapMessageAndAMissingSlideShowsNothing) {
  ObjectSlider* s = door();
  s->startMessage = "door-go";
  s->onTapMessage = "door-started";
  s->slideCount = 4;  // there is no "sliders-door4"
  frames(1);
  game::ObjBase::SendMessageDown("door-go");
  EXPECT_TRUE(s->isPlay);
  EXPECT_EQ(log->count("door-started"), 1);
  // With four slides door-3 is no longer the last and stays just 0.5 s, so the missing fourth is
  // due at 1.5 s and leaves nothing shown.
  runFor(1.6);
  EXPECT_EQ(slideOf(s), "");
  // The empty fourth slide still takes the last slide's full second, until 2.5 s; then the play
  // turns back to door-3.
  runFor(1.1);
  EXPECT_EQ(slideOf(s), "door-3");
}

// A tap message equal to the start message sends itself again from each
// receiver; the root's nesting limit must end it and let later messages through.
TEST_F(UiFixture, ATapMessageThatIsItsOwnStartMessageStopsAtTheNestingLimit) {
  auto* slider = box("slider", -300, 0)->addComponent<ObjectSlider>();
  slider->slideName = "sliders-door";
  slider->slideCount = 3;
  slider->startMessage = "again";
  slider->onTapMessage = "again";
  auto* menu = box("menu", 300, 0)->addComponent<ObjectMovingMenu>();
  menu->messageToStart = "menu-again";
  menu->onTapMessage = "menu-again";
  frames(1);

  game::ObjBase::SendMessageDown("again");
  EXPECT_TRUE(logged("\"again\" sent down more than"));
  // Every nested send is counted once, so the total equals the limit exactly.
  EXPECT_EQ(log->count("again"), game::ROOT::kMaxSendDepth);
  EXPECT_TRUE(slider->isPlay);

  game::ObjBase::SendMessageDown("menu-again");
  EXPECT_TRUE(logged("\"menu-again\" sent down more than"));
  EXPECT_EQ(log->count("menu-again"), game::ROOT::kMaxSendDepth);

  game::ObjBase::SendMessageDown("after");
  EXPECT_EQ(log->count("after"), 1);
}

TEST_F(SliderTest, SpriteSliderDrawsNumberedPicturesWithTheSavedSlidesMaterial) {
  auto* s = box("flip")->addComponent<game::ObjectSliderSprite>();
  s->slideName = "ui-door";  // "ui-door1.png" .. "ui-door3.png" of the interface atlas
  s->slideCount = 3;
  s->switchOnTap = true;
  // Plays the part of a slide saved with the object: its material passes to the slides made later,
  // while the child itself gives way to them.
  engine::Object* saved = plain("saved", &s->object());
  auto* renderer = saved->addComponent<engine::MeshRenderer>();
  ASSERT_TRUE(renderer->setMaterialName("interface"));
  const engine::Material* material = renderer->sharedMaterial();
  frames(1);
  ASSERT_EQ(s->object().children().size(), 1u);
  tap(0, 0);
  engine::Object* shown = s->slide.get();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->parent(), &s->object());
  EXPECT_EQ(shown->name(), "ui-door2");
  auto* spr = shown->getComponent<game::SpriteTextureMap2D>();
  EXPECT_EQ(spr->getPictureName(), "ui-door2.png");
  EXPECT_NE(spr->getMapItem(), nullptr);
  EXPECT_EQ(shown->getComponent<engine::MeshRenderer>()->sharedMaterial(), material);
  EXPECT_EQ(s->object().children().size(), 1u);
}

// ---- slide show -----------------------------------------------------------------------

class SlideShowTest : public UiFixture {
 protected:
  ObjectSlideShow* show(std::vector<std::string> names) {
    auto* s = box("show")->addComponent<ObjectSlideShow>();
    s->slideNames = std::move(names);
    return s;
  }
  // Hides the namespace's slideOf inside this class, so these tests read the slide of a show and
  // not of a slider.
  static std::string slideOf(const ObjectSlideShow* s) { return s->slide ? s->slide->name() : ""; }
};

TEST_F(SlideShowTest, ATappedShowWithoutAnimationsStepsAtOnceThenEvery02sAndStopsOnTheLast) {
  ObjectSlideShow* s = show({"sliders-slide-a", "sliders-slide-b", "sliders-slide-c"});
  plain("saved", &s->object());
  runFor(0.5);
  ASSERT_EQ(slideOf(s), "slide-a");
  ASSERT_EQ(s->object().children().size(), 1u);

  down(0, 0);
  frames(1);
  up();
  while (slideOf(s) == "slide-a") frames(1);
  const double stepped = now();
  EXPECT_EQ(slideOf(s), "slide-b");
  EXPECT_EQ(s->slide->parent(), s->object().parent());  // later slides are the show's siblings
  while (slideOf(s) == "slide-b") frames(1);
  // Three frames make 0.1875 s, still short of 0.2, so the step comes with the fourth.
  EXPECT_NEAR(now() - stepped, 0.25, 1e-9);  // the first frame at least 0.2 s on
  EXPECT_EQ(slideOf(s), "slide-c");
  runFor(2);
  EXPECT_EQ(slideOf(s), "slide-c");
  EXPECT_TRUE(logged("onTapAction: False False"));
}

TEST_F(SlideShowTest, TapsWhileTheSlidesAnimationPlaysDoNothing) {
  // The first two entries share one template, so a slide's name could not tell them apart; the
  // checks read slideNum instead.
  ObjectSlideShow* s = show({"sliders-slide-anim", "sliders-slide-anim", "sliders-slide-a"});
  runFor(0.5);
  tap(0, 0);  // plays the first slide's animation
  EXPECT_EQ(s->slideNum, 0);
  EXPECT_FALSE(s->firstPlay);
  EXPECT_TRUE(ObjectSlideShow::isPlaying(s->slide.get()));
  tap(0, 0);  // still playing: ignored
  EXPECT_EQ(s->slideNum, 0);
  // The ignored tap must not leave a second "activate" in the log.
  EXPECT_EQ(tw.logs().count("activate"), 1);
  runFor(0.5);
  tap(0, 0);
  EXPECT_EQ(s->slideNum, 1);
  // From the second slide the show goes on by itself once each animation has ended.
  runFor(1);
  EXPECT_EQ(slideOf(s), "slide-a");
  runFor(1);
  EXPECT_EQ(s->slideNum, 2);
}

TEST_F(SlideShowTest, DeletingASlideEmptiesOnlyAMeshNoOneElseDraws) {
  auto shared = engine::Mesh::quad({10, 10});
  ObjectSlideShow* s = show({"sliders-slide-a", "sliders-slide-b"});
  engine::Object* saved = plain("saved", &s->object());
  saved->addComponent<engine::MeshFilter>()->mesh = shared;
  // With this second user the mesh must survive when the saved child makes room for the first
  // slide.
  plain("twin")->addComponent<engine::MeshFilter>()->mesh = shared;
  runFor(0.5);
  ASSERT_EQ(slideOf(s), "slide-a");
  EXPECT_EQ(shared->vertices.size(), 4u) << "a mesh another object draws must stay whole";

  std::weak_ptr<engine::Mesh> own;
  {
    auto mesh = engine::Mesh::quad({10, 10});
    own = mesh;
    s->slide->addComponent<engine::MeshFilter>()->mesh = std::move(mesh);
  }
  s->deleteSlide(s->slide.get());
  // Checked without stepping a frame: the mesh has to be gone as soon as deleteSlide() returns.
  EXPECT_TRUE(own.expired());
}

// ---- moving menu ----------------------------------------------------------------------

TEST_F(UiFixture, MovingMenuGoesDown500In1sAndBackWithItsMessages) {
  engine::Object* o = box("menu");
  auto* m = o->addComponent<ObjectMovingMenu>();
  m->onMoveToMessage = "menu-out";
  m->onMoveBackMessage = "menu-back";
  m->messageToBack = "menu-close";
  frames(1);
  tap(0, 0);
  EXPECT_EQ(m->dir, 1);
  runFor(0.5);
  EXPECT_LT(o->localPosition().y, -100);
  EXPECT_GT(o->localPosition().y, -500);
  EXPECT_EQ(log->count("menu-out"), 0);
  runFor(0.6);
  EXPECT_NEAR(o->localPosition().y, -500, 1e-3);
  EXPECT_EQ(log->count("menu-out"), 1);

  // The menu is tapped where it now stands; its tappable area has moved down with it.
  tap(0, -500);
  EXPECT_EQ(m->dir, -1);
  runFor(0.3);
  tap(0, o->localPosition().y);  // during the move back: out again
  EXPECT_EQ(m->dir, 1);
  runFor(1.2);
  EXPECT_NEAR(o->localPosition().y, -500, 1e-3);
  // The move back was turned round before it arrived, so its message must not have been sent.
  EXPECT_EQ(log->count("menu-back"), 0);

  game::ObjBase::SendMessageDown("menu-close");
  runFor(1.2);
  EXPECT_NEAR(o->localPosition().y, 0, 1e-3);
  EXPECT_EQ(m->dir, 0);
  EXPECT_EQ(log->count("menu-back"), 1);
}

}  // namespace
}  // namespace ui_test
