#include "render/gpu/GuardedField.h"

#include <cstdio>
#include <cstdlib>

#include "platform/os/SystemQueries.h"

namespace lumio {

uint64_t guardedFieldCookie() {
    static const uint64_t cookie = [] {
        uint64_t value = 0;
        if (!platform::randomBytes(&value, sizeof value) || value == 0) {
            // Without a random source the check still catches overwrites, only not forged ones.
            value = 0x9e3779b97f4a7c15ull ^ reinterpret_cast<uintptr_t>(&value);
        }
        return value;
    }();
    return cookie;
}

void guardedFieldStop() {
    std::fputs("guarded surface field overwritten: stopping\n", stderr);
    std::abort();
}

}  // namespace lumio
