#pragma once

#include <cstdint>

namespace lumio {

class BackgroundThreadManager;
class BitmapCache;
class ImageDecodeHost;
class JpegDecoder;
class SBitmapCore;

// A decoder of image files whose reader lies above the pixel store (ZUD textures previewed as
// bitmaps): the host hands it to image decoding.
class ImageFileDecoder {
public:
    virtual ~ImageFileDecoder() = default;
    // The image's size and transparency; false when the file cannot be read.
    [[nodiscard]] virtual bool readHeader(const uint8_t* data, int32_t length, ImageDecodeHost& host, int32_t& width,
                                          int32_t& height, bool& transparent) const = 0;
    // Initialises the store at that size and draws the image into it; false on failure.
    [[nodiscard]] virtual bool decodeInto(const uint8_t* data, int32_t length, ImageDecodeHost& host,
                                          SBitmapCore& store) const = 0;
};

// What decoding and the pixel store need of the player that owns them.
class ImageDecodeHost {
public:
    virtual ~ImageDecodeHost() = default;
    [[nodiscard]] virtual BitmapCache& bitmapCache() = 0;
    // Whether the player takes an image of this size (its memory limit for one bitmap).
    [[nodiscard]] virtual bool acceptsImageSize(int32_t width, int32_t height) = 0;
    // The movie format version of the content (it picks the PNG gamma table).
    [[nodiscard]] virtual int32_t contentVersion() = 0;
    // A decode met a corrupt record: the player shuts down after it.
    virtual void requestShutdown() = 0;
    // The background workers for banded pixel work; null when background rendering is off.
    [[nodiscard]] virtual BackgroundThreadManager* backgroundWorkers() = 0;
    // Whether the player renders through a GPU render interface.
    [[nodiscard]] virtual bool rendersOnGpu() = 0;
    // The decoder of ZUD files loaded as images; without one they decode to nothing.
    [[nodiscard]] virtual const ImageFileDecoder* zudDecoder() { return nullptr; }
    // A telemetry span of the player around engine work, named by a dotted key (nothing without
    // telemetry).
    virtual void beginTelemetrySpan(const char* /*key*/) {}
    virtual void endTelemetrySpan(const char* /*key*/) {}
};

// The movie that defined an image record: holder of the decoder set up from its shared JPEG tables.
class ImageMovie {
public:
    virtual ~ImageMovie() = default;
    [[nodiscard]] virtual JpegDecoder* sharedJpegDecoder() = 0;
};

}  // namespace lumio
