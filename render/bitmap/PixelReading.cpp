/*
 * Turns the stored pixels of a bitmap into RPixel values, one at a time or blended.
 * readPixelProcFor picks a reader from a table indexed by format code. sampleFiltered chooses
 * between a four-pixel blend and a weighted box average, and both fetch their pixels through the
 * same table, limited to formats 3 to 5. Readers that touch memory get their row from storeRowFor,
 * which also pulls the coordinates inside the bitmap. The two light conversions work on a pixel
 * alone and need no store.
 */
#include "render/bitmap/PixelReading.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/bitmap/SBitmapCore.h"
#include "render/software/RasterTables.h"

namespace lumio {

namespace {

// Blue is the lowest byte and alpha the highest, so 0x80402010 gives blue 0x10, green 0x20, red
// 0x40, alpha 0x80.
RPixel pixelFromWord(uint32_t w) {
    return {static_cast<uint16_t>(w & 0xff), static_cast<uint16_t>((w >> 8) & 0xff),
            static_cast<uint16_t>((w >> 16) & 0xff), static_cast<uint16_t>(w >> 24)};
}

// Blue sits in the low five bits; the top bit is ignored and the pixel is always opaque.
RPixel pixelFrom555(uint32_t v) {
    const auto& e = rasterTables().expand5;
    return {e[v & 31], e[(v >> 5) & 31], e[(v >> 10) & 31], 255};
}

// The clamped row of (x, y) and the clamped x, or null without pixels.
const uint8_t* storeRowFor(SBitmapCore& store, int32_t& x, int32_t& y) {
    // x and y are references, so callers must index the row with the values as clamped here.
    // Locked bits win over the plain buffer when both exist.
    if (store.buffer() == nullptr && !store.flags.surfaceBacked) store.ensureBits();
    const uint8_t* bits = store.lockedBits() != nullptr ? store.lockedBits() : store.buffer();
    if (bits == nullptr) return nullptr;
    // The inner max keeps the upper bound from dropping below 0 on an empty store, which
    // std::clamp does not allow.
    x = std::clamp(x, 0, std::max(store.width() - 1, 0));
    y = std::clamp(y, 0, std::max(store.height() - 1, 0));
    return bits + static_cast<ptrdiff_t>(y) * store.rowBytes();
}

// Without a colour table every index reads as word 0, which is transparent black.
uint32_t tableEntry(SBitmapCore& store, uint32_t index) {
    const BitmapColorTable* table = store.colorTablePointer();
    return table != nullptr ? table->entries[index & 0xff] : 0;
}

template <int Bits>
void readIndexedPixel(SBitmapCore& store, int32_t x, int32_t y, RPixel& out) {
    const uint8_t* row = storeRowFor(store, x, y);
    if (row == nullptr) {
        out = {};
        return;
    }
    // The leftmost pixel takes the highest bits of its byte. With 2 bits and x = 5, the byte is
    // row[1] and the shift is 8 - 2 - 2 * 1 = 4.
    constexpr int32_t perByte = 8 / Bits;
    const uint32_t byte = row[x / perByte];
    const int32_t shift = 8 - Bits - Bits * (x % perByte);
    out = pixelFromWord(tableEntry(store, (byte >> shift) & ((1u << Bits) - 1)));
}

void read555Pixel(SBitmapCore& store, int32_t x, int32_t y, RPixel& out) {
    const uint8_t* row = storeRowFor(store, x, y);
    out = row == nullptr ? RPixel{} : pixelFrom555(row[x * 2] | (row[x * 2 + 1] << 8));
}

void read32Pixel(SBitmapCore& store, int32_t x, int32_t y, RPixel& out) {
    // Must run before storeRowFor clamps: with a transparent border, the outermost pixels and
    // everything beyond them read as clear, while other stores repeat their edge pixel.
    if (store.flags.transparentBorder &&
        (x < 1 || y < 1 || x >= store.width() - 1 || y >= store.height() - 1)) {
        out = {};
        return;
    }
    const uint8_t* row = storeRowFor(store, x, y);
    if (row == nullptr) {
        out = {};
        return;
    }
    const uint8_t* p = row + x * 4;
    out = pixelFromWord(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

void readExternalPixel(SBitmapCore& store, int32_t x, int32_t y, RPixel& out) {
    // Cleared first, so a missing source or a failed read leaves an empty pixel.
    out = {};
    PixelSource* source = store.pixelSource();
    if (source == nullptr) return;
    x = std::clamp(x, 0, std::max(store.width() - 1, 0));
    y = std::clamp(y, 0, std::max(store.height() - 1, 0));
    uint32_t word = 0;
    if (source->readPixel(x, y, word)) out = pixelFromWord(word);
}

void readEmptyStorePixel(SBitmapCore&, int32_t, int32_t, RPixel& out) { out = {0, 0, 0, 255}; }

// One procedure per format code, 0 to 6.
constexpr ReadPixelProc kReadPixelProcs[kBitmapFormatCount] = {
    readIndexedPixel<1>, readIndexedPixel<2>, readIndexedPixel<4>, readIndexedPixel<8>,
    read555Pixel,        read32Pixel,         readExternalPixel,
};

// A pixel of formats 3, 4 and 5 (the formats smoothing reads); false for the others.
bool readSmoothablePixel(SBitmapCore& store, int32_t x, int32_t y, RPixel& out) {
    // On false, out is left untouched.
    const uint32_t format = store.format();
    if (format < 3 || format > 5) return false;
    kReadPixelProcs[format](store, x, y, out);
    return true;
}

void sampleBilinear(SBitmapCore& store, int32_t x, int32_t y, RPixel& out) {
    const int32_t w = store.width();
    const int32_t h = store.height();
    // A negative position collapses both columns onto column 0, and one past the end onto the
    // last, so the fraction has no effect there. Rows work the same way.
    const int32_t c0 = std::min(x < 0 ? 0 : x >> 16, w - 1);
    const int32_t r0 = std::min(y < 0 ? 0 : y >> 16, h - 1);
    const int32_t c1 = (x >= 0 && c0 < w - 1) ? c0 + 1 : c0;
    const int32_t r1 = (y >= 0 && r0 < h - 1) ? r0 + 1 : r0;
    const uint32_t fx = (static_cast<uint32_t>(x) >> 8) & 0xff;
    const uint32_t fy = (static_cast<uint32_t>(y) >> 8) & 0xff;
    // x = 0x18000 with y = 0 gives c0 = 1, fx = 128 and weights 128, 128, 0, 0.
    const uint32_t w00 = ((256 - fx) * (256 - fy)) >> 8;
    const uint32_t w10 = (fx * (256 - fy)) >> 8;
    const uint32_t w01 = ((256 - fx) * fy) >> 8;
    // The last weight takes what rounding dropped from the others, so the four add up to 256 and a
    // flat colour comes through unchanged.
    const uint32_t w11 = 256 - w00 - w10 - w01;
    RPixel p00, p10, p01, p11;
    if (!readSmoothablePixel(store, c0, r0, p00)) {
        out = {};
        return;
    }
    (void)readSmoothablePixel(store, c1, r0, p10);
    (void)readSmoothablePixel(store, c0, r1, p01);
    (void)readSmoothablePixel(store, c1, r1, p11);
    const auto mix = [&](uint16_t RPixel::*channel) {
        return static_cast<uint16_t>((w00 * (p00.*channel) + w10 * (p10.*channel) + w01 * (p01.*channel) +
                                      w11 * (p11.*channel)) >> 8);
    };
    out = {mix(&RPixel::blue), mix(&RPixel::green), mix(&RPixel::red), mix(&RPixel::alpha)};
}

// Averages the box from (x, y) to (x + kx, y + ky), weighting edge columns and rows by how much of
// them it covers. Pixels outside the bitmap are skipped, not clamped. Unless all is set, fully
// transparent pixels are left out of the total too, so they do not dilute the result.
void sampleArea(SBitmapCore& store, int32_t x, int32_t y, int32_t kx, int32_t ky, RPixel& out, bool all) {
    const int32_t w = store.width();
    const int32_t h = store.height();
    const int32_t col0 = x >> 16;
    // Added in 64 bits because a position plus its step can exceed 32.
    const int32_t col1 = static_cast<int32_t>((int64_t{x} + kx) >> 16);
    const int32_t row0 = y >> 16;
    const int32_t row1 = static_cast<int32_t>((int64_t{y} + ky) >> 16);
    // For x = 0x8000 and kx = 0x20000 the columns are 0 to 2, weighted 127, 256 and 128.
    const uint32_t firstColWeight = 255 - ((static_cast<uint32_t>(x) >> 8) & 0xff);
    const uint32_t lastColWeight = (static_cast<uint32_t>(static_cast<int64_t>(x) + kx) >> 8) & 0xff;
    const uint32_t firstRowWeight = 255 - ((static_cast<uint32_t>(y) >> 8) & 0xff);
    const uint32_t lastRowWeight = (static_cast<uint32_t>(static_cast<int64_t>(y) + ky) >> 8) & 0xff;
    uint64_t total = 0, sb = 0, sg = 0, sr = 0, sa = 0;
    for (int32_t row = row0; row <= row1; ++row) {
        if (row < 0 || row >= h) continue;
        for (int32_t col = col0; col <= col1; ++col) {
            if (col < 0 || col >= w) continue;
            // When the box lies within one column, the first-column weight applies; rows follow
            // the same order.
            uint32_t weight = col == col0 ? firstColWeight : (col == col1 ? lastColWeight : 256);
            if (row == row0) {
                weight = (weight * firstRowWeight) >> 8;
            } else if (row == row1) {
                weight = (weight * lastRowWeight) >> 8;
            }
            RPixel p;
            if (!readSmoothablePixel(store, col, row, p)) continue;
            if (!all && p.alpha == 0) continue;
            total += weight;
            sb += uint64_t{weight} * p.blue;
            sg += uint64_t{weight} * p.green;
            sr += uint64_t{weight} * p.red;
            sa += uint64_t{weight} * p.alpha;
        }
    }
    // A nonzero alpha sum implies a nonzero total, so the divisions below are defined.
    if (sa != 0) {
        if (total < 0x10000) {
            // Fixed-point division: a total of 512 gives 32768, and a sum of 130560 then scales to
            // 255. From 0x10000 up the reciprocal would keep too few bits, so the other branch
            // divides directly.
            const uint64_t reciprocal = 0x1000000 / total;
            const auto scale = [&](uint64_t sum) { return static_cast<uint16_t>(((reciprocal * sum) >> 24) & 0xff); };
            out = {scale(sb), scale(sg), scale(sr), scale(sa)};
        } else {
            const auto divide = [&](uint64_t sum) { return static_cast<uint16_t>(sum / total); };
            out = {divide(sb), divide(sg), divide(sr), divide(sa)};
        }
        return;
    }
    // Only transparent pixels were averaged. Otherwise nothing counted, and the single pixel at
    // the box's origin is read instead.
    if (all && total != 0) {
        out = {};
        return;
    }
    (void)readSmoothablePixel(store, x < 0 ? 0 : x >> 16, y < 0 ? 0 : y >> 16, out);
}

}  // namespace

ReadPixelProc readPixelProcFor(uint32_t format, int32_t width, int32_t height) {
    // The format test guards the table index; an empty bitmap or unknown format reads as opaque
    // black.
    if (width == 0 || height == 0 || format >= kBitmapFormatCount) return readEmptyStorePixel;
    return kReadPixelProcs[format];
}

void sampleFiltered(SBitmapCore& store, int32_t x, int32_t y, RPixel& out, const SampleParams& params) {
    if (store.buffer() == nullptr && !store.flags.surfaceBacked) store.ensureBits();
    // Both samplers rely on this: with a zero side, their last column or row would be -1.
    if (store.width() == 0 || store.height() == 0) {
        out = {0, 0, 0, 255};
        return;
    }
    // The larger source step per destination pixel on each axis, so a rotated matrix is measured
    // too. Steps up to 0x10000, one source pixel, blend four neighbours; a = 0x20000 averages a
    // box two pixels wide.
    const int32_t kx = std::max(std::abs(params.a), std::abs(params.c));
    const int32_t ky = std::max(std::abs(params.b), std::abs(params.d));
    if ((kx <= 0x10000 && ky <= 0x10000) || (params.sampleAllPixels && store.flags.transparentBorder)) {
        sampleBilinear(store, x, y, out);
    } else {
        sampleArea(store, x, y, kx, ky, out, params.sampleAllPixels);
    }
}

void srgbToLinear(RPixel& pixel) {
    // Avoids dividing by zero below.
    if (pixel.alpha == 0) return;
    const float alpha = pixel.alpha;
    const auto convert = [alpha](uint16_t& channel) {
        // The curve applies to straight colour, so alpha is divided out and multiplied back
        // afterwards. At alpha 255, channel 128 becomes 55.
        const float v = static_cast<float>(channel) / alpha;
        const double linear = v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055) / 1.055, static_cast<double>(2.4f));
        channel = static_cast<uint16_t>(std::lround(linear * alpha));
    };
    convert(pixel.red);
    convert(pixel.green);
    convert(pixel.blue);
}

void linearToSrgb(RPixel& pixel, int32_t shift) {
    // Alpha has to be scaled down first, since the factor below uses the reduced value.
    pixel.alpha = static_cast<uint16_t>((pixel.alpha >> shift) & 0xff);
    if (pixel.alpha == 0) return;
    const double alpha = pixel.alpha;
    // Removes the 2^shift scale and the alpha in one multiplication. With shift 4, alpha 4080 and
    // channel 880, alpha becomes 255, v is about 0.216 and the channel ends at 128.
    const double s = 1.0 / (std::ldexp(1.0, shift) * alpha);
    const auto convert = [&](uint16_t& channel) {
        const double v = channel * s;
        const double encoded = v <= 0.003130805 ? v * 12.92 : 1.055 * std::pow(v, 0.4166666567325592) - 0.055;
        channel = static_cast<uint16_t>(std::lround(encoded * alpha) & 0xff);
    };
    convert(pixel.red);
    convert(pixel.green);
    convert(pixel.blue);
}

}  // namespace lumio
