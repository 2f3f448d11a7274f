// The type registry: settings of every kind read, written and copied; calls and inheritance.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/TypeRegistry.h"
#include "tests/support/TestWorld.h"

using testing_support::TestWorld;

namespace coretest {
// Registers component types that cover the kinds of setting, then drives them through scene
// loading, cloning, serialising and calls by name. A setting is known by the text name given in
// its registration block, and the JSON in the tests uses those same names. AllKinds serves the
// reading and cloning tests, which share one scene. Base and Derived show that settings and calls
// registered for a base type also work on its subclass.
enum class Mood { CALM = 0, HAPPY = 1, CROSS = 5 };
}
// The values have a gap, so a name must map to its value and not to its place in the list: CROSS
// is third here but stands for 5.
ENGINE_ENUM_NAMES(coretest::Mood, {"CALM", coretest::Mood::CALM}, {"HAPPY", coretest::Mood::HAPPY},
                  {"CROSS", coretest::Mood::CROSS})

namespace coretest {

// A field added here is tested only if it is also registered below, given a value in kScene and
// compared in the reading test.
struct AllKinds : engine::Component {
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string text;
  Mood mood = Mood::CALM;
  engine::Vec2 v2;
  engine::Vec3 v3;
  engine::Rect rect;
  engine::Color colour;
  engine::ObjectRef other;
  engine::Handle<AllKinds> peer;
  engine::PictureRef picture;
  engine::SoundRef sound;
  engine::TemplateRef menu;
  engine::BoundCall onTap;
  std::vector<std::string> names;
  std::vector<engine::ObjectRef> targets;
  std::vector<engine::Vec3> points;
};

struct Base : engine::Component {
  int baseValue = 1;
  // Not registered as a setting, so a scene cannot set it; only Hit and Hit2 change it.
  int hits = 0;
  void Hit() { ++hits; }
};
struct Derived : Base {
  float extra = 0;
  void Hit2(int n) { hits += n; }
};

}  // namespace coretest

ENGINE_COMPONENT_NAMED(coretest::AllKinds, engine::Component, "AllKinds") {
  using C = coretest::AllKinds;
  t.setting("flag", &C::flag).setting("count", &C::count).setting("speed", &C::speed);
  t.setting("text", &C::text).setting("mood", &C::mood).setting("v2", &C::v2).setting("v3", &C::v3);
  t.setting("rect", &C::rect).setting("colour", &C::colour).setting("other", &C::other);
  t.setting("peer", &C::peer).setting("picture", &C::picture).setting("sound", &C::sound);
  t.setting("menu", &C::menu).setting("onTap", &C::onTap).setting("names", &C::names);
  t.setting("targets", &C::targets).setting("points", &C::points);
}
ENGINE_COMPONENT_NAMED(coretest::Base, engine::Component, "CoreTestBase") {
  t.setting("baseValue", &coretest::Base::baseValue);
  t.call("Hit", &coretest::Base::Hit);
}
// The second argument names the registered parent type, which gives this type baseValue and Hit
// without listing them again.
ENGINE_COMPONENT_NAMED(coretest::Derived, coretest::Base, "CoreTestDerived") {
  t.setting("extra", &coretest::Derived::extra);
  t.call("Hit2", &coretest::Derived::Hit2);
}

namespace {

// The holder refers to outside, which comes later in the list, so references can be settled only
// once the objects exist. The inner child gives the clone test a reference that stays within the
// copied tree.
const char* kScene = R"({"objects": [
  {"name": "holder", "components": [{"type": "AllKinds",
     "flag": true, "count": 7, "speed": 2.5, "text": "привет", "mood": "CROSS",
     "v2": [1, 2], "v3": [3, 4, 5], "rect": [0, 0, 10, 20], "colour": "#ff800080",
     "other": "holder/inner", "peer": "outside", "picture": "star.png", "sound": "sounds/tap",
     "menu": "MENU-WIN", "onTap": {"target": "outside", "call": "Hit", "arg": 3},
     "names": ["a", "b"], "targets": ["holder/inner", "outside"], "points": [[0, 0, 0], [1, 1]]}],
   "children": [{"name": "inner"}]},
  {"name": "outside", "components": [{"type": "AllKinds", "count": 1}]}
]})";

