#include "platform/os/PlatformAllocator.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace platform {

void* platformMalloc(size_t bytes) { return std::malloc(bytes); }

void platformFree(void* pointer) { std::free(pointer); }

const char* platformGetenv(const char* name) { return std::getenv(name); }

bool readRandomDevice(void* buffer, size_t length) {
    auto* next = static_cast<uint8_t*>(buffer);
    size_t left = length;
    while (left > 0) {
        ssize_t got = getrandom(next, left, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        next += got;
        left -= static_cast<size_t>(got);
    }
    return true;
}

}  // namespace platform
