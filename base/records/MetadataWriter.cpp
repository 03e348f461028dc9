/*
 * Grows one owned block by doubling, so that repeated appends seldom copy the old bytes.
 */
#include "base/records/MetadataWriter.h"

#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"

#include <cstring>

namespace lumio {

MetadataWriter::~MetadataWriter() { pelgc::systemFree(buffer_); }

void MetadataWriter::reset() {
    pelgc::systemFree(buffer_);
    buffer_ = nullptr;
    capacity_ = 0;
    length_ = 0;
}

void MetadataWriter::append(const void* bytes, uint64_t n) {
    // n is tested alone first, so that length_ + n cannot wrap.
    if (n > UINT32_MAX || length_ + n > UINT32_MAX) pelgc::GCHeap::abortObjectTooLarge();
    if (length_ + n > capacity_) {
        // With 2048 bytes held and 5000 needed, grown goes to 4096, then 8192.
        uint64_t grown = capacity_ == 0 ? kInitialCapacity : capacity_;
        while (grown < length_ + n) grown *= 2;
        auto* block = static_cast<uint8_t*>(pelgc::systemAlloc(static_cast<size_t>(grown)));
        if (length_ != 0) std::memcpy(block, buffer_, static_cast<size_t>(length_));
        // Freed before the new bytes are copied, so bytes must not point into buffer_.
        pelgc::systemFree(buffer_);
        buffer_ = block;
        capacity_ = grown;
    }
    if (n != 0) std::memcpy(buffer_ + length_, bytes, static_cast<size_t>(n));
    length_ += n;
}

}  // namespace lumio
