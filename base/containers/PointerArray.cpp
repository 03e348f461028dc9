#include "base/containers/PointerArray.h"

#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"

#include <cstring>

namespace lumio {

PointerArrayStorage::PointerArrayStorage(bool copyWhole) : copyWhole_(copyWhole) {}

PointerArrayStorage::~PointerArrayStorage() { pelgc::systemFree(items_); }

void PointerArrayStorage::resize(uint32_t n) {
    if (capacity_ < n) {
        // Twice the capacity times the number of such steps that passes n, in 64 bits so nothing wraps.
        const uint64_t step = uint64_t{2} * capacity_;
        replaceStorage(capacity_ == 0 ? n : step * (n / step + 1));
    }
    count_ = n;
}

void PointerArrayStorage::reserve(uint32_t n) {
    if (n > kMaxReserve) pelgc::GCHeap::abortObjectTooLarge();
    if (capacity_ < n) replaceStorage(n);
}

void PointerArrayStorage::replaceStorage(uint64_t capacity) {
    if (capacity * sizeof(void*) > UINT32_MAX) pelgc::GCHeap::abortObjectTooLarge();
    auto** items = static_cast<void**>(pelgc::systemAlloc(capacity * sizeof(void*)));
    if (items_ != nullptr) {
        if (copyWhole_) {
            std::memcpy(items, items_, capacity_ * sizeof(void*));
        } else {
            for (uint32_t i = 0; i < count_; ++i) items[i] = items_[i];
        }
    }
    pelgc::systemFree(items_);
    items_ = items;
    capacity_ = static_cast<uint32_t>(capacity);
}

int32_t PointerArrayStorage::indexOf(const void* item) const {
    for (uint32_t i = 0; i < count_; ++i) {
        if (items_[i] == item) return static_cast<int32_t>(i);
    }
    return -1;
}

bool PointerArrayStorage::insertSlot(uint32_t index, void* item) {
    if (index > count_) return false;
    const uint32_t tail = count_ - index;
    resize(count_ + 1);
    std::memmove(items_ + index + 1, items_ + index, tail * sizeof(void*));
    items_[index] = item;
    return true;
}

void* PointerArrayStorage::removeSlot(uint32_t index) {
    void* item = items_[index];
    std::memmove(items_ + index, items_ + index + 1, (count_ - index - 1) * sizeof(void*));
    --count_;
    return item;
}

}  // namespace lumio
