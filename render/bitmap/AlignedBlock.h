#pragma once

#include <cstddef>

namespace lumio {

// A block of `size` bytes at a multiple of `alignment` (a power of two), from the engine's system
// allocator; the 8 bytes just before it hold the address of the underlying allocation. Null when the
// allocator has no memory; alignment + size + 8 at or above 2^32 - 1 aborts as an object too large.
[[nodiscard]] void* alignedAlloc(size_t alignment, size_t size);
// Frees a block of alignedAlloc; null does nothing.
void alignedFree(void* block);

}  // namespace lumio
