#pragma once

#include <cstddef>

namespace platform {

// The system allocator and environment, as the engine reaches them beneath its own heap.
[[nodiscard]] void* platformMalloc(size_t bytes);
void platformFree(void* pointer);
// The value of an environment variable, or null when it is not set.
[[nodiscard]] const char* platformGetenv(const char* name);

// Fills the buffer with bytes from the system's random source; true only when every byte was filled.
[[nodiscard]] bool readRandomDevice(void* buffer, size_t length);

}  // namespace platform
