#pragma once

#include <cstdint>
#include <memory>

namespace lumio {

class ImageDecodeHost;
class SBitmapCore;

// Our PNG decoder: chunks with CRC checks, the five filters, Adam7, palettes, tRNS and gAMA, into a
// premultiplied Argb32 store. A bad CRC or a cut chunk ends the chunk stream; what was inflated by then
// is drawn. Nothing is allocated before the header passed its checks.
class PngDecoder {
public:
    // store may be null for a header-only read; host may be null (no size limit, newest content version).
    PngDecoder(const uint8_t* data, int32_t length, SBitmapCore* store, ImageDecodeHost* host);
    ~PngDecoder();
    PngDecoder(const PngDecoder&) = delete;
    PngDecoder& operator=(const PngDecoder&) = delete;

    [[nodiscard]] bool readHeader();
    [[nodiscard]] bool decode();

    [[nodiscard]] int32_t width() const { return width_; }
    [[nodiscard]] int32_t height() const { return height_; }
    [[nodiscard]] bool hasTransparency() const { return hasTransparency_; }

    // The data length of the next chunk (position left at its data) or -1 for IEND, a bad CRC or a
    // chunk that does not fit.
    [[nodiscard]] int32_t readChunk(uint32_t& type);
    // Bytes of the current pass, filter bytes included; 0 when empty or overflowing.
    [[nodiscard]] uint32_t passSize() const;

private:
    bool readGamma(int32_t length);
    bool readTransparency(int32_t length);
    bool unfilterAndWritePass(uint8_t* rows, uint8_t* pixels, int32_t stride);
    void writeRow(const uint8_t* row, int32_t pixelsInRow, int32_t y, uint8_t* pixels, int32_t stride);
    void writePixel(uint32_t argb, int32_t x, int32_t y, uint8_t* pixels, int32_t stride);
    [[nodiscard]] uint32_t greyTo8(uint32_t sample) const;

    const uint8_t* data_;
    int32_t length_;
    SBitmapCore* store_;
    ImageDecodeHost* host_;
    uint32_t position_ = 0;
    uint32_t transparentColor_ = 0;
    int32_t pass_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    uint8_t colorType_ = 0;
    uint8_t bitDepth_ = 0;
    uint8_t interlace_ = 0;
    bool hasTransparency_ = false;
    bool hasPalette_ = false;
    bool gammaFilled_ = false;
    uint32_t palette_[256] = {};
    uint8_t gamma_[256] = {};
    uint32_t firstChunk_ = 0;
};

}  // namespace lumio
