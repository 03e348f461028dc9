#pragma once

#include <cstdint>

#include "base/format/TagCode.h"
#include "render/bitmap/decode/ImageKind.h"
#include "render/bitmap/decode/ImageRecordReader.h"

namespace lumio {

class ImageDecodeHost;
class ImageMovie;
class SBitmapCore;

// One decode of a store's image record: prepare reads the tag and sniffs the data, dispatch runs the
// decoder (a header pass sets only size, format and transparency), finish applies requests that came in
// meanwhile and puts the store's item into the cache.
class ImageDecodeContext {
public:
    ImageDecodeContext(SBitmapCore& store, ImageDecodeHost& player, ImageMovie* movie)
        : store_(store), player_(player), movie_(movie) {}

    void prepare(bool headerOnly);
    void dispatch();
    void finish();

    [[nodiscard]] ImageKind kind() const { return kind_; }
    [[nodiscard]] bool failed() const { return failed_; }
    [[nodiscard]] bool fatal() const { return fatal_; }
    [[nodiscard]] int tagCode() const { return tagCode_; }

private:
    void decodeWithSharedTables();
    void readJpegFamilyHeader();
    void decodeGif();
    void decodePng();
    void decodeJpeg();
    void decodeJpegXr();
    void decodeZud();
    void decodeLossless();
    void applyAlphaPlane();
    // Whether the record's tag header read the given code.
    [[nodiscard]] bool isTag(TagCode code) const { return tagCode_ == static_cast<int>(code); }

    SBitmapCore& store_;
    ImageDecodeHost& player_;
    ImageMovie* movie_;
    ImageRecordReader reader_;
    int32_t dataStart_ = 0;
    int32_t dataLength_ = 0;
    int32_t tagEnd_ = 0;
    int tagCode_ = -1;
    bool headerOnly_ = false;
    uint16_t deblocking_ = 0;
    bool fatal_ = false;
    bool failed_ = false;
    ImageKind kind_ = ImageKind::None;
};

// Decodes a store bound to an image record on the calling thread, waiting first for a background decode
// of it that is pending. Lock and pin counts survive the decode.
void decodeOnDemand(SBitmapCore& store, ImageDecodeHost& player, ImageMovie* movie, bool headerOnly);

// Builds a half-size level straight from the image record of `top`, reduced by 2, 4 or 8 (lossless
// and JPEG records only). False when it cannot; the caller then decodes `top` in full.
[[nodiscard]] bool decodeReduced(SBitmapCore& level, SBitmapCore& top, int32_t reduction);

}  // namespace lumio
