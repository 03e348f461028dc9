/*
 * Steps through a program's 24-byte tokens and applies each to register arrays that the caller
 * fills before the run and reads after it. The conditional opcodes are settled in run; the rest go
 * to execute, which decodes operands with read, computes four floats and stores them with write.
 * Nothing is reset between runs, so registers, discarded and sawNonFinite carry over on a reused
 * machine. A program that samples needs the sample callback set first.
 */
#pragma once

// A CPU interpreter of VORE programs for the tests: the meaning of each opcode as the bytecode
// defines it, written apart from the lowering and the GLSL translation, so that both can be
// compared against it. It runs user and internal programs (literal rows, internal temporaries, the
// index register), one vertex or one fragment at a time.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace lumio::stage3dtest {

using ReferenceVec4 = std::array<float, 4>;

struct VoreReferenceMachine {
    std::array<ReferenceVec4, 16> attributes{};
    std::array<ReferenceVec4, 250> constants{};
    std::array<ReferenceVec4, 26> temporaries{};
    std::array<ReferenceVec4, 10> varyings{};
    std::array<ReferenceVec4, 4> outputs{};
    std::array<ReferenceVec4, 32> internals{};
    ReferenceVec4 indexRegister{};
    float depth = 0.0f;
    float instanceId = 0.0f;
    bool discarded = false;
    bool sawNonFinite = false;  // some written value was infinite or not a number
    // Samples sampler `number` at `coordinates` (the sampler operand's 64 bits given too).
    std::function<ReferenceVec4(uint32_t number, const ReferenceVec4& coordinates, uint64_t sampler)> sample;

    // Runs every whole token; false on an opcode the machine does not know.
    bool run(const std::vector<uint8_t>& program) {
        // One open conditional: whether the code around it was running, and how its test came out.
        // The else branch needs both.
        struct Block {
            bool outerActive;
            bool condition;
        };
        std::vector<Block> blocks;
        bool active = true;
        // Tokens start after 7 header bytes, and a tail shorter than 24 bytes is ignored: a
        // program of 60 bytes has tokens at 7 and 31, and its last 5 bytes are not read.
        for (std::size_t at = 7; at + 24 <= program.size(); at += 24) {
            const uint8_t* token = program.data() + at;
            const uint32_t opcode = u32(token);
            const uint32_t destination = u32(token + 4);
            const uint64_t source1 = u64(token + 8);
            const uint64_t source2 = u64(token + 16);
            // Tests compare the first component after the swizzle. They are evaluated and pushed
            // even inside a skipped branch, so that each later 32 or 33 finds its own block.
            if (opcode >= 28 && opcode <= 31) {
                const float a = read(source1)[0];
                const float b = read(source2)[0];
                const bool condition = opcode == 28 ? a == b : opcode == 29 ? a != b : opcode == 30 ? a >= b : a < b;
                blocks.push_back({active, condition});
                active = active && condition;
                continue;
            }
            if (opcode == 32) {
                if (blocks.empty()) return false;
                // Inside a skipped outer block outerActive is false, so the else branch stays
                // skipped too; merely negating active would run it.
                active = blocks.back().outerActive && !blocks.back().condition;
                continue;
            }
            if (opcode == 33) {
                if (blocks.empty()) return false;
                active = blocks.back().outerActive;
                blocks.pop_back();
                continue;
            }
            // Skipped tokens are not looked at further, so an unknown opcode in a branch not taken
            // does not fail the run.
            if (!active) continue;
            if (!execute(opcode, destination, source1, source2)) return false;
        }
        return true;
    }

private:
    static uint32_t u32(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24; }
    static uint64_t u64(const uint8_t* p) { return uint64_t{u32(p)} | uint64_t{u32(p + 4)} << 32; }

    static constexpr float kLiteralRows[4][4] = {
        {0.0f, 1.0f, 0.0f, 0.0f},
        {-1.5500992e-6f, -2.1701389e-5f, 2.6041667e-3f, 2.6041668e-4f},
        {-0.020833334f, -0.125f, 1.0f, 0.5f},
        {0.15915494f, 0.5f, 6.2831855f, -3.1415927f},
    };

