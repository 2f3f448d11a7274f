// The hanging chain: links alternate between the two templates, each a child
// of the one before, lowered by the distance; hinges join each link to the
// next and the last to the hung object; missing parts log and stop safely.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Rigidbody.h"
#include "game/behaviours/ObjectChains.h"
#include "tests/support/TestWorld.h"

namespace bodies_test {
namespace {

using engine::Vec3;
using game::ObjectChains;

struct ChainScene {
  testing_support::TempDir dir;
  std::unique_ptr<testing_support::TestWorld> tw;
  ChainScene() {
    dir.write("templates/linkA.json",
              R"({"object": {"name": "linkA", "scale": [1, 20, 1], "components": [{"type": "Rigidbody"}]}})");
    dir.write("templates/linkB.json",
              R"({"object": {"name": "linkB", "scale": [1, 20, 1], "components": [{"type": "Rigidbody"}]}})");
    tw = std::make_unique<testing_support::TestWorld>(std::vector<std::filesystem::path>{dir.path()});
  }
  // As a scene file gives it: settings first, the hung lamp as the last child.
  ObjectChains* chain() {
    engine::Object* holder = (*tw)->instantiateFromString(R"({"object": {"name": "holder", "position": [0, 100, 0],
      "components": [{"type": "ObjectChains", "chainsNumber": 3, "chainName1": "linkA", "chainName2": "linkB",
                      "chainDistance": 10}],
      "children": [{"name": "lamp"}]}})");
    return holder ? holder->getComponent<ObjectChains>() : nullptr;
  }
};

TEST(BodiesChains, BuildsAlternatingHingedLinksAndHangsTheLastChild) {
  ChainScene s;
  ObjectChains* c = s.chain();
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->links().size(), 3u);
  const char* names[] = {"linkA", "linkB", "linkA"};
  engine::Object* prev = &c->object();
  for (size_t i = 0; i < 3; ++i) {
    engine::Object* link = c->links()[i].get();
    EXPECT_EQ(link->name(), names[i]);
    EXPECT_EQ(link->parent(), prev);
    EXPECT_NEAR(link->position().y, 100 - 10.0f * static_cast<float>(i + 1), 1e-3);
    auto* rb = link->getComponent<engine::Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_TRUE(rb->useGravity);
    EXPECT_TRUE(rb->constraints().positionZ);
    EXPECT_EQ(rb->constraints().positionX, i == 0) << "only the first link is held in place";
    auto* hinge = link->getComponent<engine::HingeJoint>();
    ASSERT_NE(hinge, nullptr);
    engine::Object* next = i + 1 < 3 ? c->links()[i + 1].get() : c->core();
    EXPECT_EQ(hinge->connectedBody.get(), next->getComponent<engine::Rigidbody>());
    prev = link;
  }
  ASSERT_NE(c->core(), nullptr);
  EXPECT_EQ(c->core()->name(), "lamp");
  // Below the last link by its height (its y scale, as it has no quad sprite).
  EXPECT_NEAR(c->core()->position().y, 70 - 20, 1e-3);
}

TEST(BodiesChains, MissingPartsLogAndLeaveNoHalfJoinedLinks) {
  struct Case {
    int links;
    bool core;
    const char* templateName;
    size_t made;
    const char* line;
  };
  const Case cases[] = {{3, false, "linkA", 0, "no child to hang"},
                        {0, true, "linkA", 0, "at least one link"},
                        {2, true, "nothing", 0, "no link template"}};
  for (const Case& k : cases) {
    ChainScene s;
    engine::log::Capture logs;
    engine::Object* holder = (*s.tw)->createObject("holder");
    if (k.core) (*s.tw)->createObject("lamp", holder);
    auto* c = holder->addComponent<ObjectChains>();
    c->chainsNumber = k.links;
    c->chainName1 = c->chainName2 = k.templateName;
    c->OnCreated();
    EXPECT_EQ(c->links().size(), k.made);
    EXPECT_TRUE(logs.contains(k.line)) << k.line;
    s.tw->step(3, 0.02);  // and the world runs on
  }
}

}  // namespace
}  // namespace bodies_test
