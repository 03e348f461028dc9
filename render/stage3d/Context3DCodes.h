#pragma once

#include "render/stage3d/VoreProgram.h"

#include <array>
#include <cstdint>

namespace lumio {

// The codes a Context3D keeps in its state. The script object converts the enumeration strings to
// these; the core compares them numerically.

// Context profiles: -1 is a disposed context; higher codes are richer devices.
namespace context3d {
inline constexpr int32_t kProfileDisposed = -1;
// A context made without a profile: its back end picks the device's best when it initializes.
inline constexpr int32_t kProfileAutomatic = -1;
inline constexpr int32_t kProfileBaselineConstrained = 0;
inline constexpr int32_t kProfileBaseline = 1;
inline constexpr int32_t kProfileBaselineExtended = 2;
inline constexpr int32_t kProfileStandardConstrained = 3;
inline constexpr int32_t kProfileStandard = 4;
inline constexpr int32_t kProfileStandardExtended = 5;
inline constexpr int32_t kProfileEnhanced = 6;

// Clear mask bits.
inline constexpr uint32_t kClearColor = 1;
inline constexpr uint32_t kClearDepth = 2;
inline constexpr uint32_t kClearStencil = 4;
inline constexpr uint32_t kClearAll = kClearColor | kClearDepth | kClearStencil;

// Triangle faces (culling and stencil).
inline constexpr uint32_t kFaceNone = 0;
inline constexpr uint32_t kFaceFront = 1;
inline constexpr uint32_t kFaceBack = 2;
inline constexpr uint32_t kFaceFrontAndBack = 3;

// Write mask bits: red, green, blue, alpha, then depth.
inline constexpr uint32_t kWriteDepth = 0x10;
inline constexpr uint32_t kWriteAll = 0x1F;

inline constexpr uint32_t kCompareLess = 2;
inline constexpr uint32_t kBlendOne = 1;
inline constexpr uint32_t kBlendZero = 0;

// Sampler word fields: the special flag that leaves wrap and filters to the state, and the filters.
inline constexpr uint32_t kSamplerIgnoreSettings = 4;
inline constexpr uint32_t kMipNone = 0;
inline constexpr uint32_t kFilterLinear = 1;
inline constexpr uint32_t kDimensionCube = 1;

// Slot counts.
inline constexpr uint32_t kSamplerCount = 16;
inline constexpr uint32_t kVertexSamplerCount = 4;
inline constexpr uint32_t kStreamCount = 16;
inline constexpr uint32_t kRenderToTextureSlots = 4;
inline constexpr uint32_t kVertexConstantRegisters = 250;
inline constexpr uint32_t kFragmentConstantRegisters = 200;
inline constexpr uint32_t kRenderTargetCacheSize = 16;
inline constexpr uint32_t kMaxDrawCalls = 32768;
inline constexpr uint32_t kKindCount = 9;
}  // namespace context3d

// The answer of each resource's `kind` operation; 0 and 3 are never made.
enum class ResourceKind : uint32_t {
    None = 0,
    Texture = 1,
    CubeTexture = 2,
    Program = 4,
    IndexBuffer = 5,
    VertexBuffer = 6,
    RectangleTexture = 7,
    VideoTexture = 8,
};

// The profile level of the VORE validator for a profile code (1 above the known codes).
[[nodiscard]] uint32_t profileLevelOf(int32_t profile);

// The bytes one element of a vertex stream format takes: 16 float1 .. 64 float4 and 65 bytes4;
// 0 for any other code.
[[nodiscard]] uint32_t vertexFormatBytes(uint32_t format);

// One row of the texture format table, indexed by the format code the textureFormat strings map to.
struct TextureFormatInfo {
    uint8_t bytesPerBlock;
    int8_t minProfile;
    bool renderable;
    uint8_t readFormat;  // the value a sampler word's read format must hold
    uint8_t blockSize;   // pixels per block side
    uint8_t linearFormat;
};
inline constexpr uint32_t kTextureFormatCount = 16;  // codes 0 (no format) to 15

// The row of `format`; codes outside the table answer the all-zero row of code 0.
[[nodiscard]] const TextureFormatInfo& textureFormatInfo(uint32_t format);
[[nodiscard]] inline bool isTextureFormat(uint32_t format) { return format >= 1 && format < kTextureFormatCount; }

// A sampler slot's settings, with the bit layout of the VORE sampler operand.
using SamplerWord = VoreSampler;

namespace samplerbits {
inline constexpr uint32_t kRegisterTypeShift = 32;
inline constexpr uint32_t kWrapShift = 52;
inline constexpr uint32_t kMipFilterShift = 56;
inline constexpr uint32_t kFilterShift = 60;
inline constexpr uint64_t kRegisterTypeMask = uint64_t{0xFF} << kRegisterTypeShift;
inline constexpr uint64_t kStateSettingsMask = uint64_t{0xFFF} << kWrapShift;  // wrap, mip filter, filter
}  // namespace samplerbits

}  // namespace lumio
