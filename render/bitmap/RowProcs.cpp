#include "render/bitmap/RowProcs.h"

#include <cstring>

#include "base/numeric/TargetClones.h"
#include "render/software/RasterTables.h"

namespace lumio {

namespace {

// Copies a row of n bytes. Rows that do not overlap go through 64-byte vector moves: the C
// library's memmove copies rows of a few kilobytes with a string instruction that runs at a
// quarter of the vector loop's speed on some processors. Overlapping rows keep memmove.
void copyRowBytes(void* destination, const void* source, size_t n) {
    auto* d = static_cast<uint8_t*>(destination);
    const auto* s = static_cast<const uint8_t*>(source);
    const auto from = reinterpret_cast<uintptr_t>(s), to = reinterpret_cast<uintptr_t>(d);
    if (to < from + n && from < to + n) {
        std::memmove(d, s, n);
        return;
    }
    constexpr size_t kBlock = 64;
    size_t i = 0;
    for (; i + kBlock <= n; i += kBlock) std::memcpy(d + i, s + i, kBlock);
    std::memcpy(d + i, s + i, n - i);
}

uint32_t quantise5(uint32_t q) { return q < 31 ? q : 31; }

// The three 8-bit colour channels of a 32-bit word, as (red, green, blue).
struct ColorBytes {
    uint32_t red, green, blue;
};
ColorBytes colorBytesOf(uint32_t s) { return {(s >> 16) & 0xff, (s >> 8) & 0xff, s & 0xff}; }

uint16_t pack555(uint32_t red, uint32_t green, uint32_t blue) {
    return static_cast<uint16_t>((quantise5(red) << 10) | (quantise5(green) << 5) | quantise5(blue));
}

// One table fills every use: destination rows by source columns.
constexpr RowProc kRowProcTable[kSurfaceFormatCount * kSurfaceFormatCount] = {
    rowCopy16,       rowDither32To16,  rowBlendDither32To16,  // into RGB555
    rowExpand16To32, rowCopy32,        rowBlendOver32,        // into XRGB32
    rowExpand16To32, rowForceOpaque32, rowBlendOver32,        // into PARGB32
};

}  // namespace

RowProc rowProcFor(uint32_t destinationFormat, uint32_t sourceFormat) {
    if (destinationFormat >= kSurfaceFormatCount || sourceFormat >= kSurfaceFormatCount) return nullptr;
    return kRowProcTable[destinationFormat * kSurfaceFormatCount + sourceFormat];
}

uint32_t rowDitherAt(int32_t y, int32_t x) { return kDither4x4[(y & 3) * 4 + (x & 3)]; }

void rowCopy16(RowJob& job) {
    if (job.count > 0) copyRowBytes(job.destination, job.source, static_cast<size_t>(job.count) * 2);
}

void rowCopy32(RowJob& job) {
    if (job.count > 0) copyRowBytes(job.destination, job.source, static_cast<size_t>(job.count) * 4);
}

void rowExpand16To32(RowJob& job) {
    const auto& e = rasterTables().expand5;
    auto* d = static_cast<uint32_t*>(job.destination);
    const auto* s = static_cast<const uint16_t*>(job.source);
    for (int32_t i = 0; i < job.count; ++i) {
        const uint32_t v = s[i];
        d[i] = 0xff000000u | (uint32_t{e[(v >> 10) & 31]} << 16) | (uint32_t{e[(v >> 5) & 31]} << 8) | e[v & 31];
    }
}

void rowForceOpaque32(RowJob& job) {
    auto* d = static_cast<uint32_t*>(job.destination);
    const auto* s = static_cast<const uint32_t*>(job.source);
    for (int32_t i = 0; i < job.count; ++i) d[i] = s[i] | 0xff000000u;
}

namespace {

// Four pixels at a time in vector lanes; the same arithmetic as the scalar form below.
using PixelLanes = uint32_t __attribute__((vector_size(16)));

inline PixelLanes blendOverLanes(PixelLanes s, PixelLanes d) {
    const PixelLanes alpha = s >> 24;
    const PixelLanes keep = 256 - alpha;
    const PixelLanes low = (s & 0x00FF00FFu) + ((((d & 0x00FF00FFu) * keep) >> 8) & 0x00FF00FFu);
    const PixelLanes high = (s & 0xFF00FF00u) + ((((d >> 8) & 0x00FF00FFu) * keep) & 0xFF00FF00u);
    // Alpha 0 keeps the destination, alpha 255 takes the source, anything else blends.
    const PixelLanes blended = low | high;
    const PixelLanes transparent = alpha == 0;
    const PixelLanes opaque = alpha == 255;
    return (d & transparent) | (s & opaque) | (blended & ~(transparent | opaque));
}

// The whole groups of four of a row; compiled also for processors with a 32-bit lane multiply, picked at
// load time.
LUMIO_TARGET_CLONES("avx2", "sse4.1", "default")
int32_t blendOverGroups(uint32_t* d, const uint32_t* s, int32_t count) {
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        PixelLanes source, destination;
        std::memcpy(&source, s + i, sizeof source);
        std::memcpy(&destination, d + i, sizeof destination);
        const PixelLanes out = blendOverLanes(source, destination);
        std::memcpy(d + i, &out, sizeof out);
    }
    return i;
}

}  // namespace

