/*
 * Keeps a raw byte buffer of equally sized elements that grows through its allocator. Callers
 * start with initArray, which binds the allocator, status cell and element size that the later
 * calls rely on, and end with releaseArray. Growth passes through reserve, which changes the
 * array's fields after the reallocation has succeeded.
 */
#include "text/fonts/GrowArray.h"

#include <cstring>

#include "text/fonts/FixedPoint.h"

namespace lumio::fonts {

namespace {

constexpr auto kArrays = FontComponent::GrowArrays;
constexpr FontStatus kGrowFailed = fontCode(100, kArrays, FailureKind::Allocation);
constexpr FontStatus kElementIndex = fontCode(152, kArrays, FailureKind::IndexOutOfRange);
constexpr FontStatus kInsertIndex = fontCode(214, kArrays, FailureKind::IndexOutOfRange);
constexpr FontStatus kRemoveIndex = fontCode(247, kArrays, FailureKind::IndexOutOfRange);
static_assert(kGrowFailed == 6564609 && kElementIndex == 9972482 && kInsertIndex == 14035714 &&
              kRemoveIndex == 16198402);

bool reserve(GrowArray& array, uint32_t capacity) {
    if (capacity <= array.capacity) return true;
    uint64_t bytes = uint64_t{capacity} * array.elementSize;
    // The result stays in a local first, so on failure array.data still points to the old block.
    void* grown = array.allocator->reallocate(array.data, bytes);
    if (!grown) {
        setFontStatus(array.status, kGrowFailed);
        return false;
    }
    array.data = static_cast<uint8_t*>(grown);
    array.capacity = capacity;
    array.capacityBytes = bytes;
    return true;
}

}  // namespace

bool growWhenFull(GrowArray& array) {
    return array.count < array.capacity || reserve(array, array.capacity + array.growStep);
}

void initArray(GrowArray& array, FontAllocator& allocator, FontStatus* status, uint32_t elementSize) {
    // This resets growStep to its default, so a different step has to be set afterwards. An old
    // buffer is not released here.
    array = GrowArray{};
    array.allocator = &allocator;
    array.status = status;
    array.elementSize = elementSize;
}

void releaseArray(GrowArray& array) {
    if (array.data) array.allocator->release(array.data);
    array.data = nullptr;
    array.count = 0;
    array.capacity = 0;
    array.capacityBytes = 0;
}

void setCount(GrowArray& array, uint32_t n) {
    // Nothing is written into the added elements; the caller has to fill them.
    if (reserve(array, n)) array.count = n;
}

void clearArray(GrowArray& array) { array.count = 0; }

uint8_t* elementAt(GrowArray& array, uint32_t i) {
    if (i >= array.count) {
        setFontStatus(array.status, kElementIndex);
        // For an array that has never grown this pointer is null.
        return array.data;
    }
    return array.data + uint64_t{i} * array.elementSize;
}

void insertAt(GrowArray& array, uint32_t i, const void* element) {
    if (i > array.count) {
        setFontStatus(array.status, kInsertIndex);
        return;
    }
    // Growth can move the block, so the insertion address is computed after it.
    if (!growWhenFull(array)) return;
    uint8_t* at = array.data + uint64_t{i} * array.elementSize;
    // The ranges overlap, hence memmove. With i equal to count it moves zero bytes and the insert
    // acts as an append.
    std::memmove(at + array.elementSize, at, uint64_t{array.count - i} * array.elementSize);
    std::memcpy(at, element, array.elementSize);
    ++array.count;
}

void removeAt(GrowArray& array, uint32_t i) {
    if (i >= array.count) {
        setFontStatus(array.status, kRemoveIndex);
        return;
    }
    uint8_t* at = array.data + uint64_t{i} * array.elementSize;
    std::memmove(at, at + array.elementSize, uint64_t{array.count - i - 1} * array.elementSize);
    --array.count;
}

}  // namespace lumio::fonts
