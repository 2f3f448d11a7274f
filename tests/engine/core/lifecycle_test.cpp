// Order of the life-cycle calls.
#include <gtest/gtest.h>

#include "tests/engine/core/Recorder.h"
#include "tests/support/TestWorld.h"

using coretest::entries;
using coretest::indexOf;
using coretest::journal;
using testing_support::TestWorld;

namespace {

// Cases below pick roots by position, b as roots()[1] and off as roots()[2], so the order of the
// objects must stay.
const char* kScene = R"({"objects": [
  {"name": "a", "components": [{"type": "Recorder"}],
   "children": [{"name": "a1", "components": [{"type": "Recorder"}]}]},
  {"name": "b", "components": [{"type": "Recorder"}]},
  {"name": "off", "active": false, "components": [{"type": "Recorder"}]}
]})";

// GoogleTest builds the fixture, and w with it, before SetUp runs, so each test starts with an
// empty journal and its world already made.
class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { journal().clear(); }
  TestWorld w;
};

// One table: after a given action, entry X comes before entry Y.
struct OrderCase {
  const char* name;
  std::function<void(TestWorld&)> act;
  std::vector<std::pair<std::string, std::string>> before;  // first precedes second
  // Entries that must not turn up at all.
  std::vector<std::string> absent;
};

TEST_F(Lifecycle, OrderRules) {
  // The first row pins down two levels of order. On loading, an object is created and enabled
  // before its child is created. In the first step, every first-frame call comes before any frame
  // call, so b:first precedes a:frame.
  std::vector<OrderCase> cases = {
      {"every created before any first frame",
       [](TestWorld& t) { t.load(kScene); t.step(2); },
       {{"b:created", "a:first"}, {"a1:created", "a:first"}, {"a:created", "a:enabled"},
        {"a:enabled", "a1:created"}, {"a:first", "a:frame"}, {"b:first", "a:frame"}},
       {"off:created", "off:first"}},
      {"created and enabled at once for a component added at run time",
       [](TestWorld& t) {
         auto* o = t->createObject("late");
         o->addComponent<coretest::Recorder>();
         // The test writes a marker of its own, which places the return of addComponent among the
         // recorded calls. No step follows, so late:first must be absent.
         journal().push_back("returned");
       },
       {{"late:created", "late:enabled"}, {"late:enabled", "returned"}},
       {"late:first"}},
      {"an inactive object wakes when activated",
       [](TestWorld& t) {
         t.load(kScene);
         t.step();
         journal().push_back("activate");
         // Loading left this object without a created call; activating it is what brings created,
         // enabled and, with the next step, the first frame.
         t->roots()[2]->setActive(true);
         t.step();
       },
       {{"activate", "off:created"}, {"off:created", "off:enabled"}, {"off:enabled", "off:first"}},
       {}},
      {"removing an active object disables then removes, children first",
       [](TestWorld& t) {
         t.load(kScene);
         t.step();
         t->destroy(t.find("a"));
       },
       {{"a1:disabled", "a1:removed"}, {"a1:removed", "a:disabled"}, {"a:disabled", "a:removed"}},
       {}},
      {"removing an inactive object only removes",
       [](TestWorld& t) {
         t.load(kScene);
         t.step();
         // Hiding b already writes b:disabled, ahead of the marker, so destroying it afterwards
         // has only the removal left to report.
         t.find("b")->setActive(false);
         journal().push_back("hidden");
         t->destroy(t->roots()[1]);
       },
       {{"b:disabled", "hidden"}, {"hidden", "b:removed"}},
       {}},
      {"app pause and quit reach created components",
       [](TestWorld& t) {
         t.load(kScene);
         // No step has run yet, so created components are reached even before their first frame.
         // The inactive object was never created and hears nothing.
         t->raiseAppPause(true);
         t->raiseAppPause(false);
         t->raiseAppQuit();
       },
       {{"a:pause", "a:resume"}, {"a:resume", "a:quit"}, {"b:pause", "b:quit"}},
       {"off:pause"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The world of the previous case ended after its checks, and what its components wrote on the
    // way out is dropped here.
    journal().clear();
    // Lives until the checks below are done, so that tearing it down can't add entries to the
    // order being checked.
    TestWorld t;
    c.act(t);
    for (auto& [first, second] : c.before) {
      int i = indexOf(first), j = indexOf(second);
      // A missing entry has position -1, which would pass as coming before anything, so presence
      // is checked on its own.
      EXPECT_GE(i, 0) << first << " missing";
      EXPECT_GE(j, 0) << second << " missing";
      EXPECT_LT(i, j) << first << " should come before " << second;
    }
    for (auto& a : c.absent) EXPECT_EQ(indexOf(a), -1) << a << " should not happen";
  }
}

TEST_F(Lifecycle, FirstFrameRunsOnceAndDisabledComponentsSkipFrames) {
  w.load(kScene);
  w.step(3);
  EXPECT_EQ(entries("b:first").size(), 1u);
  EXPECT_EQ(entries("b:frame").size(), 3u);
  auto* rec = w.find("b")->getComponent<coretest::Recorder>();
  // Two steps while disabled add no frames, and the step after enabling adds one: 3 + 0 + 1 = 4.
  // Enabled is counted twice, once from loading and once from here, while the first-frame call
  // doesn't come again.
  rec->setEnabled(false);
  w.step(2);
  EXPECT_EQ(entries("b:frame").size(), 3u);
  EXPECT_EQ(entries("b:disabled").size(), 1u);
  rec->setEnabled(true);
  w.step();
  EXPECT_EQ(entries("b:enabled").size(), 2u);
  EXPECT_EQ(entries("b:frame").size(), 4u);
  EXPECT_EQ(entries("b:first").size(), 1u);
}

TEST_F(Lifecycle, InstantiatedTemplateIsCreatedBeforeTheCallReturns) {
  // Declared before the world that reads from it, so the folder is still there when that world
  // ends.
  testing_support::TempDir dir;
  dir.write("templates/THING.json",
            R"({"object": {"name": "thing", "components": [{"type": "Recorder"}],
                "children": [{"name": "part", "components": [{"type": "Recorder"}]}]}})");
  TestWorld t({dir.path()});
  // The plain name stands for templates/THING.json under the world's folder. No step follows, so
  // no first-frame call may appear.
  engine::Object* o = t->instantiate("THING");
  ASSERT_NE(o, nullptr);
  journal().push_back("returned");
  EXPECT_LT(indexOf("thing:created"), indexOf("returned"));
  EXPECT_LT(indexOf("part:created"), indexOf("returned"));
  EXPECT_EQ(indexOf("thing:first"), -1);
}

TEST_F(Lifecycle, ComponentAddedDuringFrameStartsNextFrame) {
  struct Adder : engine::Component {
    void OnFrame() override {
      // Without this guard, each frame would add one more Recorder and the counts below would
      // grow.
      if (!done) {
        done = true;
        // The label is set after addComponent returns, so created and enabled are still logged
        // under "host"; only later calls carry "added".
        object().addComponent<coretest::Recorder>()->label = "added";
      }
    }
    bool done = false;
  };
  auto* o = w->createObject("host");
  o->addComponent<Adder>();
  w.step();
  EXPECT_EQ(entries("added:frame").size(), 0u);
  w.step();
  EXPECT_EQ(entries("added:first").size(), 1u);
  EXPECT_EQ(entries("added:frame").size(), 1u);
}

}  // namespace
