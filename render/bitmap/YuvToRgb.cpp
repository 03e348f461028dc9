#include "render/bitmap/YuvToRgb.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumio {

namespace {

// Luma and chroma weights (Kr, Kb) of each matrix.
struct YuvWeights {
    double red;
    double blue;
};

YuvWeights yuvWeightsOf(YuvMatrix matrix) {
    switch (matrix) {
        case YuvMatrix::kBt709: return {0.2126, 0.0722};
        case YuvMatrix::kSmpte240: return {0.212, 0.087};
        case YuvMatrix::kBt601: break;
    }
    return {0.299, 0.114};
}

uint16_t yuvFixedPoint(double value) {
    return static_cast<uint16_t>(std::lround(value * (1 << YuvConversionTable::kShift)));
}

// A code times a coefficient, with kFractionBits fraction bits.
int32_t yuvScaledCode(int32_t code, uint16_t coefficient) { return ((code << 8) * coefficient) >> 16; }

}  // namespace

YuvConversionTable YuvConversionTable::make(YuvMatrix matrix, bool fullRange) {
    // Limited range takes luma from 16 to 235 and chroma from 16 to 240; full range every code.
    const YuvWeights w = yuvWeightsOf(matrix);
    const double green = 1.0 - w.red - w.blue;
    const double lumaScale = fullRange ? 1.0 : 255.0 / 219.0;
    const double chromaScale = fullRange ? 1.0 : 255.0 / 224.0;
    const int32_t lumaOffset = fullRange ? 0 : 16;
    YuvConversionTable table;
    table.matrix = matrix;
    table.fullRange = fullRange;
    table.luma = yuvFixedPoint(lumaScale);
    table.crToRed = yuvFixedPoint(2.0 * (1.0 - w.red) * chromaScale);
    table.cbToBlue = yuvFixedPoint(2.0 * (1.0 - w.blue) * chromaScale);
    table.cbToGreen = yuvFixedPoint(2.0 * w.blue * (1.0 - w.blue) / green * chromaScale);
    table.crToGreen = yuvFixedPoint(2.0 * w.red * (1.0 - w.red) / green * chromaScale);
    // Each channel is (luma term + chroma term - bias) >> kFractionBits.
    const int32_t lumaBias = yuvScaledCode(lumaOffset, table.luma);
    const int32_t round = 1 << (kFractionBits - 1);
    table.redBias = static_cast<int16_t>(lumaBias + yuvScaledCode(128, table.crToRed) - round);
    table.blueBias = static_cast<int16_t>(lumaBias + yuvScaledCode(128, table.cbToBlue) - round);
    table.greenBias =
        static_cast<int16_t>(lumaBias - yuvScaledCode(128, table.cbToGreen) - yuvScaledCode(128, table.crToGreen) - round);
    return table;
}

YuvMatrix YuvConversionTable::matrixForBlueCoefficient(double cbToBlue, int32_t blackLevel) {
    const double c = blackLevel != 0 ? cbToBlue * 224.0 / 255.0 : cbToBlue;
    if (std::fabs(c - 1.8556) < 1e-4) return YuvMatrix::kBt709;
    if (std::fabs(c - 1.826) < 1e-4) return YuvMatrix::kSmpte240;
    return YuvMatrix::kBt601;
}

namespace {

// One pixel: the same arithmetic as the vector lanes below, so that both give the same codes.
uint32_t convertYuvPixel(const YuvConversionTable& table, int32_t y, int32_t u, int32_t v) {
    constexpr int32_t bits = YuvConversionTable::kFractionBits;
    const int32_t luma = yuvScaledCode(y, table.luma);
    const int32_t r = std::clamp((luma + yuvScaledCode(v, table.crToRed) - table.redBias) >> bits, 0, 255);
    const int32_t g = std::clamp(
        (luma - yuvScaledCode(u, table.cbToGreen) - yuvScaledCode(v, table.crToGreen) - table.greenBias) >> bits, 0, 255);
    const int32_t b = std::clamp((luma + yuvScaledCode(u, table.cbToBlue) - table.blueBias) >> bits, 0, 255);
    return 0xFF000000u | static_cast<uint32_t>(r << 16) | static_cast<uint32_t>(g << 8) | static_cast<uint32_t>(b);
}

#if defined(__SSE2__)
// Sixteen pixels of a row at a time in 16-bit lanes: a code placed in a lane's high byte times a
// coefficient keeps the high half of the product (_mm_mulhi_epu16), the channels are narrowed to
// bytes with saturation (the clamp).
class YuvVectorRow {
public:
    explicit YuvVectorRow(const YuvConversionTable& table)
        : luma_(_mm_set1_epi16(static_cast<int16_t>(table.luma))),
          crToRed_(_mm_set1_epi16(static_cast<int16_t>(table.crToRed))),
          cbToGreen_(_mm_set1_epi16(static_cast<int16_t>(table.cbToGreen))),
          crToGreen_(_mm_set1_epi16(static_cast<int16_t>(table.crToGreen))),
          cbToBlue_(_mm_set1_epi16(static_cast<int16_t>(table.cbToBlue))),
          redBias_(_mm_set1_epi16(table.redBias)),
          greenBias_(_mm_set1_epi16(table.greenBias)),
          blueBias_(_mm_set1_epi16(table.blueBias)),
          alpha_(_mm_set1_epi8(static_cast<char>(0xFF))) {}

