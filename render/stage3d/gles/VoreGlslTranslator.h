#pragma once

#include "render/stage3d/VoreUsage.h"

#include <cstddef>
#include <cstdint>

namespace lumio {

class ShaderSource;

// The two kinds of GLSL text: ES 1.00 (style 2) and ES 3.00 (style 3, for programs of version 2
// and above; a version-1 program under style 3 gets ES 1.00 text without extension lines).
inline constexpr int32_t kGlslStyleEs100 = 2;
inline constexpr int32_t kGlslStyleEs300 = 3;

// What the translation needs of the GPU it writes for.
struct GlslTarget {
    const char* vendor = nullptr;    // GL_VENDOR, or none
    const char* renderer = nullptr;  // GL_RENDERER, or none
    bool alphaSplit = false;         // compressed textures keep their alpha in a second texture
    int32_t style = kGlslStyleEs100;
};

// Lowers a validated program and writes it into `builder`'s stage `slot` (0 vertex, 1 fragment) as
// declarations, body, attribute and sampler bindings; the builder adds main() and links. `usage`
// is the program's usage on entry and that of the lowered program on return. False when lowering
// fails; text already written stays in the builder.
[[nodiscard]] bool translateVoreToGlsl(ShaderSource& builder, int32_t slot, const uint8_t* bytes, std::size_t length,
                                       VoreUsage& usage, const GlslTarget& target);

// Whether a sampler operand reads its alpha from a second texture on the unit after its own: a read of
// the compressed-alpha format on a device that keeps that alpha apart.
[[nodiscard]] bool glslSamplerTakesAlphaUnit(uint64_t sampler, bool alphaSplit);
// The texture unit of sampler `slot` of a stage's samplers: its number plus one for every sampler
// below it that takes an alpha unit. The programs fix these units at link; the draw binds by them.
[[nodiscard]] uint32_t glslSamplerUnit(const uint64_t* samplers, uint32_t slot, bool alphaSplit);
// The units the `count` samplers need: one past the highest unit a declared sampler takes.
[[nodiscard]] uint32_t glslSamplerUnitsNeeded(const uint64_t* samplers, std::size_t count, bool alphaSplit);

// The translation as the display renderer asks for it: no GPU strings, no alpha split, ES 1.00.
[[nodiscard]] bool addVoreProgram(ShaderSource& builder, int32_t slot, const uint8_t* bytes, std::size_t length,
                                  VoreUsage& usage);

}  // namespace lumio
