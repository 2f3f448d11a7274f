// Scene and template files: what loads, and what bad files say.
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "tests/support/TestWorld.h"

using testing_support::TempDir;
using testing_support::TestWorld;

namespace coretest {
// Writes scene and template files to temporary folders, loads them and checks the objects, the
// settings and the log lines that result. Speedy is the component whose settings the files fill
// in, rightly or wrongly. A fault in one setting, component or template placement costs only that
// part, while a file that cannot be read or has the wrong structure places nothing. The later
// tests cover placed templates with overrides, loading modes, loading over several frames, and
// searches.
struct Speedy : engine::Component {
  float speed = 1;
  int lives = 3;
  unsigned char level = 1;
  engine::ObjectRef target;
  std::vector<engine::ObjectRef> friends;
  int copies = 0;
};
}  // namespace coretest
// The fields carry defaults that differ from the values in most files, so a test can tell a
// setting that was read from one that was refused.
ENGINE_COMPONENT_NAMED(coretest::Speedy, engine::Component, "Speedy") {
  t.setting("speed", &coretest::Speedy::speed);
  t.setting("lives", &coretest::Speedy::lives);
  t.setting("level", &coretest::Speedy::level);
  t.setting("target", &coretest::Speedy::target);
  t.setting("friends", &coretest::Speedy::friends);
  // A count has an upper bound, here 100. A larger number is logged and held to the bound, whereas
  // an ordinary setting out of range is refused and keeps its old value.
  t.count("copies", &coretest::Speedy::copies, 100);
}

