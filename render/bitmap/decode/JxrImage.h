#pragma once

#include <cstdint>

#include "render/bitmap/decode/DecodeChild.h"
#include "render/bitmap/decode/JxrCodec.h"

namespace lumio {

class ImageDecodeHost;
class SBitmapCore;

// A JPEG XR image held in memory, decoded into a premultiplied Argb32 store. The decoding itself
// (JxrCodec over jxrlib) runs in a decode child started by readHeader: the child reads the header and
// waits; decode sizes the shared pixel memory, lets the child decode into it and copies the pixels
// into the store. A child that crashes, hangs or answers out of turn is a failed decode.
class JxrImage {
public:
    JxrImage(const uint8_t* data, int32_t length, SBitmapCore* store, ImageDecodeHost* client);
    JxrImage(const JxrImage&) = delete;
    JxrImage& operator=(const JxrImage&) = delete;

    // Opens the image. False when it does not open, its pixel format is not one we convert, or the
    // client refuses its size. hasSeparateAlpha tells whether a separate alpha plane follows.
    [[nodiscard]] bool readHeader(bool& hasSeparateAlpha);
    [[nodiscard]] bool decode();

    [[nodiscard]] int32_t width() const { return info_.width; }
    [[nodiscard]] int32_t height() const { return info_.height; }
    [[nodiscard]] bool hasAlpha() const { return info_.alpha; }

private:
    const uint8_t* data_;
    int32_t length_;
    SBitmapCore* store_;
    ImageDecodeHost* client_;
    DecodeChild child_;
    JxrImageInfo info_;
    bool headerRead_ = false;
};

}  // namespace lumio
