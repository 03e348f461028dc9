#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // Stores a library fetched from url under digest; false when it did not go in (the cache disabled,
    // the bytes not the ones digest names, or a write that failed).
    virtual bool addLibrary(const Digest& digest, std::string_view url, const std::vector<uint8_t>& bytes) = 0;
    // Frees the cache below its limit.
    virtual void enforceLimit() = 0;
    // The cache's size in bytes, counted in whole blocks.
    [[nodiscard]] virtual int64_t currentSize() = 0;
};

}  // namespace lumio
