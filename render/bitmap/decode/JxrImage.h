#pragma once

#include <cstdint>

namespace lumio {

class ImageDecodeHost;
class SBitmapCore;

// A JPEG XR image held in memory, decoded by jxrlib into a premultiplied Argb32 store. jxrlib delivers
// the samples of the image's own pixel format; the conversion of each layout to 8-bit premultiplied
// pixels is ours.
class JxrImage {
public:
    JxrImage(const uint8_t* data, int32_t length, SBitmapCore* store, ImageDecodeHost* client);
    ~JxrImage();
    JxrImage(const JxrImage&) = delete;
    JxrImage& operator=(const JxrImage&) = delete;

    // Opens the image. False when it does not open, its pixel format is not one we convert, or the
    // client refuses its size. hasSeparateAlpha tells whether a separate alpha plane follows.
    [[nodiscard]] bool readHeader(bool& hasSeparateAlpha);
    [[nodiscard]] bool decode();

    [[nodiscard]] int32_t width() const { return width_; }
    [[nodiscard]] int32_t height() const { return height_; }
    [[nodiscard]] bool hasAlpha() const { return alpha_; }

private:
    void release();

    const uint8_t* data_;
    int32_t length_;
    SBitmapCore* store_;
    ImageDecodeHost* client_;
    void* decoder_ = nullptr;
    void* stream_ = nullptr;
    bool headerRead_ = false;
    bool alpha_ = false;
    bool separateAlpha_ = false;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

}  // namespace lumio