    // Pixels [0, 16) from y, chroma samples [0, 8) from u and v.
    void convert(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t* out) const {
        const __m128i zero = _mm_setzero_si128();
        const __m128i cb = _mm_unpacklo_epi8(zero, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(u)));
        const __m128i cr = _mm_unpacklo_epi8(zero, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v)));
        // The chroma terms of eight samples, each serving two neighbouring pixels.
        const __m128i red = _mm_sub_epi16(_mm_mulhi_epu16(cr, crToRed_), redBias_);
        const __m128i green = _mm_sub_epi16(
            _mm_sub_epi16(_mm_sub_epi16(zero, _mm_mulhi_epu16(cb, cbToGreen_)), _mm_mulhi_epu16(cr, crToGreen_)),
            greenBias_);
        const __m128i blue = _mm_sub_epi16(_mm_mulhi_epu16(cb, cbToBlue_), blueBias_);
        const __m128i luma = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y));
        const __m128i lumaHalves[2] = {_mm_mulhi_epu16(_mm_unpacklo_epi8(zero, luma), luma_),
                                       _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, luma), luma_)};
        const __m128i redBytes = channel(lumaHalves, red);
        const __m128i greenBytes = channel(lumaHalves, green);
        const __m128i blueBytes = channel(lumaHalves, blue);
        // Bytes B, G, R, A in memory: the little-endian 0xAARRGGBB words.
        const __m128i blueGreen[2] = {_mm_unpacklo_epi8(blueBytes, greenBytes), _mm_unpackhi_epi8(blueBytes, greenBytes)};
        const __m128i redAlpha[2] = {_mm_unpacklo_epi8(redBytes, alpha_), _mm_unpackhi_epi8(redBytes, alpha_)};
        auto* words = reinterpret_cast<__m128i*>(out);
        for (int half = 0; half < 2; ++half) {
            _mm_storeu_si128(words + 2 * half, _mm_unpacklo_epi16(blueGreen[half], redAlpha[half]));
            _mm_storeu_si128(words + 2 * half + 1, _mm_unpackhi_epi16(blueGreen[half], redAlpha[half]));
        }
    }

private:
    // Sixteen bytes of one channel: each chroma term added to the luma of its two pixels.
    static __m128i channel(const __m128i (&luma)[2], __m128i chroma) {
        const __m128i low = _mm_srai_epi16(_mm_add_epi16(luma[0], _mm_unpacklo_epi16(chroma, chroma)),
                                           YuvConversionTable::kFractionBits);
        const __m128i high = _mm_srai_epi16(_mm_add_epi16(luma[1], _mm_unpackhi_epi16(chroma, chroma)),
                                            YuvConversionTable::kFractionBits);
        return _mm_packus_epi16(low, high);
    }

    __m128i luma_, crToRed_, cbToGreen_, crToGreen_, cbToBlue_, redBias_, greenBias_, blueBias_, alpha_;
};
constexpr int32_t kYuvVectorPixels = 16;
#endif

}  // namespace

void convertYuvRows(const YuvPlanes& planes, const YuvConversionTable& table, uint8_t* pixels, int32_t rowBytes,
                    int32_t firstRow, int32_t endRow) {
#if defined(__SSE2__)
    const YuvVectorRow vectors(table);
#endif
    for (int32_t row = firstRow; row < endRow; ++row) {
        const uint8_t* yRow = planes.y + static_cast<std::ptrdiff_t>(row) * planes.yStride;
        const uint8_t* uRow = planes.u + static_cast<std::ptrdiff_t>(row / 2) * planes.uStride;
        const uint8_t* vRow = planes.v + static_cast<std::ptrdiff_t>(row / 2) * planes.vStride;
        auto* out = reinterpret_cast<uint32_t*>(pixels + static_cast<std::ptrdiff_t>(row) * rowBytes);
        int32_t x = 0;
#if defined(__SSE2__)
        for (; x + kYuvVectorPixels <= planes.width; x += kYuvVectorPixels) {
            vectors.convert(yRow + x, uRow + x / 2, vRow + x / 2, out + x);
        }
#endif
        for (; x < planes.width; ++x) out[x] = convertYuvPixel(table, yRow[x], uRow[x >> 1], vRow[x >> 1]);
    }
}

}  // namespace lumio
