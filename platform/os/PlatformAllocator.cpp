#include "platform/os/PlatformAllocator.h"

#include <cstdlib>

namespace platform {

void* platformMalloc(size_t bytes) { return std::malloc(bytes); }

void platformFree(void* pointer) { std::free(pointer); }

const char* platformGetenv(const char* name) { return std::getenv(name); }

}  // namespace platform
