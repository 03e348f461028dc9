/*
 * Turns packed B, G, R pixels into one full-size Y plane and U and V planes of half the width and
 * height. Both public functions check the image's format and pass its pixel size to one shared
 * template. That checks the sizes before it writes, then walks the image in 2 x 2 blocks, storing
 * up to four luma samples and one chroma pair for each. The factors come from tables built once
 * and only read afterwards. Padding comes last, because it copies samples that the block loop has
 * written.
 */
#include "media/video/RgbToYuv.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>

namespace lumio {

namespace {

// The products of each channel value with the luma and chroma factors (8 fraction bits).
struct RgbToYuvTables {
    int32_t yR[256], yG[256], yB[256];
    int32_t uR[256], uG[256], uB[256];
    int32_t vR[256], vG[256], vB[256];

    RgbToYuvTables() {
        for (int32_t v = 0; v < 256; ++v) {
            yR[v] = static_cast<int32_t>(v * 65.738 + 0.5);
            yG[v] = static_cast<int32_t>(v * 129.057 + 0.5);
            yB[v] = static_cast<int32_t>(v * 25.064 + 0.5);
            // The cast truncates towards zero, so negative products subtract the half to round to
            // nearest: for v = 1, -38.445 gives -38, where adding the half would give -37.
            uR[v] = static_cast<int32_t>(-0.5 - v * 37.945);
            uG[v] = static_cast<int32_t>(-0.5 - v * 74.494);
            uB[v] = static_cast<int32_t>(v * 112.439 + 0.5);
            vR[v] = static_cast<int32_t>(v * 112.439 + 0.5);
            vG[v] = static_cast<int32_t>(-0.5 - v * 94.154);
            vB[v] = static_cast<int32_t>(-0.5 - v * 18.285);
        }
    }
};

const RgbToYuvTables& tables() {
    // Built on the first call; the language makes this initialisation safe when several threads
    // arrive together.
    static const RgbToYuvTables built;
    return built;
}

struct Rgb {
    int32_t r = 0;
    int32_t g = 0;
    int32_t b = 0;
};

template <int32_t kBytesPerPixel>
VideoCodecStatus convert(const VideoImage& image, int32_t dstWidth, int32_t dstHeight, uint8_t* const dstPlanes[3]) {
    const int32_t w = image.width;
    const int32_t h = image.height;
    // Even destination sides no smaller than the image leave room for the extra column and row of
    // an odd size: a width of 5 needs at least 6, so writes to x + 1 and to the bottom row stay
    // inside the plane.
    if (image.pixels == nullptr || dstPlanes == nullptr || w <= 0 || h <= 0 || dstWidth < w || dstHeight < h ||
        dstWidth % 2 != 0 || dstHeight % 2 != 0) {
        return VideoCodecStatus::kUnsupportedImage;
    }
    const RgbToYuvTables& t = tables();
    uint8_t* yPlane = dstPlanes[0];
    uint8_t* uPlane = dstPlanes[1];
    uint8_t* vPlane = dstPlanes[2];
    const int32_t chromaStride = dstWidth / 2;
    // Source rows in display order.
    auto pixelAt = [&](int32_t x, int32_t y) {
        // Output runs from the top row down, so row 0 of a bottom-up image is read from memory row
        // h - 1.
        const int32_t memoryRow = image.bottomUp ? h - 1 - y : y;
        const uint8_t* p = image.pixels + ptrdiff_t{memoryRow} * image.stride + ptrdiff_t{x} * kBytesPerPixel;
        return Rgb{p[2], p[1], p[0]};
    };
    auto luma = [&](const Rgb& c) {
        // White sums to 16763 + 32910 + 6391 = 56064, which shifts to 219 and is stored as 235;
        // black is stored as 16.
        return static_cast<uint8_t>(((t.yR[c.r] + t.yG[c.g] + t.yB[c.b]) >> 8) + 16);
    };
    auto storeChroma = [&](int32_t chromaX, int32_t chromaY, const Rgb& c) {
        // The sum is signed, and flipping the top bit of its low byte adds 128. Pure blue gives
        // 28672 >> 8 = 112, stored as 240; grey gives 0, stored as 128.
        uPlane[chromaY * chromaStride + chromaX] = static_cast<uint8_t>(((t.uR[c.r] + t.uG[c.g] + t.uB[c.b]) >> 8) ^ 0x80);
        vPlane[chromaY * chromaStride + chromaX] = static_cast<uint8_t>(((t.vR[c.r] + t.vG[c.g] + t.vB[c.b]) >> 8) ^ 0x80);
    };
    auto average = [](const Rgb& a, const Rgb& b) { return Rgb{(a.r + b.r) >> 1, (a.g + b.g) >> 1, (a.b + b.b) >> 1}; };

    // Whole 2 x 2 blocks, then an odd last column (its pair of rows) and an odd last row.
    for (int32_t y = 0; y < h; y += 2) {
        const bool rowPair = y + 1 < h;
        uint8_t* top = yPlane + ptrdiff_t{y} * dstWidth;
        uint8_t* bottom = top + dstWidth;
        for (int32_t x = 0; x < w; x += 2) {
            const bool columnPair = x + 1 < w;
            const Rgb a = pixelAt(x, y);
            const Rgb b = columnPair ? pixelAt(x + 1, y) : a;
            const Rgb c = rowPair ? pixelAt(x, y + 1) : a;
            const Rgb d = rowPair && columnPair ? pixelAt(x + 1, y + 1) : c;
            // A lone last column's value is written to it and to the next column; a lone last row
            // is copied to the next row.
            top[x] = luma(a);
            top[x + 1] = columnPair ? luma(b) : top[x];
            bottom[x] = rowPair ? luma(c) : top[x];
            bottom[x + 1] = rowPair ? (columnPair ? luma(d) : bottom[x]) : top[x + 1];
            Rgb chroma;
            if (rowPair && columnPair) {
                // Channels are averaged before the lookup; four values sum to at most 1020, so the
                // result stays a valid table index.
                chroma = {(a.r + b.r + c.r + d.r) >> 2, (a.g + b.g + c.g + d.g) >> 2, (a.b + b.b + c.b + d.b) >> 2};
            } else if (rowPair) {
                chroma = average(a, c);
            } else if (columnPair) {
                chroma = average(a, b);
            } else {
                chroma = a;
            }
            storeChroma(x >> 1, y >> 1, chroma);
        }
    }
    // Columns past the converted ones repeat the last converted column, rows past them the last row.
    const int32_t lumaColumns = w + (w & 1);
    // Odd sizes count the sample the block loop duplicated: a 5 x 3 image has 6 x 4 luma and 3 x 2
    // chroma samples filled.
    const int32_t lumaRows = h + (h & 1);
    const int32_t chromaColumns = (w + 1) / 2;
    const int32_t chromaRows = (h + 1) / 2;
    for (int32_t y = 0; y < lumaRows; ++y) {
        uint8_t* row = yPlane + ptrdiff_t{y} * dstWidth;
        // Rows are widened before any is copied downwards, so the copied last row is already
        // complete. The count is zero when the width already fits.
        std::memset(row + lumaColumns, row[lumaColumns - 1], size_t(dstWidth - lumaColumns));
    }
    for (int32_t y = lumaRows; y < dstHeight; ++y) {
        std::memcpy(yPlane + ptrdiff_t{y} * dstWidth, yPlane + ptrdiff_t{lumaRows - 1} * dstWidth, size_t(dstWidth));
    }
    for (uint8_t* plane : {uPlane, vPlane}) {
        for (int32_t y = 0; y < chromaRows; ++y) {
            uint8_t* row = plane + ptrdiff_t{y} * chromaStride;
            std::memset(row + chromaColumns, row[chromaColumns - 1], size_t(chromaStride - chromaColumns));
        }
        for (int32_t y = chromaRows; y < dstHeight / 2; ++y) {
            std::memcpy(plane + ptrdiff_t{y} * chromaStride, plane + ptrdiff_t{chromaRows - 1} * chromaStride,
                        size_t(chromaStride));
        }
    }
    return VideoCodecStatus::kOk;
}

}  // namespace

VideoCodecStatus convertBgr24ToYuv(const VideoImage& image, int32_t dstWidth, int32_t dstHeight,
                                   uint8_t* const dstPlanes[3]) {
    if (image.format != VideoImage::kBgr24) return VideoCodecStatus::kUnsupportedImage;
    return convert<3>(image, dstWidth, dstHeight, dstPlanes);
}

VideoCodecStatus convertBgrx32ToYuv(const VideoImage& image, int32_t dstWidth, int32_t dstHeight,
                                    uint8_t* const dstPlanes[3]) {
    // The fourth byte of each pixel is stepped over and never read, so alpha has no effect.
    if (image.format != VideoImage::kArgb32) return VideoCodecStatus::kUnsupportedImage;
    return convert<4>(image, dstWidth, dstHeight, dstPlanes);
}

}  // namespace lumio
