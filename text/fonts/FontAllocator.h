#pragma once

#include <cstddef>

namespace lumio::fonts {

// The allocator every font-engine object is made by and freed through. A null result is a failed
// allocation, which the caller reports with a kind-1 status.
class FontAllocator {
public:
    virtual ~FontAllocator() = default;
    [[nodiscard]] virtual void* allocate(size_t size) = 0;
    [[nodiscard]] virtual void* reallocate(void* block, size_t newSize) = 0;
    virtual void release(void* block) = 0;
    // Gives unused memory back; the font engine never calls it.
    virtual void trim() {}
};

// The engine's allocator over the heap's FixedMalloc; allocations fail softly (null) when the heap
// cannot serve them, or when there is no heap.
class FixedMallocFontAllocator final : public FontAllocator {
public:
    [[nodiscard]] void* allocate(size_t size) override;
    [[nodiscard]] void* reallocate(void* block, size_t newSize) override;
    void release(void* block) override;
};

// Allocates a zeroed T through the allocator; null on failure.
template <typename T>
[[nodiscard]] T* allocateZeroed(FontAllocator& allocator, size_t count = 1);

}  // namespace lumio::fonts

#include <cstring>
#include <new>

namespace lumio::fonts {

template <typename T>
T* allocateZeroed(FontAllocator& allocator, size_t count) {
    void* block = allocator.allocate(sizeof(T) * count);
    if (!block) return nullptr;
    std::memset(block, 0, sizeof(T) * count);
    return static_cast<T*>(block);
}

}  // namespace lumio::fonts
