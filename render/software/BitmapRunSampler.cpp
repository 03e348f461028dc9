/*
 * Produces a row of packed ARGB samples by walking a straight line through a 32-bit bitmap.
 * bitmapRunSamplerApplies is the gate: bitmapArgbSpan and sampleBitmapArgbRun dereference the
 * sampled bitmap unchecked, so they need its answer to be true. Both map the row's first pixel
 * with runStart; the span then points straight into the bitmap where it can, while the sampler
 * moves one AxisStepper per bitmap axis through nearestRun or bilinearRun. Repeating or clipped is
 * settled as a template argument, outside the pixel loops. No state is kept between calls.
 */
#include "render/software/BitmapRunSampler.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "render/software/BitmapFill.h"

namespace lumio {

namespace {

// Widths and heights up to this wrap at their own size (wider ones wrap at this span).
constexpr int32_t kRunSamplerMaxSide = 32766;

// A bitmap position in 16.16 stepped along a row; repeating fills keep it reduced into one period,
// which leaves the texel index modulo the size and the fraction bits unchanged.
template <bool Repeating>
struct AxisStepper {
    int64_t position;
    int64_t step;
    int64_t period;

    AxisStepper(int64_t value, int64_t stepValue, int32_t size) : period(static_cast<int64_t>(size) << 16) {
        // The remainder keeps the step's sign and is smaller than a period, which is what lets
        // advance() correct only once. The size must not be zero, since the period is the divisor
        // here and in reduce().
        step = Repeating ? stepValue % period : stepValue;
        position = Repeating ? reduce(value) : value;
    }
    [[nodiscard]] int64_t reduce(int64_t value) const {
        const int64_t r = value % period;
        // C++ remainders take the dividend's sign, so a negative one is lifted by a period into
        // 0..period-1.
        return r < 0 ? r + period : r;
    }
    // With a repeating size of 4 the period is 0x40000: from 0x38000 (texel 3.5) a step of 0x10000
    // gives 0x48000, which is brought back to 0x8000 (texel 0.5).
    void advance() {
        position += step;
        if constexpr (Repeating) {
            // One period at most either way: the step was reduced below a period.
            position -= position >= period ? period : 0;
            position += position < 0 ? period : 0;
        }
    }
};

struct ArgbSource {
    const uint8_t* pixels;
    int32_t rowBytes, width, height;

    // Copying the bytes avoids any alignment demand on the row pointer.
    [[nodiscard]] static uint32_t word(const uint8_t* row, int32_t i) {
        uint32_t p;
        std::memcpy(&p, row + 4 * static_cast<ptrdiff_t>(i), 4);
        return p;
    }
    [[nodiscard]] uint32_t at(int32_t i, int32_t j) const { return word(pixels + static_cast<ptrdiff_t>(rowBytes) * j, i); }
    // Clamps while still in 64 bits: a clipped position is never reduced, so its texel index has
    // to be brought into range before it is narrowed.
    [[nodiscard]] uint32_t clampedAt(int64_t i, int64_t j) const {
        return at(static_cast<int32_t>(std::clamp<int64_t>(i, 0, width - 1)),
                  static_cast<int32_t>(std::clamp<int64_t>(j, 0, height - 1)));
    }
};

// Four texels weighted by the fractions, two channels per 32-bit word: a channel's products and
// their sum stay below 65536 (the weights sum to 256), so neither word carries into the next channel.
[[gnu::always_inline]] inline uint32_t blendFourPortable(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t fx,
                                                         uint32_t fy) {
    const TexelWeights w = texelWeights(fx, fy);
    constexpr uint32_t kLanes = 0x00ff00ff;
    const uint32_t redBlue = (p00 & kLanes) * w.w00 + (p10 & kLanes) * w.w10 + (p01 & kLanes) * w.w01 + (p11 & kLanes) * w.w11;
    // Alpha and green are shifted down before weighting, so their results end up in the high byte
    // of each half and only need masking, while red and blue must be shifted down by 8. For
    // example 255 at weight 64 with three zero texels gives 16320, which becomes 63.
    const uint32_t alphaGreen = ((p00 >> 8) & kLanes) * w.w00 + ((p10 >> 8) & kLanes) * w.w10 + ((p01 >> 8) & kLanes) * w.w01 +
                                ((p11 >> 8) & kLanes) * w.w11;
    return ((redBlue >> 8) & kLanes) | (alphaGreen & ~kLanes);
}

// The same blend in 16-bit lanes, which hold a channel's sum for the same reason.
[[gnu::always_inline]] inline uint32_t blendFour(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t fx, uint32_t fy) {
#if defined(__SSE2__)
    const TexelWeights w = texelWeights(fx, fy);
    // One register holds the upper texels' eight channels, another the lower ones', each lane
    // beside its texel's weight.
    const __m128i zero = _mm_setzero_si128();
    const __m128i upper = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int32_t>(p00)),
                                                               _mm_cvtsi32_si128(static_cast<int32_t>(p10))),
                                            zero);
    const __m128i lower = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int32_t>(p01)),
                                                               _mm_cvtsi32_si128(static_cast<int32_t>(p11))),
                                            zero);
    // Four lanes of the left texel's weight, then four of the right's, matching the order in which
    // the texels were unpacked. A weight can be 256, which needs the 16-bit lane.
    const auto lanes = [](uint32_t left, uint32_t right) {
        return _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<int16_t>(left)), _mm_set1_epi16(static_cast<int16_t>(right)));
    };
    const __m128i sums = _mm_add_epi16(_mm_mullo_epi16(upper, lanes(w.w00, w.w10)), _mm_mullo_epi16(lower, lanes(w.w01, w.w11)));
    // Shifting the register by 8 bytes folds the right texels' sums onto the left ones'; only the
    // low four lanes are meaningful afterwards. The per-lane shift is a logical one because sums
    // reach 65280, beyond the signed range. Each result is at most 255, so the pack below does not
    // saturate.
    const __m128i total = _mm_srli_epi16(_mm_add_epi16(sums, _mm_srli_si128(sums, 8)), 8);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(total, total)));
