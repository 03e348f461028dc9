/*
 * Brings video pictures into a bitmap store by one of three routes: attaching a pixel source,
 * converting a decoded frame in row bands, or letting a producer copy its pixels. Each route
 * compares the store's size with the picture's and re-makes the store when it does not fit. The
 * two that write pixels do so between lockBits and unlockBits. Conversion shares one job between
 * the workers and the calling thread, which waits for them before it updates the reduced levels.
 */
#include "render/bitmap/VideoFrames.h"

#include "base/geom/SRECT.h"
#include "render/bitmap/BandWork.h"
#include "render/bitmap/ImageDecodeHost.h"
#include "render/bitmap/SBitmapCore.h"

namespace lumio {

namespace {

constexpr int32_t kVideoBandMinRows = 64;

// Lives on convertVideoFrame's stack and is read by several threads at once, so it must outlive
// the workers and stay unchanged while they run.
struct VideoConversion {
    const DecodedVideoFrame* frame;
    uint8_t* pixels;
    int32_t rowBytes;
    int32_t width;
};

void convertVideoBand(void* context, int32_t firstRow, int32_t endRow) {
    const auto& job = *static_cast<const VideoConversion*>(context);
    if (job.frame->convertRows != nullptr) {
        job.frame->convertRows(job.frame->converterData, job.pixels, job.rowBytes, job.width, firstRow, endRow);
    }
}

// A store that must be re-made for a new frame: released and initialised anew.
void recreateStore(SBitmapCore& store, SBitmapFormat format, int32_t width, int32_t height) {
    store.releaseBits(true);
    (void)store.initialize(format, width, height, nullptr, false, false);
    store.flags.contentReplaced = true;
}

void attachSource(SBitmapCore& store, PixelSource* source, VideoDisplay* display) {
    if (source != store.pixelSource()) store.setPixelSource(source);
    if (display != nullptr) display->setAttachedSource(source);
}

}  // namespace

// Prefers equal shares for the workers and the caller: 1080 rows with 3 workers give 270 rows
// each.
VideoBandPlan planVideoBands(int32_t height, int32_t reservedWorkers) {
    if (reservedWorkers <= 0) return {};
    const int32_t band = height / (reservedWorkers + 1);
    if (band >= kVideoBandMinRows) return {band, reservedWorkers};
    if (height >= kVideoBandMinRows + 1) {
        // The height in bands of 64, rounded up, less one, so the caller keeps 1 to 64 rows: 200
        // rows with 7 workers give 3 worker bands and leave 8 rows.
        const int32_t bands = (height + kVideoBandMinRows - 1) / kVideoBandMinRows - 1;
        return {kVideoBandMinRows, std::min(bands, reservedWorkers)};
    }
    return {};
}

bool attachVideoSource(SBitmapCore& store, ImageDecodeHost&, PixelSource* source, VideoDisplay* display) {
    int32_t width = 0, height = 0;
    // A null source counts as 0 by 0, so a store of another size is re-made at that size before
    // the null is attached.
    if (source != nullptr) source->frameSize(width, height);
    if (width != store.width() || height != store.height() || store.cacheItem() == nullptr) {
        recreateStore(store, SBitmapFormat::External, width, height);
    }
    attachSource(store, source, display);
    return true;
}

bool convertVideoFrame(SBitmapCore& store, ImageDecodeHost& player, DecodedVideoFrame& frame) {
    // Steps 1 and 2: keep the buffer of an unchanged size when rendering in software.
    const bool gpu = player.rendersOnGpu();
    const bool keep = frame.width == store.width() && frame.height == store.height() && !store.flags.surfaceBacked &&
                      store.buffer() != nullptr && !gpu;
    if (!keep) recreateStore(store, SBitmapFormat::Argb32, frame.width, frame.height);
    // Step 3.
    store.flags.transparent = frame.alphaMode == 2;
    for (int i = 0; i < 4; ++i) store.videoRect[i] = frame.rect[i];
    store.videoScale[0] = frame.scale[0];
    store.videoScale[1] = frame.scale[1];
    // Step 4.
    store.lockBits(true);
    uint8_t* bits = store.lockedBits();
    if (bits == nullptr) {
        store.unlockBits();
        return false;
    }
    // Steps 5 to 7: bands on the workers, the rest on this thread.
    VideoConversion job{&frame, bits, store.rowBytes(), store.width()};
    const int32_t height = store.height();
    {
        BandWorkers workers(player.backgroundWorkers(), BackgroundJobKind::kVideoColorConversion,
                            BandWorkers::kMaxBandWorkers);
        const VideoBandPlan plan = planVideoBands(height, workers.count());
        for (int32_t i = 0; i < plan.workerBands; ++i) {
            workers.start(i, convertVideoBand, &job, i * plan.bandRows, (i + 1) * plan.bandRows);
        }
        // With no worker bands this starts at row 0 and converts the whole frame.
        convertVideoBand(&job, plan.workerBands * plan.bandRows, height);
        // The reduced levels need complete pixels, and job must not go out of scope while a worker
        // still reads it.
        workers.finish();
    }
    // Step 8.
    const SRECT whole{0, store.width(), 0, height};
    store.updateReducedLevels(whole);
    store.unlockBits();
    frame.pendingUses -= 1;
    return true;
}

bool copyFromProducer(SBitmapCore& store, ImageDecodeHost& player, VideoFrameProducer* producer,
                      VideoDisplay* display) {
    if (producer == nullptr) return false;
    const int32_t width = producer->width();
    const int32_t height = producer->height();
    // While the GPU renders, the producer is not asked for a source and its pixels are copied
    // instead.
    PixelSource* source = player.rendersOnGpu() ? nullptr : producer->pixelSource();
    if (width != store.width() || height != store.height() || store.cacheItem() == nullptr) {
        recreateStore(store, source != nullptr ? SBitmapFormat::External : SBitmapFormat::Argb32, width, height);
    }
    if (source != nullptr) {
        attachSource(store, source, display);
        return true;
    }
    store.lockBits(true);
    if (uint8_t* bits = store.lockedBits(); bits != nullptr) producer->copyPixels(bits, store.rowBytes(), width, height);
    store.unlockBits();
    return true;
}

}  // namespace lumio
