// Pushes, stack operations, arithmetic and logic.

#include <cstdlib>

#include "text/fonts/truetype/TrueTypeInstructions.h"

namespace lumio::fonts::truetype {

namespace {

// Pushes count values of width bytes each from the code; room is checked before the data.
const uint8_t* pushFromCode(ExecContext& c, const uint8_t* data, int32_t count, int32_t width) {
    // Every handler here returns the address to continue from, and a failed check returns c.end in
    // place of it, a position with no code left to read.
    if (!stackRoom(c, count)) return c.end;
    // Comparing the remaining length avoids forming a pointer past the code: 255 words need 510
    // bytes, which may not be there.
    if (c.end - data < static_cast<std::ptrdiff_t>(count) * width) return failInstruction(c, kTTInlineData);
    for (int32_t i = 0; i < count; ++i, data += width) {
        // Bytes are zero-extended to 0..255, while words are big-endian and sign-extended, so 0xFF
        // 0xFE pushes -2.
        pushValue(c, width == 1 ? data[0] : static_cast<int16_t>((data[0] << 8) | data[1]));
    }
    return data;
}

// The slot CINDEX and MINDEX address: k slots below the slot that held k.
int32_t* indexedSlot(ExecContext& c) {
    if (!stackHas(c, 1)) return nullptr;
    const int32_t k = c.top[-1];
    // The depth counts k itself, so only depth - 1 values lie below it.
    if (k > stackDepth(c) - 1) {
        c.error = kTTStackUnderflow;
        return nullptr;
    }
    // With 10 20 30 2 on the stack, k is 2 and the position is 3 - 2 = 1, the slot holding 20. A k
    // of 0 gives the slot of k itself and a negative k one above it, which the range test then
    // confines to the stack block.
    const std::ptrdiff_t position = (c.top - 1 - c.global->stackBase) - static_cast<std::ptrdiff_t>(k);
    if (position < 0 || position >= c.global->stackLimit - c.global->stackBase) {
        c.error = kTTStackAddress;
        return nullptr;
    }
    return c.global->stackBase + position;
}

// Multiplies two 26.6 values, rounding to the nearest 1/64: 96 * 96 (1.5 squared) gives 9248 >> 6
// = 144, which is 2.25.
int32_t multiplyCoordinates(int32_t a, int32_t b) {
    // 46340 squared plus 32 still fits in 31 bits, so this range needs no wide arithmetic.
    if (a >= -46340 && a <= 46340 && b >= -46340 && b <= 46340) return (a * b + 32) >> 6;
    // Rounding works on the magnitude and the sign is put back afterwards, in unsigned arithmetic;
    // a product too large for 32 bits keeps its low 32 bits.
    const uint64_t magnitude = (static_cast<uint64_t>(std::llabs(a)) * static_cast<uint64_t>(std::llabs(b)) + 32) >> 6;
    const uint32_t low = static_cast<uint32_t>(magnitude);
    return static_cast<int32_t>((a < 0) != (b < 0) ? 0u - low : low);
}

// Divides two 26.6 values, truncating toward zero: 64 / -192 gives -21. The divisor must not be
// zero, which the caller checks.
int32_t divideCoordinates(int32_t dividend, int32_t divisor) {
    if (dividend >= -0x2000000 && dividend <= 0x2000000) return static_cast<int32_t>(int64_t{dividend} * 64 / divisor);
    const uint64_t numerator = static_cast<uint64_t>(std::llabs(dividend)) * 64;
    const uint64_t denominator = static_cast<uint64_t>(std::llabs(divisor));
    const bool negative = (dividend < 0) != (divisor < 0);
    // A quotient of 2^32 or more saturates by sign: 0x40000000 divided by 1 becomes INT32_MAX. The
    // test also ensures that the cast below loses no bits.
    if (numerator >= (denominator << 32)) return negative ? INT32_MIN : INT32_MAX;
    const uint32_t quotient = static_cast<uint32_t>(numerator / denominator);
    return static_cast<int32_t>(negative ? 0u - quotient : quotient);
}

}  // namespace

// The opcode carries the count: 0xB0 pushes one byte, 0xB7 eight.
const uint8_t* instructionPUSHB(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    return pushFromCode(c, next, opcode - 0xB0 + 1, 1);
}

const uint8_t* instructionPUSHW(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    return pushFromCode(c, next, opcode - 0xB8 + 1, 2);
}

const uint8_t* instructionNPUSHB(ExecContext& c, const uint8_t* next, uint8_t) {
    if (next >= c.end) return failInstruction(c, kTTInlineData);
    return pushFromCode(c, next + 1, *next, 1);
}

// The count byte counts words, not bytes, so a count of 3 takes seven bytes including itself.
const uint8_t* instructionNPUSHW(ExecContext& c, const uint8_t* next, uint8_t) {
    if (next >= c.end) return failInstruction(c, kTTInlineData);
    return pushFromCode(c, next + 1, *next, 2);
}

const uint8_t* instructionDUP(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 1) || !stackRoom(c, 1)) return c.end;
    pushValue(c, c.top[-1]);
    return next;
}

const uint8_t* instructionPOP(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 1)) return c.end;
    --c.top;
    return next;
}

