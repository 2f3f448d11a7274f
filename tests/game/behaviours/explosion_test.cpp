// Explosions: the delay gate, the triggers, the completion that waits for the
// object's own sound, and an explosion added from code and exploded at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/SoundSource.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/behaviours/ObjectExplosion.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/root/ROOT.h"
#include "game/framework/root/ResourceManager.h"
#include "game/framework/touch/TouchObject.h"
#include "tests/game/behaviours/motion_fixture.h"
#include "tests/support/TestWorld.h"

namespace {

using game::ObjectExplosionChilds;
using game::ObjectExplosionNew;
using game::ObjectExplosionSprite;

// Each test gets a fresh world with one "stage" object that serves as parent for the exploding
// objects and logs messages into events. Time advances only through frames() and seconds().
class ExplosionTest : public ::testing::Test {
 protected:
  // A sixteenth has an exact binary form, so summed frame times carry no rounding error and a
  // limit of 2 s is exactly 32 frames.
  static constexpr double kFrame = 1.0 / 16;

  ExplosionTest()
      : tw({PROJECT_SOURCE_DIR "/content", PROJECT_BINARY_DIR "/content", BEHAVIOUR_TEST_CONTENT_DIR,
            PROJECT_SOURCE_DIR "/tests/game/framework/content"}) {}

  void SetUp() override {
    // The framework classes keep static state that would outlive a test, so it is cleared before
    // the stage is built and again in TearDown, while tw still exists.
    reset();
    stage = tw->createObject("stage");
    stage->addComponent<motion_test::MotionMessageLog>()->events = &events;
  }
  void TearDown() override { reset(); }
  static void reset() {
    game::TouchObject::ResetForTests();
    game::ObjBase::ResetForTests();
    game::ROOT::ResetForTests();
  }

  // A sprite object under the stage carrying an ObjectExplosionSprite, added
  // in code (its first frame has not run).
  ObjectExplosionSprite* boom(int pieces = 3) {
    engine::Object* o = game::ResourceManager::createSprite(tw.world(), "sprite-test", "red-green.png", "boom");
    o->setParent(stage, false);
    auto* e = o->addComponent<ObjectExplosionSprite>();
    e->pieceName = "num-";
    e->pieceNFrom = 0;
    e->pieceNTo = 4;
    e->pieceNumber = pieces;
    // Long enough for the pieces of a first explosion to be alive when a second one is counted up
    // to 3 s later.
    e->pieceLifeTime = 10;
    return e;
  }
  // Counts distinct names from "boom piece0" to "boom piece49". Two sets of pieces that share
  // names count once, so this can't tell one explosion from two.
  int piecesAlive() {
    int n = 0;
    for (int i = 0; i < 50; ++i) n += stage->find("boom piece" + std::to_string(i)) ? 1 : 0;
    return n;
  }
  void frames(int n = 1) { tw.step(n, kFrame); }
  // Rounds to the nearest whole frame: 0.875 s is 14 frames, while 0.2 s (3.2 frames) becomes 3.
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }

  testing_support::TestWorld tw;
  engine::Object* stage = nullptr;
  std::vector<std::string> events;
};

TEST_F(ExplosionTest, ExplodedFromCodeBeforeItsFirstFrameThrowsPiecesThatLiveTheirTime) {
  // World time 0, first frame not run: the gate must not hold it back.
  auto* e = boom(4);
  e->killOnExplode = false;
  e->pieceLifeTime = 1;
  e->Explode();
  EXPECT_TRUE(e->isActivated);
  // The pieces exist as soon as Explode() returns; no frame has run in between.
  EXPECT_EQ(piecesAlive(), 4);
  const engine::Vec3 at = e->object().position();
  for (int i = 0; i < 4; ++i) {
    engine::Object* p = stage->find("boom piece" + std::to_string(i));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->parent(), stage);  // moved under the topmost ancestor
    const float d = (p->position() - at).length();
    EXPECT_GE(d, 5 - 1e-3f);
    EXPECT_LT(d, 40);
  }
  // Life times vary between 0.9 s and 1.1 s here. At 0.875 s no piece may be gone yet, and at
  // 1.125 s, after the next step, none may be left.
  seconds(0.875);  // within 1 s minus 10 %
  EXPECT_EQ(piecesAlive(), 4);
  seconds(0.25);  // past 1 s plus 10 %
  EXPECT_EQ(piecesAlive(), 0);
  EXPECT_NE(stage->find("boom"), nullptr);  // killOnExplode off: it stays
}

