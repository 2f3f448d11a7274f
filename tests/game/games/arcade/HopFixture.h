#pragma once
// The play fixture of the hopping and scrolling-field games: their demo scenes
// read and changed as stand-ins, the game's settings and children found in the
// scene JSON, and a child's press on a button: one frame, or held, at a point
// inside its box near its lower right corner.
#include <fstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/physics/Colliders.h"
#include "tests/support/PlayFixture.h"

namespace testing_support {

class HopFixture : public PlayFixture {
 protected:
  using json = nlohmann::json;

  // The shuffle bags draw from the shared source: each test starts it afresh.
  void SetUp() override {
    engine::Random::global().seed(7);
    PlayFixture::SetUp();
  }

  static json demoScene(const std::string& name) {
    std::ifstream in(std::string(PROJECT_SOURCE_DIR "/content/scenes/") + name + ".json");
    return json::parse(in);
  }
  // The scene object that carries a component of this type, at any depth.
  static json* withComponent(json& objects, const std::string& type) {
    for (json& o : objects) {
      for (json& c : o["components"])
        if (c["type"] == type) return &o;
      if (o.contains("children"))
        if (json* found = withComponent(o["children"], type)) return found;
    }
    return nullptr;
  }
  static json& settings(json& scene, const std::string& type) {
    json* o = withComponent(scene["objects"], type);
    if (!o) throw std::runtime_error("no " + type);
    for (json& c : (*o)["components"])
      if (c["type"] == type) return c;
    throw std::runtime_error("no " + type);
  }
  // The object named `name` at any depth.
  static json* named(json& objects, const std::string& name) {
    for (json& o : objects) {
      if (o["name"] == name) return &o;
      if (o.contains("children"))
        if (json* found = named(o["children"], name)) return found;
    }
    return nullptr;
  }
  void standIn(const std::string& name, const json& scene) {
    content.write("scenes/" + name + ".json", scene.dump());
    engine::Random::global().seed(7);
    newWorld();
  }

  // A point inside the object's box, a fifth in from its lower right corner.
  static engine::Vec2 nearEdge(engine::Object* o) {
    engine::Vec2 p = at(o);
    if (auto* box = o ? o->getComponent<engine::BoxCollider>() : nullptr) {
      const engine::Vec3 s = o->lossyScale();
      p.x += box->size.x * s.x * 0.3f;
      p.y -= box->size.y * s.y * 0.3f;
    }
    return p;
  }
  // One frame of a finger on the button.
  void pressOnce(engine::Object* button) {
    press(nearEdge(button));
    step();
    release();
    step();
  }
};

}  // namespace testing_support
