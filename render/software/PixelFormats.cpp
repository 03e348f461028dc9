#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "render/software/RColor.h"
#include "render/software/RasterTables.h"
#include "render/software/RasterTarget.h"

namespace lumio {

namespace {

template <typename Pixel>
Pixel* pixelAt(const RasterTarget& target, int32_t x) {
    return reinterpret_cast<Pixel*>(target.rowPixels) + target.firstPixel + x;
}

// How many of the n pixels from p lie before the end of the target's memory.
template <typename Pixel>
int32_t pixelsBeforeEnd(const RasterTarget& target, const Pixel* p, int32_t n) {
    const auto* end = reinterpret_cast<const Pixel*>(target.bitsEnd);
    if (p >= end) return 0;
    return static_cast<int32_t>(std::min<ptrdiff_t>(n, end - p));
}

void write565(const RasterTarget& target, int32_t x0, int32_t x1, const RPixel* run, bool) {
    uint16_t* p = pixelAt<uint16_t>(target, x0);
    const int32_t n = pixelsBeforeEnd(target, p, x1 - x0);
    const int32_t ditherRow = (target.pixelRow & 3) * 4;
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t d = target.dither ? kDither4x4[ditherRow + ((x0 + i) & 3)] : 0;
        p[i] = target.dither ? pack565Dithered(run[i], d)
                             : static_cast<uint16_t>(((run[i].red >> 3) << 10) | ((run[i].green >> 3) << 5) |
                                                     (run[i].blue >> 3));
    }
}

// The 16-bit pixels of one colour in the four columns of the target's row of the 4 x 4 dither, or
// its plain pixel in all four.
std::array<uint16_t, 4> pattern565(const RasterTarget& target, const RPixel& color, bool dither) {
    if (dither) return ditherRow565(color, target.pixelRow & 3);
    const auto plain = static_cast<uint16_t>(((color.red >> 3) << 10) | ((color.green >> 3) << 5) | (color.blue >> 3));
    return {plain, plain, plain, plain};
}

void color565(const RasterTarget& target, int32_t x0, int32_t x1, const RPixel& color) {
    uint16_t* p = pixelAt<uint16_t>(target, x0);
    const int32_t n = pixelsBeforeEnd(target, p, x1 - x0);
    const std::array<uint16_t, 4> pattern = pattern565(target, color, target.dither);
    for (int32_t i = 0; i < n; ++i) p[i] = pattern[(x0 + i) & 3];
}

void color32(const RasterTarget& target, int32_t x0, int32_t x1, const RPixel& color) {
    uint32_t* p = pixelAt<uint32_t>(target, x0);
    const int32_t n = pixelsBeforeEnd(target, p, x1 - x0);
    fillPixels32(p, n, argbFromRPixel(color));
}

void write32(const RasterTarget& target, int32_t x0, int32_t x1, const RPixel* run, bool opaque) {
    uint32_t* p = pixelAt<uint32_t>(target, x0);
    const int32_t n = pixelsBeforeEnd(target, p, x1 - x0);
    const uint32_t alphaOr = opaque ? 0xff000000u : 0;
    for (int32_t i = 0; i < n; ++i) p[i] = argbFromRPixel(run[i]) | alphaOr;
}

RPixel expand565(uint16_t p) {
    const auto& e = rasterTables().expand5;
    return {e[p & 31], e[(p >> 5) & 31], e[(p >> 10) & 31], 255};
}

void read565(const RasterTarget& target, int32_t x0, int32_t x1, RPixel* run) {
    const uint16_t* p = pixelAt<uint16_t>(target, x0);
    const int32_t n = pixelsBeforeEnd(target, p, x1 - x0);
    for (int32_t i = 0; i < n; ++i) run[i] = expand565(p[i]);
    std::fill(run + std::max(n, 0), run + (x1 - x0), RPixel{});
}

void read32(const RasterTarget& target, int32_t x0, int32_t x1, RPixel* run) {
    const uint32_t* p = pixelAt<uint32_t>(target, x0);
    const int32_t n = pixelsBeforeEnd(target, p, x1 - x0);
    const bool forceAlpha = target.readsOpaque && target.format == 1;
    for (int32_t i = 0; i < n; ++i) {
        run[i] = rpixelFromArgb(p[i]);
        if (forceAlpha) run[i].alpha = 255;
    }
    std::fill(run + std::max(n, 0), run + (x1 - x0), RPixel{});
}

// A solid record's runs are always dithered on 16-bit targets, from the pixels its preparation
// built (a record prepared while its rasteriser drew into a 32-bit target builds them here).
void fill565(const RasterTarget& target, const RColor& fill, int32_t x0, int32_t x1, bool) {
    uint16_t* p = pixelAt<uint16_t>(target, x0);
    const int32_t n = pixelsBeforeEnd(target, p, x1 - x0);
    const int32_t ditherRow = target.pixelRow & 3;
    const std::array<uint16_t, 4> pattern =
        fill.hasDither565 ? fill.dither565[static_cast<size_t>(ditherRow)] : ditherRow565(fill.color, ditherRow);
    int32_t column = (target.firstPixel + x0) & 3;
    for (int32_t i = 0; i < n; ++i) {
        p[i] = pattern[column];
        column = (column + 1) & 3;
    }
}

void fill32(const RasterTarget& target, const RColor& fill, int32_t x0, int32_t x1, bool opaque) {
    uint32_t* p = pixelAt<uint32_t>(target, x0);
    const int32_t n = pixelsBeforeEnd(target, p, x1 - x0);
    fillPixels32(p, n, argbFromRPixel(fill.color) | (opaque ? 0xff000000u : 0));
}

// One pixel as the run writer writes it, dither included: the resolve stores an edge pixel either
// way (by itself, or inside a run of whole pixels, as the pixel's runs happen to be split), and a
// pixel's value must not depend on which.
void store565(const RasterTarget& target, int32_t x, const RPixel& pixel) { write565(target, x, x + 1, &pixel, false); }

void store32(const RasterTarget& target, int32_t x, const RPixel& pixel) {
    uint32_t* p = pixelAt<uint32_t>(target, x);
    if (pixelsBeforeEnd(target, p, 1) == 1) *p = argbFromRPixel(pixel);
}

constexpr PixelFormatProcs k565Procs{write565, read565, fill565, color565, store565};
constexpr PixelFormatProcs k32Procs{write32, read32, fill32, color32, store32};

}  // namespace

