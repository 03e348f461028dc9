#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace lumio {

// The layout of VORE shader bytecode: a 7-byte header, then 24-byte tokens, every multi-byte field
// little-endian. Readers here never run past the bytes they are given.
namespace vore {
inline constexpr uint8_t kMagic = 0xA0;
inline constexpr uint8_t kTypeMarker = 0xA1;
inline constexpr std::size_t kHeaderSize = 7;
inline constexpr std::size_t kTokenSize = 24;
// A program must hold at least one whole token.
inline constexpr std::size_t kMinimumSize = kHeaderSize + kTokenSize;
inline constexpr uint32_t kHighestVersion = 4;
inline constexpr uint8_t kIdentitySwizzle = 0xE4;
inline constexpr uint8_t kIndirectBit = 0x80;

// A little-endian 32-bit field at `bytes`.
[[nodiscard]] constexpr uint32_t readU32LE(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) | (uint32_t{bytes[3]} << 24);
}
// The register types with a reserved bit set: bit 4 is allowed in internal programs only.
[[nodiscard]] constexpr uint8_t reservedTypeMask(bool internal) { return internal ? 0xE0 : 0xF0; }
}  // namespace vore

enum class VoreProgramType : uint8_t { Vertex = 0, Fragment = 1 };

enum class VoreUse : uint8_t { None, Read, Scalar, Read3, Read4, Direct, Sampler };

namespace VoreRule {
enum : uint32_t {
    TwoSource = 1u << 0,
    NoDestination = 1u << 1,
    FragmentOnly = 1u << 2,
    VertexOnly = 1u << 3,
    NeedsRow2 = 1u << 4,
    OpensBlock = 1u << 5,
    ElseBlock = 1u << 6,
    ClosesBlock = 1u << 7,
    MaskXyz = 1u << 8,
    MatrixSource = 1u << 9,
    NotImplemented = 1u << 10,
    NeedsVersion4 = 1u << 11,
    Texture = 1u << 12,
};
}  // namespace VoreRule

enum class VoreOpcode : uint32_t {
#define VORE_OPCODE(code, identifier, mnemonic, use1, use2, rules) identifier = code,
#include "render/stage3d/VoreOpcodes.def"
};

struct VoreOpcodeInfo {
    const char* mnemonic;
    VoreUse source1;
    VoreUse source2;
    uint32_t rules;

    [[nodiscard]] bool has(uint32_t rule) const { return (rules & rule) != 0; }
};

inline constexpr std::array<VoreOpcodeInfo, 47> kVoreOpcodes = {{
#define VORE_OPCODE(code, identifier, mnemonic, use1, use2, rules) \
    {mnemonic, VoreUse::use1, VoreUse::use2, [] { using namespace VoreRule; return uint32_t{rules}; }()},
#include "render/stage3d/VoreOpcodes.def"
}};
inline constexpr uint32_t kVoreOpcodeCount = static_cast<uint32_t>(kVoreOpcodes.size());
static_assert(static_cast<uint32_t>(VoreOpcode::Tld) + 1 == kVoreOpcodeCount);

// Register types of operands; every other value is unknown.
enum class VoreRegister : uint8_t {
    Attribute = 0,
    Constant = 1,
    Temporary = 2,
    Output = 3,
    Varying = 4,
    Sampler = 5,
    DepthOutput = 6,
    InstanceId = 7,
    LiteralConstant = 17,
    InternalTemporary = 18,
    InlineTemporary = 19,
    IndexRegister = 22,
};

// The register limits of one profile row.
struct VoreLimits {
    uint16_t attributes;
    uint16_t vertexConstants;
    uint16_t fragmentConstants;
    uint16_t temporaries;
    uint16_t varyings;
    uint16_t fragmentSamplers;
    uint16_t fragmentOutputs;
    uint16_t depthOutputs;
    uint32_t tokens;
    int32_t ifNesting;
    uint16_t vertexSamplers;
};

