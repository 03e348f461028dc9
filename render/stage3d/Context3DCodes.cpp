#include "render/stage3d/Context3DCodes.h"

namespace lumio {

uint32_t profileLevelOf(int32_t profile) {
    // baselineConstrained 0; baseline and baselineExtended 1; then one level per profile.
    static constexpr uint32_t kLevels[] = {0, 1, 1, 2, 3, 4, 5};
    if (profile < 0) return 0;
    if (profile > context3d::kProfileEnhanced) return 1;
    return kLevels[profile];
}

uint32_t vertexFormatBytes(uint32_t format) {
    switch (format) {
    case 16: return 4;   // float1
    case 32: return 8;   // float2
    case 48: return 12;  // float3
    case 64: return 16;  // float4
    case 65: return 4;   // bytes4
    default: return 0;
    }
}

const TextureFormatInfo& textureFormatInfo(uint32_t format) {
    // bytes per block, min profile, renderable, read format, block size, linear equivalent
    static constexpr TextureFormatInfo kFormats[kTextureFormatCount] = {
        {0, 0, false, 0, 0, 0},    // no format
        {4, 0, true, 0, 1, 1},     // bgra
        {8, 3, true, 0, 1, 2},     // rgbaHalfFloat
        {8, 2, true, 5, 1, 3},     // rgFloat
        {16, 2, true, 0, 1, 4},    // rgbaFloat
        {4, 2, true, 4, 1, 5},     // rFloat
        {8, 0, false, 1, 4, 6},    // compressed
        {4, 2, true, 5, 1, 7},     // rgHalfFloat
        {16, 0, false, 2, 4, 8},   // compressedAlpha
        {2, 0, true, 0, 1, 9},     // bgrPacked565
        {2, 0, true, 0, 1, 10},    // bgraPacked4444
        {4, 2, false, 0, 1, 1},    // bgraSRGB
        {8, 2, false, 1, 4, 6},    // compressedSRGB
        {16, 2, false, 2, 4, 8},   // compressedAlphaSRGB
        {16, 2, false, 6, 4, 14},  // compressedYCoCgAlpha
        {16, 2, false, 6, 4, 14},  // compressedYCoCgAlphaSRGB
    };
    return kFormats[format < kTextureFormatCount ? format : 0];
}

}  // namespace lumio