namespace {

// An object over objects each the only child of the one before, `depth` in all.
std::string treeOf(size_t depth) {
  std::string s;
  // Writes all the openings and then all the closings, without recursion, so even 100,000 levels
  // are no trouble to build. A depth of 2 gives an object whose children list holds one object
  // with an empty children list.
  for (size_t i = 0; i < depth; ++i) s += "{\"name\": \"o\", \"children\": [";
  for (size_t i = 0; i < depth; ++i) s += "]}";
  return s;
}
// The tree becomes the one entry of the scene's list, so the root object is level 1 of the depth.
std::string chainOf(size_t depth) { return "{\"objects\": [" + treeOf(depth) + "]}"; }

TEST(SceneFiles, BadInputNamesTheFileAndThePathAndTheRestLoads) {
  struct Case {
    const char* name;
    std::string json;
    std::string expected;  // part of the one line that names the fault (none: no error line)
    // Counts children as well as roots. A 0 also means that loadScene must return false.
    int objectsLoaded;
  };
  std::vector<Case> cases = {
      {"not JSON", "{ nope", "scenes/bad.json: not valid JSON", 0},
      {"a syntax error says where", "{\"objects\": [\n  {\"name\": \"a\",}\n]}",
       "scenes/bad.json: not valid JSON: parse error at line 2, column 16", 0},
      {"wrong type",
       R"({"objects": [{"name": "a"}, {"name": "b"}, {"name": "c"}, {"name": "d", "components": [
           {"type": "Speedy"}, {"type": "Speedy", "speed": "fast"}]}]})",
       "scenes/bad.json: /objects/3/components/1/speed: expected a number", 4},
      {"unknown component",
       R"({"objects": [{"name": "a", "components": [{"type": "Nope"}, {"type": "Speedy"}]}]})",
       "scenes/bad.json: /objects/0/components/0/type: unknown component type \"Nope\"", 1},
      {"unknown setting", R"({"objects": [{"name": "a", "components": [{"type": "Speedy", "sped": 2}]}]})",
       "scenes/bad.json: /objects/0/components/0/sped: unknown setting \"sped\" of Speedy", 1},
      {"fractional whole number", R"({"objects": [{"name": "a", "components": [{"type": "Speedy", "lives": 2.5}]}]})",
       "/objects/0/components/0/lives: expected a whole number", 1},
      {"bad vector", R"({"objects": [{"name": "a", "position": [1, "x"]}]})", "/objects/0/position: expected a vector",
       1},
      {"missing reference", R"({"objects": [{"name": "a", "components": [{"type": "Speedy", "target": "ghost"}]}]})",
       "/objects/0/components/0/target: no object \"ghost\"", 1},
      {"missing template", R"({"objects": [{"template": "NOPE"}, {"name": "b"}]})",
       "/objects/0/template: no template \"NOPE\"", 1},
      {"an override names its own place",
       R"({"objects": [{"name": "a"}, {"template": "T", "overrides": [{"type": "Nope"}, {"type": "Speedy", "speed": "x"}]}]})",
       "scenes/bad.json: /objects/1/overrides/0/type: unknown component type \"Nope\"", 2},
      {"an override's bad setting", R"({"objects": [{"template": "T", "overrides": [{"type": "Speedy", "speed": "x"}]}]})",
       "scenes/bad.json: /objects/0/overrides/0/speed: expected a number", 1},
      {"a count above its bound", R"({"objects": [{"name": "a", "components": [{"type": "Speedy", "copies": 2147483647}]}]})",
       "scenes/bad.json: /objects/0/components/0/copies: 2147483647 is more than 100; held to 100", 1},
      // What cannot be read, or is no scene, loads nothing.
      {"a number past any number", R"({"objects": [{"name": "a", "position": [1e400, 0, 0]}]})",
       "scenes/bad.json: not valid JSON: number overflow parsing '1e400'", 0},
      {"a negative number past any number", R"({"objects": [{"name": "a", "layer": -1e3003}]})",
       "scenes/bad.json: not valid JSON: number overflow parsing '-1e3003'", 0},
      {"objects not a list", R"({"objects": 5})", "scenes/bad.json: /objects: expected a list; not loaded", 0},
      {"a list, not a scene", R"([{"name": "a"}])", "scenes/bad.json: /: expected a JSON object with \"objects\"", 0},
      {"an object that is no object", R"({"objects": [{"name": "a"}, 5]})",
       "scenes/bad.json: /objects/1: expected an object; not loaded", 0},
      {"a child that is no object", R"({"objects": [{"name": "a", "children": [{"name": "b"}, "c"]}]})",
       "scenes/bad.json: /objects/0/children/1: expected an object; not loaded", 0},
      {"children not a list", R"({"objects": [{"name": "a", "children": 5}]})",
       "scenes/bad.json: /objects/0/children: expected a list; not loaded", 0},
      {"objects as deep as allowed", chainOf(engine::World::kMaxObjectDepth), "", 64},
      {"objects nested one deeper", chainOf(engine::World::kMaxObjectDepth + 1),
       "scenes/bad.json: /objects/0" + [] {
         std::string p;
         // The first object is already in the path, so 64 further steps lead to the 65th level,
         // the first one over the limit.
         for (size_t i = 0; i < engine::World::kMaxObjectDepth; ++i) p += "/children/0";
         return p;
       }() + ": objects nested deeper than 64; not loaded",
       0},
      // 100,000 levels once overflowed the stack and took 2.5 GB.
      {"objects nested 100,000 deep", chainOf(100000), "scenes/bad.json: not readable: lists and objects nested deeper than",
       0},
      {"no objects", R"({"things": []})", "expected \"objects\"", 0},
      {"whole number too large", R"({"objects": [{"name": "a", "components": [{"type": "Speedy", "lives": 1e30}]}]})",
       "/objects/0/components/0/lives: expected a whole number from -2147483648 to 2147483647", 1},
      {"whole number past int", R"({"objects": [{"name": "a", "components": [{"type": "Speedy", "lives": 3e9}]}]})",
       "/objects/0/components/0/lives: expected a whole number from", 1},
      {"integer past int", R"({"objects": [{"name": "a", "components": [{"type": "Speedy", "lives": 3000000000}]}]})",
       "/objects/0/components/0/lives: expected a whole number from", 1},
      {"negative into unsigned", R"({"objects": [{"name": "a", "components": [{"type": "Speedy", "level": -1}]}]})",
       "/objects/0/components/0/level: expected a whole number from 0 to 255", 1},
      {"float too large", R"({"objects": [{"name": "a", "components": [{"type": "Speedy", "speed": 1e300}]}]})",
       "/objects/0/components/0/speed: expected a number from -3.40282e+38 to 3.40282e+38", 1},
      {"vector too large", R"({"objects": [{"name": "a", "position": [1, 1e300, 0]}]})",
       "/objects/0/position: expected a vector [x, y, z] (item 1 is out of range)", 1},
      {"layer too large", R"({"objects": [{"name": "a", "layer": 1e30}]})", "/objects/0/layer: expected a whole number from",
       1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("scenes/bad.json", c.json);
    // The template itself is sound, so the faults in the override cases come from the scene's own
    // text. Cases that do not place it are unaffected by the file.
    dir.write("templates/T.json", R"({"object": {"name": "T", "components": [{"type": "Speedy"}]}})");
    TestWorld w({dir.path()});
    EXPECT_EQ(w->loadScene("bad"), c.objectsLoaded > 0);
    // An empty expectation must not reach the text search; it asks for a log without errors
    // instead. Any other text must stand in exactly one line, so a fault reported twice fails too.
    if (c.expected.empty()) EXPECT_EQ(w.logs().count(engine::log::Level::Error), 0) << w.logs().all();
    else EXPECT_EQ(w.logs().count(c.expected), 1) << w.logs().all();
    EXPECT_EQ(static_cast<int>(w->objectCount()), c.objectsLoaded);
  }
}

