#pragma once

#include <cstddef>

namespace platform {

// The system allocator and environment, as the engine reaches them beneath its own heap.
[[nodiscard]] void* platformMalloc(size_t bytes);
void platformFree(void* pointer);
// The value of an environment variable, or null when it is not set.
[[nodiscard]] const char* platformGetenv(const char* name);

}  // namespace platform
