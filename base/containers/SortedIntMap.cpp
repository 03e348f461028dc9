#include "base/containers/SortedIntMap.h"

#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"

#include <cstring>

namespace lumio {

SortedIntMap::SortedIntMap(int32_t capacity) {
    if (capacity > 0) allocate(capacity);
    else if (capacity < 0) pelgc::GCHeap::abortObjectTooLarge();
}

SortedIntMap::~SortedIntMap() {
    pelgc::systemFree(keys_);
    pelgc::systemFree(values_);
}

void SortedIntMap::allocate(int64_t capacity) {
    // The larger of the two arrays must have a byte size that fits 32 bits.
    if (capacity > INT32_MAX || uint64_t(capacity) * sizeof(void*) > UINT32_MAX) pelgc::GCHeap::abortObjectTooLarge();
    auto* keys = static_cast<int32_t*>(pelgc::systemAlloc(size_t(capacity) * sizeof(int32_t)));
    auto* values = static_cast<void**>(pelgc::systemAlloc(size_t(capacity) * sizeof(void*)));
    if (count_ > 0) {
        std::memcpy(keys, keys_, size_t(count_) * sizeof(int32_t));
        std::memcpy(values, values_, size_t(count_) * sizeof(void*));
    }
    pelgc::systemFree(keys_);
    pelgc::systemFree(values_);
    keys_ = keys;
    values_ = values;
    capacity_ = static_cast<int32_t>(capacity);
}

void SortedIntMap::growWhenFull() {
    if (count_ < capacity_) return;
    allocate(capacity_ == 0 ? 4 : int64_t{capacity_} * 2);
}

int32_t SortedIntMap::lowerBound(int32_t key) const {
    int32_t lo = 0;
    int32_t hi = count_;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo - 1) / 2;
        if (keys_[mid] < key) lo = mid + 1;
        else if (keys_[mid] == key) return mid;
        else hi = mid;
    }
    return lo;
}

void* SortedIntMap::set(int32_t key, void* value) {
    // Appending past the last key needs no search and no move.
    if (count_ == 0 || key > keys_[count_ - 1]) {
        growWhenFull();
        keys_[count_] = key;
        values_[count_] = value;
        ++count_;
        return nullptr;
    }
    const int32_t at = lowerBound(key);
    if (keys_[at] == key) {
        void* previous = values_[at];
        values_[at] = value;
        return previous;
    }
    growWhenFull();
    const size_t tail = size_t(count_ - at);
    std::memmove(keys_ + at + 1, keys_ + at, tail * sizeof(int32_t));
    std::memmove(values_ + at + 1, values_ + at, tail * sizeof(void*));
    keys_[at] = key;
    values_[at] = value;
    ++count_;
    return nullptr;
}

bool SortedIntMap::contains(int32_t key) const {
    const int32_t at = lowerBound(key);
    return at < count_ && keys_[at] == key;
}

void* SortedIntMap::valueAt(int32_t index) const { return index >= 0 && index < count_ ? values_[index] : nullptr; }

int32_t SortedIntMap::keyAt(int32_t index) const { return index >= 0 && index < count_ ? keys_[index] : -1; }

int32_t SortedIntMap::floorIndex(int32_t key) const {
    const int32_t at = lowerBound(key);
    return at < count_ && keys_[at] == key ? at : at - 1;
}

int32_t SortedIntMap::ceilingIndex(int32_t key) const { return lowerBound(key); }

}  // namespace lumio
