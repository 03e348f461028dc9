/*
 * Converts 4:2:0 rows to 32-bit pixels in 16-bit fixed point. yuvCoefficients turns a
 * floating-point matrix into integer factors once, and convertYuvRows then applies them row by
 * row. Within a row the widest available path runs first and hands the index of the first
 * unconverted pixel to the next, down to a scalar loop that ends the row. The paths mirror each
 * other's shifts, saturations and their order, so a change to one has to be made in the others
 * too. The conversion keeps no state between rows, which lets callers run separate row ranges on
 * different threads.
 */
#include "render/bitmap/YuvToRgb.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#define LUMIO_YUV_AVX2 1
#endif

namespace lumio {

namespace {

// Factors carry 13 fraction bits, channel sums 5: (y << 8) times a factor, high half, is y times
// the factor in sums' units; chroma products are shifted down by 8.
constexpr double kYuvFactorOne = 8192.0;
constexpr int32_t kYuvSumFractionBits = 5;
// Takes chroma products from 13 fraction bits to the 5 that the sums carry.
constexpr int32_t kYuvChromaShift = 8;

int16_t saturated16(int32_t value) { return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX)); }

int16_t yuvFactor(float value) { return saturated16(static_cast<int32_t>(std::lround(value * kYuvFactorOne))); }

// One pixel's channel, in exactly the arithmetic of the vector path.
inline uint32_t yuvChannel(const YuvCoefficients& k, int32_t channel, int32_t y, int32_t cu, int32_t cv) {
    // The product is unsigned because it can reach 65280 * 65535, which fits 32 bits only without
    // a sign. With limited BT.709's factor 9539, y = 235 gives 8756.
    const auto luma = static_cast<int32_t>(static_cast<uint32_t>(y << 8) * k.luma[channel] >> 16);
    // With cu and cv from -128 to 127 the two products fit 32 bits easily, but the shifted sum can
    // reach 32768, one more than a lane holds, so it is saturated as the vector pack does.
    const int32_t chroma = saturated16((cu * k.cb[channel] + cv * k.cr[channel]) >> kYuvChromaShift);
    // Luma and chroma are saturated together before the bias is added, in the order of the vector
    // additions; another order could give other results at the limits. For y = 235 with neutral
    // chroma, 8756 - 580 is 8176.
    const int32_t sum = saturated16(saturated16(luma + chroma) + k.bias[channel]);
    // Dropping the 5 fraction bits turns 8176 into 255; values outside a byte are clamped, as the
    // unsigned pack does.
    return static_cast<uint32_t>(std::clamp(sum >> kYuvSumFractionBits, 0, 255));
}

#if defined(__SSE2__) || defined(LUMIO_YUV_AVX2)
// A channel's two chroma factors packed as the 16-bit pair the vector paths multiply each (cb, cr)
// sample pair by.
int32_t packedChromaFactors(const YuvCoefficients& k, int32_t channel) {
    // Cb sits in the low half to match the byte order of the interleaved samples. The 16-bit casts
    // keep a negative cb from spreading its sign into cr's half: cb -1 and cr 2 pack to
    // 0x0002FFFF.
    return static_cast<int32_t>(static_cast<uint16_t>(k.cb[channel]) |
                                static_cast<uint32_t>(static_cast<uint16_t>(k.cr[channel])) << 16);
}
#endif

void convertYuvPixels(const YuvCoefficients& k, const uint8_t* y, const uint8_t* u, const uint8_t* v,
                      const uint8_t* alpha, uint32_t* out, int32_t from, int32_t width) {
    for (int32_t x = from; x < width; ++x) {
        // Pixels 2n and 2n + 1 share chroma sample n.
        const int32_t cu = u[x >> 1] - 128;
        const int32_t cv = v[x >> 1] - 128;
        // Alpha is copied as it is; the colour channels are not multiplied by it.
        const uint32_t a = alpha != nullptr ? alpha[x] : 0xFFu;
        out[x] = a << 24 | yuvChannel(k, 2, y[x], cu, cv) << 16 | yuvChannel(k, 1, y[x], cu, cv) << 8 |
                 yuvChannel(k, 0, y[x], cu, cv);
    }
}

#if defined(__SSE2__)

struct YuvChannelVectors {
    __m128i luma;
    __m128i chroma;  // (cb, cr) pairs
    __m128i bias;
};

