#pragma once

// Shared helpers of the VORE lowering, translation and budget tests: programs assembled and
// validated, their usage, and a compact text of lowered tokens.
#include "render/stage3d/VoreUsage.h"
#include "render/stage3d/VoreValidator.h"
#include "tests/render/stage3d/Stage3DTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumio::stage3dtest {

// A program that assembled and passed validation, with its usage.
struct ValidProgram {
    std::vector<uint8_t> bytes;
    VoreUsage usage;
};

// Validates bytes (at the highest profile level, or `level`) and collects their usage; a refusal
// fails the test.
inline ValidProgram validBytes(const char* mode, std::vector<uint8_t> bytes, const std::string& source, uint32_t level = 5) {
    ValidProgram program;
    program.bytes = std::move(bytes);
    VoreErrorSink sink;
    RecordingErrorTarget toplevel;
    EXPECT_TRUE(validateVoreProgram(program.bytes.data(), program.bytes.size(), false, level, sink, &toplevel, mode))
        << (toplevel.raised.empty() ? std::string("refused") : toplevel.raised.front().message) << "\n" << source;
    collectVoreUsage(program.bytes.data(), program.bytes.size(), program.usage);
    return program;
}

// Assembles and validates (at the highest profile level, or `level`); failures fail the test.
inline ValidProgram validProgram(const char* mode, const std::string& source, uint32_t version = 1, uint32_t level = 5) {
    return validBytes(mode, assembleOrFail(mode, source, version), source, level);
}

// One token as text: "mnemonic destination, source, source" with register kinds a (attribute),
// c (constant), t (temporary), o (output), v (varying), s (sampler), d (depth), i (instance id),
// l (literal row), n (internal temporary), x (index register); masks and swizzles as letters,
// identity swizzles and full masks left out; an indirect read as c[index+offset].
inline std::string voreTokenText(const uint8_t* token) {
    const auto u32 = [](const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24; };
    const auto kind = [](uint32_t type) -> std::string {
        switch (type) {
        case 0: return "a";
        case 1: return "c";
        case 2: return "t";
        case 3: return "o";
        case 4: return "v";
        case 5: return "s";
        case 6: return "d";
        case 7: return "i";
        case 17: return "l";
        case 18: return "n";
        case 22: return "x";
        default: return "?" + std::to_string(type);
        }
    };
    static constexpr char kLetters[] = "xyzw";
    const uint32_t opcode = u32(token);
    std::string text = opcode < kVoreOpcodeCount ? kVoreOpcodes[opcode].mnemonic : "bad";
    const uint32_t destination = u32(token + 4);
    const uint32_t mask = (destination >> 16) & 0xF;
    const bool hasDestination = !(opcode < kVoreOpcodeCount && kVoreOpcodes[opcode].has(VoreRule::NoDestination));
    std::vector<std::string> operands;
    if (hasDestination) {
        std::string d = kind(destination >> 24) + std::to_string(destination & 0xFFFF);
        if (mask != 15) {
            d += ".";
            for (uint32_t c = 0; c < 4; ++c) {
                if ((mask >> c) & 1) d += kLetters[c];
            }
        }
        operands.push_back(d);
    }
    for (int s = 0; s < 2; ++s) {
        const uint8_t* o = token + 8 + 8 * s;
        if (opcode >= kVoreOpcodeCount || (s == 0 ? kVoreOpcodes[opcode].source1 : kVoreOpcodes[opcode].source2) == VoreUse::None) continue;
        const uint32_t type = o[4];
        const uint32_t number = o[0] | (o[1] << 8);
        if (type == 5) {
            operands.push_back("s" + std::to_string(number));
            continue;
        }
        std::string text2;
        if ((o[7] & 0x80) != 0) {
            text2 = kind(type) + "[" + kind(o[5]) + std::to_string(number) + "." + kLetters[o[6] & 3] + "+" + std::to_string(o[2]) + "]";
        } else {
            text2 = kind(type) + std::to_string(number);
        }
        if (o[3] != 0xE4) {
            text2 += ".";
            for (uint32_t c = 0; c < 4; ++c) text2 += kLetters[(o[3] >> (2 * c)) & 3];
        }
        operands.push_back(text2);
    }
    for (std::size_t i = 0; i < operands.size(); ++i) text += (i == 0 ? " " : ", ") + operands[i];
    return text;
}

// Every token of a program as text, one per line.
inline std::string voreProgramText(const std::vector<uint8_t>& bytes) {
    std::string text;
    for (std::size_t at = 7; at + 24 <= bytes.size(); at += 24) text += voreTokenText(bytes.data() + at) + "\n";
    return text;
}

}  // namespace lumio::stage3dtest
