#pragma once

#include <cstdint>

namespace lumio {

class BackgroundThreadManager;
class BitmapCache;
class JpegDecoder;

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
