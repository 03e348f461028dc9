#pragma once

#include "render/bitmap/BitmapCache.h"
#include "render/bitmap/ImageDecodeHost.h"

namespace lumio::fuzzing {

// A player for the image decoder targets: images up to 4 million pixels, no workers.
class FuzzImageHost : public ImageDecodeHost {
public:
    BitmapCache& bitmapCache() override { return cache_; }
    bool acceptsImageSize(int32_t width, int32_t height) override { return int64_t{width} * height <= (1 << 22); }
    int32_t contentVersion() override { return 13; }
    void requestShutdown() override {}
    BackgroundThreadManager* backgroundWorkers() override { return nullptr; }
    bool rendersOnGpu() override { return false; }

private:
    BitmapCache cache_{2};
};

}  // namespace lumio::fuzzing
