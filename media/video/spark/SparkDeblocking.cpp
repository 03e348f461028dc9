/*
 * Smooths the block edges of a decoded picture, in place or in a copy. deblockPicture walks the
 * macroblocks twice, first for horizontal and then for vertical edges, and takes each edge's
 * strength from a macroblock's quantiser. An edge changes two pixels on either side and edges lie
 * 8 apart, so those of one pass do not affect each other. The second pass reads what the first
 * wrote, so swapping the passes would change the result.
 */
#include "media/video/spark/SparkDeblocking.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace lumio {

namespace {

constexpr uint8_t kStrengthByQuantiser[32] = {0, 1, 1, 2, 2,  3,  3,  4,  4,  4,  5,  5,  6,  6,  7,  7,
                                              7, 8, 8, 8, 9, 9, 9, 10, 10, 10, 11, 11, 11, 12, 12, 12};

int32_t signOf(int32_t value) { return (value > 0) - (value < 0); }

// Filters `length` positions of an edge: first points at the pixel just after the edge (c) of the
// first position, across is the step from one pixel to the next across the edge, along the step to
// the next position.
void deblockEdge(uint8_t* first, ptrdiff_t across, ptrdiff_t along, int32_t length, int32_t strength) {
    if (strength == 0) return;
    for (int32_t i = 0; i < length; ++i) {
        uint8_t* c = first + i * along;
        deblockEdgePixels(c[-2 * across], c[-across], c[0], c[across], strength);
    }
}

// Both planes use the same stride; bytes of the target beyond width are left alone.
void copyPlane(const uint8_t* source, uint8_t* target, int32_t stride, int32_t width, int32_t rows) {
    for (int32_t row = 0; row < rows; ++row) std::memcpy(target + row * stride, source + row * stride, width);
}

}  // namespace

// A quantiser outside 0..31 gives strength 0, which deblockEdge treats as no filtering.
int32_t sparkDeblockingStrength(int32_t quantiser) {
    return quantiser >= 0 && quantiser < 32 ? kStrengthByQuantiser[quantiser] : 0;
}

// With strength 4, the pixels 100, 100 | 108, 108 give d0 = 3, d1 = 3 and d2 = -1, and become 101,
// 103 | 105, 107.
void deblockEdgePixels(uint8_t& a, uint8_t& b, uint8_t& c, uint8_t& d, int32_t strength) {
    const int32_t d0 = (a - 4 * b + 4 * c - d) / 8;
    const int32_t magnitude = std::abs(d0);
    // The correction grows with the step up to strength, then falls back to 0 at twice that, so a
    // strong step, likely a real contour, is kept: with strength 4, d0 = 6 gives 2 and d0 = 15
    // gives 0.
    const int32_t d1 = signOf(d0) * std::max(0, magnitude - std::max(0, 2 * (magnitude - strength)));
    const int32_t d2 = signOf(a - d) * std::min(std::abs(d1) / 2, std::abs(a - d) / 4);
    b = static_cast<uint8_t>(std::clamp(b + d1, 0, 255));
    c = static_cast<uint8_t>(std::clamp(c - d1, 0, 255));
    // No clamp is needed: d2 is at most a quarter of the difference between a and d and moves them
    // towards each other.
    a = static_cast<uint8_t>(a - d2);
    d = static_cast<uint8_t>(d + d2);
}

void deblockPicture(const SparkPlanes& source, const SparkPlanes& target, int32_t lumaStride, int32_t chromaStride,
                    int32_t codedWidth, int32_t codedHeight, const int32_t* quantisers) {
    if (source.y != target.y) {
        copyPlane(source.y, target.y, lumaStride, codedWidth, codedHeight);
        copyPlane(source.u, target.u, chromaStride, codedWidth / 2, codedHeight / 2);
        copyPlane(source.v, target.v, chromaStride, codedWidth / 2, codedHeight / 2);
    }
    // A picture of 176 x 144 has 11 columns and 9 rows, so quantisers must hold 99 values, row by
    // row.
    const int32_t columns = codedWidth / 16;
    const int32_t rows = codedHeight / 16;
    auto strengthAt = [&](int32_t row, int32_t column) {
        return sparkDeblockingStrength(quantisers[row * columns + column]);
    };
    // Horizontal edges: inside each macroblock, then to the macroblock below.
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            uint8_t* luma = target.y + (row * 16) * lumaStride + column * 16;
            // Luma only: a macroblock's chroma is a single 8 x 8 block in each plane and has no
            // inner edge.
            deblockEdge(luma + 8 * lumaStride, lumaStride, 1, 16, strengthAt(row, column));
            // The last row has no macroblock below, and filtering there would run past the coded
            // area.
            if (row + 1 == rows) continue;
            // An edge shared by two macroblocks takes the strength of the later one, here the
            // lower and in the second pass the right one.
            const int32_t below = strengthAt(row + 1, column);
            deblockEdge(luma + 16 * lumaStride, lumaStride, 1, 16, below);
            const ptrdiff_t chroma = (row * 8 + 8) * chromaStride + column * 8;
            deblockEdge(target.u + chroma, chromaStride, 1, 8, below);
            deblockEdge(target.v + chroma, chromaStride, 1, 8, below);
        }
    }
    // Vertical edges: inside each macroblock, then to the macroblock on the right.
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            uint8_t* luma = target.y + (row * 16) * lumaStride + column * 16;
            deblockEdge(luma + 8, 1, lumaStride, 16, strengthAt(row, column));
            if (column + 1 == columns) continue;
            const int32_t right = strengthAt(row, column + 1);
            deblockEdge(luma + 16, 1, lumaStride, 16, right);
            const ptrdiff_t chroma = (row * 8) * chromaStride + column * 8 + 8;
            deblockEdge(target.u + chroma, 1, chromaStride, 8, right);
            deblockEdge(target.v + chroma, 1, chromaStride, 8, right);
        }
    }
}

}  // namespace lumio