TEST_F(ExplosionTest, ASecondExplosionWithinTheDelayIsIgnored) {
  struct Case {
    double gap;
    int pieceSets;
  };
  // The delay is 2 s. The middle gaps lie one frame to either side of it, 31 and 33 frames, so a
  // limit that is off by more than a frame shows up.
  for (const Case c : {Case{1.0, 1}, Case{1.9375, 1}, Case{2.0625, 2}, Case{3.0, 2}}) {
    SCOPED_TRACE(c.gap);
    auto* e = boom(2);
    e->killOnExplode = false;
    frames();
    e->Explode();
    seconds(c.gap);
    // The second set reuses the names: count every piece under the stage.
    e->Explode();
    int n = 0;
    // rfind with start position 0 matches at the beginning only, which makes it a prefix test on
    // the name.
    for (engine::Object* ch : stage->children()) n += ch->name().rfind("boom piece", 0) == 0 ? 1 : 0;
    EXPECT_EQ(n, 2 * c.pieceSets);
    tw->destroy(&e->object());
    // Walks a copy of the child list, because destroying a child may change the list the loop
    // would be reading.
    for (engine::Object* ch : std::vector<engine::Object*>(stage->children().begin(), stage->children().end()))
      tw->destroy(ch);
    frames();
  }
}

TEST_F(ExplosionTest, CompletionWaitsForTheExplosionSound) {
  struct Case {
    const char* sound;
  };
  for (const Case c : {Case{""}, Case{"sounds/fail"}}) {
    SCOPED_TRACE(c.sound);
    events.clear();
    auto* e = boom(2);
    e->onExplodeMessage = "BOOM-DONE";
    e->audioAction.name = c.sound;  // becomes the explosion sound at set-up
    // The handle turns false once the object is deleted. After that e dangles, so the later checks
    // go through obj.
    const engine::Handle<engine::Object> obj(&e->object());
    e->Explode();
    EXPECT_TRUE(e->toKill);
    // The object vanishes from view at once, though it lives on until its sound has ended.
    EXPECT_FALSE(obj->getComponent<engine::Renderer>()->enabled());
    double length = 0;
    if (auto* src = obj->getComponent<engine::SoundSource>()) length = src->isPlaying() ? src->clipLength() : 0;
    if (*c.sound) {
      // Without this check a sound that failed to load would give length 0, skip the waiting part
      // below and let the case pass.
      ASSERT_GT(length, 0.2) << "the test sound did not play";
    }
    if (length > 0) {
      // Stops two frames before the end of the sound; the 0.25 s further down crosses it by about
      // two frames. With a 1 s clip the checks fall at 0.875 s and 1.125 s.
      seconds(length - 0.125);
      EXPECT_TRUE(obj) << "deleted while its sound plays";
      EXPECT_TRUE(events.empty());
    }
    seconds(0.25);
    EXPECT_FALSE(obj);
    EXPECT_EQ(motion_test::countOf(events, "BOOM-DONE"), 1);
  }
}

