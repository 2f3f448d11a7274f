// The base component's shared sound guard, freeze walk and descendant lookups.
#include <gtest/gtest.h>

#include "tests/game/framework/RootFixture.h"

namespace {

using engine::Object;
using game::ObjBase;

// Counts the hook calls, since a component that the walk reached twice would look the same by its
// frozen flag alone.
class CountingBase : public ObjBase {
 public:
  int freezes = 0, unfreezes = 0;
  void onFreeze() override { ++freezes; }
  void onUnfreeze() override { ++unfreezes; }
};

// The shell state is declared before the world, so it exists when the world is built and outlives
// it on teardown.
struct ObjBaseTest : ::testing::Test {
  shell_test::ShellState state;
  testing_support::TestWorld tw{shell_test::shellContent()};
  ObjBase* make(const std::string& name, Object* parent = nullptr) {
    return tw->createObject(name, parent)->addComponent<ObjBase>();
  }
};

TEST_F(ObjBaseTest, SameClipNameIsRefusedWithinAQuarterSecondAcrossComponents) {
  struct Case {
    const char* what;
    const char* first;
    const char* second;
    double gap;
    bool secondPlays;
  };
  const std::vector<Case> cases = {
      {"same name 0.2 s later", "sounds/tap", "sounds/tap", 0.2, false},
      {"same name exactly 0.25 s later", "sounds/tap", "sounds/tap", 0.25, false},
      {"same name 0.3 s later", "sounds/tap", "sounds/tap", 0.3, true},
      {"another name at once", "sounds/tap", "sounds/pop", 0.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The list is shared by all components and the clock goes back to 10 for each case, so a
    // "sounds/tap" entry left here would refuse the next case's first sound.
    ObjBase::audioList.clear();
    ObjBase* a = make("a");
    ObjBase* b = make("b");
    tw->setTime(10.0);
    EXPECT_NE(a->playAudio(engine::SoundRef{c.first}), nullptr);
    // 10.25 is exact in binary, so the second case hits the limit itself: a gap of 0.25 is still
    // refused and only a longer one plays.
    tw->setTime(10.0 + c.gap);
    EXPECT_EQ(b->playAudio(engine::SoundRef{c.second}) != nullptr, c.secondPlays);
  }
}

TEST_F(ObjBaseTest, MutePlaysNothingAndLeavesTheGuardAlone) {
  ObjBase* a = make("a");
  ObjBase::mute = true;
  EXPECT_EQ(a->playAudio(engine::SoundRef{"sounds/tap"}), nullptr);
  // A muted attempt leaves no entry, so it cannot start the quarter second of waiting.
  EXPECT_TRUE(ObjBase::audioList.empty());
  // Unmuted right after, the same clip is not blocked by the muted attempt.
  ObjBase::mute = false;
  EXPECT_NE(a->playAudio(engine::SoundRef{"sounds/tap"}), nullptr);
  EXPECT_EQ(a->playAudio(engine::SoundRef{}), nullptr);
  // The source is found or added once and kept.
  EXPECT_EQ(a->object().getComponents<engine::SoundSource>().size(), 1u);
}

TEST_F(ObjBaseTest, FreezeStopsAtIgnoringComponentsAndAtChildrenWithoutABase) {
  //  top
  //  ├─ keeps (ignoreFreeze) ─ belowKeeps
  //  ├─ plain (no base)      ─ belowPlain
  //  └─ mid                  ─ deep
  auto* top = tw->createObject("top")->addComponent<CountingBase>();
  auto* keeps = tw->createObject("keeps", &top->object())->addComponent<CountingBase>();
  keeps->ignoreFreeze = true;
  auto* belowKeeps = tw->createObject("belowKeeps", &keeps->object())->addComponent<CountingBase>();
  Object* plain = tw->createObject("plain", &top->object());
  auto* belowPlain = tw->createObject("belowPlain", plain)->addComponent<CountingBase>();
  auto* mid = tw->createObject("mid", &top->object())->addComponent<CountingBase>();
  auto* deep = tw->createObject("deep", &mid->object())->addComponent<CountingBase>();

  top->freeze();
  // The count must be exactly one, which also rules out a second visit.
  for (CountingBase* c : {top, mid, deep}) {
    EXPECT_TRUE(c->frozen) << c->object().name();
    EXPECT_EQ(c->freezes, 1) << c->object().name();
  }
  // The walk passes from component to component: keeps refuses it for its whole subtree, and plain
  // has no component to hand it on to belowPlain.
  for (CountingBase* c : {keeps, belowKeeps, belowPlain}) EXPECT_FALSE(c->frozen) << c->object().name();

  belowKeeps->frozen = true;  // set by someone else: unfreeze leaves it too
  top->unfreeze();
  for (CountingBase* c : {top, mid, deep}) {
    EXPECT_FALSE(c->frozen) << c->object().name();
    EXPECT_EQ(c->unfreezes, 1) << c->object().name();
  }
  // The flag was set by hand because a false here would not show whether unfreeze had come this
  // far.
  EXPECT_TRUE(belowKeeps->frozen);
}

TEST_F(ObjBaseTest, LookupsSearchBelowTheObjectDepthFirst) {
  //  root(name "x")
  //  ├─ a ─ x ─ x (nested match)
  //  └─ b ─ c ─ x
  ObjBase* root = make("x");
  Object* a = tw->createObject("a", &root->object());
  Object* ax = tw->createObject("x", a);
  tw->createObject("x", ax);
  Object* b = tw->createObject("b", &root->object());
  Object* c = tw->createObject("c", b);
  Object* cx = tw->createObject("x", c);

  EXPECT_EQ(root->findWithNameDeep("x"), ax);
  EXPECT_EQ(ObjBase::findWithNameDeep(c, "c"), nullptr);  // never itself
  // The x below ax is left out: a branch is not searched further once it has matched.
  EXPECT_EQ(root->findWithNameDeepSet("x"), (std::vector<Object*>{ax, cx}));
  EXPECT_TRUE(root->findWithNameDeepSet("none").empty());
  // Counts all levels without the root: a, its two nested x, b, c and the last x.
  EXPECT_EQ(root->getChildCount(), 6);
  // Finds b by name and returns its direct children only, so cx, one level further down, is not in
  // the list.
  EXPECT_EQ(ObjBase::GetChildsList(&root->object(), "b"), std::vector<Object*>{c});
  EXPECT_TRUE(ObjBase::GetChildsList(&root->object(), "missing").empty());
  EXPECT_EQ(ObjBase::findObjectById(&root->object(), cx->id()), cx);
}

TEST_F(ObjBaseTest, DeleteRemovesTheWholeTreeAtOnce) {
  ObjBase* top = make("top");
  // Handles turn empty when their object is destroyed, so they can be tested after Delete, where
  // raw pointers would dangle.
  engine::Handle<Object> kids[3];
  for (int i = 0; i < 3; ++i) {
    kids[i] = tw->createObject("kid", &top->object());
    tw->createObject("grandkid", kids[i].get());
  }
  engine::Handle<Object> self(&top->object());
  top->Delete();
  // No frame is stepped after Delete, so the tree must be gone when the call returns; top itself
  // is dangling by now.
  EXPECT_FALSE(self);
  for (auto& k : kids) EXPECT_FALSE(k);
  EXPECT_EQ(tw->find("grandkid"), nullptr);
}

TEST(ObjBaseText, GroupsDigitsAndPairsArguments) {
  // Groups of three are counted from the right, so 1234567 starts with a lone 1, and 123 gets no
  // leading space.
  EXPECT_EQ(ObjBase::intToString(1234567), "1 234 567");
  EXPECT_EQ(ObjBase::intToString(123), "123");
  EXPECT_EQ(ObjBase::intToString(1000), "1 000");
  // Arguments are taken as key and value in turn: a with 1, b with 2, hence two entries. An odd
  // number gives an empty table and an error.
  EXPECT_EQ(ObjBase::Hash({"a", "1", "b", "2"}).size(), 2u);
  engine::log::Capture logs;
  EXPECT_TRUE(ObjBase::Hash({"a"}).empty());
  EXPECT_TRUE(logs.contains("Error: Hash requires an even number of arguments!"));
}

}  // namespace
