#pragma once

#include <cstdint>

namespace lumio {

// The GL device's video plane slots: planes drawn under the stage, one slot per index.
inline constexpr int32_t kVideoPlaneSlots = 4;

}  // namespace lumio
