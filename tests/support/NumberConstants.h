#pragma once

// The non-finite numbers the numeric tests compare with, declared once so that tests compiled
// together in one translation unit share them.

#include <limits>

namespace lumio::testing {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

}  // namespace lumio::testing
