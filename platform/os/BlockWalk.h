#pragma once

#include <cstdint>

namespace platform {

// A walk over an image of 4-byte pixels in blocks of 4 x 4 pixels, row of blocks after row of blocks,
// for texture compression: each block is handed to the callback with the destination of its output,
// and the destination then moves on by the step.
struct BlockWalk {
    using BlockCallback = void (*)(const uint8_t* sourceBlock, int64_t sourcePitch, uint8_t* destination);

    BlockCallback callback = nullptr;
    int32_t blockRows = 0;
    int32_t blocksPerRow = 0;
    // Destination bytes per block, in units of 8 bytes.
    int32_t destinationStep = 0;
    uint8_t* destination = nullptr;
    // The first pixel of the current row of blocks.
    const uint8_t* source = nullptr;
    // Bytes per pixel row of the source.
    int64_t sourcePitch = 0;
};

// Visits every block. The record's source and destination are left after the last row and block.
void walkBlocks(BlockWalk& walk);

}  // namespace platform
