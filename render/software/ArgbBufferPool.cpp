/*
 * Lends out word buffers and keeps returned ones, so that repeated requests can avoid allocating.
 * Taking picks the closest fit among the kept buffers and giving back adds to them, both under one
 * lock. The byte total follows capacities, not sizes, and changes together with the list.
 */
#include "render/software/ArgbBufferPool.h"

namespace lumio {

namespace {

// Words a reused buffer may hold beyond twice those asked for: a few pages.
constexpr std::size_t kSpareWords = 4096 / sizeof(uint32_t);

}  // namespace

ArgbBufferPool::ArgbBufferPool(std::size_t maxBytes, std::size_t maxBuffers)
    : maxBytes_(maxBytes), maxBuffers_(maxBuffers) {
    kept_.reserve(maxBuffers_);
}

std::vector<uint32_t> ArgbBufferPool::take(std::size_t words) {
    std::vector<uint32_t> buffer;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        // For 1000 words, buffers with a capacity from 1000 to 3024 words qualify.
        const std::size_t largest = 2 * words + kSpareWords;
        auto best = kept_.end();
        for (auto kept = kept_.begin(); kept != kept_.end(); ++kept) {
            const std::size_t capacity = kept->capacity();
            if (capacity >= words && capacity <= largest && (best == kept_.end() || capacity < best->capacity())) {
                best = kept;
            }
        }
        if (best != kept_.end()) {
            buffer = std::move(*best);
            keptBytes_ -= buffer.capacity() * sizeof(uint32_t);
            kept_.erase(best);
        }
    }
    // Clears outside the lock, so a large buffer doesn't hold up other threads. A reused one has
    // the capacity already and isn't reallocated.
    buffer.assign(words, 0);
    return buffer;
}

void ArgbBufferPool::giveBack(std::vector<uint32_t> buffer) {
    const std::size_t bytes = buffer.capacity() * sizeof(uint32_t);
    const std::lock_guard<std::mutex> hold(lock_);
    // Subtracting avoids the overflow a sum could have, and can't go below zero because the kept
    // bytes stay within the limit.
    if (bytes == 0 || bytes > maxBytes_ - keptBytes_ || kept_.size() >= maxBuffers_) return;
    keptBytes_ += bytes;
    kept_.push_back(std::move(buffer));
}

std::size_t ArgbBufferPool::keptBytes() const {
    const std::lock_guard<std::mutex> hold(lock_);
    return keptBytes_;
}

std::size_t ArgbBufferPool::keptBuffers() const {
    const std::lock_guard<std::mutex> hold(lock_);
    return kept_.size();
}

}  // namespace lumio