// A broken template is asked for in several ways in the same world: twice by the scene, then by
// instantiate and templateExists. The fault must be logged for the first of these and not again.
TEST(SceneFiles, ATemplateThatCannotBeBuiltIsLoggedOnceAndLeftOut) {
  struct Case {
    const char* name;
    // Null stands for the deep tree, which is too long to write here and is built in the loop.
    const char* json;
    const char* expected;
  };
  const Case cases[] = {
      {"a number past any number", R"({"object": {"name": "B", "position": [1e400, 0, 0]}})",
       "templates/B.json: not valid JSON: number overflow"},
      {"no object", R"({"object": [1, 2]})", "templates/B.json: /object: expected an object; not placed"},
      {"nested too deep", nullptr, ": objects nested deeper than 64; not placed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // One level more than the limit, so 65 nested objects where 64 are allowed.
    dir.write("templates/B.json",
              c.json ? std::string(c.json) : "{\"object\": " + treeOf(engine::World::kMaxObjectDepth + 1) + "}");
    // The broken template stands before and after a plain object, to show that loading carries on
    // past it.
    dir.write("scenes/s.json", R"({"objects": [{"template": "B"}, {"name": "kept"}, {"template": "B", "name": "again"}]})");
    TestWorld w({dir.path()});
    // The scene still counts as loaded, although two of its three entries could not be placed.
    EXPECT_TRUE(w->loadScene("s"));
    EXPECT_EQ(w->instantiate("B"), nullptr);
    EXPECT_FALSE(w->templateExists("B"));
    EXPECT_EQ(w.logs().count(c.expected), 1) << w.logs().all();
    EXPECT_EQ(w.logs().count("B.json"), 1) << "one line in all: " << w.logs().all();
    // A missing template is logged with its name in quotes. This one exists but cannot be built,
    // so that message would mislead and must not appear as well.
    EXPECT_EQ(w.logs().count("\"B\""), 0) << w.logs().all();
    EXPECT_EQ(w->objectCount(), 1u);
    EXPECT_TRUE(w->find("kept"));
  }
}

// The good value stands between two bad ones, so reading must go on after the first refusal.
TEST(SceneFiles, GoodSettingsSurviveABadNeighbour) {
  TestWorld w;
  w.load(R"({"objects": [{"name": "a", "components": [{"type": "Speedy", "speed": "x", "lives": 9, "level": 1e30}]}]})");
  auto* s = w.find("a")->getComponent<coretest::Speedy>();
  // The refused text leaves the default of 1 from Speedy.
  EXPECT_FLOAT_EQ(s->speed, 1);
  EXPECT_EQ(s->lives, 9);
  EXPECT_EQ(s->level, 1) << "a refused number changed the setting";
}

// A list of references read twice (a placed template's components, then its
// overrides) or refused half-way: only the references of the value kept are
// written, into the list the component holds (the sanitizer build sees a
// write into a freed list otherwise).
TEST(SceneFiles, ReferencesFollowTheListValueThatIsKept) {
  struct Case {
    const char* what;
    // Spliced as text into the entry that places the template, so it must be a run of JSON fields
    // without the outer braces.
    const char* placed;  // the placed template's fields
    // The names the references must lead to at the end, in list order.
    std::vector<std::string> friends;
  } cases[] = {
      {"components then overrides",
       R"("components": [{"type": "Speedy", "friends": ["x", "y", "z"]}],
          "overrides": [{"type": "Speedy", "friends": ["y"]}])",
       {"y"}},
      {"overrides twice",
       R"("overrides": [{"type": "Speedy", "friends": ["x", "y"]}, {"type": "Speedy", "friends": ["z", "x"]}])",
       {"z", "x"}},
      {"a refused list keeps the template's", R"("components": [{"type": "Speedy", "friends": ["y", 5]}])", {"x"}},
      {"a refused override keeps the first",
       R"("components": [{"type": "Speedy", "friends": ["z"]}],
          "overrides": [{"type": "Speedy", "friends": ["x", {"call": 1}]}])",
       {"z"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // The template's own list is x, and what the placement says is applied on top. In the first
    // case the list goes from x to x, y, z and then to y, so references noted for the longer list
    // must not be written into the shorter one.
    dir.write("templates/T.json", R"({"object": {"name": "T", "components": [{"type": "Speedy", "friends": ["x"]}]}})");
    dir.write("scenes/s.json", std::string(R"({"objects": [{"name": "x"}, {"name": "y"}, {"name": "z"},
        {"template": "T", "name": "placed", )") + c.placed + "}]}");
    TestWorld w({dir.path()});
    ASSERT_TRUE(w->loadScene("s"));
    auto* s = w.find("placed")->getComponent<coretest::Speedy>();
    std::vector<std::string> names;
    // A reference that was never filled in shows as text in the failure message instead of being
    // followed.
    for (auto& f : s->friends) names.push_back(f ? f->name() : "(none)");
    // A list is taken whole or not at all. In the list of y and 5 the first item is good, yet the
    // 5 refuses the list and the template's x stays.
    EXPECT_EQ(names, c.friends);
  }
}

