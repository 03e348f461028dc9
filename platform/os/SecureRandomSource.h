#pragma once

#include <cstdint>

namespace platform {

// Fills callers' buffers from the system's cryptographically secure generator (randomBytes). It holds
// no state: calls on one source or on several, from any thread, need no lock, and a failure leaves
// the source usable.
class SecureRandomSource {
public:
    enum class Result : uint8_t {
        kSuccess = 0,     // the buffer holds length fresh random bytes
        kNullBuffer = 1,  // nothing written
        kFailed = 2,      // the system gave no random bytes; the buffer's contents are not to be used
    };

    [[nodiscard]] Result getRandomBytes(void* buffer, uint32_t length) const;
};

}  // namespace platform
