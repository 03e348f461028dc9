#pragma once

#include <cstdint>
#include <cstring>

#include "vm/core/Atom.h"

namespace vexcore {

// Where an interpreted method may keep a Number in a box of its own frame instead of a cell of the
// heap: the facts its preparation finds (FrameNumberBoxFinder), one byte per code offset and one per
// register, kept in one pointer-free cell of the heap:
//
//   u32 the byte offset of the register bytes, then the code offset bytes, then the register bytes.
//
// (Bytes rather than bits: the interpreter asks at every Number result and every double stored into
// a register, and a byte is one load, where a bit took a few more instructions.)
//
// A code offset's byte is set at an instruction whose pushed value every reader reads as a number only
// (an operand of arithmetic, a comparison, a branch or a conversion, a value stored into a declared
// Number, int, uint or Boolean slot, or one copied into a register whose byte is set) and never keeps;
// a register's byte is set when every value read from it is read so. A double such an instruction
// makes lives in the box of the stack slot it lands in, and a double stored into such a register is
// copied into the register's box, so no reader ever sees the box change under a value it holds.
//
// The boxes follow the operand stack in the frame: one word per stack slot (the box of slot k lies
// maxStack words above it), then one per register.
class FrameNumberBoxes {
public:
    // The bytes of the facts of a method with codeLength code bytes and localCount registers.
    [[nodiscard]] static std::size_t byteCount(uint32_t codeLength, uint32_t localCount) {
        return kHeaderBytes + codeLength + localCount;
    }
    // Clears facts (byteCount bytes) to nothing kept, with its register bytes placed.
    static void initialise(uint8_t* facts, uint32_t codeLength, uint32_t localCount) {
        std::memset(facts, 0, byteCount(codeLength, localCount));
        const auto registerOffset = static_cast<uint32_t>(kHeaderBytes + codeLength);
        std::memcpy(facts, &registerOffset, sizeof registerOffset);
    }
    static void keepResultAt(uint8_t* facts, uint32_t pc) { facts[kHeaderBytes + pc] = 1; }
    static void keepRegister(uint8_t* facts, uint32_t reg) { facts[registerOffset(facts) + reg] = 1; }

    // Whether the double the instruction at code offset pc pushes may live in its slot's box.
    [[nodiscard]] static bool keepsResult(const uint8_t* facts, uint32_t pc) { return facts[kHeaderBytes + pc] != 0; }
    // The same asked by the interpreter at every Number result, from where the instruction's operands
    // start (the byte after its opcode) in code starting at codeStart, by the distance from operands
    // to the byte asked (one load and no subtraction at each result): the distance, never 0 (the
    // facts and the code lie in different cells), and the answer at a distance.
    [[nodiscard]] static intptr_t resultDistance(const uint8_t* facts, const uint8_t* codeStart) {
        return reinterpret_cast<intptr_t>(facts) + static_cast<intptr_t>(kHeaderBytes) - 1 -
               reinterpret_cast<intptr_t>(codeStart);
    }
    [[nodiscard]] static bool keepsResultAtDistance(const uint8_t* operands, intptr_t distance) {
        return *reinterpret_cast<const uint8_t*>(reinterpret_cast<intptr_t>(operands) + distance) != 0;
    }
    // Whether a double stored into register reg is copied into the register's box.
    [[nodiscard]] static bool keepsRegister(const uint8_t* facts, uint32_t reg) {
        return facts[registerOffset(facts) + reg] != 0;
    }

    // The frame words the boxes take after the operand stack.
    [[nodiscard]] static int32_t frameWords(int32_t maxStack, int32_t localCount) { return maxStack + localCount; }

    // value in box (a frame word), as a double atom.
    [[nodiscard]] static Atom boxed(Atom* box, double value) {
        std::memcpy(box, &value, sizeof value);
        return pointerAtom(box, kDoubleTag);
    }

private:
    static constexpr std::size_t kHeaderBytes = sizeof(uint32_t);

    [[nodiscard]] static uint32_t registerOffset(const uint8_t* facts) {
        uint32_t offset;
        std::memcpy(&offset, facts, sizeof offset);
        return offset;
    }
};

}  // namespace vexcore