TEST(SceneFiles, MissingSceneLogsTheNameAndChangesNothing) {
  TestWorld w;
  w.load(R"({"objects": [{"name": "keep"}]})");
  // The default mode replaces the current objects, so a missing file must be noticed before
  // anything is removed.
  EXPECT_FALSE(w->loadScene("no-such-scene"));
  EXPECT_TRUE(w.logs().contains("no-such-scene"));
  EXPECT_NE(w.find("keep"), nullptr);
}

TEST(SceneFiles, AFolderWithAnEntryThatCannotBeReadStillListsTheRest) {
  TempDir pack;
  pack.write("scenes/good.json", R"({"objects": []})");
  // A link to itself cannot be followed: asking what it is fails (ELOOP).
  std::filesystem::create_symlink("loop.json", pack.path() / "scenes/loop.json");
  // The folder now holds one readable file and one link that leads back to itself, both ending in
  // .json, so the ending alone does not sort them out.
  engine::Content content({pack.path()});
  std::vector<std::string> listed;
  // The std::filesystem calls that take no error code throw on such a link; the listing must leave
  // the entry out and go on.
  ASSERT_NO_THROW(listed = content.list("scenes", ".json"));
  EXPECT_EQ(listed, std::vector<std::string>{"scenes/good.json"});
}

TEST(SceneFiles, SingleLoadReplacesAdditiveKeepsAndKeptObjectsSurvive) {
  TempDir dir;
  dir.write("scenes/one.json", R"({"objects": [{"name": "one"}]})");
  dir.write("scenes/two.json", R"({"objects": [{"name": "two"}]})");
  TestWorld w({dir.path()});
  auto* root = w->createObject("Root");
  // Must come before the loads, because a load in the default mode removes the objects that are
  // not kept.
  w->keepAcrossScenes(root);
  ASSERT_TRUE(w->loadScene("one"));
  ASSERT_TRUE(w->loadScene("two", engine::LoadMode::Additive));
  EXPECT_NE(w.find("one"), nullptr);
  // This replaces what the two earlier loads placed. A fresh two comes from the file, so finding
  // it again does not mean the old one survived.
  ASSERT_TRUE(w->loadScene("two"));
  EXPECT_EQ(w.find("one"), nullptr);
  EXPECT_NE(w.find("two"), nullptr);
  EXPECT_NE(w.find("Root"), nullptr);
}