// Sixteen pixels of one channel from the luma of the two halves and the chroma pairs of eight samples.
inline __m128i yuvChannel16(const YuvChannelVectors& k, __m128i lumaLow, __m128i lumaHigh, __m128i pairsLow,
                            __m128i pairsHigh) {
    // Each multiply-add yields cu * cb + cv * cr for one chroma sample as a 32-bit value, so
    // nothing is lost before the shift.
    const __m128i first = _mm_srai_epi32(_mm_madd_epi16(pairsLow, k.chroma), kYuvChromaShift);
    const __m128i second = _mm_srai_epi32(_mm_madd_epi16(pairsHigh, k.chroma), kYuvChromaShift);
    const __m128i chroma = _mm_packs_epi32(first, second);
    // Unpacking chroma with itself doubles each sum, so that one sample serves two neighbouring
    // pixels.
    const __m128i low = _mm_adds_epi16(_mm_adds_epi16(_mm_mulhi_epu16(lumaLow, k.luma), _mm_unpacklo_epi16(chroma, chroma)), k.bias);
    const __m128i high = _mm_adds_epi16(_mm_adds_epi16(_mm_mulhi_epu16(lumaHigh, k.luma), _mm_unpackhi_epi16(chroma, chroma)), k.bias);
    return _mm_packus_epi16(_mm_srai_epi16(low, kYuvSumFractionBits), _mm_srai_epi16(high, kYuvSumFractionBits));
}

// Whole groups of sixteen pixels from pixel x on; answers the first pixel not converted.
int32_t convertYuvRowVector(const YuvCoefficients& k, const uint8_t* y, const uint8_t* u, const uint8_t* v,
                            const uint8_t* alpha, uint32_t* out, int32_t x, int32_t width) {
    YuvChannelVectors channels[3];
    for (int32_t c = 0; c < 3; ++c) {
        // The cast only carries the bits; the high multiply reads them as unsigned again, so
        // factors of 4.0 and more survive.
        channels[c].luma = _mm_set1_epi16(static_cast<int16_t>(k.luma[c]));
        channels[c].chroma = _mm_set1_epi32(packedChromaFactors(k, c));
        channels[c].bias = _mm_set1_epi16(k.bias[c]);
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i centre = _mm_set1_epi16(128);
    const __m128i opaque = _mm_set1_epi8(static_cast<char>(0xFF));
    // x arrives as 0 or a multiple of 32, so x >> 1 is the first chroma sample of the group. The
    // bound keeps the 16-byte luma load and the 8-byte chroma loads inside the row.
    for (; x + 16 <= width; x += 16) {
        const __m128i luma = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + x));
        const __m128i lumaLow = _mm_unpacklo_epi8(zero, luma);  // y << 8
        const __m128i lumaHigh = _mm_unpackhi_epi8(zero, luma);
        const __m128i cb = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(u + (x >> 1)));
        const __m128i cr = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + (x >> 1)));
        const __m128i pairs = _mm_unpacklo_epi8(cb, cr);
        const __m128i pairsLow = _mm_sub_epi16(_mm_unpacklo_epi8(pairs, zero), centre);
        const __m128i pairsHigh = _mm_sub_epi16(_mm_unpackhi_epi8(pairs, zero), centre);
        const __m128i b = yuvChannel16(channels[0], lumaLow, lumaHigh, pairsLow, pairsHigh);
        const __m128i g = yuvChannel16(channels[1], lumaLow, lumaHigh, pairsLow, pairsHigh);
        const __m128i r = yuvChannel16(channels[2], lumaLow, lumaHigh, pairsLow, pairsHigh);
        const __m128i a = alpha != nullptr ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha + x)) : opaque;
        // Two rounds of interleaving, bytes and then 16-bit pairs, put the channels in memory as
        // blue, green, red, alpha.
        const __m128i bgLow = _mm_unpacklo_epi8(b, g);
        const __m128i bgHigh = _mm_unpackhi_epi8(b, g);
        const __m128i raLow = _mm_unpacklo_epi8(r, a);
        const __m128i raHigh = _mm_unpackhi_epi8(r, a);
        auto* target = reinterpret_cast<__m128i*>(out + x);
        _mm_storeu_si128(target, _mm_unpacklo_epi16(bgLow, raLow));
        _mm_storeu_si128(target + 1, _mm_unpackhi_epi16(bgLow, raLow));
        _mm_storeu_si128(target + 2, _mm_unpacklo_epi16(bgHigh, raHigh));
        _mm_storeu_si128(target + 3, _mm_unpackhi_epi16(bgHigh, raHigh));
    }
    return x;
}

#endif

#if defined(LUMIO_YUV_AVX2)

// The same arithmetic on 32 pixels at a time: each 128-bit lane holds a group of sixteen as above.
struct YuvChannelVectors256 {
    __m256i luma;
    __m256i chroma;
    __m256i bias;
};

