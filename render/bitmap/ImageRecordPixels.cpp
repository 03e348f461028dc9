#include "render/bitmap/ImageRecordPixels.h"

#include "render/bitmap/BitmapCache.h"
#include "render/bitmap/BitmapPixelAccess.h"
#include "render/bitmap/ImageDecodeHost.h"
#include "render/bitmap/NativeBitmapData.h"
#include "render/bitmap/SBitmapCore.h"
#include "render/bitmap/decode/ImageDecodeContext.h"

namespace lumio {

namespace {

// What a decode asks of the player: the bitmap size limits of the content version and its gamma
// handling. Nothing is cached or done in the background.
class RecordPixelsDecodeHost final : public ImageDecodeHost {
public:
    RecordPixelsDecodeHost(int32_t contentVersion, const ImageFileDecoder* zudDecoder)
        : contentVersion_(contentVersion), zudDecoder_(zudDecoder) {}
    BitmapCache& bitmapCache() override { return cache_; }
    bool acceptsImageSize(int32_t width, int32_t height) override {
        return width > 0 && height > 0 && isValidBitmapSize(contentVersion_, width, height);
    }
    int32_t contentVersion() override { return contentVersion_; }
    void requestShutdown() override {}
    BackgroundThreadManager* backgroundWorkers() override { return nullptr; }
    bool rendersOnGpu() override { return false; }
    const ImageFileDecoder* zudDecoder() override { return zudDecoder_; }

private:
    int32_t contentVersion_;
    const ImageFileDecoder* zudDecoder_;
    BitmapCache cache_{1};
};

}  // namespace

std::shared_ptr<NativeBitmapData> decodeImageRecordPixels(const ImageRecord& record, int32_t contentVersion,
                                                          const ImageFileDecoder* zudDecoder) {
    RecordPixelsDecodeHost host(contentVersion, zudDecoder);
    auto store = std::make_shared<SBitmapCore>(record);
    decodeOnDemand(*store, host, nullptr, false);
    // The decode's cache item would outlive the host: the pixels stay with the store instead.
    store->setCacheItem(nullptr);
    if (store->buffer() == nullptr) return nullptr;
    return std::make_shared<NativeBitmapData>(std::move(store));
}

bool readImageFileSize(const ImageFileDecoder& decoder, const uint8_t* data, int32_t length, int32_t contentVersion,
                       int32_t& width, int32_t& height) {
    RecordPixelsDecodeHost host(contentVersion, &decoder);
    bool transparent = false;
    return decoder.readHeader(data, length, host, width, height, transparent);
}

}  // namespace lumio
