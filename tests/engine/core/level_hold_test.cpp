// A held level: from the step after holdLevel(true) the level clock stands,
// the level's components get OnHeldFrame in place of their frame calls, their
// waits neither count nor fire and the shared random source stands; a subtree
// that keeps the world clock runs on. On release everything goes on from
// where it stood.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "tests/support/TestWorld.h"

using testing_support::TestWorld;

namespace {

struct Counter : engine::Component {
  int firsts = 0, frames = 0, held = 0, fired = 0;
  void OnFirstFrame() override { ++firsts; }
  void OnFrame() override { ++frames; }
  void OnHeldFrame() override { ++held; }
};

TEST(LevelHold, StopsTheLevelAndRunsWhatKeepsTheWorldClock) {
  TestWorld w;
  engine::Object* level = w->createObject("level");
  engine::Object* menu = w->createObject("menu", level);
  menu->setKeepsWorldClock(true);
  auto* piece = w->createObject("piece", level)->addComponent<Counter>();
  auto* button = w->createObject("button", menu)->addComponent<Counter>();
  w.step();
  piece->waitSeconds(0.5, [piece] { ++piece->fired; });
  piece->waitFrames(3, [piece] { piece->fired += 10; });
  button->waitSeconds(0.5, [button] { ++button->fired; });
  const int draw = engine::Random(w->random()).rangeInt(0, 1 << 30);

  w->holdLevel(true);
  EXPECT_FALSE(w->levelHeld()) << "a hold begins with the next step";
  w.step();
  const double levelAt = w->time();
  // A component made behind the hold waits for its first frame.
  auto* late = w->createObject("late", level)->addComponent<Counter>();
  w.run(2);
  EXPECT_TRUE(w->levelHeld());
  EXPECT_EQ(w->time(), levelAt);
  EXPECT_EQ(w->deltaTime(), 0);
  EXPECT_GT(w->worldTime(), levelAt + 1.9);
  EXPECT_EQ(piece->frames, 1);  // the step before the hold only
  EXPECT_GT(piece->held, 100);
  EXPECT_EQ(piece->fired, 0) << "a held wait fired";
  EXPECT_EQ(late->firsts, 0);
  EXPECT_GT(button->frames, 100);
  EXPECT_EQ(button->fired, 1) << "the menu's wait runs on the world clock";
  w->random().rangeInt(0, 10);  // a menu's draw behind the hold

  w->holdLevel(false);
  w.step();
  EXPECT_EQ(engine::Random(w->random()).rangeInt(0, 1 << 30), draw) << "the level's random source moved";
  EXPECT_EQ(late->firsts, 1);
  w.step();
  EXPECT_EQ(piece->fired, 0);
  w.step();
  EXPECT_EQ(piece->fired, 10) << "the frame wait goes on counting from where it stood";
  w.run(0.5);
  EXPECT_EQ(piece->fired, 11);
}

}  // namespace
