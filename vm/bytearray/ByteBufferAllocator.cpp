#include "vm/bytearray/ByteBufferAllocator.h"

#include <limits>

#include "platform/gc/FixedMalloc.h"

namespace vexcore {

std::atomic<std::size_t> ByteBufferAllocator::limit_{std::numeric_limits<std::size_t>::max()};

void* ByteBufferAllocator::allocate(std::size_t size) {
    if (size > limit_.load(std::memory_order_relaxed) || size > pelgc::FixedMalloc::kLargestLargeSize) return nullptr;
    return pelgc::fixedMalloc(size == 0 ? 1 : size, pelgc::FixedMalloc::kZero | pelgc::FixedMalloc::kCanFail);
}

void* ByteBufferAllocator::allocateArray(std::size_t count, std::size_t size) {
    if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size) return nullptr;
    return allocate(count * size);
}

void ByteBufferAllocator::release(void* block) {
    if (block != nullptr) pelgc::fixedFree(block);
}

ByteBufferAllocator::LimitForTesting::LimitForTesting(std::size_t limit)
    : previous_(limit_.exchange(limit, std::memory_order_relaxed)) {}

ByteBufferAllocator::LimitForTesting::~LimitForTesting() { limit_.store(previous_, std::memory_order_relaxed); }

}  // namespace vexcore
