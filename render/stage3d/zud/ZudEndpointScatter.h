#pragma once

#include <cstdint>

#include "render/stage3d/zud/ZudPackedLayout.h"
#include "render/stage3d/zud/ZudSamples.h"

namespace lumio {

// A decoded JPEG XR image of a ZUD file: rows of width pixels of its format, unconverted.
struct ZudDecodedImage {
    int32_t width = 0;
    int32_t height = 0;
    ZudJxrFormat format = ZudJxrFormat::None;
    const uint8_t* bytes = nullptr;
};

// Writes an endpoint image piece into the blocks of a grid (grid.bytes() bytes at blocks). Pixel (x, y)
// of the upper half (y below namedHeight / 2) gives the first colour of the block in column x, row y,
// the lower half its second colour; an alpha-base image has one pixel a block. Pixels outside the grid
// are ignored. Blocks are completed in place: the second colour's rules read back what the first
// colour and the streams before it wrote. code is the file's format code.
void scatterZudEndpoints(ZudPiece piece, int32_t code, const ZudDecodedImage& image, int32_t namedHeight,
                         const ZudBlockGrid& grid, uint8_t* blocks);

}  // namespace lumio