    // The bounds repeat the array sizes above and must change with them. Null means that no stored
    // register answers to the pair: registerValue handles types 7 and 17 before asking and reads
    // other nulls as zeros, and write drops the value.
    ReferenceVec4* registerOf(uint32_t type, uint32_t number) {
        switch (type) {
        case 0: return number < 16 ? &attributes[number] : nullptr;
        case 1: return number < 250 ? &constants[number] : nullptr;
        case 2: return number < 26 ? &temporaries[number] : nullptr;
        case 3: return number < 4 ? &outputs[number] : nullptr;
        case 4: return number < 10 ? &varyings[number] : nullptr;
        case 18:
        case 19: return number < 32 ? &internals[number] : nullptr;
        case 22: return &indexRegister;
        default: return nullptr;
        }
    }

    ReferenceVec4 registerValue(uint32_t type, uint32_t number) {
        // Only the low two bits pick the row, so number 5 reads row 1.
        if (type == 17) return {kLiteralRows[number & 3][0], kLiteralRows[number & 3][1], kLiteralRows[number & 3][2], kLiteralRows[number & 3][3]};
        if (type == 7) return {instanceId, instanceId, instanceId, instanceId};
        const ReferenceVec4* value = registerOf(type, number);
        return value != nullptr ? *value : ReferenceVec4{};
    }

    // A source operand: an indirect read adds the index component to the offset and stays inside
    // the constant registers.
    ReferenceVec4 read(uint64_t source, uint32_t row = 0) {
        // From bit 0 up: 16 bits of number, then 8 each of offset, swizzle and type. An indirect
        // operand also has the index register's type at bit 40, its component at bit 48 and the
        // flag in bit 63.
        const auto number = static_cast<uint32_t>(source & 0xFFFF);
        const auto offset = static_cast<uint32_t>((source >> 16) & 0xFF);
        const auto swizzle = static_cast<uint32_t>((source >> 24) & 0xFF);
        const auto type = static_cast<uint32_t>((source >> 32) & 0xFF);
        ReferenceVec4 value;
        if (((source >> 56) & 0x80) != 0) {
            // Here number names the index register, and the operand's own type is not used. The
            // index is cut toward zero before the sum is clamped: index 2.7, offset 3 and row 1
            // give constant 6, while index -1.5 with offset and row 0 gives constant 0.
            const float index = registerValue(static_cast<uint32_t>((source >> 40) & 0xFF), number)[(source >> 48) & 3];
            const int64_t reg = std::clamp<int64_t>(static_cast<int64_t>(std::trunc(index)) + offset + row, 0, 249);
            value = constants[static_cast<std::size_t>(reg)];
        } else {
            value = registerValue(type, number + row);
        }
        ReferenceVec4 swizzled;
        // Two bits per component, lowest first: 0xE4 keeps the order, 0x00 repeats the first
        // component in all four.
        for (uint32_t c = 0; c < 4; ++c) swizzled[c] = value[(swizzle >> (2 * c)) & 3];
        return swizzled;
    }

    // The number is in the low 16 bits, the write mask in bits 16 to 19 and the type in the top
    // byte. Components outside the mask are not checked for being finite, and in a register they
    // keep their old value.
    void write(uint32_t destination, const ReferenceVec4& value) {
        const uint32_t number = destination & 0xFFFF;
        const uint32_t mask = (destination >> 16) & 0xF;
        const uint32_t type = destination >> 24;
        for (uint32_t c = 0; c < 4; ++c) {
            if (((mask >> c) & 1) && !std::isfinite(value[c])) sawNonFinite = true;
        }
        // Depth is one float, taken from the first component whatever the mask says.
        if (type == 6) {
            depth = value[0];
            return;
        }
        ReferenceVec4* target = registerOf(type, number);
        if (target == nullptr) return;
        for (uint32_t c = 0; c < 4; ++c) {
            if ((mask >> c) & 1) (*target)[c] = value[c];
        }
    }

    template <typename F>
    static ReferenceVec4 each(const ReferenceVec4& a, const ReferenceVec4& b, F f) {
        return {f(a[0], b[0]), f(a[1], b[1]), f(a[2], b[2]), f(a[3], b[3])};
    }
    static float dot(const ReferenceVec4& a, const ReferenceVec4& b, uint32_t n) {
        float sum = 0.0f;
        for (uint32_t c = 0; c < n; ++c) sum += a[c] * b[c];
        return sum;
    }
    static ReferenceVec4 splat(float v) { return {v, v, v, v}; }

