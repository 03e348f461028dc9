#pragma once

#include "render/stage3d/VoreErrorSink.h"
#include "render/stage3d/VoreProgram.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace lumio {

// What a validated program uses: the summary the translator, the native-shader limits, the GL
// program and the draw-time checks read. Plain data, copied by value. Masks are 4 bits per register
// (bit 0 x to bit 3 w). Varying masks are the components written (vertex) or read (fragment).
struct VoreUsage {
    struct ConstantRange {
        uint16_t first;
        uint16_t count;
    };

    uint8_t programType = 0;
    uint32_t version = 0;
    uint32_t tokenCount = 0;
    uint32_t varyingCount = 0;
    std::array<uint64_t, 16> textureSamplers{};  // the sampler operand of the last tex per sampler
    std::array<uint64_t, 4> vertexSamplers{};    // the sampler operand of the last tld per sampler
    std::array<uint8_t, 16> attributes{};
    std::array<uint8_t, 10> varyings{};
    std::array<uint8_t, 10> conditionalVaryings{};  // varyings written inside conditionals
    std::array<uint8_t, 250> constants{};
    std::array<uint8_t, 4> outputs{};
    std::array<uint8_t, 26> temporaries{};
    uint8_t depthOutput = 0;
    std::array<uint8_t, 4> literalConstants{};
    std::array<uint8_t, 4> internalTemporaries{};
    uint8_t indexRegister = 0;
    bool indirect = false;
    bool trigonometry = false;
    bool kilOrSet = false;
    bool derivatives = false;
    bool instanceIdRead = false;
    uint32_t textureCount = 0;
    uint32_t kilCount = 0;
    uint32_t constantRangeCount = 0;
    std::array<ConstantRange, 8> constantRanges{};

    // Whether sampler slot `number` is used by a tex of the program.
    [[nodiscard]] bool usesSampler(std::size_t number) const {
        return number < textureSamplers.size() && ((textureSamplers[number] >> 32) & 0xFF) == 5;
    }
};

// Summarises a program that passed validation. Never reads past `length`.
void collectVoreUsage(const uint8_t* bytes, std::size_t length, VoreUsage& usage);
// Marks what one source operand reads, over `registers` consecutive registers.
void markVoreSourceUsage(uint64_t operand, VoreUsage& usage, uint32_t registers);
// Checks that a vertex and a fragment program fit together (fragment usage first).
[[nodiscard]] bool checkVoreLinkage(const VoreUsage& fragment, const VoreUsage& vertex, VoreErrorSink& sink,
                                    Stage3DErrorTarget* toplevel);
// The highest attribute register the program leaves unused, -1 when it uses all 16.
[[nodiscard]] int32_t highestFreeAttribute(const VoreUsage& usage);

}  // namespace lumio
