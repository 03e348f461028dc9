#pragma once

#include <cstdint>

namespace lumio::media {

// A picture whose bytes exist only once it is encoded: load() encodes it (it may take long and runs
// off the player's thread), then its bytes can be read.
class MediaSource {
public:
    virtual ~MediaSource() = default;
    // Copies length encoded bytes from offset; false when they are not all there.
    [[nodiscard]] virtual bool read(uint8_t* buffer, uint32_t offset, uint32_t length) = 0;
    [[nodiscard]] virtual bool isLoaded() const = 0;
    // The number of encoded bytes; 0 before loading.
    [[nodiscard]] virtual uint32_t availableSize() const = 0;
    // Encodes the picture unless that was done; false when it cannot be encoded.
    [[nodiscard]] virtual bool load() = 0;
};

}  // namespace lumio::media
