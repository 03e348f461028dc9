#pragma once

#include <cstdint>

namespace lumio::media {

// A sound's volume and pan as five whole percentages: the volume, then how much of each input channel
// goes to each output channel. The identity is 100, 100, 0, 0, 100.
struct SoundXform {
    int32_t volume = 100;
    int32_t leftToLeft = 100;
    int32_t rightToLeft = 0;
    int32_t leftToRight = 0;
    int32_t rightToRight = 100;

    [[nodiscard]] bool isIdentity() const {
        return volume == 100 && leftToLeft == 100 && rightToLeft == 0 && leftToRight == 0 && rightToRight == 100;
    }
    bool operator==(const SoundXform&) const = default;

    // p applied after q's source, in whole percentages (each division truncates toward zero).
    [[nodiscard]] static SoundXform concat(const SoundXform& p, const SoundXform& q);
    // Shapes frames of 16-bit samples in the format (bit 0 stereo); other depths and the identity stay
    // as they are. The results are those of mixes taken in 64 bits and a stereo mix through the volume
    // in 128 (each in the narrowest type that holds it), and they saturate: a volume of 1000 % clips.
    static void apply(int16_t* samples, int32_t frames, uint32_t format, const SoundXform& xform);
};

}  // namespace lumio::media
