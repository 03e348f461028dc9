#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace ios {

// The content version a movie file's first four bytes give: "FWS", "CWS" or "ZWS" and a non-zero
// version byte; absent for anything else.
[[nodiscard]] std::optional<int32_t> lmvVersionOfHeader(std::span<const uint8_t> header);

// The API version content of an LMV version gets: 1 up to 9, 9 for 10, 2v - 11 from 11 to 43, 77 above.
[[nodiscard]] int32_t apiVersionOfLmvVersion(int32_t lmvVersion);

// What the content-version check reads and writes in the player core.
class ContentVersionHost {
public:
    virtual ~ContentVersionHost() = default;
    virtual void setRequestedApiVersion(int32_t apiVersion) = 0;
    [[nodiscard]] virtual int32_t apiVersionLimit() const = 0;
    virtual void setApiVersionLimit(int32_t apiVersion) = 0;
    // The first four bytes of the application file a URL names; absent when it cannot be read.
    [[nodiscard]] virtual std::optional<std::array<uint8_t, 4>> applicationFileHeader(std::string_view url) = 0;
};

struct ContentVersionLimits {
    int32_t maxLMVVersion = 44;
    bool allowNewerLMV = false;
};

// Checks the root content's version against the limit and lowers the player's API version limit to what
// the content and the descriptor's API version allow. False only for content newer than the limit when
// newer content is not allowed. Only "app:" URLs (the scheme in any case) are read; others count as the
// newest allowed version.
[[nodiscard]] bool checkContentVersion(std::string_view url, int32_t requestedApiVersion,
                                       const ContentVersionLimits& limits, ContentVersionHost& host);

}  // namespace ios
