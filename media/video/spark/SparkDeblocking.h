#pragma once

#include <cstdint>

namespace lumio {

// The three planes of a 4:2:0 picture, each addressed at its first picture pixel.
struct SparkPlanes {
    uint8_t* y = nullptr;
    uint8_t* u = nullptr;
    uint8_t* v = nullptr;
};

// The filter's strength for a macroblock's quantiser (0: no filtering).
[[nodiscard]] int32_t sparkDeblockingStrength(int32_t quantiser);

// Filters one edge position: a, b before the edge (b next to it), c, d after it (c next to it).
void deblockEdgePixels(uint8_t& a, uint8_t& b, uint8_t& c, uint8_t& d, int32_t strength);

// Smooths the block edges of a picture of codedWidth x codedHeight (multiples of 16) into the target
// (a copy of the source first, unless they are the same planes): horizontal edges, then vertical ones,
// each with the strength of the quantiser of the macroblock below or to the right of it (inner luma
// edges with their own macroblock's). The picture's outer edges are left alone.
void deblockPicture(const SparkPlanes& source, const SparkPlanes& target, int32_t lumaStride, int32_t chromaStride,
                    int32_t codedWidth, int32_t codedHeight, const int32_t* quantisers);

}  // namespace lumio
