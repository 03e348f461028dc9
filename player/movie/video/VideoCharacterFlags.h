#pragma once

#include <algorithm>
#include <cstdint>

namespace lumio {

// The option byte of a video character (its flags byte): bit 0 smoothing, bits 1 to 3 the deblocking
// level 0..7. It belongs to the character, so every node showing it draws the same way.
inline constexpr uint8_t kVideoSmoothingBit = 0x01;
inline constexpr int32_t kVideoDeblockingShift = 1;
inline constexpr uint8_t kVideoDeblockingMask = 0x0E;
inline constexpr int32_t kHighestVideoDeblocking = 7;

[[nodiscard]] constexpr bool videoSmoothing(uint8_t flags) { return (flags & kVideoSmoothingBit) != 0; }
[[nodiscard]] constexpr uint8_t withVideoSmoothing(uint8_t flags, bool on) {
    return static_cast<uint8_t>(on ? flags | kVideoSmoothingBit : flags & ~kVideoSmoothingBit);
}
[[nodiscard]] constexpr int32_t videoDeblocking(uint8_t flags) {
    return (flags & kVideoDeblockingMask) >> kVideoDeblockingShift;
}
// The byte with the level (limited to 0..7) in place of its deblocking bits; the other bits kept.
[[nodiscard]] constexpr uint8_t withVideoDeblocking(uint8_t flags, int32_t level) {
    const auto bits = static_cast<uint8_t>(std::clamp(level, 0, kHighestVideoDeblocking) << kVideoDeblockingShift);
    return static_cast<uint8_t>((flags & ~kVideoDeblockingMask) | bits);
}

}  // namespace lumio
