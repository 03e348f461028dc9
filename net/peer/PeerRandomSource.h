#pragma once

#include <cstdint>
#include <memory>

#include "net/peer/PeerObject.h"

namespace platform {
class SecureRandomSource;
}

namespace lumio {

// The peer-to-peer transport's random source: the platform's cryptographic generator behind the
// transport's own interface. A connection makes one, hands it to its transport (which retains it)
// and releases its own hold; the generator is made with the adapter and kept for its life.
class PeerRandomSource final : public PeerObject {
public:
    PeerRandomSource();

    // Fills count bytes: true when the platform's generator gave them; false for a null buffer, a
    // failure of the generator, or no generator.
    [[nodiscard]] bool fill(void* buffer, uint32_t count) const;

private:
    ~PeerRandomSource() override;

    std::unique_ptr<const platform::SecureRandomSource> source_;
};

}  // namespace lumio
