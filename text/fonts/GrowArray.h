#pragma once

#include <cstdint>
#include <cstring>

#include "text/fonts/FontAllocator.h"
#include "text/fonts/FontStatus.h"

namespace lumio::fonts {

// The growable array behind the engine's variable-length scratch data. A full array grows by
// growStep elements; failures go to the status cell and leave the array as it was.
struct GrowArray {
    FontAllocator* allocator = nullptr;
    FontStatus* status = nullptr;
    uint32_t elementSize = 0;
    uint32_t capacity = 0;
    uint32_t growStep = 10;
    uint32_t count = 0;
    uint64_t capacityBytes = 0;
    uint8_t* data = nullptr;
};

void initArray(GrowArray& array, FontAllocator& allocator, FontStatus* status, uint32_t elementSize);
void releaseArray(GrowArray& array);
// Grows the capacity to n when needed, then sets the count.
void setCount(GrowArray& array, uint32_t n);
void clearArray(GrowArray& array);
[[nodiscard]] inline uint32_t arrayCount(const GrowArray& array) { return array.count; }
[[nodiscard]] inline uint8_t* arrayData(const GrowArray& array) { return array.data; }
// Element i; an index not below the count records a status and gives element 0.
[[nodiscard]] uint8_t* elementAt(GrowArray& array, uint32_t i);
// Room for one more element: true at once below the capacity, else after growing by growStep.
[[nodiscard]] bool growWhenFull(GrowArray& array);
// Copies one element after the last; T is the array's element type, so the copy has a fixed size
// (inline: the common case is a copy into room already there).
template <typename T>
inline void append(GrowArray& array, const T& element) {
    if (array.count >= array.capacity && !growWhenFull(array)) return;
    std::memcpy(array.data + uint64_t{array.count} * sizeof(T), &element, sizeof(T));
    ++array.count;
}
void insertAt(GrowArray& array, uint32_t i, const void* element);
void removeAt(GrowArray& array, uint32_t i);

}  // namespace lumio::fonts
