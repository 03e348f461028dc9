#pragma once

#include <cstdint>
#include <vector>

namespace lumio {

class BackgroundThreadManager;

// Compresses a 32-bit image (bytes B, G, R, A in memory) into DXT blocks for a compressed texture that
// receives uncompressed pixels: format code 1 or 2 gives DXT1 (8 bytes a block), 5 gives DXT5 (16 bytes).
// `source` is the top row's first pixel, `rowStride` the bytes from one row to the next (negative for
// bottom-up images). `out` receives ceil(height / 4) rows of ceil(width / 4) blocks; a side that is not a
// multiple of 4 is padded by repeating the last column and row. With `workers` the block rows are split
// into bands encoded on idle background workers beside the calling thread; without, the calling thread
// encodes them all. Answers false, leaving `out` untouched, for a null source, a side that is not
// positive, |rowStride| < 4 * width or any other format code.
bool compressBlocks(const uint8_t* source, int32_t width, int32_t height, int32_t rowStride, int32_t formatCode,
                    std::vector<uint8_t>& out, BackgroundThreadManager* workers);

}  // namespace lumio