TEST(SceneFiles, AsyncLoadReportsProgressOverSeveralFrames) {
  TempDir dir;
  dir.write("scenes/main.json", R"({"objects": [{"name": "title"}]})");
  TestWorld w({dir.path()});
  // The returned state is shared with the world, which updates it as frames are stepped; nothing
  // is polled but its fields.
  auto load = w->loadSceneAsync("main", engine::LoadMode::Additive);
  std::vector<float> progress;
  int frames = 0;
  // The bound of 10 frames turns a load that never ends into a failed check instead of a hang.
  while (!load->done && frames < 10) {
    w.step();
    ++frames;
    progress.push_back(load->progress);
    // Until the load reports that it is done, no object of the scene may be found, so game code
    // never meets a half-loaded scene.
    if (!load->done) {
      EXPECT_EQ(w.find("title"), nullptr);
    }
  }
  EXPECT_TRUE(load->ok);
  // More than one frame, or the load was not spread out at all.
  EXPECT_GT(frames, 1);
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  // Progress may stand still between frames but must not go back.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_NE(w.find("title"), nullptr);

  auto missing = w->loadSceneAsync("nope");
  w.step(3);
  // A failed load is also marked done, so that code waiting for it comes to an end; only ok tells
  // the two outcomes apart.
  EXPECT_TRUE(missing->done);
  EXPECT_FALSE(missing->ok);
}

TEST(SceneFiles, TemplatePlacedWithOverrides) {
  TempDir dir;
  // The button refers to its own root by the template's name, although a placement may give that
  // root another name.
  dir.write("templates/MENU.json", R"({"object": {"name": "MENU", "components": [{"type": "Speedy", "speed": 2}],
      "children": [{"name": "button-ok", "components": [{"type": "Speedy", "lives": 1, "target": "MENU"}]}]}})");
  // The components of a placement set values on the template's root, while an override with a path
  // sets them on a child. The second entry gives nothing of its own and shows the template
  // unchanged.
  dir.write("scenes/s.json", R"({"objects": [
      {"template": "MENU", "name": "menu-a", "position": [5, 0, 0],
       "components": [{"type": "Speedy", "lives": 7}],
       "overrides": [{"path": "button-ok", "type": "Speedy", "lives": 4}]},
      {"template": "MENU"}]})");
  TestWorld w({dir.path()});
  ASSERT_TRUE(w->loadScene("s"));
  EXPECT_EQ(w.logs().count(engine::log::Level::Error), 0) << w.logs().all();
  auto* a = w.find("menu-a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->localPosition().x, 5);
  auto* s = a->getComponent<coretest::Speedy>();
  // The placement's Speedy is merged into the one the template has, not added beside it. So speed
  // stays at the template's 2 while lives goes from the default 3 to 7.
  EXPECT_EQ(a->getComponents<coretest::Speedy>().size(), 1u);
  EXPECT_FLOAT_EQ(s->speed, 2);
  EXPECT_EQ(s->lives, 7);
  auto* b = a->child("button-ok")->getComponent<coretest::Speedy>();
  EXPECT_EQ(b->lives, 4);
  // The template's own reference stays inside its own copy.
  EXPECT_EQ(b->target.get(), a);
  // Without a name of its own the placement keeps the template's. Both buttons ask for MENU, yet
  // each finds the root of its own copy and not the first object of that name in the world.
  auto* second = w.find("MENU");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->child("button-ok")->getComponent<coretest::Speedy>()->target.get(), second);
}

TEST(SceneFiles, SearchesByNameTagAndType) {
  TestWorld w;
  w.load(R"({"objects": [
    {"name": "cam", "tag": "MainCamera"},
    {"name": "box", "active": false, "components": [{"type": "Speedy"}], "children": [{"name": "deep"}]},
    {"name": "box2", "tag": "Enemy", "components": [{"type": "Speedy"}], "children": [{"name": "deep"}]},
    {"name": "e2", "tag": "Enemy"}]})");
  EXPECT_EQ(w->mainCamera(), w.find("cam"));
  EXPECT_EQ(w->findAllWithTag("Enemy").size(), 2u);
  EXPECT_EQ(w.find("deep")->parent()->name(), "box2");  // inactive ones are not found
  // Only box2 counts here, as box is inactive; passing true below takes in both.
  EXPECT_EQ(w->findComponents<coretest::Speedy>().size(), 1u);
  EXPECT_EQ(w->findComponents<coretest::Speedy>(true).size(), 2u);
  // A path goes from parent to child by name, and so picks out one of the two objects called deep.
  EXPECT_EQ(w->find("box2/deep"), w.find("deep"));
}

}  // namespace
