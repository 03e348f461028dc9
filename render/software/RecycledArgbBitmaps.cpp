#include "render/software/RecycledArgbBitmaps.h"

#include <cstddef>
#include <vector>

#include "render/software/ArgbBufferPool.h"

namespace lumio {

namespace {

// A few pages of text lines or fields.
constexpr std::size_t kKeptBytes = std::size_t{8} << 20;
constexpr std::size_t kKeptBuffers = 256;

// Never destroyed: views released while the process ends still give their buffers back.
ArgbBufferPool& bufferPool() {
    static auto* pool = new ArgbBufferPool(kKeptBytes, kKeptBuffers);
    return *pool;
}

}  // namespace

WritableArgbBitmap recycledClearArgb(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return {std::make_shared<BitmapStore>(), nullptr};
    auto* words = new std::vector<uint32_t>(bufferPool().take(static_cast<std::size_t>(width) * height));
    uint32_t* pixels = words->data();
    std::shared_ptr<const std::vector<uint32_t>> buffer(words, [](std::vector<uint32_t>* kept) {
        bufferPool().giveBack(std::move(*kept));
        delete kept;
    });
    return {BitmapStore::adoptArgb(width, height, std::move(buffer), true), pixels};
}

}  // namespace lumio
