#pragma once
// One line of text for everything Input holds in a frame, so that frames can
// be compared and failures read.
#include <string>

#include "engine/input/Input.h"

namespace input_testing {

std::string describe(const engine::Input& input);

}  // namespace input_testing
