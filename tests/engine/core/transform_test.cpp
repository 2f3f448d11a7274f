// Transforms through the hierarchy.
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

using engine::Quat;
using engine::Vec3;
using testing_support::TestWorld;

namespace {

// Compares vectors within 1e-3, as rotations leave small float errors. The tests that follow check
// world values through parents, moves between parents, angles turned to quaternions and back,
// inherited activity and the repeatable random source.
void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_NEAR(a.y, b.y, 1e-3);
  EXPECT_NEAR(a.z, b.z, 1e-3);
}

TEST(Transform, WorldValuesFollowTheParentChain) {
  TestWorld w;
  auto* p = w->createObject("p");
  p->setLocalPosition({100, 0, 0});
  p->setLocalRotation(Quat::axisAngle({0, 0, 1}, 90));
  p->setLocalScale({2, 2, 1});
  auto* c = w->createObject("c", p);
  c->setLocalPosition({10, 0, 0});
  // Scale comes first, then rotation, then position: 10 along x becomes 20, turns to 20 along y,
  // and is moved by 100 along x.
  expectNear(c->position(), {100, 20, 0});
  expectNear(c->lossyScale(), {2, 2, 1});
  c->setPosition({0, 0, 0});
  expectNear(c->position(), {0, 0, 0});
  // The same steps undone: (-100, 0, 0) from the parent turns back to (0, 100, 0), and halving
  // gives 50.
  expectNear(c->localPosition(), {0, 50, 0});
  expectNear(p->inverseTransformPoint(c->position()), c->localPosition());
  expectNear(c->eulerAngles(), {0, 0, 90});
}

TEST(Transform, ReparentKeepsOrResetsTheWorldTransform) {
  TestWorld w;
  auto* a = w->createObject("a");
  a->setLocalPosition({50, 50, 0});
  a->setLocalScale({2, 2, 2});
  auto* b = w->createObject("b");
  b->setLocalPosition({10, 0, 0});
  b->setParent(a, true);
  expectNear(b->position(), {10, 0, 0});
  expectNear(b->lossyScale(), {1, 1, 1});
  auto* d = w->createObject("d");
  d->setLocalPosition({10, 0, 0});
  d->setParent(a, false);
  // With false the local position is kept, so the world x is 50 + 2 * 10 = 70.
  expectNear(d->position(), {70, 50, 0});
  // No cycles.
  a->setParent(b);
  // Since b is already under a, the move is refused and both links stay.
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->parent(), a);
}

TEST(Transform, EulerRoundTrip) {
  for (Vec3 e : {Vec3{0, 0, 45}, Vec3{30, 0, 0}, Vec3{0, 200, 0}, Vec3{10, 20, 30}}) {
    Vec3 back = Quat::euler(e).eulerAngles();
    Quat q1 = Quat::euler(e), q2 = Quat::euler(back);
    // Different angles can describe one rotation, and q and -q are the same turn, hence the
    // absolute value.
    EXPECT_NEAR(std::fabs(Quat::dot(q1, q2)), 1.0f, 1e-4) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(Transform, ActiveInHierarchyAndRandomSeed) {
  TestWorld w;
  auto* p = w->createObject("p");
  auto* c = w->createObject("c", p);
  p->setActive(false);
  EXPECT_TRUE(c->activeSelf());
  EXPECT_FALSE(c->activeInHierarchy());
  w->random().seed(7);
  float a = w->random().range(0, 1);
  w->random().seed(7);
  EXPECT_EQ(a, w->random().range(0, 1));
  // An empty range gives 0.
  EXPECT_EQ(w->random().below(0), 0);
  for (int i = 0; i < 100; ++i) {
    int v = w->random().below(3);
    EXPECT_TRUE(v >= 0 && v < 3);
  }
}

}  // namespace