// Four pixels to a 16-byte store (solid runs cover most of a frame). A run of four or more ends with
// the stores of four that reach its last pixel, rewriting pixels just written with the same value:
// no branch depends on the length of the run's tail.
void fillPixels32(uint32_t* p, int32_t n, uint32_t value) {
    const uint32_t quad[4] = {value, value, value, value};
    if (n < 4) {
        for (int32_t i = 0; i < n; ++i) p[i] = value;
        return;
    }
    if (n >= 8) {
        for (int32_t i = 0; i + 8 <= n; i += 8) {
            std::memcpy(p + i, quad, sizeof quad);
            std::memcpy(p + i + 4, quad, sizeof quad);
        }
        std::memcpy(p + n - 8, quad, sizeof quad);
    } else {
        std::memcpy(p, quad, sizeof quad);
    }
    std::memcpy(p + n - 4, quad, sizeof quad);
}

std::array<uint16_t, 4> ditherRow565(const RPixel& color, int32_t ditherRow) {
    std::array<uint16_t, 4> pixels{};
    for (int32_t column = 0; column < 4; ++column) {
        pixels[static_cast<size_t>(column)] = pack565Dithered(color, kDither4x4[static_cast<size_t>(ditherRow * 4 + column)]);
    }
    return pixels;
}

const PixelFormatProcs& pixelFormatProcs(uint32_t format) { return format == 0 ? k565Procs : k32Procs; }

