#pragma once

#include <array>
#include <cstdint>

namespace lumio {

// Software decoding of ETC1, ETC2 RGB and ETC2 RGBA (EAC alpha) blocks into 32-bit words 0xAARRGGBB
// with straight alpha, rows of the level's width. The blocks come in row order, max(1, height / 4)
// rows of max(1, width / 4) blocks; every pixel takes the index bits of its own place in the block,
// and only pixels inside the level are written. The caller guarantees the blocks and pixels are there
// (blockLevelBytes tells how many block bytes a level needs). Each returns the address past the last
// block read.

// ETC1, 8 bytes a block. Without alphaFromGreen every pixel is written whole and opaque; with it only
// the alpha byte is written, from the decoded green (the alpha image that follows a colour image).
const uint8_t* decodeEtc1Blocks(const uint8_t* blocks, uint32_t* pixels, int32_t width, int32_t height,
                                bool alphaFromGreen);
// ETC2: 8-byte RGB blocks (opaque), or with rgba 16-byte blocks of an EAC alpha block then an RGB block.
const uint8_t* decodeEtc2Blocks(const uint8_t* blocks, uint32_t* pixels, int32_t width, int32_t height, bool rgba);

// The EAC products: entry [m << 4 | t][i] = m x modifier i of table t, for multiplier m and table t.
using EacProductTable = std::array<std::array<int16_t, 8>, 256>;
// The product table, built on first use (later calls return the same table).
[[nodiscard]] const EacProductTable& initEacTables();

}  // namespace lumio
