#pragma once

#include <cstdint>

namespace lumio {

class BitmapTextureRenderer;
class ImageDecodeHost;
class PixelSource;
class SBitmapCore;

// Converts rows [firstRow, endRow) of a decoded frame into Argb32 pixels.
using VideoRowConverter = void (*)(const void* frameData, uint8_t* pixels, int32_t rowBytes, int32_t width,
                                   int32_t firstRow, int32_t endRow);

// A decoded video frame as the store sees it.
struct DecodedVideoFrame {
    int32_t pendingUses = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t alphaMode = 0;  // 2: the frame has alpha
    int32_t scale[2] = {1, 1};
    int32_t rect[4] = {0, 0, 0, 0};
    const void* converterData = nullptr;
    VideoRowConverter convertRows = nullptr;
};

// A producer that copies its frame into a store, or hands out a pixel source.
class VideoFrameProducer {
public:
    virtual ~VideoFrameProducer() = default;
    [[nodiscard]] virtual int32_t width() = 0;
    [[nodiscard]] virtual int32_t height() = 0;
    [[nodiscard]] virtual PixelSource* pixelSource() = 0;
    virtual void copyPixels(uint8_t* bits, int32_t rowBytes, int32_t width, int32_t height) = 0;
};

// The display object a video store feeds; told which source is attached.
class VideoDisplay {
public:
    virtual ~VideoDisplay() = default;
    virtual void setAttachedSource(PixelSource* source) = 0;
};

// Row bands of a frame conversion: workers of at least 64 rows, the caller the rest.
struct VideoBandPlan {
    int32_t bandRows = 0;     // rows per worker band; 0 when the caller converts everything
    int32_t workerBands = 0;  // worker bands started
};
[[nodiscard]] VideoBandPlan planVideoBands(int32_t height, int32_t reservedWorkers);

[[nodiscard]] bool attachVideoSource(SBitmapCore& store, ImageDecodeHost& player, PixelSource* source,
                                     VideoDisplay* display);
[[nodiscard]] bool convertVideoFrame(SBitmapCore& store, ImageDecodeHost& player, DecodedVideoFrame& frame);
[[nodiscard]] bool copyFromProducer(SBitmapCore& store, ImageDecodeHost& player, VideoFrameProducer* producer,
                                    VideoDisplay* display);

// Makes the level's texture current and uploads its pixels when needed.
[[nodiscard]] bool uploadTexture(SBitmapCore& level, BitmapTextureRenderer& renderer, int32_t a, int32_t b,
                                 int32_t gpuFormat);

// The copyPixels and fillRect natives ask whether a GPU copy already did the work: never.
[[nodiscard]] constexpr bool copiedOnGpu() { return false; }
[[nodiscard]] constexpr bool filledOnGpu() { return false; }

}  // namespace lumio
