/*
 * Checks when objects remove themselves: after a tap, a held touch, a long press, a slide, the end
 * of a sound or a broadcast message. Each test builds objects under the root, sets the component's
 * fields and keeps a Handle to each object. The handle turns false once the object is gone, which
 * is how removal is seen; raw pointers are followed only while it still holds. Frames are stepped
 * by hand, so the expected times are game time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/SoundSource.h"
#include "game/behaviours/ObjectDestroy.h"
#include "tests/game/behaviours/wiring_fixture.h"

namespace wiring_test {
namespace {

using engine::Handle;
using engine::Object;

TEST_F(WiringFixture, DestroyOnTapExits) {
  struct Case {
    const char* name;
    const char* tapSound;
    engine::Vec3 outFly;
    // delayKill is also the length of the rise: the third row flies 100 units up in 0.5 s and is
    // removed at its end.
    float fadeTo, delayKill;
    double goneAfter;  // seconds after the tap, within a frame
  };
  const std::vector<Case> cases{
      {"defaults: in the frame of the tap", "", {}, 1, 0, 0},
      {"tap sound plays to its end", "sounds/w-half", {}, 1, 0, 0.5},
      {"rises while fading, gone when the rise ends", "", {0, 100, 0}, 0, 0.5, 0.5},
      {"only a delay", "", {}, 1, 2, 2},
      {"zero-time fade completes at once", "", {}, 0.5f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object* o = box("bubble");
    auto* d = o->addComponent<game::ObjectDestroyOnTap>();
    d->audioAction.name = c.tapSound;
    d->outFly = c.outFly;
    d->fadeTo = c.fadeTo;
    d->delayKill = c.delayKill;
    const Handle<Object> h(o);
    frames(2);
    down(0, 0);
    frames(1);
    up();
    frames(1);  // the tap
    const double tapped = now();
    // Gives up one second after the expected time, so an object that never leaves fails the test
    // instead of hanging it. Where removal comes in the frame of the tap, the loop does not run
    // and now() still equals tapped.
    while (h && now() < tapped + c.goneAfter + 1) {
      // Looks at the height only up to 0.45 s, because the rise reaches 100 at 0.5 s.
      if (c.outFly.y > 0 && now() < tapped + 0.45) {
        EXPECT_LT(o->localPosition().y, 100);
      }
      frames(1);
    }
    EXPECT_FALSE(h);
    EXPECT_NEAR(now(), tapped + c.goneAfter, 2 * kFrame + 1e-9);
    runFor(0.3);  // past the same-clip guard for the next case
  }
}

TEST_F(WiringFixture, DestroyOnTapHeldFingerStartsTheExitOnce) {
  Object* o = box("bubble");
  auto* d = o->addComponent<game::ObjectDestroyOnTap>();
  d->destroyOnTouch = true;
  d->outFly = {0, 100, 0};
  d->delayKill = 0.5f;
  const Handle<Object> h(o);
  frames(2);
  down(0, 0);
  frames(4);
  // With the four frames above the finger is held for 14 frames, 0.875 s. That is well past the
  // 0.5 s exit, so an exit restarted by the held touch would still be running.
  runFor(0.6);
  EXPECT_FALSE(h);  // the held finger did not keep restarting the fly-off
  up();
  frames(2);
}

TEST_F(WiringFixture, TapToDestroyObjectDeletedInItsOwnCallback) {
  Object* a = box("a", -100);
  auto* da = a->addComponent<game::ObjectDestroyOnTap>();
  // The object is deleted while its own component is still handling the tap, so that handler must
  // not use the object after the callback returns.
  da->onTapActionExtern = [a] { game::ObjBase::Delete(a); };
  Object* b = box("b", 100);
  auto* db = b->addComponent<game::ObjectDestroyOn>();
  db->destroyOnTap = true;
  db->onTapMessage = "b-tapped";
  db->onTapActionExternId = [b](int64_t) { game::ObjBase::Delete(b); };
  const Handle<Object> ha(a), hb(b);
  frames(2);
  tap(-100, 0);
  EXPECT_FALSE(ha);
  tap(100, 0);
  EXPECT_FALSE(hb);
  EXPECT_EQ(log->count("b-tapped"), 1);
  frames(3);
}

TEST_F(WiringFixture, DestroyOnAnyPlaceTellsTapsFromLongPressesAndMeasuresSlides) {
  struct Case {
    const char* name;
    bool anyPlace, onTap;
    float moveLength;
    engine::Vec2 from, to;
    double hold;
    bool gone;
  };
  const std::vector<Case> cases{
      {"short tap elsewhere stays", true, true, 0, {300, 0}, {300, 0}, 0.3, false},
      {"long press elsewhere removes", true, true, 0, {300, 0}, {300, 0}, 0.6, true},
      {"tap on the object removes", true, true, 0, {0, 0}, {0, 0}, 0.1, true},
      {"slide of 30 on the object stays", false, false, 40, {0, 0}, {30, 0}, 0.3, false},
      {"slide of 45 on the object removes", false, false, 40, {0, 0}, {0, 45}, 0.3, true},
      {"slide of 45 elsewhere with anyPlace removes", true, false, 40, {300, 0}, {345, 0}, 0.3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object* o = box("target");
    // The box reaches 100 units from the centre: slides of 30 and 45 stay on it, and a press at x
    // 300 misses it.
    o->getComponent<engine::BoxCollider>()->size = {200, 200, 10};
    auto* d = o->addComponent<game::ObjectDestroyOn>();
    d->anyPlace = c.anyPlace;
    d->destroyOnTap = c.onTap;
    // The threshold is the length of the slide in either direction: 45 straight up passes 40 just
    // as 45 sideways does. A threshold of 0 is not met by a still finger, as the first row stays.
    d->destroyOnFingerMove = {c.moveLength, 0};
    const Handle<Object> h(o);
    frames(2);
    down(c.from.x, c.from.y);
    frames(3);  // the controller reports the press a frame late
    // The cast drops the fraction: 0.3 s gives 4 steps and 0.6 s gives 9. With the three frames
    // before, the finger is down for 0.4375 s or 0.75 s, which fall on either side of the long
    // press limit. A hold shorter than one frame would give 0 steps and no movement.
    const int steps = static_cast<int>(c.hold / kFrame);
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      move(c.from.x + (c.to.x - c.from.x) * t, c.from.y + (c.to.y - c.from.y) * t);
      frames(1);
    }
    up();
    frames(3);
    EXPECT_EQ(!h, c.gone);
    // An object that stayed would take the touches of the next case.
    if (h) game::ObjBase::Delete(o);
  }
}

TEST_F(WiringFixture, DestroyOnFinishAndOnMessageWaitForTheSound) {
  Object* quiet = plain("quiet");
  quiet->addComponent<game::ObjectDestroyOnFinish>();
  Object* noisy = plain("noisy");
  noisy->addComponent<game::ObjectDestroyOnFinish>();
  auto* source = noisy->addComponent<engine::SoundSource>();
  source->clip.name = "sounds/w-one";
  source->play();
  Object* byMessage = plain("by-message");
  byMessage->addComponent<game::ObjectDestroyOnMessage>()->messageToDestroy = "go-away";
  Object* osObj = plain("desktop");
  osObj->addComponent<game::ObjectDestroyOnOS>()->onAndroid = true;
  const Handle<Object> hq(quiet), hn(noisy), hm(byMessage), ho(osObj);

  frames(1);
  EXPECT_TRUE(hq);  // the first frame only starts
  frames(1);
  EXPECT_FALSE(hq);
  EXPECT_TRUE(hn);

  // The sound starts just before the message arrives, so the removal has to wait for a clip
  // already playing.
  auto* msgSource = byMessage->addComponent<engine::SoundSource>();
  msgSource->clip.name = "sounds/w-half";
  msgSource->play();
  game::ObjBase::SendMessageDown("go-away");
  frames(2);
  EXPECT_TRUE(hm);  // its sound still plays
  // Ten frames have now passed since this clip began, 0.625 s against its 0.5 s.
  runFor(0.5);
  EXPECT_FALSE(hm);
  // The one-second clip has had 20 frames, 1.25 s, by the end of this wait.
  runFor(0.5);
  EXPECT_FALSE(hn);
  EXPECT_TRUE(ho);  // not on Android
}

}  // namespace
}  // namespace wiring_test
