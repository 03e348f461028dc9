#include "net/peer/PeerRandomSource.h"

#include <new>

#include "platform/os/SecureRandomSource.h"

namespace lumio {

PeerRandomSource::PeerRandomSource() : source_(new (std::nothrow) platform::SecureRandomSource()) {}

PeerRandomSource::~PeerRandomSource() = default;

bool PeerRandomSource::fill(void* buffer, uint32_t count) const {
    return source_ != nullptr && source_->getRandomBytes(buffer, count) == platform::SecureRandomSource::Result::kSuccess;
}

}  // namespace lumio
