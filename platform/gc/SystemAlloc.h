#pragma once

#include <cstddef>
#include <cstdint>

namespace pelgc {

// systemAlloc flags.
constexpr uint32_t kSystemAllocZero = 1;
constexpr uint32_t kSystemAllocCanFail = 2;

// The engine's wrapper of the platform allocator. On failure without kSystemAllocCanFail the heap
// is asked to reclaim memory and the allocation is retried; a second failure is the out-of-memory
// abort. Never answers null without kSystemAllocCanFail.
[[nodiscard]] void* systemAlloc(size_t size, uint32_t flags = 0);
void systemFree(void* pointer);

}  // namespace pelgc
