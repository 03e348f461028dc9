#pragma once

#include "render/stage3d/VoreProgram.h"

#include <array>
#include <cstdint>

namespace lumio {

namespace GlslTemplateFlag {
enum : uint32_t {
    Destination = 1u << 0,
    Source1 = 1u << 1,
    Source2 = 1u << 2,
    ScalarSources = 1u << 3,
    FullSwizzle = 1u << 5,
    MustLower = 1u << 14,
    Specialise = 1u << 15,
};
}  // namespace GlslTemplateFlag

// The GLSL text of one opcode: which operands it names and the text to fill.
struct GlslTemplate {
    uint32_t flags;
    const char* format;     // ES 1.00 text; nullptr where the opcode must be lowered first
    const char* formatEs3;  // ES 3.00 text (programs of version 2 and above), or nullptr: the same

    [[nodiscard]] bool has(uint32_t flag) const { return (flags & flag) != 0; }
    [[nodiscard]] const char* text(bool es3) const { return es3 && formatEs3 != nullptr ? formatEs3 : format; }
};

inline constexpr std::array<GlslTemplate, kVoreOpcodeCount> kGlslTemplates = {{
#define GLSL_TEMPLATE(identifier, flags, format, formatEs3) \
    {[] { using namespace GlslTemplateFlag; return uint32_t{flags}; }(), format, formatEs3},
#include "render/stage3d/gles/GlslTemplates.def"
}};

}  // namespace lumio
