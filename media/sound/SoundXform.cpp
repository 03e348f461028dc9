#include "media/sound/SoundXform.h"

#include <algorithm>
#include <cstdint>

#include "base/numeric/TargetClones.h"

namespace lumio::media {

namespace {

int16_t saturatedSample(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, -32768, 32767)); }

// A stereo mix through the volume in the integer type Wide, which holds every volume · mix the
// transform can make: the product of full 32-bit factors passes 64 bits, while the usual
// percentages stay within 32, where the division by a constant is a short multiply.
template <typename Wide>
[[gnu::always_inline]] inline void mixStereo(int16_t* samples, int32_t frames, const SoundXform& xform) {
    const Wide volume = xform.volume;
    for (int32_t i = 0; i < frames; ++i) {
        const Wide left = samples[2 * i];
        const Wide right = samples[2 * i + 1];
        const Wide mixedLeft = volume * (xform.leftToLeft * left + xform.rightToLeft * right) / 10000;
        const Wide mixedRight = volume * (xform.leftToRight * left + xform.rightToRight * right) / 10000;
        samples[2 * i] = static_cast<int16_t>(std::clamp<Wide>(mixedLeft, -32768, 32767));
        samples[2 * i + 1] = static_cast<int16_t>(std::clamp<Wide>(mixedRight, -32768, 32767));
    }
}

// The usual transforms' mix, every product within 32 bits; compiled also for processors with 256-bit
// lanes (eight frames' products a step), picked at load time.
LUMIO_TARGET_CLONES("avx2", "default")
void mixStereoIn32Bits(int16_t* samples, int32_t frames, const SoundXform& xform) {
    mixStereo<int32_t>(samples, frames, xform);
}

// The largest |volume · mix| of the transform (and of the mix alone, with a volume of 0): a
// full-scale sample on both sides.
__int128 largestStereoProduct(const SoundXform& xform) {
    const auto size = [](int32_t v) { return static_cast<__int128>(v < 0 ? -int64_t{v} : int64_t{v}); };
    const __int128 largestMix = std::max(size(xform.leftToLeft) + size(xform.rightToLeft),
                                         size(xform.leftToRight) + size(xform.rightToRight)) * 32768;
    return std::max<__int128>(size(xform.volume), 1) * largestMix;
}

// Percent products of two transforms' values, kept within 32 bits.
int32_t percentOf(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value / 100, INT32_MIN, INT32_MAX)); }

}  // namespace

SoundXform SoundXform::concat(const SoundXform& p, const SoundXform& q) {
    SoundXform r;
    r.volume = percentOf(int64_t{p.volume} * q.volume);
    r.leftToLeft = percentOf(int64_t{p.leftToLeft} * q.leftToLeft + int64_t{p.leftToRight} * q.rightToLeft);
    r.rightToLeft = percentOf(int64_t{p.rightToLeft} * q.leftToLeft + int64_t{p.rightToRight} * q.rightToLeft);
    r.leftToRight = percentOf(int64_t{p.leftToLeft} * q.leftToRight + int64_t{p.leftToRight} * q.rightToRight);
    r.rightToRight = percentOf(int64_t{p.rightToLeft} * q.leftToRight + int64_t{p.rightToRight} * q.rightToRight);
    return r;
}

void SoundXform::apply(int16_t* samples, int32_t frames, uint32_t format, const SoundXform& xform) {
    if ((format & 2) == 0 || xform.isIdentity()) return;
    const int64_t volume = xform.volume;
    if ((format & 1) == 0) {
        for (int32_t i = 0; i < frames; ++i) samples[i] = saturatedSample(volume * samples[i] / 100);
        return;
    }
    const __int128 largest = largestStereoProduct(xform);
    if (largest <= INT32_MAX) {
        mixStereoIn32Bits(samples, frames, xform);
    } else if (largest <= INT64_MAX) {
        mixStereo<int64_t>(samples, frames, xform);
    } else {
        mixStereo<__int128>(samples, frames, xform);
    }
}

}  // namespace lumio::media
