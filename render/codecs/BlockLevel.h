#pragma once

#include <algorithm>
#include <cstdint>

namespace lumio {

// How a block decoder stores its pixels: whole words, or only the alpha byte, taken from the decoded
// green channel (a texture's alpha carried as a second colour image).
enum class BlockPixelStore : uint8_t { Whole, AlphaFromGreen };

// The bytes of the blocks of a width x height level of 4 x 4 blocks of blockBytes bytes each.
[[nodiscard]] constexpr int64_t blockLevelBytes(int32_t width, int32_t height, int32_t blockBytes) {
    return int64_t{std::max(1, width / 4)} * std::max(1, height / 4) * blockBytes;
}

// Decodes the 4 x 4 blocks of a level in row order, max(1, height / 4) rows of max(1, width / 4)
// blocks, into rows of width words; decodeBlock fills a block's 16 words in row order. Only pixels
// inside the level are written: a level narrower or lower than 4 takes each block's top-left part.
// Returns the address past the last block read.
template <int32_t kBlockBytes, typename DecodeBlock>
const uint8_t* decodeBlockLevel(const uint8_t* blocks, uint32_t* pixels, int32_t width, int32_t height,
                                BlockPixelStore store, DecodeBlock decodeBlock) {
    const int32_t blocksAcross = std::max(1, width / 4);
    const int32_t blocksDown = std::max(1, height / 4);
    const int32_t columns = std::min(width, 4);
    const int32_t rows = std::min(height, 4);
    uint32_t block[16];
    if (store == BlockPixelStore::Whole && columns == 4 && rows == 4) {
        // Whole blocks: each block's rows straight into the level's.
        for (int32_t by = 0; by < blocksDown; ++by) {
            uint32_t* rowStart = pixels + int64_t{by} * 4 * width;
            for (int32_t bx = 0; bx < blocksAcross; ++bx, blocks += kBlockBytes) {
                decodeBlock(blocks, block);
                uint32_t* out = rowStart + int64_t{bx} * 4;
                for (int32_t j = 0; j < 4; ++j) std::copy_n(block + j * 4, 4, out + int64_t{j} * width);
            }
        }
        return blocks;
    }
    for (int32_t by = 0; by < blocksDown; ++by) {
        for (int32_t bx = 0; bx < blocksAcross; ++bx, blocks += kBlockBytes) {
            decodeBlock(blocks, block);
            uint32_t* out = pixels + int64_t{by} * 4 * width + int64_t{bx} * 4;
            for (int32_t j = 0; j < rows; ++j, out += width) {
                const uint32_t* in = block + j * 4;
                if (store == BlockPixelStore::Whole) {
                    std::copy_n(in, columns, out);
                } else {
                    for (int32_t i = 0; i < columns; ++i) out[i] = (out[i] & 0x00ffffffu) | (in[i] & 0xff00u) << 16;
                }
            }
        }
    }
    return blocks;
}

}  // namespace lumio