// The target attribute allows AVX2 instructions in this function without enabling them for the
// whole file, so it may run only after yuvHasAvx2 has answered true. The unpacks and packs work
// inside each 128-bit lane, which is why both lanes can follow the sixteen-pixel arithmetic
// unchanged.
__attribute__((target("avx2"))) inline __m256i yuvChannel32(const YuvChannelVectors256& k, __m256i lumaLow,
                                                             __m256i lumaHigh, __m256i pairsLow, __m256i pairsHigh) {
    const __m256i first = _mm256_srai_epi32(_mm256_madd_epi16(pairsLow, k.chroma), kYuvChromaShift);
    const __m256i second = _mm256_srai_epi32(_mm256_madd_epi16(pairsHigh, k.chroma), kYuvChromaShift);
    const __m256i chroma = _mm256_packs_epi32(first, second);
    const __m256i low = _mm256_adds_epi16(
        _mm256_adds_epi16(_mm256_mulhi_epu16(lumaLow, k.luma), _mm256_unpacklo_epi16(chroma, chroma)), k.bias);
    const __m256i high = _mm256_adds_epi16(
        _mm256_adds_epi16(_mm256_mulhi_epu16(lumaHigh, k.luma), _mm256_unpackhi_epi16(chroma, chroma)), k.bias);
    return _mm256_packus_epi16(_mm256_srai_epi16(low, kYuvSumFractionBits), _mm256_srai_epi16(high, kYuvSumFractionBits));
}

// The chroma of sixteen samples: the first eight in the low half of lane 0, the next in lane 1's.
__attribute__((target("avx2"))) inline __m256i yuvChromaLanes(const uint8_t* samples) {
    const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples));
    // 0x50 selects quadwords 0, 0, 1, 1. The caller's low unpack reads only the low half of each
    // lane, so without this samples 8 to 15 would be missed. The undefined upper half left by the
    // cast is not selected.
    return _mm256_permute4x64_epi64(_mm256_castsi128_si256(sixteen), 0x50);
}

__attribute__((target("avx2"))) int32_t convertYuvRowAvx2(const YuvCoefficients& k, const uint8_t* y,
                                                          const uint8_t* u, const uint8_t* v, const uint8_t* alpha,
                                                          uint32_t* out, int32_t width) {
    YuvChannelVectors256 channels[3];
    for (int32_t c = 0; c < 3; ++c) {
        channels[c].luma = _mm256_set1_epi16(static_cast<int16_t>(k.luma[c]));
        channels[c].chroma = _mm256_set1_epi32(packedChromaFactors(k, c));
        channels[c].bias = _mm256_set1_epi16(k.bias[c]);
    }
    const __m256i zero = _mm256_setzero_si256();
    const __m256i centre = _mm256_set1_epi16(128);
    const __m256i opaque = _mm256_set1_epi8(static_cast<char>(0xFF));
    int32_t x = 0;
    for (; x + 32 <= width; x += 32) {
        const __m256i luma = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(y + x));
        // Being lane-wise, this holds pixels 0 to 7 and 16 to 23, and lumaHigh holds 8 to 15 and
        // 24 to 31; pairsLow and pairsHigh below cover the same pixels.
        const __m256i lumaLow = _mm256_unpacklo_epi8(zero, luma);
        const __m256i lumaHigh = _mm256_unpackhi_epi8(zero, luma);
        const __m256i pairs = _mm256_unpacklo_epi8(yuvChromaLanes(u + (x >> 1)), yuvChromaLanes(v + (x >> 1)));
        const __m256i pairsLow = _mm256_sub_epi16(_mm256_unpacklo_epi8(pairs, zero), centre);
        const __m256i pairsHigh = _mm256_sub_epi16(_mm256_unpackhi_epi8(pairs, zero), centre);
        const __m256i b = yuvChannel32(channels[0], lumaLow, lumaHigh, pairsLow, pairsHigh);
        const __m256i g = yuvChannel32(channels[1], lumaLow, lumaHigh, pairsLow, pairsHigh);
        const __m256i r = yuvChannel32(channels[2], lumaLow, lumaHigh, pairsLow, pairsHigh);
        const __m256i a = alpha != nullptr ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(alpha + x)) : opaque;
        const __m256i bgLow = _mm256_unpacklo_epi8(b, g);
        const __m256i bgHigh = _mm256_unpackhi_epi8(b, g);
        const __m256i raLow = _mm256_unpacklo_epi8(r, a);
        const __m256i raHigh = _mm256_unpackhi_epi8(r, a);
        // Lane 0 holds pixels 0 to 15 of the group, lane 1 pixels 16 to 31.
        const __m256i first = _mm256_unpacklo_epi16(bgLow, raLow);
        const __m256i second = _mm256_unpackhi_epi16(bgLow, raLow);
        const __m256i third = _mm256_unpacklo_epi16(bgHigh, raHigh);
        const __m256i fourth = _mm256_unpackhi_epi16(bgHigh, raHigh);
        auto* target = reinterpret_cast<__m256i*>(out + x);
        // 0x20 joins the low lanes of its inputs and 0x31 the high lanes. The stores therefore
        // write pixels 0 to 7, 8 to 15, 16 to 23 and 24 to 31; storing the four vectors directly
        // would mix the two halves of the group.
        _mm256_storeu_si256(target, _mm256_permute2x128_si256(first, second, 0x20));
        _mm256_storeu_si256(target + 1, _mm256_permute2x128_si256(third, fourth, 0x20));
        _mm256_storeu_si256(target + 2, _mm256_permute2x128_si256(first, second, 0x31));
        _mm256_storeu_si256(target + 3, _mm256_permute2x128_si256(third, fourth, 0x31));
    }
    return x;
}