uint16_t pack565Dithered(const RPixel& pixel, uint32_t dither) {
    const RasterTables& t = rasterTables();
    return static_cast<uint16_t>(t.red5[((pixel.red & 0xff) + dither) >> 3] | t.green5[((pixel.green & 0xff) + dither) >> 3] |
                                 t.blue5[((pixel.blue & 0xff) + dither) >> 3]);
}

void fillOpaqueWhite(const RasterTarget&, int32_t x0, int32_t x1, RPixel* run) {
    std::fill(run, run + (x1 - x0), RPixel{255, 255, 255, 255});
}

void fillTransparent(const RasterTarget&, int32_t x0, int32_t x1, RPixel* run) {
    std::fill(run, run + (x1 - x0), RPixel{});
}

void compositeOverRun(const RPixel* src, RPixel* dst, int32_t n) {
    for (int32_t i = 0; i < n; ++i) dst[i] = over(src[i], dst[i]);
}

void compositeOverSolid(const RPixel& src, RPixel* dst, int32_t n) {
    for (int32_t i = 0; i < n; ++i) dst[i] = over(src, dst[i]);
}

void argbToRPixel(RPixel* out, const uint32_t* in, int32_t n) {
    for (int32_t i = 0; i < n; ++i) out[i] = rpixelFromArgb(in[i]);
}

namespace {

// Source-over of one packed pixel, two channels to a 32-bit word in 16-bit lanes: a channel times
// at most 256 and a sum of two channels both stay inside their lane, so the lanes compute `over`
// exactly, its 8-bit wrap included.
uint32_t packedOver(uint32_t s, uint32_t d) {
    constexpr uint32_t kLanes = 0x00ff00ffu;
    const uint32_t keep = 256u - (s >> 24);
    const uint32_t redBlue = ((((d & kLanes) * keep) >> 8) & kLanes) + (s & kLanes);
    const uint32_t alphaGreen = (((((d >> 8) & kLanes) * keep) >> 8) & kLanes) + ((s >> 8) & kLanes);
    return (redBlue & kLanes) | ((alphaGreen & kLanes) << 8);
}

#if defined(__SSE2__)
// The same for two pixels widened to 16-bit channels: below times 256 minus the source alpha
// (the product fits 16 bits), shifted down, plus the source, cut to 8 bits.
__m128i wideOver(__m128i s, __m128i d) {
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(256), alpha);
    const __m128i sum = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(d, keep), 8), s);
    return _mm_and_si128(sum, _mm_set1_epi16(0xff));
}
#endif

}  // namespace

void compositeArgbOverRun(const uint32_t* src, uint32_t* dst, int32_t n, bool opaqueBelow) {
    const uint32_t alphaOr = opaqueBelow ? 0xff000000u : 0;
    int32_t i = 0;
#if defined(__SSE2__)
    // Four pixels at a time; text leaves most of them clear (nothing changes unless the target
    // reads as opaque) or opaque (the source is the result).
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaqueAlpha = _mm_set1_epi32(static_cast<int32_t>(0xff000000u));
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int32_t>(alphaOr));
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (alphaOr == 0 && _mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xffff) continue;
        auto* out = reinterpret_cast<__m128i*>(dst + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, opaqueAlpha), opaqueAlpha)) == 0xffff) {
            _mm_storeu_si128(out, s);
            continue;
        }
        const __m128i d = _mm_or_si128(_mm_loadu_si128(out), alphaMask);
        const __m128i low = wideOver(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high = wideOver(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(out, _mm_packus_epi16(low, high));
    }
#endif
    for (; i < n; ++i) dst[i] = packedOver(src[i], dst[i] | alphaOr);
}

void rpixelToArgb(uint32_t* out, const RPixel* in, int32_t n) {
    for (int32_t i = 0; i < n; ++i) out[i] = argbFromRPixel(in[i]);
}

}  // namespace lumio