    // Operands are read into copies and the result is written last, so one register can be both
    // source and destination.
    bool execute(uint32_t opcode, uint32_t destination, uint64_t source1, uint64_t source2) {
        const ReferenceVec4 a = read(source1);
        const bool sampler2 = ((source2 >> 32) & 0xFF) == 5;
        const ReferenceVec4 b = sampler2 ? ReferenceVec4{} : read(source2);
        ReferenceVec4 r{};
        switch (opcode) {
        case 0: r = a; break;
        case 1: r = each(a, b, [](float x, float y) { return x + y; }); break;
        case 2: r = each(a, b, [](float x, float y) { return x - y; }); break;
        case 3: r = each(a, b, [](float x, float y) { return x * y; }); break;
        case 4: r = each(a, b, [](float x, float y) { return x / y; }); break;
        case 5: r = each(a, a, [](float x, float) { return 1.0f / x; }); break;
        case 6: r = each(a, b, [](float x, float y) { return std::min(x, y); }); break;
        case 7: r = each(a, b, [](float x, float y) { return std::max(x, y); }); break;
        case 8: r = each(a, a, [](float x, float) { return x - std::floor(x); }); break;
        case 9: r = each(a, a, [](float x, float) { return std::sqrt(std::fabs(x)); }); break;
        case 10: r = each(a, a, [](float x, float) { return 1.0f / std::sqrt(std::fabs(x)); }); break;
        case 11: r = each(a, b, [](float x, float y) { return std::pow(std::fabs(x), y); }); break;
        case 12: r = each(a, a, [](float x, float) { return std::log2(std::fabs(x)); }); break;
        case 13: r = each(a, a, [](float x, float) { return std::exp2(x); }); break;
        case 14: {
            // Only three components count. A zero vector divides 0 by 0, and the NaN sets
            // sawNonFinite if the mask lets it through.
            const float length = std::sqrt(dot(a, a, 3));
            r = {a[0] / length, a[1] / length, a[2] / length, 0.0f};
            break;
        }
        case 15: r = each(a, a, [](float x, float) { return std::sin(x); }); break;
        case 16: r = each(a, a, [](float x, float) { return std::cos(x); }); break;
        case 17: r = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0], 0.0f}; break;
        case 18: r = splat(dot(a, b, 3)); break;
        case 19: r = splat(dot(a, b, 4)); break;
        case 20: r = each(a, a, [](float x, float) { return std::fabs(x); }); break;
        case 21: r = each(a, a, [](float x, float) { return -x; }); break;
        case 22: r = each(a, a, [](float x, float) { return std::clamp(x, 0.0f, 1.0f); }); break;
        case 23:
        case 24:
        case 25: {
            // Rows by columns, 23 is 3x3, 24 is 4x4 and 25 is 3x4. Each further row comes from the
            // next register of source2 under the same swizzle, and r[3] stays 0 when there are
            // three rows.
            const uint32_t rows = opcode == 24 ? 4 : 3;
            const uint32_t columns = opcode == 23 ? 3 : 4;
            for (uint32_t row = 0; row < rows; ++row) r[row] = dot(a, read(source2, row), columns);
            break;
        }
        case 26:
        case 27: r = splat(0.0f); break;  // the inputs of the tests are constant across a primitive
        case 39:
            // The test is strict, so 0 does not discard. Only the flag is set: nothing is written,
            // and the tokens after this one still run.
            if (a[0] < 0.0f) discarded = true;
            return true;
        case 40:
        case 46:
            // Without a callback the run fails here; calling an empty std::function would throw.
            if (!sample) return false;
            r = sample(static_cast<uint32_t>(source2 & 0xFFFF), a, source2);
            break;
        case 41: r = each(a, b, [](float x, float y) { return x >= y ? 1.0f : 0.0f; }); break;
        case 42: r = each(a, b, [](float x, float y) { return x < y ? 1.0f : 0.0f; }); break;
        case 44: r = each(a, b, [](float x, float y) { return x == y ? 1.0f : 0.0f; }); break;
        case 45: r = each(a, b, [](float x, float y) { return x != y ? 1.0f : 0.0f; }); break;
        default: return false;
        }
        write(destination, r);
        return true;
    }
};

}  // namespace lumio::stage3dtest
