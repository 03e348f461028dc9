#pragma once

#include <limits>

namespace vexcore {

// Infinity, as the builtins' tests spell it in their tables of cases.
inline constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace vexcore