#else
    return blendFourPortable(p00, p10, p01, p11, fx, fy);
#endif
}

template <bool Repeating>
void nearestRun(const ArgbSource& source, AxisStepper<Repeating> su, AxisStepper<Repeating> sv, int32_t n, uint32_t* out) {
    for (int32_t k = 0; k < n; ++k, su.advance(), sv.advance()) {
        // The shift rounds towards minus infinity, so half a texel left of the bitmap (-0x8000) is
        // index -1 and not 0; the inside test depends on that.
        const int64_t i = su.position >> 16, j = sv.position >> 16;
        const bool inside = Repeating || (i >= 0 && j >= 0 && i < source.width && j < source.height);
        out[k] = inside ? source.at(static_cast<int32_t>(i), static_cast<int32_t>(j)) : source.clampedAt(i, j);
    }
}

template <bool Repeating>
void bilinearRun(const ArgbSource& source, AxisStepper<Repeating> su, AxisStepper<Repeating> sv, int32_t n, uint32_t* out) {
    const int32_t w = source.width, h = source.height;
    for (int32_t k = 0; k < n; ++k, su.advance(), sv.advance()) {
        const int64_t i = su.position >> 16, j = sv.position >> 16;
        // The top 8 of the 16 fraction bits: 0x18000 is texel 1 with fraction 128. This holds
        // below zero too: -0x4000 is texel -1 with fraction 192, three quarters of the way to
        // texel 0.
        const auto fx = static_cast<uint32_t>((su.position >> 8) & 0xff), fy = static_cast<uint32_t>((sv.position >> 8) & 0xff);
        // For a clipped fill the test also covers the neighbours, so the last column and row take
        // the clamped branch, where they are their own neighbours; the wrap below then takes
        // effect for repeating fills only.
        if (Repeating || (i >= 0 && j >= 0 && i + 1 < w && j + 1 < h)) {
            // Reduced positions: the right and lower neighbours wrap to the first column and row.
            const auto i0 = static_cast<int32_t>(i), j0 = static_cast<int32_t>(j);
            const int32_t i1 = i0 + 1 == w ? 0 : i0 + 1, j1 = j0 + 1 == h ? 0 : j0 + 1;
            const uint8_t* row0 = source.pixels + static_cast<ptrdiff_t>(source.rowBytes) * j0;
            const uint8_t* row1 = source.pixels + static_cast<ptrdiff_t>(source.rowBytes) * j1;
            out[k] = blendFour(ArgbSource::word(row0, i0), ArgbSource::word(row0, i1), ArgbSource::word(row1, i0),
                               ArgbSource::word(row1, i1), fx, fy);
        } else {
            out[k] = blendFour(source.clampedAt(i, j), source.clampedAt(i + 1, j), source.clampedAt(i, j + 1),
                               source.clampedAt(i + 1, j + 1), fx, fy);
        }
    }
}

template <bool Repeating>
void sampleRun(const ArgbSource& source, int64_t u, int64_t v, const BitmapInverse& m, bool smooth, int32_t n,
               uint32_t* out) {
    // Moving one pixel along a row changes u by m.a and v by m.b; m.c and m.d are already in the
    // start position. Whole-number additions keep each position exact, with no drift over a long
    // run.
    const AxisStepper<Repeating> su(u, m.a, source.width), sv(v, m.b, source.height);
    if (smooth) {
        bilinearRun(source, su, sv, n, out);
    } else {
        nearestRun(source, su, sv, n, out);
    }
}

}  // namespace

