// Calls by name: upward sends, downward broadcasts, bound calls.
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/TestWorld.h"

using coretest::entries;
using coretest::journal;
using testing_support::TestWorld;

namespace {

// Loads small scenes of recording components and checks which of them a call by name reaches, in
// what order and with what argument text. The tests clear the shared journal after loading, so
// that what they compare comes only from the calls they make.
const char* kTree = R"({"objects": [
  {"name": "root", "components": [{"type": "Recorder"}],
   "children": [
     {"name": "mid", "components": [{"type": "Recorder"}, {"type": "Recorder", "label": "mid2"}],
      "children": [{"name": "leaf", "components": [{"type": "Recorder"}]}]},
     {"name": "hidden", "active": false, "components": [{"type": "Recorder"}],
      "children": [{"name": "under-hidden", "components": [{"type": "Recorder"}]}]},
     {"name": "last", "components": [{"type": "Recorder"}]}
   ]},
  {"name": "other", "components": [{"type": "Recorder"}]}
]})";

std::vector<std::string> pings() { return entries(":ping"); }

TEST(Messages, SendUpwardsReachesEveryComponentOfTheChain) {
  TestWorld w;
  w.load(kTree);
  journal().clear();
  // The chain is leaf, mid, root. The two components of mid answer in the order they are listed,
  // and the siblings hidden and last are not on the way up.
  w.find("leaf")->sendUpwards("Ping");
  EXPECT_EQ(pings(), (std::vector<std::string>{"leaf:ping", "mid:ping", "mid2:ping", "root:ping"}));
  // No receiver is fine.
  journal().clear();
  w.find("leaf")->sendUpwards("NobodyHasThis");
  EXPECT_TRUE(journal().empty());
  EXPECT_EQ(w.logs().count(engine::log::Level::Error), 0);
}

TEST(Messages, BroadcastGoesParentsFirstAndSkipsInactive) {
  TestWorld w;
  w.load(kTree);
  journal().clear();
  // The inactive hidden also shuts out under-hidden, which is itself active.
  w->roots()[0]->broadcast("Say", std::string("hi"));
  EXPECT_EQ(entries(":say hi"),
            (std::vector<std::string>{"root:say hi", "mid:say hi", "mid2:say hi", "leaf:say hi", "last:say hi"}));
  journal().clear();
  w->broadcastAll("Ping");
  EXPECT_EQ(pings().size(), 6u);  // five under root and "other"
}

TEST(Messages, ArgumentsConvertToTheCallsType) {
  TestWorld w;
  w.load(kTree);
  journal().clear();
  auto* rec = w.find("leaf")->getComponent<coretest::Recorder>();
  EXPECT_TRUE(rec->invoke("Say", 2.5));
  EXPECT_TRUE(rec->invoke("Say", true));
  // False tells the caller that no call has that name; nothing is thrown.
  EXPECT_FALSE(rec->invoke("Missing"));
  EXPECT_EQ(entries("leaf:say"), (std::vector<std::string>{"leaf:say 2.5", "leaf:say true"}));
}

TEST(Messages, BoundCallFromSceneInvokesTarget) {
  TestWorld w;
  w.load(R"({"objects": [
    {"name": "target", "components": [{"type": "Recorder"}]},
    {"name": "button", "components": [{"type": "CoreTestButton",
      "onPress": {"target": "target", "call": "Say", "arg": "pressed"}}]}
  ]})");
  journal().clear();
  w.find("button")->invoke("Press");
  EXPECT_EQ(entries("say"), (std::vector<std::string>{"target:say pressed"}));
  // The bound call still holds its reference to the target here, so invoking it must notice that
  // the object is gone. The journal is not cleared, so the count stays at the one earlier entry.
  w->destroy(w.find("target"));
  w.find("button")->invoke("Press");  // target gone: nothing, no crash
  EXPECT_EQ(entries("say").size(), 1u);
}

}  // namespace

namespace coretest {
// Passes a call by name on to the call bound in the scene. The tests reach it only by its
// registered name, so it can be defined below them.
struct CoreTestButton : engine::Component {
  engine::BoundCall onPress;
  void Press() { onPress.invoke(); }
};
}  // namespace coretest

ENGINE_COMPONENT_NAMED(coretest::CoreTestButton, engine::Component, "CoreTestButton") {
  t.setting("onPress", &coretest::CoreTestButton::onPress);
  t.call("Press", &coretest::CoreTestButton::Press);
}