TEST_F(ExplosionTest, Triggers) {
  struct Case {
    const char* name;
    bool explodeOnTap;
    bool explodeOnCollide;
    int how;  // 0 tap, 1 contact, 2 the start message, 3 a message while running
    bool explodes;
    bool tapMessage;
  };
  // explodeOnTap also governs contacts: with it off, a contact sends the tap message but causes no
  // explosion. With explodeOnCollide off a contact does nothing at all. The start message needs
  // neither switch, and it doesn't send the tap message.
  const Case cases[] = {
      {"tap", true, true, 0, true, true},
      {"tap off", false, true, 0, false, true},
      {"contact", true, true, 1, true, true},
      {"contact without tap", false, true, 1, false, true},
      {"contact off", true, false, 1, false, false},
      {"start message", false, false, 2, true, true},
      {"message while running", true, true, 3, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    auto* e = boom(1);
    e->killOnExplode = false;
    e->explodeOnTap = c.explodeOnTap;
    e->explodeOnCollide = c.explodeOnCollide;
    e->startMessage = "GO";
    e->onTapMessage = "TAPPED";
    frames();
    // Explodes first and removes the resulting piece, so a "boom piece0" found later could only
    // come from a second explosion.
    if (c.how == 3) {
      e->Explode();
      tw->destroy(stage->find("boom piece0"));
      frames();
    }
    if (c.how == 0) e->activateOnTap();
    if (c.how == 1) {
      engine::Contact contact;
      e->OnContactBegin(contact);
    }
    if (c.how >= 2) e->CatchMessage("GO");
    EXPECT_EQ(stage->find("boom piece0") != nullptr, c.explodes);
    EXPECT_EQ(motion_test::countOf(events, "TAPPED"), c.tapMessage ? 1 : 0);
    tw->destroy(&e->object());
    // A piece left over would be found by name in the next case and look like an explosion there.
    if (engine::Object* p = stage->find("boom piece0")) tw->destroy(p);
    frames();
  }
}

// The pieces here are the object's own children. Completion has to wait for the last of them, must
// not hang when one is deleted in flight, and either deletes everything or puts the children back.
TEST_F(ExplosionTest, ChildsCompleteOnlyWhenEveryPieceHasFinished) {
  struct Case {
    const char* name;
    bool killOnExplode;
    bool deleteOneInFlight;
  };
  for (const Case c : {Case{"kill", true, false}, Case{"keep", false, false}, Case{"one deleted", true, true}}) {
    SCOPED_TRACE(c.name);
    events.clear();
    engine::Object* o = tw->createObject("crate", stage);
    auto* e = o->addComponent<ObjectExplosionChilds>();
    e->killOnExplode = c.killOnExplode;
    e->onExplodeMessage = "CRATE-DONE";
    // A piece at the centre has no outward direction of its own, so the flight check below looks
    // at this one.
    const engine::Vec3 starts[] = {{10, 0, 0}, {0, 20, 0}, {0, 0, 0}};  // the last one sits at the centre
    std::vector<engine::Handle<engine::Object>> kids;
    for (int i = 0; i < 3; ++i) {
      engine::Object* k = tw->createObject("plank" + std::to_string(i), o);
      k->setLocalPosition(starts[i]);
      kids.emplace_back(k);
    }
    const engine::Handle<engine::Object> obj(o);
    frames();
    e->activateOnTap();
    frames();
    EXPECT_TRUE(kids[2].get() && kids[2]->position() != engine::Vec3{}) << "the centre piece flies too";
    if (c.deleteOneInFlight) tw->destroy(kids[0].get());
    // The shortest life is 2.7 s and the longest 3.3 s. With the frame above this check comes at
    // about 2.56 s, before any piece can end, and the next one at about 3.56 s, after all have.
    seconds(2.5);  // every piece lives 3 s +- 10 %
    EXPECT_TRUE(obj);
    EXPECT_TRUE(events.empty());
    seconds(1.0);
    EXPECT_EQ(motion_test::countOf(events, "CRATE-DONE"), 1);
    EXPECT_EQ(static_cast<bool>(obj), !c.killOnExplode);
    for (int i = 0; i < 3; ++i) {
      if (c.killOnExplode) {
        EXPECT_FALSE(kids[i]) << i;
      } else {
        ASSERT_TRUE(kids[i]) << i;
        EXPECT_LT((kids[i]->position() - starts[i]).length(), 1e-3f) << "back at its start, " << i;
      }
    }
    if (!c.killOnExplode) {
      EXPECT_FALSE(e->isActivated);
      // The 2 s delay is long over by now, so the cleared isActivated is what the second explosion
      // depends on.
      e->Explode();  // ready again
      EXPECT_TRUE(e->isActivated);
      seconds(3.5);
      EXPECT_EQ(motion_test::countOf(events, "CRATE-DONE"), 2);
      tw->destroy(o);
      // Children may have been deleted together with the crate, so each handle is tested first.
      for (auto& k : kids)
        if (k) tw->destroy(k.get());
    }
    frames();
  }
}

TEST_F(ExplosionTest, NewTopsUpItsPiecesAndReassemblesAfterEveryExplosion) {
  engine::Object* o = tw->createObject("pot", stage);
  o->setLocalPosition({50, 50, 0});
  // The single child is the model: with pieceCount 3 the set-up in the first frame has to add two
  // copies.
  tw->createObject("shard", o)->setLocalPosition({5, 0, 0});
  auto* e = o->addComponent<ObjectExplosionNew>();
  e->pieceCount = 3;
  e->destroyOnExplode = false;
  frames();
  ASSERT_EQ(e->childs.size(), 3u);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    e->Explode();
    EXPECT_TRUE(e->activated);
    for (const auto& h : e->childs) {
      ASSERT_TRUE(h);
      EXPECT_NE(h->parent(), o);
      EXPECT_TRUE(h->activeSelf());
    }
    // Past the 2 s delay but before the shortest life of 2.7 s, so the call that follows can be
    // refused only because the pieces are still out.
    seconds(2.5);
    e->Explode();  // past the delay but not restored: ignored
    seconds(1.0);
    EXPECT_FALSE(e->activated) << "restored once every piece has finished";
    for (const auto& h : e->childs) {
      ASSERT_TRUE(h);
      EXPECT_EQ(h->parent(), o);
      // The pieces gather at the pot's own origin, not at the shard's first place (5, 0, 0), and
      // wait there switched off.
      EXPECT_EQ(h->localPosition(), (engine::Vec3{}));
      EXPECT_FALSE(h->activeSelf());
    }
  }
}