void rowBlendOver32(RowJob& job) {
    auto* d = static_cast<uint32_t*>(job.destination);
    const auto* s = static_cast<const uint32_t*>(job.source);
    for (int32_t i = blendOverGroups(d, s, job.count); i < job.count; ++i) {
        const uint32_t src = s[i];
        const uint32_t alpha = src >> 24;
        if (alpha == 0) continue;
        if (alpha == 255) {
            d[i] = src;
            continue;
        }
        // Red and blue in one word, alpha and green in another; premultiplied input cannot overflow.
        const uint32_t keep = 256 - alpha;
        const uint32_t dst = d[i];
        const uint32_t low = (src & 0x00ff00ffu) + ((((dst & 0x00ff00ffu) * keep) >> 8) & 0x00ff00ffu);
        const uint32_t high = (src & 0xff00ff00u) + ((((dst >> 8) & 0x00ff00ffu) * keep) & 0xff00ff00u);
        d[i] = low | high;
    }
}

void rowDither32To16(RowJob& job) {
    auto* d = static_cast<uint16_t*>(job.destination);
    const auto* s = static_cast<const uint32_t*>(job.source);
    for (int32_t i = 0; i < job.count; ++i) {
        const uint32_t t = rowDitherAt(job.y, job.x);
        const ColorBytes c = colorBytesOf(s[i]);
        d[i] = pack555((c.red + t) >> 3, (c.green + t) >> 3, (c.blue + t) >> 3);
        ++job.x;
    }
}

void rowBlendDither32To16(RowJob& job) {
    const auto& e = rasterTables().expand5;
    auto* d = static_cast<uint16_t*>(job.destination);
    const auto* s = static_cast<const uint32_t*>(job.source);
    for (int32_t i = 0; i < job.count; ++i, ++job.x) {
        const uint32_t src = s[i];
        const uint32_t alpha = src >> 24;
        if (alpha == 0) continue;
        const uint32_t t = rowDitherAt(job.y, job.x);
        const ColorBytes c = colorBytesOf(src);
        if (alpha == 255) {
            d[i] = pack555((c.red + t) >> 3, (c.green + t) >> 3, (c.blue + t) >> 3);
            continue;
        }
        const uint32_t keep = 256 - alpha;
        const uint32_t v = d[i];
        const auto channel = [&](uint32_t dst5, uint32_t src8) { return (t + ((e[dst5] * keep) >> 8) + src8) >> 3; };
        d[i] = pack555(channel((v >> 10) & 31, c.red), channel((v >> 5) & 31, c.green), channel(v & 31, c.blue));
    }
}

void rowAlphaMask(uint32_t* pixels, const uint32_t* mask, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t a = mask[i] >> 24;
        if (a == 255) continue;
        if (a == 0) {
            pixels[i] = 0;
            continue;
        }
        const uint32_t p = pixels[i];
        pixels[i] = ((a * ((p >> 8) & 0x00ff00ffu)) & 0xff00ff00u) | (((a * (p & 0x00ff00ffu)) >> 8) & 0x00ff00ffu);
    }
}

}  // namespace lumio