inline constexpr std::array<VoreLimits, 6> kVoreLimitRows = {{
    {8, 128, 28, 7, 8, 8, 1, 0, 200, 0, 0},
    {8, 128, 28, 8, 8, 8, 1, 0, 200, 0, 0},
    {8, 250, 64, 26, 8, 8, 1, 0, 1024, 4, 0},
    {8, 250, 64, 26, 10, 16, 4, 1, 1024, 4, 0},
    {16, 250, 200, 26, 10, 16, 4, 1, 2048, 4, 0},
    {16, 250, 200, 26, 10, 16, 4, 1, 2048, 4, 4},
}};

// The limits row for a program version under a profile level (0 baselineConstrained to 5 enhanced).
[[nodiscard]] constexpr uint32_t voreLimitsRow(uint32_t version, uint32_t level) {
    if (version == 1) return level == 0 ? 0 : 1;
    if (version == 2) return level < 3 ? level : 3;
    return level < 5 ? level : 5;
}

// A destination operand (4 bytes) as read from a token.
struct VoreDestination {
    uint16_t number;
    uint8_t mask;
    uint8_t type;
};

// A source operand (8 bytes) as read from a token.
struct VoreSource {
    uint16_t number;
    uint8_t indirectOffset;
    uint8_t swizzle;
    uint8_t type;
    uint8_t indexType;
    uint8_t indexSelect;
    uint8_t flags;  // bit 7: indirect read

    [[nodiscard]] bool indirect() const { return (flags & vore::kIndirectBit) != 0; }
};

// A sampler operand: the same 8 bytes read as one 64-bit value.
struct VoreSampler {
    uint64_t bits;

    [[nodiscard]] uint16_t number() const { return static_cast<uint16_t>(bits); }
    [[nodiscard]] int8_t lodBias() const { return static_cast<int8_t>(bits >> 16); }
    // 5 when the sampler is declared by a program, 0 when not.
    [[nodiscard]] uint32_t registerType() const { return static_cast<uint32_t>(bits >> 32) & 0xFF; }
    [[nodiscard]] bool declared() const { return registerType() == 5; }
    [[nodiscard]] uint32_t field(uint32_t shift) const { return static_cast<uint32_t>(bits >> shift) & 0xF; }
    [[nodiscard]] uint32_t format() const { return field(40); }
    [[nodiscard]] uint32_t dimension() const { return field(44); }
    [[nodiscard]] uint32_t special() const { return field(48); }
    [[nodiscard]] uint32_t wrap() const { return field(52); }
    [[nodiscard]] uint32_t mipFilter() const { return field(56); }
    [[nodiscard]] uint32_t filter() const { return field(60); }
};
inline constexpr uint64_t kVoreSamplerSpecialMask = uint64_t{0xF} << 48;

// One token decoded from the 24 bytes at `bytes`.
struct VoreToken {
    uint32_t opcode;
    VoreDestination destination;
    VoreSource sources[2];
    uint64_t sourceBits[2];  // the raw 8 bytes of each source, for comparisons and samplers

    [[nodiscard]] static VoreToken read(const uint8_t* bytes);
    [[nodiscard]] uint32_t destinationBits() const {
        return destination.number | (uint32_t{destination.mask} << 16) | (uint32_t{destination.type} << 24);
    }
};

// The swizzle byte that selects `component` (0 to 3) in all four fields.
[[nodiscard]] uint8_t replicateComponent(uint32_t component);
// True for the swizzles a native shader takes as they are: xxxx, yyyy, zzzz, wwww, xyzw, wzyx,
// yzxw, zxyw, xxww.
[[nodiscard]] bool isNativeSwizzle(uint8_t swizzle);
// A native swizzle that agrees with `swizzle` in the components `mask` selects, else `swizzle`.
[[nodiscard]] uint8_t nativeSwizzleFor(uint8_t mask, uint8_t swizzle);
// The set of components a swizzle selects, as a 4-bit mask.
[[nodiscard]] uint8_t swizzleComponents(uint8_t swizzle);

}  // namespace lumio
