#pragma once

#include <span>
#include <string_view>

namespace lumio {

// Runs `lumio` with its command line (the words after the program name) and answers the exit status:
// 0 when the run ends, 2 for a bad command line, bundle, movie, input script or device override.
[[nodiscard]] int launch(std::span<const std::string_view> arguments);

}  // namespace lumio
