#pragma once
// Ease curves of value animations: each maps the running fraction of an
// animation's time (0 to 1) to the fraction of the way to its target value.
#include <string>
#include <string_view>

#include "engine/core/TypeRegistry.h"

namespace engine {

enum class EaseType {
  linear,
  easeInQuad, easeOutQuad, easeInOutQuad,
  easeInCubic, easeOutCubic, easeInOutCubic,
  easeInQuart, easeOutQuart, easeInOutQuart,
  easeInQuint, easeOutQuint, easeInOutQuint,
  easeInSine, easeOutSine, easeInOutSine,
  easeInExpo, easeOutExpo, easeInOutExpo,
  easeInCirc, easeOutCirc, easeInOutCirc,
  easeInBack, easeOutBack, easeInOutBack,
  easeInElastic, easeOutElastic, easeInOutElastic,
  easeInBounce, easeOutBounce, easeInOutBounce,
  spring,
};

// f(t) for t in [0, 1]; f(0) = 0 and f(1) = 1 for every curve. Back, elastic
// and spring overshoot on the way.
float ease(EaseType type, float t);

// The curve's name as scenes and code write it ("linear", "easeOutExpo").
std::string_view easeName(EaseType type);
// False (and `out` untouched) for an unknown name.
bool easeFromName(std::string_view name, EaseType& out);

// How an animation goes on after reaching its end.
enum class LoopType { none, loop, pingPong };

}  // namespace engine

ENGINE_ENUM_NAMES(engine::EaseType,
  {"linear", engine::EaseType::linear},
  {"easeInQuad", engine::EaseType::easeInQuad}, {"easeOutQuad", engine::EaseType::easeOutQuad},
  {"easeInOutQuad", engine::EaseType::easeInOutQuad},
  {"easeInCubic", engine::EaseType::easeInCubic}, {"easeOutCubic", engine::EaseType::easeOutCubic},
  {"easeInOutCubic", engine::EaseType::easeInOutCubic},
  {"easeInQuart", engine::EaseType::easeInQuart}, {"easeOutQuart", engine::EaseType::easeOutQuart},
  {"easeInOutQuart", engine::EaseType::easeInOutQuart},
  {"easeInQuint", engine::EaseType::easeInQuint}, {"easeOutQuint", engine::EaseType::easeOutQuint},
  {"easeInOutQuint", engine::EaseType::easeInOutQuint},
  {"easeInSine", engine::EaseType::easeInSine}, {"easeOutSine", engine::EaseType::easeOutSine},
  {"easeInOutSine", engine::EaseType::easeInOutSine},
  {"easeInExpo", engine::EaseType::easeInExpo}, {"easeOutExpo", engine::EaseType::easeOutExpo},
  {"easeInOutExpo", engine::EaseType::easeInOutExpo},
  {"easeInCirc", engine::EaseType::easeInCirc}, {"easeOutCirc", engine::EaseType::easeOutCirc},
  {"easeInOutCirc", engine::EaseType::easeInOutCirc},
  {"easeInBack", engine::EaseType::easeInBack}, {"easeOutBack", engine::EaseType::easeOutBack},
  {"easeInOutBack", engine::EaseType::easeInOutBack},
  {"easeInElastic", engine::EaseType::easeInElastic}, {"easeOutElastic", engine::EaseType::easeOutElastic},
  {"easeInOutElastic", engine::EaseType::easeInOutElastic},
  {"easeInBounce", engine::EaseType::easeInBounce}, {"easeOutBounce", engine::EaseType::easeOutBounce},
  {"easeInOutBounce", engine::EaseType::easeInOutBounce},
  {"spring", engine::EaseType::spring})

ENGINE_ENUM_NAMES(engine::LoopType,
  {"none", engine::LoopType::none}, {"loop", engine::LoopType::loop}, {"pingPong", engine::LoopType::pingPong})
