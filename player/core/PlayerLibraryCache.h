#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumio {

// The player's disk cache of signed runtime libraries as the player uses it; the file services make
// it when the player starts. A request that names a library's 32-byte digest asks it first.
class PlayerLibraryCache {
public:
    using Digest = std::array<uint8_t, 32>;

    virtual ~PlayerLibraryCache() = default;
    // The path of the cached library of digest (its usage record updated for a request from url);
    // none when the cache is disabled or does not hold it.
    [[nodiscard]] virtual std::optional<std::string> find(const Digest& digest, std::string_view url) = 0;
    // Frees the cache below its limit.
    virtual void enforceLimit() = 0;
    // The cache's size in bytes, counted in whole blocks.
    [[nodiscard]] virtual int64_t currentSize() = 0;
};

}  // namespace lumio
