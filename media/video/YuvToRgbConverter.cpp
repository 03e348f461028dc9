/*
 * Builds the lookup tables for a colour matrix and range, and finishes the pixels read through
 * them. rebuild packs three channels into each table word, so that packedPixel can add them all at
 * once; clamp repairs sums that left the byte range, and argb and rgb16 unpack the result.
 */
#include "media/video/YuvToRgbConverter.h"

#include <algorithm>
#include <new>

#include "render/bitmap/YuvColorMatrix.h"

namespace lumio {

namespace {

constexpr uint32_t kRedBias = 0x40000000u;
constexpr uint32_t kGreenBias = 0x100000u;
constexpr uint32_t kBlueBias = 0x400u;

// A table contribution: trunc(factor x 256 x c + 128) >> 8, the product rounded on its own.
int32_t contribution(double factor, int32_t c) {
    return static_cast<int32_t>(factor * 256.0 * c + 128.0) >> 8;
}

uint32_t field(int32_t value, int32_t shift) { return static_cast<uint32_t>(value) << shift; }

}  // namespace

std::unique_ptr<YuvToRgbConverter> YuvToRgbConverter::create(int32_t matrix, bool fullRange) {
    std::unique_ptr<YuvToRgbConverter> converter(new (std::nothrow) YuvToRgbConverter);
    if (converter) converter->rebuild(matrix, fullRange);
    return converter;
}

void YuvToRgbConverter::rebuild(int32_t matrix, bool fullRange) {
    if (matrix == matrix_ && fullRange == fullRange_) return;
    // Any number other than the four matrices reads as BT.601.
    const YuvLumaWeights weights = yuvLumaWeights(static_cast<YuvMatrix>(matrix));
    const double kg = 1.0 - weights.kr - weights.kb;
    const double offset = fullRange ? 0.0 : 16.0;
    const double lumaScale = fullRange ? 1.0 : 1.1643835616438356;
    const double s = fullRange ? 1.0 : 1.1383928571428572;
    const double rV = (2.0 - 2.0 * weights.kr) * s;
    const double bU = (2.0 - 2.0 * weights.kb) * s;
    // Green follows from luma being the weighted sum of the three channels: its chroma terms are
    // the blue and red factors times their weights, divided by kg. Both are kept positive here and
    // negated in the tables.
    const double gU = weights.kb * (2.0 - 2.0 * weights.kb) * s / kg;
    const double gV = weights.kr * (2.0 - 2.0 * weights.kr) * s / kg;
    for (int32_t k = 0; k < 256; ++k) {
        // Luma is limited to 16..235 in both ranges.
        const int32_t y = static_cast<int32_t>((std::clamp(k, 16, 235) - offset) * lumaScale * 256.0 + 128.0) >> 8;
        lumaTable_[k] = field(y, 2) | field(y, 12) | field(y, 22);
        // At 112 a red or blue factor, below 2 x 1.13839, contributes less than 256, so the bias
        // keeps the field non-negative: -179 is stored as 77.
        const int32_t c = std::clamp(k - 128, -112, 112);
        // Cr adds nothing to blue but still carries the bias there, as kBiasRemoval takes two
        // biases from every field.
        crTable_[k] = (field(contribution(rV, c), 22) + kRedBias) | (field(contribution(-gV, c), 12) + kGreenBias) |
                      kBlueBias;
        cbTable_[k] = (field(contribution(bU, c), 2) + kBlueBias) | (field(contribution(-gU, c), 12) + kGreenBias) |
                      kRedBias;
    }
    matrix_ = matrix;
    fullRange_ = fullRange;
}

uint32_t YuvToRgbConverter::clamp(uint32_t sum) {
    // Each field in turn: a set low guard bit with the high one clear is an overflow (255); both set
    // is a negative value (0), whose unit borrowed from the next field is given back.
    constexpr struct {
        uint32_t low;
        uint32_t high;
        uint32_t valueBits;
    } kFields[] = {{1u << 10, 1u << 11, 0x3FFu}, {1u << 20, 1u << 21, 0x3FFu << 10}, {1u << 30, 1u << 31, 0x3FFu << 20}};
    // The order from blue up to red matters: a blue of -1 leaves green one too low, so a true
    // green of 0 reads as negative until the unit is given back.
    for (const auto& f : kFields) {
        if ((sum & f.low) == 0) continue;
        if ((sum & f.high) == 0) {
            sum |= f.valueBits;
        } else {
            // Adding the low guard bit when both are set clears the pair and carries one unit into
            // the next field.
            sum = (sum + f.low) & ~f.valueBits;
        }
    }
    return sum;
}

uint32_t YuvToRgbConverter::argb(uint8_t y, uint8_t u, uint8_t v, uint8_t a) const {
    if (a == 0) return 0;
    const uint32_t packed = packedPixel(y, u, v);
    // A premultiplied colour may not exceed its alpha: red 180 under alpha 100 becomes 100.
    return uint32_t{a} << 24 | std::min<uint32_t>(red(packed), a) << 16 | std::min<uint32_t>(green(packed), a) << 8 |
           std::min<uint32_t>(blue(packed), a);
}

uint16_t YuvToRgbConverter::rgb16(uint8_t y, uint8_t u, uint8_t v, int32_t format) const {
    constexpr int32_t kRgb555 = 4;
    const uint32_t packed = packedPixel(y, u, v);
    const uint32_t r = red(packed) >> 3;
    const uint32_t g = green(packed) >> 3;
    const uint32_t b = blue(packed) >> 3;
    // White, 31 in each channel, gives 0x7FFF in RGB555 and 0xFFDF in RGB565.
    return static_cast<uint16_t>(format == kRgb555 ? r << 10 | g << 5 | b : r << 11 | g << 6 | b);
}

}  // namespace lumio
