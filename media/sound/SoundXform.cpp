#include "media/sound/SoundXform.h"

#include <algorithm>

namespace lumio::media {

namespace {

int16_t saturatedSample(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, -32768, 32767)); }

// A stereo mix through the volume: a volume times a mix of full 32-bit factors passes 64 bits.
int16_t mixedSample(int64_t volume, int64_t mix) {
    const __int128 value = static_cast<__int128>(volume) * mix / 10000;
    return static_cast<int16_t>(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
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
    for (int32_t i = 0; i < frames; ++i) {
        const int64_t left = samples[2 * i];
        const int64_t right = samples[2 * i + 1];
        samples[2 * i] = mixedSample(volume, xform.leftToLeft * left + xform.rightToLeft * right);
        samples[2 * i + 1] = mixedSample(volume, xform.leftToRight * left + xform.rightToRight * right);
    }
}

}  // namespace lumio::media
