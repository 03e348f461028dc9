#include "api/display3D/Context3DEnumerations.h"

namespace lumio::context3dnames {

const native::EnumEntry kFillModes[] = {{"solid", 1}, {"wireframe", 2}, {nullptr, 0}};

// "rgba" is another name of "bytes4".
const native::EnumEntry kVertexStreamFormats[] = {{"float1", 16}, {"float2", 32}, {"float3", 48}, {"float4", 64},
                                                  {"bytes4", 65}, {"rgba", 65},   {nullptr, 0}};

const native::EnumEntry kProgramTypes[] = {{"vertex", 0}, {"fragment", 1}, {nullptr, 0}};

const native::EnumEntry kBufferUsages[] = {{"staticDraw", 0}, {"dynamicDraw", 1}, {nullptr, 0}};

const native::EnumEntry kTextureFormats[] = {
    {"bgra", 1},           {"rgbaHalfFloat", 2},        {"rgFloat", 3},         {"rgbaFloat", 4},
    {"rFloat", 5},         {"compressed", 6},           {"rgHalfFloat", 7},     {"compressedAlpha", 8},
    {"bgrPacked565", 9},   {"bgraPacked4444", 10},      {"bgraSRGB", 11},       {"compressedSRGB", 12},
    {"compressedAlphaSRGB", 13}, {"compressedYCoCgAlpha", 14}, {"compressedYCoCgAlphaSRGB", 15}, {nullptr, 0}};

const native::EnumEntry kTriangleFaces[] = {{"none", 0}, {"front", 1}, {"back", 2}, {"frontAndBack", 3}, {nullptr, 0}};

const native::EnumEntry kCompareModes[] = {{"always", 0},       {"never", 1},   {"less", 2},     {"lessEqual", 3},
                                           {"equal", 4},        {"greaterEqual", 5}, {"greater", 6}, {"notEqual", 7},
                                           {nullptr, 0}};

const native::EnumEntry kStencilActions[] = {{"keep", 0},         {"zero", 1},          {"incrementSaturate", 2},
                                             {"decrementSaturate", 3}, {"invert", 4},   {"incrementWrap", 5},
                                             {"decrementWrap", 6}, {"set", 7},          {nullptr, 0}};

const native::EnumEntry kWrapModes[] = {{"clamp", 0}, {"repeat", 1}, {"clamp_u_repeat_v", 2}, {"repeat_u_clamp_v", 3},
                                        {nullptr, 0}};

const native::EnumEntry kTextureFilters[] = {{"nearest", 0},       {"linear", 1},        {"anisotropic2x", 2},
                                             {"anisotropic4x", 3}, {"anisotropic8x", 4}, {"anisotropic16x", 5},
                                             {nullptr, 0}};

const native::EnumEntry kMipFilters[] = {{"mipnone", 0}, {"mipnearest", 1}, {"miplinear", 2}, {nullptr, 0}};

const native::EnumEntry kBlendFactors[] = {{"zero", 0},
                                           {"one", 1},
                                           {"sourceColor", 2},
                                           {"sourceAlpha", 3},
                                           {"oneMinusSourceAlpha", 4},
                                           {"oneMinusSourceColor", 5},
                                           {"destinationColor", 6},
                                           {"destinationAlpha", 7},
                                           {"oneMinusDestinationAlpha", 8},
                                           {"oneMinusDestinationColor", 9},
                                           {nullptr, 0}};

}  // namespace lumio::context3dnames
