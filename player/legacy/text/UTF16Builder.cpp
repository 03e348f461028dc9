/*
 * Collects 16-bit units in one zeroed block that grows by at least doubling when units are added.
 * Both ways of adding units grow the block before it would be full, so they leave at least one
 * unit unused after the text.
 */
#include "player/legacy/text/UTF16Builder.h"

#include <algorithm>
#include <cstring>

#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"
#include "player/legacy/text/LumioString16.h"

namespace lumio {

namespace {

constexpr uint64_t kMostBuilderUnits = uint64_t{1} << 31;

// A capacity of 0 is raised to 1, because doubling 0 would never make room.
uint32_t builderCapacity(uint64_t units) {
    if (units >= kMostBuilderUnits) pelgc::GCHeap::abortObjectTooLarge();
    return static_cast<uint32_t>(std::max<uint64_t>(units, 1));
}

}  // namespace

UTF16Builder::UTF16Builder(uint32_t capacity)
    : units_(static_cast<char16_t*>(pelgc::systemAlloc(size_t{builderCapacity(capacity)} * sizeof(char16_t), pelgc::kSystemAllocZero))),
      capacity_(builderCapacity(capacity)) {}

UTF16Builder::~UTF16Builder() { pelgc::systemFree(units_); }

void UTF16Builder::reserve(uint32_t capacity) {
    capacity = builderCapacity(std::max(capacity, count_));
    auto* block = static_cast<char16_t*>(pelgc::systemAlloc(size_t{capacity} * sizeof(char16_t), pelgc::kSystemAllocZero));
    // The held units are copied before the old block is freed. Pointers obtained earlier from
    // units() are invalid afterwards.
    if (count_ != 0) std::memcpy(block, units_, count_ * sizeof(char16_t));
    pelgc::systemFree(units_);
    units_ = block;
    capacity_ = capacity;
}

void UTF16Builder::push(char16_t unit) {
    if (count_ + 1 >= capacity_) reserve(builderCapacity(uint64_t{capacity_} * 2));
    units_[count_++] = unit;
}

// The units must not lie in this builder's own block, which growing frees before the copy. With
// capacity 4 and 3 units held, adding 2 makes the capacity 4 * 2 + 2 = 10.
void UTF16Builder::append(const char16_t* units, uint32_t n) {
    if (n == 0) return;
    if (uint64_t{count_} + n >= capacity_) reserve(builderCapacity(uint64_t{capacity_} * 2 + n));
    std::memcpy(units_ + count_, units, n * sizeof(char16_t));
    count_ += n;
}

void UTF16Builder::append(const LumioString16& text) {
    const char16_t* units = text.getBuffer();
    if (units != nullptr) append(units, text.length());
}

}  // namespace lumio
