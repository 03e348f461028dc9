#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/geom/ColorTransform.h"
#include "render/software/RPixel.h"

namespace lumio {

// The lookup form of a colour transform used while painting.
struct RColorTable {
    enum class Method : uint8_t {
        Direct = 0,        // every channel through its table
        Premultiplied = 1, // un-premultiply, look up, re-premultiply with the new alpha
        AlphaScale = 3,    // every channel scaled by the alpha multiplier
    };

    std::array<uint8_t, 256> red{}, green{}, blue{}, alpha{};
    Method method = Method::Direct;
    int16_t alphaMultiply = 256;

    // The table of a fill's transform, or null for a transform that changes nothing (for content of
    // version 7 or later an alpha-only transform with multiplier 256 counts as such).
    [[nodiscard]] static std::unique_ptr<RColorTable> build(const ColorTransform& transform, bool transparent,
                                                            int32_t contentVersion);
    // The table of a blend level: always un-premultiplying, and the alpha-scale form for every
    // alpha-only transform. Null for an identity transform.
    [[nodiscard]] static std::unique_ptr<RColorTable> buildForLevel(const ColorTransform& transform);

    void apply(RPixel* run, int32_t n) const;
};

// One channel table: (offset · 256 + i · multiplier) >> 8 clamped to 0..255.
void buildChannelTable(int32_t multiplier, int32_t offset, uint8_t* table);

}  // namespace lumio
