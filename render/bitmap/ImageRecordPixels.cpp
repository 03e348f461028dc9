#include "render/bitmap/ImageRecordPixels.h"

#include <future>

#include "render/bitmap/BackgroundImageDecodes.h"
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

// The decoded store of an image record, or null when it does not decode. It touches nothing but the
// record and what it makes, so a worker thread may run it.
std::shared_ptr<SBitmapCore> decodeImageRecordStore(const ImageRecord& record, int32_t contentVersion,
                                                    const ImageFileDecoder* zudDecoder) {
    RecordPixelsDecodeHost host(contentVersion, zudDecoder);
    auto store = std::make_shared<SBitmapCore>(record);
    decodeOnDemand(*store, host, nullptr, false);
    // The decode's cache item would outlive the host: the pixels stay with the store instead.
    store->setCacheItem(nullptr);
    return store->buffer() != nullptr ? store : nullptr;
}

}  // namespace

std::shared_ptr<NativeBitmapData> decodeImageRecordPixels(const ImageRecord& record, int32_t contentVersion,
                                                          const ImageFileDecoder* zudDecoder) {
    // The same image decoding on a worker is waited for; one that did not decode there is decoded
    // here, which fails in the same way.
    std::shared_ptr<SBitmapCore> store;
    if (std::shared_ptr<NativeBitmapData> decoding = background_image_decodes::find(record)) {
        store = decoding->decodedImage();
    }
    if (store == nullptr) store = decodeImageRecordStore(record, contentVersion, zudDecoder);
    return store != nullptr ? std::make_shared<NativeBitmapData>(std::move(store)) : nullptr;
}

std::shared_ptr<NativeBitmapData> decodeImageRecordInBackground(const ImageRecord& record, int32_t contentVersion,
                                                                const ImageFileDecoder* zudDecoder) {
    // The header now: its size and transparency, and a record that is no image fails at once.
    SBitmapCore header(record);
    {
        RecordPixelsDecodeHost host(contentVersion, zudDecoder);
        decodeOnDemand(header, host, nullptr, true);
        header.setCacheItem(nullptr);
    }
    if (header.width() <= 0 || header.height() <= 0 ||
        !isValidBitmapSize(contentVersion, header.width(), header.height())) {
        return nullptr;
    }
    // The record's keepAlive holds its bytes for the worker.
    std::future<std::shared_ptr<SBitmapCore>> decoding = std::async(
        std::launch::async,
        [record, contentVersion, zudDecoder] { return decodeImageRecordStore(record, contentVersion, zudDecoder); });
    auto bitmap = std::make_shared<NativeBitmapData>(header.width(), header.height(), header.flags.transparent,
                                                     std::move(decoding));
    background_image_decodes::add(record, bitmap);
    return bitmap;
}

bool readImageFileSize(const ImageFileDecoder& decoder, const uint8_t* data, int32_t length, int32_t contentVersion,
                       int32_t& width, int32_t& height) {
    RecordPixelsDecodeHost host(contentVersion, &decoder);
    bool transparent = false;
    return decoder.readHeader(data, length, host, width, height, transparent);
}

}  // namespace lumio
