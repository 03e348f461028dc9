#include "vm/core/StringOutputStream.h"

#include <cstring>

#include "platform/gc/GC.h"

namespace vexcore {

StringOutputStream::~StringOutputStream() {
    if (buffer_ != nullptr) gc_->free(buffer_.get());
    buffer_ = nullptr;
    length_ = 0;
}

void StringOutputStream::write(const char* text) { writeBytes(text, std::strlen(text)); }

void StringOutputStream::writeBytes(const char* bytes, std::size_t count) {
    if (count == 0) return;
    ensureCapacity(length_ + count);
    std::memcpy(buffer_.get() + length_, bytes, count);
    length_ += count;
    buffer_[length_] = '\0';
}

void StringOutputStream::ensureCapacity(std::size_t total) {
    if (buffer_ != nullptr && total < capacity_) return;
    // Twice the need, so that appends run in amortised constant time; the old block goes at once.
    const std::size_t capacity = 2 * total + 2;
    auto* grown = static_cast<char*>(gc_->alloc(capacity, 0));
    if (length_ != 0) std::memcpy(grown, buffer_.get(), length_);
    grown[length_] = '\0';
    char* old = buffer_;
    buffer_ = grown;
    capacity_ = capacity;
    if (old != nullptr) gc_->free(old);
}

}  // namespace vexcore
