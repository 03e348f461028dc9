/*
 * Maps the outcome of randomBytes to a Result, after turning away a null buffer, even for length
 * 0.
 */
#include "platform/os/SecureRandomSource.h"

#include "platform/os/SystemQueries.h"

namespace platform {

SecureRandomSource::Result SecureRandomSource::getRandomBytes(void* buffer, uint32_t length) const {
    if (buffer == nullptr) return Result::kNullBuffer;
    return randomBytes(buffer, length) ? Result::kSuccess : Result::kFailed;
}

}  // namespace platform
