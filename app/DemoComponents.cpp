// Small components for the demo scene that the executable runs on its own.
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace app {

// Turns its object about z and counts the turns it made.
class DemoSpinner : public engine::Component {
 public:
  float degreesPerSecond = 90;
  std::string label;

  void OnFrame() override {
    auto& o = object();
    o.setLocalRotation(engine::Quat::axisAngle({0, 0, 1}, degreesPerSecond * static_cast<float>(world().deltaTime())) *
                       o.localRotation());
    turned_ += std::fabs(degreesPerSecond) * static_cast<float>(world().deltaTime());
    while (turned_ >= 360.0f) {
      turned_ -= 360.0f;
      engine::log::info("demo: " + (label.empty() ? o.name() : label) + " made a turn");
    }
  }

 private:
  float turned_ = 0;
};

}  // namespace app

ENGINE_COMPONENT_NAMED(app::DemoSpinner, engine::Component, "DemoSpinner") {
  t.setting("degreesPerSecond", &app::DemoSpinner::degreesPerSecond);
  t.setting("label", &app::DemoSpinner::label);
}
