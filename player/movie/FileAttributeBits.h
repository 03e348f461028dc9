#pragma once

#include <cstdint>

namespace lumio {

// The script-version-3 bit of a movie's FileAttributes: its scripts are of the current generation.
// The reader tests it and the image movie writer sets it.
inline constexpr uint32_t kScriptVersion3Attribute = 0x08;

}  // namespace lumio