TEST_F(ExplosionTest, NewWithNothingToCopyLogsOnceAndExplodesSafely) {
  engine::Object* o = tw->createObject("empty", stage);
  auto* e = o->addComponent<ObjectExplosionNew>();
  e->pieceCount = 4;
  e->destroyOnExplode = false;
  frames();
  for (int i = 0; i < 2; ++i) {
    e->Explode();
    EXPECT_FALSE(e->activated) << "nothing flies, so it is restored at once";
    // Waits out the delay so that the second Explode() isn't ignored; otherwise the single log
    // entry would prove nothing.
    seconds(2.5);
  }
  EXPECT_TRUE(e->childs.empty());
  EXPECT_EQ(tw.logs().count("has no child to copy"), 1);
}

TEST_F(ExplosionTest, PhysicsPieceGoesOutsideItsWorldBoundsOrAfterItsLifeTime) {
  struct Case {
    engine::Vec3 at;
    float lifeTime;
    bool stays;
  };
  // The bounds lie at 400 on x and 600 on y, to both sides. A life time of 1e7 leaves the bounds
  // as the one possible reason for removal, and the last row reverses this with 0.5 s at the
  // centre.
  const Case cases[] = {
      {{399, 599, 0}, 1e7f, true},   {{401, 0, 0}, 1e7f, false}, {{-401, 0, 0}, 1e7f, false},
      {{0, 601, 0}, 1e7f, false},    {{0, -601, 0}, 1e7f, false}, {{0, 0, 0}, 0.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
    engine::Object* o = tw->createObject("chip", stage);
    o->setLocalPosition(c.at);
    o->addComponent<game::ExplosionPiece>()->setLifeTime(c.lifeTime);
    const engine::Handle<engine::Object> h(o);
    // Nine frames are 0.5625 s, just past the 0.5 s life time of the last case.
    frames(9);
    EXPECT_EQ(static_cast<bool>(h), c.stays);
    if (h) tw->destroy(h.get());
  }
}

}  // namespace
