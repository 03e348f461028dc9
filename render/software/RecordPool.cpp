/*
 * Walks the blocks in order and requests a new one only past the last, so a reset pool first
 * refills those it holds.
 */
#include "render/software/RecordPool.h"

#include <new>

namespace lumio {

namespace {
constexpr size_t kAlignment = alignof(std::max_align_t);
}

// Rounded up so consecutive records stay aligned: at alignment 16, 20 bytes take 32.
RecordPool::RecordPool(size_t recordBytes, size_t recordsPerBlock)
    : recordBytes_((recordBytes + kAlignment - 1) / kAlignment * kAlignment), recordsPerBlock_(recordsPerBlock) {}

void* RecordPool::allocateFromNextBlock() {
    const size_t next = blocks_.empty() ? 0 : currentBlock_ + 1;
    if (next == blocks_.size()) {
        if (blockLimit_ != 0 && blocks_.size() >= blockLimit_) return nullptr;
        std::unique_ptr<std::byte[]> block(new (std::nothrow) std::byte[recordBytes_ * recordsPerBlock_]);
        if (!block) return nullptr;
        blocks_.push_back(std::move(block));
    }
    currentBlock_ = next;
    // Record 0 is handed out by this very call.
    usedInCurrent_ = 1;
    return blocks_[currentBlock_].get();
}

void RecordPool::reset() {
    currentBlock_ = 0;
    usedInCurrent_ = 0;
}

void RecordPool::trim() {
    if (blocks_.size() > 1) blocks_.resize(1);
    // The current block may be among those just freed.
    reset();
}

}  // namespace lumio