const uint8_t* instructionCLEAR(ExecContext& c, const uint8_t* next, uint8_t) {
    c.top = c.global->stackBase;
    return next;
}

const uint8_t* instructionSWAP(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 2)) return c.end;
    const int32_t a = c.top[-1];
    c.top[-1] = c.top[-2];
    c.top[-2] = a;
    return next;
}

// The depth is taken before the push, so an empty stack yields 0.
const uint8_t* instructionDEPTH(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackRoom(c, 1)) return c.end;
    pushValue(c, stackDepth(c));
    return next;
}

// The copy overwrites k, so the depth stays the same: 10 20 30 2 becomes 10 20 30 20.
const uint8_t* instructionCINDEX(ExecContext& c, const uint8_t* next, uint8_t) {
    int32_t* slot = indexedSlot(c);
    if (!slot) return c.end;
    c.top[-1] = *slot;
    return next;
}

// Moves the value instead of copying it, so the depth falls by one: 10 20 30 2 becomes 10 30 20.
const uint8_t* instructionMINDEX(ExecContext& c, const uint8_t* next, uint8_t) {
    int32_t* slot = indexedSlot(c);
    if (!slot) return c.end;
    const int32_t value = *slot;
    // With k zero or negative there is no gap to close, and the value replaces k without a pop.
    if (slot >= c.top - 1) {
        c.top[-1] = value;
        return next;
    }
    // Close the gap and put the value on top in place of k.
    for (int32_t* p = slot; p < c.top - 2; ++p) p[0] = p[1];
    --c.top;
    c.top[-1] = value;
    return next;
}

// The third value comes to the top: 1 2 3 becomes 2 3 1.
const uint8_t* instructionROLL(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 3)) return c.end;
    const int32_t a = c.top[-3];
    c.top[-3] = c.top[-2];
    c.top[-2] = c.top[-1];
    c.top[-1] = a;
    return next;
}

// Opcodes up to 0x63 replace two operands with one result; the rest rewrite the top in place. The
// top is the right operand, so 0x61 computes b - a. Sums and negations go through uint32_t because
// signed overflow is undefined.
const uint8_t* instructionArithmetic(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    const bool binary = opcode <= 0x63;
    if (!stackHas(c, binary ? 2 : 1)) return c.end;
    if (binary) {
        const int32_t a = c.top[-1], b = c.top[-2];
        int32_t result = 0;
        switch (opcode) {
        case 0x60: result = static_cast<int32_t>(static_cast<uint32_t>(b) + static_cast<uint32_t>(a)); break;
        case 0x61: result = static_cast<int32_t>(static_cast<uint32_t>(b) - static_cast<uint32_t>(a)); break;
        case 0x62:
            if (a == 0) return failInstruction(c, kTTDivideByZero);
            result = divideCoordinates(b, a);
            break;
        default: result = multiplyCoordinates(a, b); break;
        }
        --c.top;
        c.top[-1] = result;
        return next;
    }
    int32_t& v = c.top[-1];
    switch (opcode) {
    // INT32_MIN has no positive counterpart and stays unchanged.
    case 0x64: v = v < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : v; break;
    case 0x65: v = static_cast<int32_t>(0u - static_cast<uint32_t>(v)); break;
    // Clearing the six fraction bits rounds toward minus infinity, so -1 becomes -64. The case
    // below rounds up: 1 becomes 64 and -63 becomes 0.
    case 0x66: v &= ~63; break;
    default: v = static_cast<int32_t>((static_cast<uint32_t>(v) + 63) & ~63u); break;
    }
    return next;
}

const uint8_t* instructionMinMax(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    if (!stackHas(c, 2)) return c.end;
    const int32_t a = popValue(c);
    int32_t& b = c.top[-1];
    b = opcode == 0x8B ? (a > b ? a : b) : (a < b ? a : b);
    return next;
}

// The value pushed first is the left operand: pushing 3, then 5, makes 0x50 leave 1.
const uint8_t* instructionCompare(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    if (!stackHas(c, 2)) return c.end;
    const int32_t a = popValue(c);
    int32_t& b = c.top[-1];
    switch (opcode) {
    case 0x50: b = b < a; break;
    case 0x51: b = b <= a; break;
    case 0x52: b = b > a; break;
    case 0x53: b = b >= a; break;
    case 0x54: b = b == a; break;
    default: b = b != a; break;
    }
    return next;
}

const uint8_t* instructionOddEven(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    if (!stackHas(c, 1)) return c.end;
    // Bit 6 is the lowest whole-pixel bit, so after rounding it tells odd from even: 70 rounds to
    // 64, one pixel, which is odd.
    const bool bitSix = (roundToGridPlain(c.top[-1], 0) & 64) != 0;
    c.top[-1] = opcode == 0x56 ? bitSix : !bitSix;
    return next;
}

// Any nonzero operand counts as true, and the result is exactly 0 or 1.
const uint8_t* instructionLogic(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    if (!stackHas(c, 2)) return c.end;
    const int32_t a = popValue(c);
    int32_t& b = c.top[-1];
    b = opcode == 0x5A ? (a != 0 && b != 0) : (a != 0 || b != 0);
    return next;
}

const uint8_t* instructionNOT(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 1)) return c.end;
    c.top[-1] = c.top[-1] == 0;
    return next;
}

}  // namespace lumio::fonts::truetype
