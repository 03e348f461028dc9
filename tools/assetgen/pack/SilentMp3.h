#pragma once
#include <cstdint>
#include <string>

namespace assetgen {

// Enough silent MPEG-1 Layer III frames (44.1 kHz, mono, 64 kbit/s, 1,152 samples each) to last
// at least `milliseconds`; at least one frame.
[[nodiscard]] std::string silentMp3(uint32_t milliseconds);

}  // namespace assetgen
