#pragma once
// Test helpers: a component that records the physics callbacks it gets, and
// small scene builders.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Joints.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace phystest {

class ContactLog : public engine::Component {
 public:
  struct Entry {
    std::string what;  // begin, stay, end, enter, exit
    std::string other;
    engine::Contact contact;
  };
  std::vector<Entry> entries;
  std::function<void(ContactLog&, const std::string& what, engine::Object& other)> onEvent;

  int count(const std::string& what, const std::string& other = "") const {
    int n = 0;
    for (const auto& e : entries)
      if (e.what == what && (other.empty() || e.other == other)) ++n;
    return n;
  }
  const Entry* first(const std::string& what) const {
    for (const auto& e : entries)
      if (e.what == what) return &e;
    return nullptr;
  }

  void OnContactBegin(const engine::Contact& c) override { note("begin", c); }
  void OnContactStay(const engine::Contact& c) override { note("stay", c); }
  void OnContactEnd(const engine::Contact& c) override { note("end", c); }
  void OnZoneEnter(engine::Object& o) override { noteZone("enter", o); }
  void OnZoneExit(engine::Object& o) override { noteZone("exit", o); }

 private:
  void note(const std::string& what, const engine::Contact& c) {
    entries.push_back({what, c.other ? c.other->name() : "?", c});
    if (onEvent && c.other) onEvent(*this, what, *c.other);
  }
  void noteZone(const std::string& what, engine::Object& o) {
    entries.push_back({what, o.name(), {}});
    if (onEvent) onEvent(*this, what, o);
  }
};

// A static box (floor, wall, button) of the given size at a position.
engine::Object* box(engine::World& w, const std::string& name, engine::Vec3 pos, engine::Vec3 size,
                    bool trigger = false);
// A dynamic body with a sphere or box collider.
engine::Object* ball(engine::World& w, const std::string& name, engine::Vec3 pos, float radius, float mass = 1);
engine::Object* crate(engine::World& w, const std::string& name, engine::Vec3 pos, engine::Vec3 size, float mass = 1);

constexpr double kStep = 0.02;  // one physics step a frame

}  // namespace phystest
