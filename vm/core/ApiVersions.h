#pragma once

#include <cstdint>

namespace vexcore {

// API versions. A version index runs from 0 to 78; the core's series picks the column of the table
// that maps an index to the version number stored in a public namespace made for it. A namespace
// URI in a bytecode block may end with one marker unit whose value gives the index.
struct ApiVersions {
    static constexpr int32_t kIndexCount = 79;
    static constexpr int32_t kHighestVersion = 78;
    static constexpr char16_t kFirstMarker = 0xE294;
    static constexpr char16_t kLastMarker = 0xE2E2;

    // The version number for an index in a series (series 1 has its own column; every other series
    // uses the player's column 0). The caller keeps the index within 0..78.
    [[nodiscard]] static constexpr int32_t versionNumber(int32_t series, int32_t index) {
        constexpr int32_t kPlayerHead[10] = {0, 1, 3, 3, 4, 6, 6, 8, 8, 9};
        constexpr int32_t kSeries1Head[10] = {0, 78, 2, 78, 78, 5, 78, 7, 78, 78};
        if (index >= kHighestVersion) return kHighestVersion;
        if (series == 1) {
            if (index < 10) return kSeries1Head[index];
            return index % 2 == 0 ? index : kHighestVersion;
        }
        if (index < 10) return kPlayerHead[index];
        return index % 2 == 0 ? index + 1 : index;
    }

    [[nodiscard]] static constexpr bool isMarker(char16_t unit) { return unit >= kFirstMarker && unit <= kLastMarker; }
};

}  // namespace vexcore