bool yuvHasAvx2() {
    // Tested once and kept; initialisation of a local static is thread-safe, which matters because
    // band workers can arrive here together.
    static const bool supported = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return supported;
}

#endif

void convertYuvRow(const YuvCoefficients& k, const uint8_t* y, const uint8_t* u, const uint8_t* v,
                   const uint8_t* alpha, uint32_t* out, int32_t width) {
    // Counts the pixels finished so far. On a processor with AVX2, a row of 50 pixels is done as
    // 32, then 16, then 2 single ones.
    int32_t done = 0;
#if defined(LUMIO_YUV_AVX2)
    if (yuvHasAvx2()) done = convertYuvRowAvx2(k, y, u, v, alpha, out, width);
#endif
#if defined(__SSE2__)
    done = convertYuvRowVector(k, y, u, v, alpha, out, done, width);
#endif
    // Takes the whole row when no vector path was built, and does nothing when the groups already
    // reached the width.
    convertYuvPixels(k, y, u, v, alpha, out, done, width);
}

}  // namespace

YuvCoefficients yuvCoefficients(const YuvColorMatrix& matrix) {
    YuvCoefficients k;
    for (int32_t channel = 0; channel < 3; ++channel) {
        // The upper limit, just under 8, keeps the rounded factor within 65535; a negative factor
        // becomes 0.
        const double luma = std::clamp(static_cast<double>(matrix.at(channel, 0)), 0.0, 65535.0 / kYuvFactorOne);
        k.luma[channel] = static_cast<uint16_t>(std::lround(luma * kYuvFactorOne));
        k.cb[channel] = yuvFactor(matrix.at(channel, 1));
        k.cr[channel] = yuvFactor(matrix.at(channel, 2));
        // Uses the clamped luma factor, so the offset removed matches the factor actually applied.
        // Limited range gives -16 * 1.1644 * 32, about -596.
        const double offset = -matrix.lumaOffset * luma * (1 << kYuvSumFractionBits);
        // Adds 16, half of a unit at 5 fraction bits, so the later shift rounds to nearest: -596
        // becomes -580, and y = 16 gives 596 - 580 = 16, which shifts to 0.
        k.bias[channel] = saturated16(static_cast<int32_t>(std::lround(offset)) + (1 << (kYuvSumFractionBits - 1)));
    }
    return k;
}

// Rows are not checked against the picture, so the caller must keep the range inside it; an empty
// range writes nothing.
void convertYuvRows(const YuvCoefficients& coefficients, const YuvPlanes& planes, const ArgbRows& target,
                    int32_t firstRow, int32_t endRow) {
    for (int32_t row = firstRow; row < endRow; ++row) {
        // Rows 6 and 7 both read chroma row 3. A band may begin on an odd row, since the chroma
        // planes are only read.
        const ptrdiff_t chromaRow = row >> 1;
        const uint8_t* alpha =
            planes.alpha != nullptr ? planes.alpha + static_cast<ptrdiff_t>(row) * planes.alphaStride : nullptr;
        // The stride's type makes this product pointer-sized and signed: with a stride of -400,
        // row 2 starts 800 bytes before firstRow.
        auto* out = reinterpret_cast<uint32_t*>(target.firstRow + row * target.stride);
        convertYuvRow(coefficients, planes.y + static_cast<ptrdiff_t>(row) * planes.yStride,
                      planes.u + chromaRow * planes.uStride, planes.v + chromaRow * planes.vStride, alpha, out,
                      planes.width);
    }
}

}  // namespace lumio