TEST(Registry, SettingsOfEveryKindAreRead) {
  TestWorld w;
  w.load(kScene);
  EXPECT_EQ(w.logs().count(engine::log::Level::Error), 0) << w.logs().all();
  auto* a = w.find("holder")->getComponent<coretest::AllKinds>();
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->flag);
  EXPECT_EQ(a->count, 7);
  EXPECT_FLOAT_EQ(a->speed, 2.5f);
  EXPECT_EQ(a->text, "привет");
  EXPECT_EQ(a->mood, coretest::Mood::CROSS);
  EXPECT_EQ(a->v2, (engine::Vec2{1, 2}));
  EXPECT_EQ(a->v3, (engine::Vec3{3, 4, 5}));
  EXPECT_EQ(a->rect.height, 20);
  // The digits are read in pairs as red, green, blue, alpha: ff 80 00 80 gives green 0x80 = 128
  // and alpha 128, each divided by 255.
  EXPECT_NEAR(a->colour.g, 128 / 255.0f, 1e-6);
  EXPECT_NEAR(a->colour.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(a->other.get(), w.find("inner"));
  // The scene names only an object; the typed handle ends up at the component of its own type on
  // that object.
  EXPECT_EQ(a->peer.get(), w.find("outside")->getComponent<coretest::AllKinds>());
  EXPECT_EQ(a->picture.name, "star.png");
  EXPECT_EQ(a->menu.name, "MENU-WIN");
  EXPECT_EQ(a->onTap.target.get(), w.find("outside"));
  EXPECT_EQ(a->onTap.call, "Hit");
  EXPECT_EQ(a->onTap.arg.asNumber(), 3);
  EXPECT_EQ(a->names, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(a->targets.size(), 2u);
  EXPECT_EQ(a->targets[0].get(), w.find("inner"));
  EXPECT_EQ(a->targets[1].get(), w.find("outside"));
  // A vector with two items is accepted for a Vec3 and its z is 0, so [1, 1] becomes {1, 1, 0}.
  EXPECT_EQ(a->points[1], (engine::Vec3{1, 1, 0}));
}

TEST(Registry, CloneCopiesSettingsAndRemapsInnerReferences) {
  TestWorld w;
  w.load(kScene);
  engine::Object* src = w.find("holder");
  engine::Object* copy = w->clone(src);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, src);
  auto* a = src->getComponent<coretest::AllKinds>();
  auto* b = copy->getComponent<coretest::AllKinds>();
  ASSERT_NE(b, nullptr);
  // A reference into the copied tree points at the copy's child; one outside stays.
  EXPECT_EQ(b->other.get(), copy->child("inner"));
  EXPECT_EQ(b->peer.get(), a->peer.get());
  EXPECT_EQ(b->targets[0].get(), copy->child("inner"));
  EXPECT_EQ(b->targets[1].get(), w.find("outside"));
  // Everything else equal: the serialised forms agree once ids are dropped.
  auto strip = [](engine::Json j) {
    // Ids belong to single objects, and the references other and targets lead to different inner
    // objects in the two trees, so these must differ. The peer stays in the comparison because
    // both trees point at the same outside component. The JSON is taken by value, so erasing does
    // not touch the caller's.
    j["object"].erase("id");
    j["object"]["children"][0].erase("id");
    j["object"]["components"][0].erase("other");
    j["object"]["components"][0].erase("targets");
    return j;
  };
  EXPECT_EQ(strip(w->serialize(src)), strip(w->serialize(copy)));
}

TEST(Registry, SubclassInheritsBaseSettingsAndCalls) {
  TestWorld w;
  w.load(R"({"objects": [{"name": "d", "components": [
      {"type": "CoreTestDerived", "baseValue": 9, "extra": 1.5}]}]})");
  auto* d = w.find("d")->getComponent<coretest::Derived>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->baseValue, 9);
  EXPECT_TRUE(d->invoke("Hit"));
  EXPECT_TRUE(d->invoke("Hit2", 4));
  // Hit adds 1 and Hit2 adds its argument 4, both to the one counter in Base.
  EXPECT_EQ(d->hits, 5);
  // getComponent by base type finds the subclass.
  EXPECT_EQ(w.find("d")->getComponent<coretest::Base>(), d);
  const auto* info = engine::TypeRegistry::instance().find("CoreTestDerived");
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->isA(engine::TypeRegistry::instance().find("CoreTestBase")));
}

TEST(Registry, AddComponentByName) {
  TestWorld w;
  auto* o = w->createObject("o");
  EXPECT_NE(o->addComponent("CoreTestBase"), nullptr);
  // An unknown type name gives null and a log line with the name, so callers by name must check
  // the result.
  EXPECT_EQ(o->addComponent("NoSuchType"), nullptr);
  EXPECT_TRUE(w.logs().contains("NoSuchType"));
}

}  // namespace
