#include "render/bitmap/YuvToRgb.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace lumio {

namespace {

// Luma and chroma weights (Kr, Kb) of each matrix.
struct YuvWeights {
    double red;
    double blue;
};

YuvWeights weightsOf(YuvMatrix matrix) {
    switch (matrix) {
        case YuvMatrix::kBt709: return {0.2126, 0.0722};
        case YuvMatrix::kSmpte240: return {0.212, 0.087};
        case YuvMatrix::kBt601: break;
    }
    return {0.299, 0.114};
}

int32_t fixedPoint(double value) { return static_cast<int32_t>(std::lround(value * (1 << YuvConversionTable::kShift))); }

// The widest rows converted in one pass of the row buffers; wider rows go in pieces.
constexpr int32_t kYuvChunk = 1024;

}  // namespace

YuvConversionTable YuvConversionTable::make(YuvMatrix matrix, bool fullRange) {
    const YuvWeights w = weightsOf(matrix);
    const double green = 1.0 - w.red - w.blue;
    const double lumaScale = fullRange ? 1.0 : 255.0 / 219.0;
    const double chromaScale = fullRange ? 1.0 : 255.0 / 224.0;
    YuvConversionTable table;
    table.matrix = matrix;
    table.fullRange = fullRange;
    table.lumaOffset = fullRange ? 0 : 16;
    table.luma = fixedPoint(lumaScale);
    table.crToRed = fixedPoint(2.0 * (1.0 - w.red) * chromaScale);
    table.cbToBlue = fixedPoint(2.0 * (1.0 - w.blue) * chromaScale);
    table.cbToGreen = fixedPoint(2.0 * w.blue * (1.0 - w.blue) / green * chromaScale);
    table.crToGreen = fixedPoint(2.0 * w.red * (1.0 - w.red) / green * chromaScale);
    return table;
}

YuvMatrix YuvConversionTable::matrixForBlueCoefficient(double cbToBlue, int32_t blackLevel) {
    const double c = blackLevel != 0 ? cbToBlue * 224.0 / 255.0 : cbToBlue;
    if (std::fabs(c - 1.8556) < 1e-4) return YuvMatrix::kBt709;
    if (std::fabs(c - 1.826) < 1e-4) return YuvMatrix::kSmpte240;
    return YuvMatrix::kBt601;
}

void convertYuvRows(const YuvPlanes& planes, const YuvConversionTable& table, uint8_t* pixels, int32_t rowBytes,
                    int32_t firstRow, int32_t endRow) {
    constexpr int32_t round = 1 << (YuvConversionTable::kShift - 1);
    // Per-pixel chroma terms of one piece of a row: the loops below have no gathers, so the compiler
    // runs them on vector lanes.
    int32_t redTerm[kYuvChunk];
    int32_t greenTerm[kYuvChunk];
    int32_t blueTerm[kYuvChunk];
    for (int32_t row = firstRow; row < endRow; ++row) {
        const uint8_t* yRow = planes.y + static_cast<std::ptrdiff_t>(row) * planes.yStride;
        const uint8_t* uRow = planes.u + static_cast<std::ptrdiff_t>(row / 2) * planes.uStride;
        const uint8_t* vRow = planes.v + static_cast<std::ptrdiff_t>(row / 2) * planes.vStride;
        auto* out = reinterpret_cast<uint32_t*>(pixels + static_cast<std::ptrdiff_t>(row) * rowBytes);
        for (int32_t start = 0; start < planes.width; start += kYuvChunk) {
            const int32_t count = std::min(kYuvChunk, planes.width - start);
            for (int32_t x = 0; x < count; ++x) {
                const int32_t chroma = (start + x) >> 1;
                const int32_t cb = uRow[chroma] - 128;
                const int32_t cr = vRow[chroma] - 128;
                redTerm[x] = cr * table.crToRed + round;
                greenTerm[x] = round - cb * table.cbToGreen - cr * table.crToGreen;
                blueTerm[x] = cb * table.cbToBlue + round;
            }
            for (int32_t x = 0; x < count; ++x) {
                const int32_t luma = (yRow[start + x] - table.lumaOffset) * table.luma;
                const int32_t r = std::clamp((luma + redTerm[x]) >> YuvConversionTable::kShift, 0, 255);
                const int32_t g = std::clamp((luma + greenTerm[x]) >> YuvConversionTable::kShift, 0, 255);
                const int32_t b = std::clamp((luma + blueTerm[x]) >> YuvConversionTable::kShift, 0, 255);
                out[start + x] = 0xFF000000u | static_cast<uint32_t>(r << 16) | static_cast<uint32_t>(g << 8) |
                                 static_cast<uint32_t>(b);
            }
        }
    }
}

}  // namespace lumio
