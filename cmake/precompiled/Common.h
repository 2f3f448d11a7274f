// What nearly every file of the project reads before its own code: the
// standard headers and the engine's world with its type table. Each library
// and test program compiles it once (project_library, project_test) instead of
// every file parsing it again.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
