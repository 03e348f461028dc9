#pragma once

#include <cstdint>

namespace lumio {

// Software decoding of DXT1 and DXT5 blocks into 32-bit words 0xAARRGGBB with straight alpha, rows of
// the level's width one after another. Width and height are a level's (powers of two, 1 and 2 allowed);
// the blocks come in row order, max(1, height / 4) rows of max(1, width / 4) blocks, and only the pixels
// inside the level are written. Each returns the address past the last block read. The caller
// guarantees the blocks and pixels are there (blockLevelBytes tells how many block bytes a level needs).

// DXT1: 8 bytes a block, every pixel opaque (the three-colour case's fourth entry is opaque black).
const uint8_t* decodeDxt1Blocks(const uint8_t* blocks, uint32_t* pixels, int32_t width, int32_t height);
// DXT5: 16 bytes a block, an alpha block then a colour block.
const uint8_t* decodeDxt5Blocks(const uint8_t* blocks, uint32_t* pixels, int32_t width, int32_t height);

// Converts width x height pixels that carry luma and chroma (luma in the top byte, Co and Cg below it
// offset by 128, alpha in the low byte) to 0xAARRGGBB. Source and destination may be the same buffer.
void ycocgToBgra(const uint32_t* source, uint32_t* destination, int32_t width, int32_t height);

}  // namespace lumio
