#include "render/software/RecordPool.h"

#include <new>

namespace lumio {

namespace {
constexpr size_t kAlignment = alignof(std::max_align_t);
}

RecordPool::RecordPool(size_t recordBytes, size_t recordsPerBlock)
    : recordBytes_((recordBytes + kAlignment - 1) / kAlignment * kAlignment), recordsPerBlock_(recordsPerBlock) {}

void* RecordPool::allocate() {
    if (blocks_.empty() || usedInLast_ == recordsPerBlock_) {
        if (blockLimit_ != 0 && blocks_.size() >= blockLimit_) return nullptr;
        std::unique_ptr<std::byte[]> block(new (std::nothrow) std::byte[recordBytes_ * recordsPerBlock_]);
        if (!block) return nullptr;
        blocks_.push_back(std::move(block));
        usedInLast_ = 0;
    }
    return blocks_.back().get() + recordBytes_ * usedInLast_++;
}

void RecordPool::reset() {
    if (blocks_.size() > 1) blocks_.resize(1);
    usedInLast_ = 0;
}

}  // namespace lumio
