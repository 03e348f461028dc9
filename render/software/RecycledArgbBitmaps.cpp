#include "render/software/RecycledArgbBitmaps.h"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <vector>

namespace lumio {

namespace {

// The buffers given back, the largest kept first to go.
class ArgbBufferPool {
public:
    // A buffer of `words` clear words, reused where one kept is large enough.
    std::vector<uint32_t> take(std::size_t words) {
        std::vector<uint32_t> buffer;
        {
            const std::lock_guard<std::mutex> hold(lock_);
            const auto fits = std::find_if(kept_.begin(), kept_.end(),
                                           [words](const std::vector<uint32_t>& b) { return b.capacity() >= words; });
            if (fits != kept_.end()) {
                buffer = std::move(*fits);
                keptBytes_ -= buffer.capacity() * sizeof(uint32_t);
                kept_.erase(fits);
            }
        }
        buffer.assign(words, 0);
        return buffer;
    }

    void giveBack(std::vector<uint32_t> buffer) {
        const std::size_t bytes = buffer.capacity() * sizeof(uint32_t);
        const std::lock_guard<std::mutex> hold(lock_);
        if (bytes == 0 || bytes > kKeptBytes - keptBytes_ || kept_.size() >= kKeptBuffers) return;
        keptBytes_ += bytes;
        kept_.push_back(std::move(buffer));
    }

private:
    // A few pages of text lines or fields.
    static constexpr std::size_t kKeptBytes = std::size_t{8} << 20;
    static constexpr std::size_t kKeptBuffers = 256;

    std::mutex lock_;
    std::vector<std::vector<uint32_t>> kept_;
    std::size_t keptBytes_ = 0;
};

// Never destroyed: views released while the process ends still give their buffers back.
ArgbBufferPool& bufferPool() {
    static auto* pool = new ArgbBufferPool();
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
