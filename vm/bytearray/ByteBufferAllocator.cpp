#include "vm/bytearray/ByteBufferAllocator.h"

#include <array>
#include <cstring>
#include <limits>
#include <mutex>

#include "platform/gc/FixedMalloc.h"
#include "platform/gc/HeapGeneration.h"

namespace vexcore {

std::atomic<std::size_t> ByteBufferAllocator::limit_{std::numeric_limits<std::size_t>::max()};

namespace {

// The large blocks freed lately with their usable sizes, oldest first, their bytes in all, and the
// generation of the heap they came from: a heap destroyed takes its pages with it, so blocks of an
// earlier generation are forgotten, never handed out or freed.
struct KeptBlocks {
    struct Block {
        void* start = nullptr;
        std::size_t size = 0;
    };
    std::mutex lock;
    std::array<Block, ByteBufferAllocator::kKeptBlocks> blocks;
    std::size_t count = 0;
    std::size_t bytes = 0;
    uint64_t generation = 0;

    // Drops the blocks of a heap that is gone; called under the lock.
    void forgetGoneHeap() {
        const uint64_t current = pelgc::currentHeapGeneration();
        if (generation == current) return;
        blocks = {};
        count = 0;
        bytes = 0;
        generation = current;
    }

    void remove(std::size_t index) {
        bytes -= blocks[index].size;
        for (std::size_t i = index + 1; i < count; ++i) blocks[i - 1] = blocks[i];
        blocks[--count] = {};
    }
};

KeptBlocks& keptBlocks() {
    static KeptBlocks kept;
    return kept;
}

// A kept block that serves size bytes, taken out of the kept ones; null for none.
void* takeKept(std::size_t size) {
    KeptBlocks& kept = keptBlocks();
    std::lock_guard<std::mutex> guard(kept.lock);
    kept.forgetGoneHeap();
    for (std::size_t i = 0; i < kept.count; ++i) {
        const KeptBlocks::Block block = kept.blocks[i];
        if (block.size < size || size < block.size - block.size / 5) continue;
        kept.remove(i);
        return block.start;
    }
    return nullptr;
}

// Keeps a freed large block, giving the oldest kept ones back until it fits; false when the block
// alone would pass the bound.
bool keep(void* start, std::size_t size) {
    if (size > ByteBufferAllocator::kKeptBytesLimit) return false;
    KeptBlocks& kept = keptBlocks();
    std::array<void*, ByteBufferAllocator::kKeptBlocks> evicted{};
    {
        std::lock_guard<std::mutex> guard(kept.lock);
        kept.forgetGoneHeap();
        const auto full = [&] {
            return kept.count == kept.blocks.size() || kept.bytes + size > ByteBufferAllocator::kKeptBytesLimit;
        };
        for (std::size_t dropped = 0; full(); ++dropped) {
            evicted[dropped] = kept.blocks[0].start;
            kept.remove(0);
        }
        kept.blocks[kept.count++] = {start, size};
        kept.bytes += size;
    }
    for (void* block : evicted) {
        if (block != nullptr) pelgc::fixedFree(block);
    }
    return true;
}

}  // namespace

void* ByteBufferAllocator::allocate(std::size_t size) {
    if (size > limit_.load(std::memory_order_relaxed) || size > pelgc::FixedMalloc::kLargestLargeSize) return nullptr;
    if (size >= kKeptBlockMinimum) {
        if (void* reused = takeKept(size)) {
            std::memset(reused, 0, size);
            return reused;
        }
    }
    return pelgc::fixedMalloc(size == 0 ? 1 : size, pelgc::FixedMalloc::kZero | pelgc::FixedMalloc::kCanFail);
}

void* ByteBufferAllocator::allocateArray(std::size_t count, std::size_t size) {
    if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size) return nullptr;
    return allocate(count * size);
}

void ByteBufferAllocator::release(void* block) {
    if (block == nullptr) return;
    if (pelgc::FixedMalloc* fixed = pelgc::FixedMalloc::instance()) {
        const std::size_t size = fixed->size(block);
        if (size >= kKeptBlockMinimum && keep(block, size)) return;
    }
    pelgc::fixedFree(block);
}

ByteBufferAllocator::LimitForTesting::LimitForTesting(std::size_t limit)
    : previous_(limit_.exchange(limit, std::memory_order_relaxed)) {}

ByteBufferAllocator::LimitForTesting::~LimitForTesting() { limit_.store(previous_, std::memory_order_relaxed); }

}  // namespace vexcore
