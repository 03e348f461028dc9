#pragma once

#include <cstdint>
#include <memory>

#include <zlib.h>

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
    // Inflates n bytes of image data, moving on to the next image data chunk as each one is used up;
    // past the end of the data the bytes are zeros. False on a zlib error.
    bool inflateImageBytes(z_stream& z, uint8_t* out, uint32_t n);
    bool inflateAndWritePass(z_stream& z, uint8_t* pixels, int32_t stride);
    static void unfilterRow(uint8_t filter, uint8_t* row, const uint8_t* previous, int32_t rowBytes, int32_t left);
    // One unfiltered row of the current pass as straight Argb32 words.
    void convertRow(const uint8_t* row, int32_t pixelsInRow, uint32_t* out) const;
    // An 8-bit RGBA row of a whole-row pass without gamma or colour key straight into its image row.
    static void writeRgba8Row(const uint8_t* row, int32_t pixelsInRow, uint32_t* out);
    // Writes the pass row's pixels to their places in the image (the Adam7 pass decides where).
    void writeRow(const uint32_t* argb, int32_t pixelsInRow, int32_t y, uint8_t* pixels, int32_t stride);
    [[nodiscard]] uint32_t finishPixel(uint32_t argb, uint32_t key) const {
        // The transparent colour is matched before gamma; then gamma, then premultiplication.
        if ((argb & 0x00ffffffu) == key) return 0;
        uint32_t r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
        const uint32_t a = argb >> 24;
        if (gammaFilled_) {
            r = gamma_[r];
            g = gamma_[g];
            b = gamma_[b];
        }
        if (a == 0) return 0;
        if (a == 255) return 0xff000000u | (r << 16) | (g << 8) | b;
        return (a << 24) | (((r * a) >> 8) << 16) | (((g * a) >> 8) << 8) | ((b * a) >> 8);
    }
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
    bool streamEnded_ = false;
    uint32_t palette_[256] = {};
    uint8_t gamma_[256] = {};
    uint32_t firstChunk_ = 0;
};

}  // namespace lumio