// Without SSE2 this and blendTexelsPortable run the same code.
uint32_t blendTexels(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t fx, uint32_t fy) {
    return blendFour(p00, p10, p01, p11, fx, fy);
}

uint32_t blendTexelsPortable(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t fx, uint32_t fy) {
    return blendFourPortable(p00, p10, p01, p11, fx, fy);
}

bool bitmapRunSamplerApplies(const RColor& record) {
    const auto& fill = record.data<BitmapFill>();
    const BitmapStore* bitmap = fill.sampled.get();
    if (!bitmap || bitmap->format != kBitmapArgb32 || bitmap->width > kRunSamplerMaxSide ||
        bitmap->height > kRunSamplerMaxSide) {
        return false;
    }
    if (!(fill.sampleFlags & kSampleSmooth) || !(fill.sampleFlags & kSampleAreaAverage)) return true;
    // Area averaging takes over where the footprint exceeds a texel.
    const BitmapInverse& m = fill.sampledInverse;
    // The largest move along each bitmap axis for one device pixel in either direction. A step of
    // 0x18000 (1.5 texels) is refused, 0x8000 (magnified twice) is accepted. Widening to 64 bits
    // keeps the absolute value of the lowest 32-bit number representable.
    const int64_t sx = std::max(std::llabs(m.a), std::llabs(m.c)), sy = std::max(std::llabs(m.b), std::llabs(m.d));
    return sx <= 0x10000 && sy <= 0x10000;
}

namespace {

// The bitmap position of pixel (x, y), 16.16.
struct RunStart {
    int64_t u, v;
};

RunStart runStart(const BitmapFill& fill, int32_t x, int32_t y) {
    const BitmapInverse& m = fill.sampledInverse;
    // The products need 64 bits: at unit scale a 32-bit one would overflow from x = 32768.
    RunStart start{static_cast<int64_t>(m.a) * x + static_cast<int64_t>(m.c) * y + m.tx,
                   static_cast<int64_t>(m.b) * x + static_cast<int64_t>(m.d) * y + m.ty};
    if (fill.sampleFlags & kSamplePixelCentres) {
        start.u += fill.offsetX;
        start.v += fill.offsetY;
    }
    return start;
}

}  // namespace

const uint32_t* bitmapArgbSpan(const RColor& record, int32_t x0, int32_t x1, int32_t y) {
    const auto& fill = record.data<BitmapFill>();
    const BitmapStore& bitmap = *fill.sampled;
    const BitmapInverse& m = fill.sampledInverse;
    // m.c and m.d may be anything, as with y fixed they only shift the start. The unit step leaves
    // the fraction the same across the run, so consecutive pixels read consecutive texels.
    if ((fill.sampleFlags & kSampleSmooth) || m.a != 0x10000 || m.b != 0) return nullptr;
    const RunStart start = runStart(fill, x0, y);
    const int64_t i = start.u >> 16, j = start.v >> 16;
    // The start is not reduced into a period, so a repeating fill gets a span only inside its
    // first tile. At width 100, a run of 20 from column 90 would end at 110 and yields null.
    if (i < 0 || j < 0 || i + (x1 - x0) > bitmap.width || j >= bitmap.height) return nullptr;
    const uint8_t* first = bitmap.pixels + static_cast<ptrdiff_t>(bitmap.rowBytes) * j + 4 * i;
    // The caller reads whole words through the result, which requires 4-byte alignment.
    if (reinterpret_cast<uintptr_t>(first) % alignof(uint32_t) != 0) return nullptr;
    return reinterpret_cast<const uint32_t*>(first);
}

// out needs room for x1 - x0 words; an empty range writes nothing.
void sampleBitmapArgbRun(const RColor& record, int32_t x0, int32_t x1, int32_t y, uint32_t* out) {
    const auto& fill = record.data<BitmapFill>();
    const BitmapStore& bitmap = *fill.sampled;
    const BitmapInverse& m = fill.sampledInverse;
    const ArgbSource source{bitmap.pixels, bitmap.rowBytes, bitmap.width, bitmap.height};
    const auto [u, v] = runStart(fill, x0, y);
    const bool smooth = (fill.sampleFlags & kSampleSmooth) != 0;
    if (fill.fillType & kBitmapFillClipped) {
        sampleRun<false>(source, u, v, m, smooth, x1 - x0, out);
    } else {
        sampleRun<true>(source, u, v, m, smooth, x1 - x0, out);
    }
}

}  // namespace lumio
