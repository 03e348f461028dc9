#pragma once

#include <cstddef>
#include <cstdint>

namespace lumio {

// What the header of a JPEG XR image tells.
struct JxrImageInfo {
    int32_t width = 0;
    int32_t height = 0;
    bool alpha = false;          // alpha in a separate plane or interleaved
    bool separateAlpha = false;  // a separate alpha plane follows the image plane
};

// Rows and columns of whole 16 x 16 macroblocks that hold an image of this size.
[[nodiscard]] constexpr int32_t jxrAllocatedSide(int32_t side) { return (side + 15) & ~15; }

// The jxrlib glue: a JPEG XR image held in memory, opened and decoded by jxrlib, its samples converted
// to premultiplied Argb32 words. jxrlib delivers the samples of the image's own pixel format; the
// conversion of each layout to 8-bit premultiplied pixels is ours. jxrlib is not safe on hostile
// input, so this runs only inside a decode child (JxrImage).
class JxrCodec {
public:
    JxrCodec(const uint8_t* data, int32_t length) : data_(data), length_(length) {}
    ~JxrCodec();
    JxrCodec(const JxrCodec&) = delete;
    JxrCodec& operator=(const JxrCodec&) = delete;

    // Opens the image and reads its size and alpha. False when it does not open, its pixel format is
    // not one we convert, or its planes do not lie inside the input.
    [[nodiscard]] bool open(JxrImageInfo& info);
    // Decodes the opened image into rows of rowWords words, the image's pixels at the top left. A
    // decoding error inside the image ends it with what was written so far, and still succeeds.
    [[nodiscard]] bool decodeInto(uint32_t* pixels, size_t rowWords);

    // For images whose samples are used as they are (texture endpoint colours): the last byte of the
    // opened image's pixel format identifier when the format is of the family the uncompressed formats
    // share ({6FDDC324-4E03-4BFE-B185-3D77768DC9nn}), else -1; and the bytes of one pixel of it.
    [[nodiscard]] int32_t pixelFormatCode() const;
    [[nodiscard]] int32_t bytesPerPixel() const;
    // Decodes the opened image's samples in its own pixel format, unconverted, into rows of rowBytes
    // bytes (at least width x bytesPerPixel). False when the library reports an error.
    [[nodiscard]] bool decodeSamples(uint8_t* out, size_t rowBytes);
    // Releases jxrlib's decoder and stream, as the destructor does.
    void release();

private:

    const uint8_t* data_;
    int32_t length_;
    void* decoder_ = nullptr;
    void* stream_ = nullptr;
    JxrImageInfo info_;
};

}  // namespace lumio
