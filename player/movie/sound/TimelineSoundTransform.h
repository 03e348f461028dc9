#pragma once

#include <cstdint>
#include <optional>

namespace lumio {

// A timeline's sound transform (or the player's), as a legacy Sound object edits it, in percent: the
// volume and the four channel mixes (left to left, left to right, right to left, right to right).
struct TimelineSoundTransform {
    int32_t volume = 100;
    int32_t ll = 100;
    int32_t lr = 0;
    int32_t rl = 0;
    int32_t rr = 100;

    bool operator==(const TimelineSoundTransform&) const = default;

    // The pan the mixes stand for: the right channel's cut (negative) while the left is whole, else
    // how far the left is cut (positive).
    [[nodiscard]] int32_t pan() const;
    // Resets the mixes to the identity, then cuts the left channel for a positive pan or the right one
    // for a negative pan; no pan only resets.
    void setPan(std::optional<int32_t> pan);
};

}  // namespace lumio
