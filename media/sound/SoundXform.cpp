#include "media/sound/SoundXform.h"

#include <algorithm>

namespace lumio::media {

namespace {

int16_t saturatedSample(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, -32768, 32767)); }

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
        samples[2 * i] = saturatedSample(volume * (xform.leftToLeft * left + xform.rightToLeft * right) / 10000);
        samples[2 * i + 1] = saturatedSample(volume * (xform.leftToRight * left + xform.rightToRight * right) / 10000);
    }
}

}  // namespace lumio::media
