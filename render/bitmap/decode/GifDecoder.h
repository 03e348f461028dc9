#pragma once

#include <cstdint>

#include "render/bitmap/decode/GifReader.h"

namespace lumio {

class ImageDecodeHost;
class SBitmapCore;

// Our GIF decoder over the GIF reader: the header and logical screen, then the first image of the file
// into an Indexed8 store of the screen's size (the rest of the screen the background index).
class GifDecoder {
public:
    // store may be null to decode without output; with a player, the logical screen must be a size it
    // accepts before anything is allocated.
    GifDecoder(const uint8_t* data, int32_t size, SBitmapCore* store, ImageDecodeHost* player = nullptr)
        : reader_(data, size, store), player_(player) {}

    [[nodiscard]] bool readHeader();
    // Reads blocks up to the first image and decodes it.
    [[nodiscard]] bool readImage();

    [[nodiscard]] int32_t screenWidth() const { return screenWidth_; }
    [[nodiscard]] int32_t screenHeight() const { return screenHeight_; }
    [[nodiscard]] int32_t transparentIndex() const { return transparentIndex_; }

private:
    static constexpr int32_t kCodeEndOfData = -1;
    static constexpr int32_t kCodeShortfall = -2;

    bool skipSubBlocks();
    bool decodeImage(int32_t left, int32_t top, int32_t width, int32_t height, bool interlaced,
                     const GifColorTable& table);
    bool decodeLzw(int32_t left, int32_t top, int32_t width, int32_t height, bool interlaced, uint32_t indexMask,
                   uint8_t* pixels, int32_t stride);
    // The next code of `bits` bits, least significant bit first across sub-blocks.
    [[nodiscard]] int32_t readCode(int32_t bits);

    GifReader reader_;
    ImageDecodeHost* player_;
    int32_t screenWidth_ = 0;
    int32_t screenHeight_ = 0;
    uint8_t backgroundIndex_ = 0;
    int32_t globalTableSize_ = 0;
    int32_t transparentIndex_ = -1;
    GifColorTable globalTable_;
    // The bit reader over the image's sub-blocks.
    uint8_t block_[256] = {};
    int32_t blockLength_ = 0;
    int32_t blockPosition_ = 0;
    uint32_t bitBuffer_ = 0;
    int32_t bitCount_ = 0;
    bool blocksEnded_ = false;
};

}  // namespace lumio
