#pragma once

#include <cstdint>
#include <string_view>

namespace lumio::voreasm {

// The register names of VORE assembly, shared by the assembler and the disassembler.
namespace RegisterFlag {
enum : uint32_t { Write = 1, Read = 2, Fragment = 32, Vertex = 64 };
}  // namespace RegisterFlag

struct RegisterName {
    std::string_view name;
    std::string_view longName;
    uint8_t code;  // the operand's register type
    uint32_t rangeVersion1;
    uint32_t rangeLater;
    uint32_t flags;
};

// Aliases point at an entry by name; their text differs from it.
struct RegisterAlias {
    std::string_view alias;
    std::string_view target;
};

inline constexpr RegisterName kRegisterNames[] = {
    {"va", "vertex attribute", 0, 7, 7, RegisterFlag::Vertex | RegisterFlag::Read},
    {"vc", "vertex constant", 1, 127, 250, RegisterFlag::Vertex | RegisterFlag::Read},
    {"vt", "vertex temporary", 2, 7, 27, RegisterFlag::Vertex | RegisterFlag::Write | RegisterFlag::Read},
    {"vo", "vertex output", 3, 0, 0, RegisterFlag::Vertex | RegisterFlag::Write},
    {"vi", "varying", 4, 7, 11, RegisterFlag::Vertex | RegisterFlag::Fragment | RegisterFlag::Write | RegisterFlag::Read},
    {"fc", "fragment constant", 1, 27, 63, RegisterFlag::Fragment | RegisterFlag::Read},
    {"ft", "fragment temporary", 2, 7, 27, RegisterFlag::Fragment | RegisterFlag::Write | RegisterFlag::Read},
    {"fs", "texture sampler", 5, 7, 7, RegisterFlag::Fragment | RegisterFlag::Read},
    {"fo", "fragment output", 3, 0, 3, RegisterFlag::Fragment | RegisterFlag::Write},
    {"fd", "fragment depth output", 6, 4294967295u, 0, RegisterFlag::Fragment | RegisterFlag::Write},
};

inline constexpr RegisterAlias kRegisterAliases[] = {
    {"op", "vo"}, {"i", "vi"}, {"v", "vi"}, {"oc", "fo"}, {"od", "fd"}, {"fi", "vi"},
};

// The sampler options: each puts a value into the 4-bit field at its bit position of the sampler
// word (the upper half of a sampler operand).
struct SamplerOption {
    std::string_view name;
    uint32_t shift;
    uint32_t value;
};

inline constexpr uint32_t kSamplerFormatShift = 8;
inline constexpr uint32_t kSamplerDimensionShift = 12;
inline constexpr uint32_t kSamplerSpecialShift = 16;
inline constexpr uint32_t kSamplerWrapShift = 20;
inline constexpr uint32_t kSamplerMipmapShift = 24;
inline constexpr uint32_t kSamplerFilterShift = 28;

// Where several names give one value, the first is the one the disassembler writes.
inline constexpr SamplerOption kSamplerOptions[] = {
    {"rgba", kSamplerFormatShift, 0},       {"dxt1", kSamplerFormatShift, 1},
    {"dxt5", kSamplerFormatShift, 2},       {"video", kSamplerFormatShift, 3},
    {"2d", kSamplerDimensionShift, 0},      {"3d", kSamplerDimensionShift, 2},
    {"cube", kSamplerDimensionShift, 1},    {"mipnearest", kSamplerMipmapShift, 1},
    {"miplinear", kSamplerMipmapShift, 2},  {"mipnone", kSamplerMipmapShift, 0},
    {"nomip", kSamplerMipmapShift, 0},      {"nearest", kSamplerFilterShift, 0},
    {"linear", kSamplerFilterShift, 1},     {"centroid", kSamplerSpecialShift, 1},
    {"single", kSamplerSpecialShift, 2},    {"ignoresampler", kSamplerSpecialShift, 4},
    {"repeat", kSamplerWrapShift, 1},       {"wrap", kSamplerWrapShift, 1},
    {"clamp", kSamplerWrapShift, 0},
};

}  // namespace lumio::voreasm
