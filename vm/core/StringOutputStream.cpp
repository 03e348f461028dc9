#include "vm/core/StringOutputStream.h"

#include <cstring>

#include "platform/gc/GC.h"

namespace vexcore {

StringOutputStream::~StringOutputStream() {
    if (buffer_ != nullptr) gc_->free(buffer_);
    buffer_ = nullptr;
    length_ = 0;
}

void StringOutputStream::write(const char* text) { writeBytes(text, std::strlen(text)); }

void StringOutputStream::writeBytes(const char* bytes, std::size_t count) {
    if (count == 0) return;
    ensureCapacity(length_ + count);
    std::memcpy(buffer_ + length_, bytes, count);
    length_ += count;
    buffer_[length_] = '\0';
}

void StringOutputStream::ensureCapacity(std::size_t total) {
    if (buffer_ != nullptr && total < capacity_) return;
    // Twice the need, so that appends run in amortised constant time; the old block goes at once.
    const std::size_t capacity = 2 * total + 2;
    auto* grown = static_cast<char*>(gc_->alloc(capacity, 0));
    if (length_ != 0) std::memcpy(grown, buffer_, length_);
    grown[length_] = '\0';
    char* old = buffer_;
    storeBuffer(grown);
    capacity_ = capacity;
    if (old != nullptr) gc_->free(old);
}

void StringOutputStream::storeBuffer(char* buffer) {
    // A stream embedded in a collected object keeps the marking invariant through the barrier.
    if (const void* container = gc_->findBeginning(this)) {
        gc_->writeBarrier(container, &buffer_, buffer);
    } else {
        buffer_ = buffer;
    }
}

}  // namespace vexcore
