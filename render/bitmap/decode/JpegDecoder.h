#pragma once

#include <cstdint>
#include <memory>

namespace lumio {

class ImageRecordReader;
class SBitmapCore;
struct JpegGlue;

// Decodes JPEG data from an image record into opaque Argb32 stores through libjpeg: grey, RGB, YCbCr
// and CMYK images, scaled by 1/2, 1/4 or 1/8 on request, with the block-edge smoothing filter when the
// caller or the image asks for it. Failures come back as results; nothing leaves the call.
class JpegDecoder {
public:
    [[nodiscard]] static std::unique_ptr<JpegDecoder> create();
    ~JpegDecoder();
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    // Reads a tables-only stream (a movie's shared tables); later images may leave them out.
    [[nodiscard]] bool readTables(ImageRecordReader& reader);
    // Reads the image header from the reader. fatal is set when the failure must shut the player down.
    [[nodiscard]] bool readHeader(ImageRecordReader& reader, bool& fatal);
    // Format Argb32, the header's size and 4 x width row bytes, without pixels.
    void applyHeader(SBitmapCore& store);
    // Decodes the image whose header was read into the store (initialised here when it has no pixels),
    // scaled by 1/scale; leaves the reader after the image data.
    [[nodiscard]] bool decodeInto(SBitmapCore& store, bool& fatal, int32_t deblocking, int32_t scale);
    // Points the decoder at another reader (the movie's shared decoder, per image).
    void setSource(ImageRecordReader& reader);

    [[nodiscard]] int32_t width() const;
    [[nodiscard]] int32_t height() const;
    [[nodiscard]] int lastError() const { return lastError_; }

private:
    JpegDecoder();
    [[nodiscard]] int decode(SBitmapCore& store, int32_t deblocking, int32_t scale);
    [[nodiscard]] int decodeDeblocked(SBitmapCore& store, int32_t deblockScale);
    void readDeblockSegment(bool& hasScale, int32_t& scale) const;

    std::unique_ptr<JpegGlue> glue_;
    bool headerRead_ = false;
    int lastError_ = 0;
};

}  // namespace lumio
