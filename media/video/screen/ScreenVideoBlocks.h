#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace lumio {

class BitmapSurface;

// One cell of a screen video picture's block grid and what it keeps between frames.
struct ScreenVideoBlock {
    // Decoded pixels, 3 bytes each (blue, green, red), bottom row first; the vector's size is the
    // buffer's capacity, pixelLength what the last decode filled.
    std::vector<uint8_t> pixels;
    uint32_t pixelLength = 0;
    // The pixels of the block's last whole decode (neither primed nor a row range): what later
    // frames prime their streams with and keep outside their row ranges.
    std::vector<uint8_t> current;
    // The palette-coded data of the block's last whole palette decode, the priming data of a later
    // palette frame.
    std::vector<uint8_t> previousCoded;
    int32_t height = 0;
    int32_t width = 0;
    // The version 2 block flags of the last decode.
    uint8_t format = 0;
    uint8_t firstRow = 0;
    uint8_t rowCount = 0;
};

// The block grid of a screen video stream (codec 3) or screen video 2 stream (codec 6) and the
// decoding of a frame's blocks into it: each block is zlib data sent only when it changed; version 2
// adds palette coding, row ranges and the priming of a block's stream with its earlier content.
// decompress is the whole-buffer inflation of the blocks; the base inflates nothing.
class ScreenVideoBlocks {
public:
    // The block side until the first frame gives one.
    static constexpr int32_t kInitialBlockSide = 64;
    // The screen video codec ids.
    static constexpr int32_t kScreenVideo = 3;
    static constexpr int32_t kScreenVideo2 = 6;
    // Bytes of the fixed frame header: the tag header byte, then block and picture sizes.
    static constexpr uint32_t kHeaderBytes = 5;
    static constexpr int32_t kPaletteEntries = 128;
    static constexpr uint32_t kPaletteBytes = kPaletteEntries * 3;

    ScreenVideoBlocks() = default;
    virtual ~ScreenVideoBlocks();
    ScreenVideoBlocks(const ScreenVideoBlocks&) = delete;
    ScreenVideoBlocks& operator=(const ScreenVideoBlocks&) = delete;

    // Inflates in into out, whose capacity *outLength gives and which receives the inflated size.
    virtual bool decompress(uint8_t* out, uint32_t* outLength, const uint8_t* in, uint32_t inLength);

    // Lays out the grid for the picture and block sizes; a grid of the same sizes is kept with its
    // pixels. False for a size that is not positive, and (with no grid left) when there is no memory
    // for the grid.
    bool setup(int32_t width, int32_t height, int32_t blockWidth, int32_t blockHeight);
    // Decodes the blocks of one frame (the whole packet, from its tag header byte); -1 on error,
    // otherwise the bytes consumed; -1 too, with nothing thrown, when memory runs out. Blocks decoded
    // before an error keep their new pixels.
    [[nodiscard]] int32_t decodeFrame(const uint8_t* packet, uint32_t length, int32_t codec);
    // Writes the picture into the top left of the 32-bit surface, opaque; a block without pixels is
    // black. False (nothing written) when the surface is smaller or does not lock.
    bool paintInto(BitmapSurface& surface) const;

    // Row 0 is the bottom band of the picture.
    [[nodiscard]] const ScreenVideoBlock& blockAt(int32_t row, int32_t column) const;
    [[nodiscard]] int32_t width() const { return width_; }
    [[nodiscard]] int32_t height() const { return height_; }
    [[nodiscard]] int32_t columns() const { return columns_; }
    [[nodiscard]] int32_t rows() const { return rows_; }
    [[nodiscard]] int32_t blockWidth() const { return blockWidth_; }
    [[nodiscard]] int32_t blockHeight() const { return blockHeight_; }
    // The palette of version 2 (0xRRGGBB); the default one until a frame brings its own.
    [[nodiscard]] int32_t paletteEntry(int32_t n) const;

private:
    // False (no grid left) when there is no memory for it.
    [[nodiscard]] bool layoutBlocks(int32_t blockWidth, int32_t blockHeight);
    // Makes the scratch buffer and both colour tables when missing.
    void prepareVersion2();
    // The palette, changed blocks and key image of a version 2 frame; -1 on error, else the bytes consumed.
    [[nodiscard]] int32_t decodeVersion2Frame(const uint8_t* packet, uint32_t length);
    // Reads a frame's palette section at data; the bytes it takes.
    [[nodiscard]] uint32_t readPalette(const uint8_t* data, uint32_t length);
    // Decodes one block per cell from data; -1 on error, else the bytes consumed.
    [[nodiscard]] int32_t decodeBlockSet(const uint8_t* data, uint32_t length, bool version2);
    [[nodiscard]] bool decodeV2Block(ScreenVideoBlock& block, const uint8_t* data, uint32_t length);
    // A block whose stream is primed or covers a row range; the bytes of the pixels it leaves, or -1.
    [[nodiscard]] int64_t decodePrimed(ScreenVideoBlock& block, const uint8_t* data, uint32_t length);
    // Palette-coded bytes to 3-byte pixels; the bytes written.
    [[nodiscard]] uint32_t expandPalette(uint8_t* out, uint32_t capacity, const uint8_t* in, uint32_t length) const;
    [[nodiscard]] uint32_t blockBufferSize() const;
    // Row 0 at top, the top of the picture; rowBytes from one row to the one below.
    void writePixels(uint8_t* top, int64_t rowBytes) const;

    std::unique_ptr<int32_t[]> colors15_;
    std::unique_ptr<int32_t[]> palette_;
    std::vector<uint8_t> scratch_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t columns_ = 0;
    int32_t rows_ = 0;
    int32_t blockWidth_ = kInitialBlockSide;
    int32_t blockHeight_ = kInitialBlockSide;
    std::vector<ScreenVideoBlock> blocks_;
};

// Blocks inflated with zlib: an empty input succeeds with nothing written.
class ZlibScreenVideoBlocks final : public ScreenVideoBlocks {
public:
    bool decompress(uint8_t* out, uint32_t* outLength, const uint8_t* in, uint32_t inLength) override;
};

// The picture's width and height and the block width and height of a screen video frame's header
// (the packet from its tag header byte); false when the packet is too short for a frame, is of frame
// type 0 or gives an empty picture.
struct ScreenVideoFrameSize {
    int32_t width = 0;
    int32_t height = 0;
    int32_t blockWidth = 0;
    int32_t blockHeight = 0;
};
[[nodiscard]] bool readScreenVideoFrameSize(const uint8_t* packet, uint32_t length, ScreenVideoFrameSize& size);

}  // namespace lumio
