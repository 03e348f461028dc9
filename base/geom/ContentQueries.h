#pragma once

#include <cstdint>

namespace lumio {

// What the geometry code asks of the content whose movie or script requested an operation. The
// player implements these; with no player, or through the default implementations, the answers are
// those of content without a player: before version 8, with the current compatibility behaviour.

// The content version: version 8 and later get float 2D matrices.
class ContentVersionQuery {
public:
    virtual ~ContentVersionQuery() = default;
    [[nodiscard]] virtual bool isLmv8OrLater() const { return false; }
};

// True when a player is given and its content is of version 8 or later.
[[nodiscard]] inline bool isLmv8OrLater(const ContentVersionQuery* player) {
    return player != nullptr && player->isLmv8OrLater();
}

// The compatibility switches of the running code that the geometry natives test, and the
// package-level fix query of the engine API. The switch word is the VM's 24-bit record of the
// running code: its 16-bit flags, then its second byte of switches from bit 16.
class ContentCompatibility {
public:
    // Bits of the compatibility switch word.
    static constexpr uint32_t kCurrentDeterminant = 0x02;      // full cofactor 4x4 determinant
    static constexpr uint32_t kNormalizeRotationAxis = 0x20;   // Matrix3D rotations normalise the axis
    // The switch that answers the fix query for kAngleBetweenClampFix: bit 1 of the first byte, the
    // same switch that selects the full determinant.
    static constexpr uint32_t kAngleBetweenClampBit = 0x02;
    // The fix number whose query says whether Vector3D.angleBetween clamps its cosine.
    static constexpr uint32_t kAngleBetweenClampFix = 3109405;
    // The switch word of current content: every switch on.
    static constexpr uint32_t kCurrentFlags = 0x00FFFFFF;

    virtual ~ContentCompatibility() = default;
    [[nodiscard]] virtual uint32_t compatibilityFlags() const { return kCurrentFlags; }

    [[nodiscard]] bool has(uint32_t bit) const { return (compatibilityFlags() & bit) != 0; }

    // The package-level fix query: one switch bit for the fix numbers the engine knows, false for
    // every other number.
    [[nodiscard]] bool hasFix(uint32_t fixNumber) const {
        return fixNumber == kAngleBetweenClampFix && has(kAngleBetweenClampBit);
    }
};

}  // namespace lumio
