#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "vm/format/Opcode.h"

namespace vexcore {

// The interpreter's own copy of a method's code, made when the method is prepared where the verifier
// proved the operand types of an instruction the interpreter runs faster knowing them: the copy has
// the original's layout byte for byte (every offset, branch and handler range stays), with such an
// instruction's opcode byte replaced by one of the forms below, which no block may hold (the codes
// are unassigned in the instruction set). Each form keeps its original's operands and, when its
// operands are not what it expects at run time, runs the original's code on them.
//
// The element access forms replace a getproperty or setproperty of a run-time name alone (`v[i]`)
// whose receiver the verifier typed as Vector.<int> or Vector.<Number> and whose key as int. The
// register forms replace a getlocal or setlocal whose register operand is one byte (below 128),
// decided from the code alone: the byte is the register, and a getlocal followed by another such
// getlocal pushes both (the second still runs alone when a branch lands on it); a getlocal followed
// by getlocal0 to getlocal3 is left as it is, whose own code pushes both. The boxed arithmetic forms
// replace an add, subtract, multiply or divide of two values the verifier typed as Number whose
// result the method keeps in its stack slot's box (see FrameNumberBoxes): two doubles make the
// result there at once, without asking the box facts. The length read forms replace a getproperty
// of a complete name that the verifier found bound to the native length getter of the receiver's
// type, a vector or String: a vector (which keeps its elements in place) or a string on top answers
// its length at once.
//
// The slot forms replace a getproperty or setproperty of a complete name that the verifier bound to a
// declared slot of the receiver's class (Number, int or object storage; a variable for a write, and
// for an object slot a value the verifier typed as the slot's class or a subclass of it): the slot
// lies at the same place in every instance of the class and of its subclasses, and its byte offset is
// in the side table that follows the code in the copy (see slotSiteOffset). A null receiver, and a
// written value the slot would have to convert, take the original's code. A Number slot read whose
// result the method keeps in its stack slot's box (see FrameNumberBoxes) takes the boxed read form,
// which puts the double there without asking the box facts; so does a Vector.<Number> element read's
// boxed form.
//
// The int constant form replaces a getlex of a complete name whose search the verifier bound to a
// scope object (the method's own, a captured one or the script's global object, which exist already:
// no script's initialiser runs for the search) and then to an int slot of it, a constant whose value
// no code can change (see Traits::fixedConstantValue) that fits in 16 bits: the value, in the side
// table as a slot form's offset, is pushed at once.
//
// The captured scope slot form replaces a getlex of a complete name whose search the verifier bound
// to a scope the method captured (not the global object: a closure's read of a local of the function
// that made it) and then to a placed slot of it: the scope's index and the slot's descriptor share
// the side table's 16 bits (see outerScopeSlotWord), and the slot of the captured scope is read at
// once. A scope that holds no object takes the original's code.
//
// The global slot form replaces a getlex of a complete name whose search the verifier bound to the
// script's global object at the bottom of the method's scopes (every scope above it of a type that
// declares the names it may hold: a package function's, say) and then to a placed slot of it, a
// package or file variable or constant: the slot's descriptor (see Binding.h) is in the side table.
// When the block remembers that object as the name's definition, the search finds the name there
// whether it looks at the scope or goes straight to the domain's definitions (as script-level code
// with only that object on its scope stack does), and the slot is read at once. Otherwise (no
// definition remembered yet, or another script's definition comes first) the original's code runs.
// The global int slot form is the same for an int slot, whose byte offset the side table holds: the
// int is read at once, without the descriptor's storage asked.
//
// The global scope find form replaces a findpropstrict of a complete name whose search the verifier
// bound the same way, to the script's global object at the bottom of the method's scopes (the object
// a package variable's write is made on): when the block remembers that object as the name's
// definition, it is pushed at once; otherwise the original's code runs.
//
// The typed-arguments call forms replace a callproperty or callpropvoid of a complete name that the
// verifier bound to a method of the receiver's class, where every argument it found is of the type
// the method declares for it, one whose check the value then passes unchanged (int, uint, Number,
// Boolean), or the parameter is untyped: every method the call reaches (the method or an override,
// which declares the same types) takes them as they are, so an interpreted one runs in the caller's
// loop without the arguments' checks. A receiver whose method the caches do not hold, and a call that
// cannot run in the loop, take the original's code. The leaf call form is the typed-arguments form of
// a callproperty whose bound method's body is a leaf expression (see LeafExpression.h): the method the
// caches hold for the receiver, when it keeps one (an override may not), is evaluated without a frame;
// any other call runs as the typed-arguments form's.
//
// The local sequence forms replace the first of a few instructions that start with register reads,
// a pushbyte or an int step of a register (each read a getlocal0 to getlocal3 or a getlocal of a
// one-byte register) and run them as one step:
// two reads, a getlocal0-3 and a getlocal (the pair form); a Vector.<int> element read by two
// registers (which the element read form above takes), pushed or put in a register by a setlocal
// after it (past an optional coerce_i); a Vector.<int> element write of a third register by two
// (the element write form), or of an element read by two more (an element copy); a swap of two
// elements of a Vector.<int> through a register (an element read by two registers put in a third,
// the element at a fourth copied to the first key, the third register written at the fourth), which
// checks the vector once; a Vector.<Number>
// element read by two registers whose result the method keeps in its box; an add or subtract of two
// registers the verifier typed as int while the result stays an int atom; a relation or equality
// branch on two such registers; an int element read and such a branch with a pushbyte in place of
// the second read; a register copied into another by a setlocal after the read (past a coerce_i,
// when the value is an int), and a pushbyte's constant so stored; and an int increment or decrement
// of a one-byte register followed by another (two steps), maybe followed by a branch on the two
// registers in their order (a loop's steps and test), or an increment followed by a branch on two int
// registers or on the register and an int constant's getlex (a loop's step and test); and a register read added to or subtracted from the
// value on top by an integer arithmetic form after it (see below). Their operands lie in the side table (see LocalSequenceOperands), decoded
// when the copy is made. A vector, key or value that is not what the form expects (and the trace) runs the first read
// alone; a branch to a later instruction of the sequence runs that one as the copy holds it.
//
// The register slot read forms replace a getlocal of a one-byte register that the boxed Number slot
// read form follows, directly or past a dup (a field of a typed object held in a register, `b.mass`,
// `a.vx -= ...`): the register (its operand byte) is read (twice past the dup) and the slot (the slot
// form's offset, in the side table at the getproperty's operands) put in the box at once. The register
// arithmetic forms replace a getlocal of a one-byte register that a boxed arithmetic form follows: a
// double in the register and one on top make the result in the top's box. A register that is not what
// the form expects runs the getlocal alone.
//
// The unchanged number form replaces a coerce_d or convert_d of a value the verifier typed as Number,
// which the interpreter holds as a number already (an int atom or a double, which both leave as it
// is): it runs the code of a nop.
//
// The integer arithmetic forms replace an add, subtract, multiply or divide of two values known to be
// int atoms of bounded magnitude along the straight code before it (see IntegerValueTracker): a value
// the verifier typed as int, or a sum, difference or product of such values that the bounds keep
// below 2^53, where every such result is exact and the general rules give it as an int atom too. Two
// int atoms add or subtract without the range test (their bounds keep the result in the range) and
// divide as doubles (the same double as the general rules); any other operands take the original's
// code. The multiply's form runs the original's code, whose int product comes before the doubles:
// it only keeps the values from the boxed form, which would test them as two doubles first.
//
// Every specialised form: its name, its code and the label of its code in the interpreter's loop
// (X is given arg first, for the loop's dispatch table).
#define LUMIO_SPECIALISED_OPCODES(X, arg)                                                           \
    X(arg, kGetIntVectorElement, 0x7C, op_getIntVectorElement)                                      \
    X(arg, kSetIntVectorElement, 0x7D, op_setIntVectorElement)                                      \
    X(arg, kGetNumberVectorElement, 0x7E, op_getNumberVectorElement)                                \
    X(arg, kSetNumberVectorElement, 0x7F, op_setNumberVectorElement)                                \
    X(arg, kGetLocalByte, 0x8A, op_getLocalByte)                                                    \
    X(arg, kGetLocalBytePair, 0x8B, op_getLocalBytePair)                                            \
    X(arg, kSetLocalByte, 0x8C, op_setLocalByte)                                                    \
    X(arg, kAddNumbersBoxed, 0x98, op_addNumbersBoxed)                                              \
    X(arg, kSubtractNumbersBoxed, 0x99, op_subtractNumbersBoxed)                                    \
    X(arg, kMultiplyNumbersBoxed, 0x9A, op_multiplyNumbersBoxed)                                    \
    X(arg, kDivideNumbersBoxed, 0x9B, op_divideNumbersBoxed)                                        \
    X(arg, kGetVectorLength, 0xB5, op_getVectorLength)                                              \
    X(arg, kGetStringLength, 0xB6, op_getStringLength)                                              \
    X(arg, kGetNumberSlot, 0x9C, op_getNumberSlot)                                                  \
    X(arg, kSetNumberSlot, 0x9D, op_setNumberSlot)                                                  \
    X(arg, kGetIntSlot, 0x9E, op_getIntSlot)                                                        \
    X(arg, kSetIntSlot, 0x9F, op_setIntSlot)                                                        \
    X(arg, kGetObjectSlot, 0x8D, op_getObjectSlot)                                                  \
    X(arg, kSetObjectSlot, 0x8E, op_setObjectSlot)                                                  \
    X(arg, kGetNumberSlotBoxed, 0x8F, op_getNumberSlotBoxed)                                        \
    X(arg, kGetNumberVectorElementBoxed, 0xB7, op_getNumberVectorElementBoxed)                      \
    X(arg, kGetLocalPair, 0xE8, op_getLocalPair)                                                    \
    X(arg, kGetIntVectorElementOfLocals, 0xE9, op_getIntVectorElementOfLocals)                      \
    X(arg, kSetIntVectorElementOfLocals, 0xEA, op_setIntVectorElementOfLocals)                      \
    X(arg, kBranchOnIntLocals, 0xEB, op_branchOnIntLocals)                                          \
    X(arg, kCopyIntVectorElementOfLocals, 0xEC, op_copyIntVectorElementOfLocals)                    \
    X(arg, kGetNumberVectorElementOfLocalsBoxed, 0xED, op_getNumberVectorElementOfLocalsBoxed)      \
    X(arg, kAddIntLocals, 0xEE, op_addIntLocals)                                                    \
    X(arg, kSubtractIntLocals, 0xE7, op_subtractIntLocals)                                          \
    X(arg, kGetIntVectorElementOfLocalAndConstant, 0xE6, op_getIntVectorElementOfLocalAndConstant)  \
    X(arg, kBranchOnIntLocalAndConstant, 0xE5, op_branchOnIntLocalAndConstant)                      \
    X(arg, kCopyLocal, 0xE4, op_copyLocal)                                                          \
    X(arg, kCopyIntLocal, 0xE3, op_copyIntLocal)                                                    \
    X(arg, kStoreIntConstant, 0xE2, op_storeIntConstant)                                            \
    X(arg, kStepIntLocals, 0xE1, op_stepIntLocals)                                                  \
    X(arg, kIncrementAndBranchOnIntLocals, 0xE0, op_incrementAndBranchOnIntLocals)                  \
    X(arg, kSwapIntVectorElementsOfLocals, 0xDF, op_swapIntVectorElementsOfLocals)                  \
    X(arg, kGetIntConstant, 0xDE, op_getIntConstant)                                                \
    X(arg, kGetOuterScopeSlot, 0xC8, op_getOuterScopeSlot)                                          \
    X(arg, kGetGlobalSlot, 0xC9, op_getGlobalSlot)                                                  \
    X(arg, kGetGlobalIntSlot, 0xDA, op_getGlobalIntSlot)                                            \
    X(arg, kFindGlobalScope, 0xDB, op_findGlobalScope)                                              \
    X(arg, kCallTypedProperty, 0xDD, op_callTypedProperty)                                          \
    X(arg, kCallTypedPropVoid, 0xDC, op_callTypedPropVoid)                                          \
    X(arg, kCallLeafProperty, 0xBF, op_callLeafProperty)                                            \
    X(arg, kNumberUnchanged, 0xB8, op_Nop)                                                          \
    X(arg, kAddIntegers, 0xB9, op_addIntegers)                                                      \
    X(arg, kSubtractIntegers, 0xBA, op_subtractIntegers)                                            \
    X(arg, kMultiplyIntegers, 0xBB, op_Multiply)                                                     \
    X(arg, kDivideIntegers, 0xBC, op_divideIntegers)                                                \
    X(arg, kAddLocalToIntegers, 0xBD, op_addLocalToIntegers)                                        \
    X(arg, kSubtractLocalFromIntegers, 0xBE, op_subtractLocalFromIntegers)                          \
    X(arg, kGetNumberSlotOfLocalBoxed, 0xCA, op_getNumberSlotOfLocalBoxed)                          \
    X(arg, kGetLocalAndNumberSlotBoxed, 0xCB, op_getLocalAndNumberSlotBoxed)                        \
    X(arg, kAddLocalNumberBoxed, 0xCC, op_addLocalNumberBoxed)                                      \
    X(arg, kSubtractLocalNumberBoxed, 0xCD, op_subtractLocalNumberBoxed)                            \
    X(arg, kMultiplyLocalNumberBoxed, 0xCE, op_multiplyLocalNumberBoxed)                            \
    X(arg, kDivideLocalNumberBoxed, 0xCF, op_divideLocalNumberBoxed)                                \
    X(arg, kStepIntLocalsAndBranch, 0xD8, op_stepIntLocalsAndBranch)                                \
    X(arg, kIncrementAndBranchOnIntLocalAndConstant, 0xD9, op_incrementAndBranchOnIntLocalAndConstant)

enum class SpecialisedOpcode : uint8_t {
#define LUMIO_SPECIALISED_OPCODE(arg, form, code, label) form = code,
    LUMIO_SPECIALISED_OPCODES(LUMIO_SPECIALISED_OPCODE, )
#undef LUMIO_SPECIALISED_OPCODE
};

// The outcomes (bit 0 less, bit 1 equal, bit 2 greater) for which a branch on two ints is taken; 0
// for an instruction that is no such branch. The interpreter's constant pairings and the local
// sequence forms both take their branches' outcomes from here.
constexpr uint8_t intBranchOutcomes(Opcode opcode) {
    switch (opcode) {
        case Opcode::IfLt:
        case Opcode::IfNge: return 1;
        case Opcode::IfLe:
        case Opcode::IfNgt: return 3;
        case Opcode::IfGt:
        case Opcode::IfNle: return 4;
        case Opcode::IfGe:
        case Opcode::IfNlt: return 6;
        case Opcode::IfEq:
        case Opcode::IfStrictEq: return 2;
        case Opcode::IfNe:
        case Opcode::IfStrictNe: return 5;
        default: return 0;
    }
}

// The side table of a copy of codeLength code bytes: codeLength bytes after the code, where the byte
// offset of a slot form's slot (an int constant form's value) lies as 16 bits (unaligned) at the
// distance codeLength from the form's operands. Every such form is two bytes or more, so no two
// offsets overlap, and another instruction follows it (a verified body never falls off its end), so
// the table ends within codeLength bytes.
// A local sequence form's operands lie there too (see LocalSequenceOperands), where no other's do.
constexpr std::size_t interpreterCodeBytes(std::size_t codeLength, bool withSideTable) {
    return withSideTable ? 2 * codeLength : codeLength;
}
[[gnu::always_inline]] inline uint32_t slotSiteOffset(const uint8_t* operands, uint32_t codeLength) {
    uint16_t offset;
    std::memcpy(&offset, operands + codeLength, sizeof offset);
    return offset;
}
inline void setSlotSiteOffset(uint8_t* code, uint32_t codeLength, uint32_t pc, uint16_t offset) {
    std::memcpy(code + codeLength + pc + 1, &offset, sizeof offset);
}

// The captured scope slot form's side table word: the scope's index in the top four bits, the slot's
// descriptor (see Binding.h) in the twelve below; false when they do not fit.
constexpr uint32_t kOuterScopeSlotDescriptorBits = 12;
constexpr bool outerScopeSlotWord(uint32_t scope, uint32_t descriptor, uint16_t& word) {
    if (scope >= (1u << (16 - kOuterScopeSlotDescriptorBits)) || descriptor >= (1u << kOuterScopeSlotDescriptorBits)) {
        return false;
    }
    word = static_cast<uint16_t>(scope << kOuterScopeSlotDescriptorBits | descriptor);
    return true;
}
constexpr int32_t outerScopeOfSlotWord(uint32_t word) {
    return static_cast<int32_t>(word >> kOuterScopeSlotDescriptorBits);
}
constexpr uint32_t slotDescriptorOfSlotWord(uint32_t word) {
    return word & ((1u << kOuterScopeSlotDescriptorBits) - 1);
}

// A local sequence form's operands, in the side table at the distance codeLength from the form's
// own operands (where a slot form's slot offset lies): the first two registers it reads; where it
// goes on, as the bytes from its operands to the instruction after the sequence (a branch: to the
// branch's offset), with kTwoByteFirstRead when its first read is a getlocal of its own operand; then
// the third register of an element write, the register an element read is put in (or kNoRegister),
// a branch's outcomes as intRelationHolds takes them (bit 0 less, bit 1 equal, bit 2 greater), or
// the source vector's register of an element copy, whose key register is the fourth (a swap: the
// register read into, then the second key's). With a pushbyte in place of the second read, the second is
// its constant. A form keeps only the bytes it reads there (see operandBytes): the pair form its
// first register, the arithmetic and register copy forms the first three (the second is the register
// written; a register added to the value on top has none); the constant store its register and then its continuation. The two steps' are their
// registers, their continuation and which of them decrement (bit 0 the first, bit 1 the second), with
// a branch's outcomes above those bits and the continuation to its offset; a step and test's the
// branch's, with the register incremented fourth; a step and test on a constant's the register, the
// distance to the getlex's operands (whose side table word holds the constant), the continuation and
// the outcomes.
struct LocalSequenceOperands {
    uint8_t first;
    uint8_t second;
    uint8_t continuation;
    uint8_t third;
    uint8_t fourth;
    static constexpr uint8_t kNoRegister = 0xFF;
    static constexpr uint8_t kTwoByteFirstRead = 0x80;
};
// The operands of the local sequence form whose own operands are at operands, read byte by byte (a
// form reads only the bytes it keeps there).
class LocalSequenceTable {
public:
    [[gnu::always_inline]] LocalSequenceTable(const uint8_t* operands, uint32_t codeLength)
        : bytes_(operands + codeLength) {}
    [[nodiscard]] uint8_t first() const { return bytes_[offsetof(LocalSequenceOperands, first)]; }
    [[nodiscard]] uint8_t second() const { return bytes_[offsetof(LocalSequenceOperands, second)]; }
    [[nodiscard]] uint8_t third() const { return bytes_[offsetof(LocalSequenceOperands, third)]; }
    [[nodiscard]] uint8_t fourth() const { return bytes_[offsetof(LocalSequenceOperands, fourth)]; }
    // The bytes past the opcode where the first read alone ends, and where the sequence goes on.
    [[nodiscard]] uint32_t firstReadEnd() const {
        return (continuation() & LocalSequenceOperands::kTwoByteFirstRead) != 0 ? 1 : 0;
    }
    [[nodiscard]] uint32_t sequenceEnd() const {
        return continuation() & static_cast<uint8_t>(~LocalSequenceOperands::kTwoByteFirstRead);
    }

private:
    [[nodiscard]] uint8_t continuation() const { return bytes_[offsetof(LocalSequenceOperands, continuation)]; }
    const uint8_t* bytes_;
};
// (The pair form's first register alone: bytes 1.)
inline void setLocalSequenceOperands(uint8_t* code, uint32_t codeLength, uint32_t pc,
                                     const LocalSequenceOperands& sequence, std::size_t bytes) {
    std::memcpy(code + codeLength + pc + 1, &sequence, bytes);
}

// Whether form keeps 16 bits in the side table: a slot form's slot offset, the int constant form's
// value, the captured scope slot form's word, the global slot form's slot descriptor, or the global
// int slot form's offset.
constexpr bool hasSideTableWord(uint8_t form) {
    switch (static_cast<SpecialisedOpcode>(form)) {
        case SpecialisedOpcode::kGetIntConstant:
        case SpecialisedOpcode::kGetOuterScopeSlot:
        case SpecialisedOpcode::kGetGlobalSlot:
        case SpecialisedOpcode::kGetGlobalIntSlot:
        case SpecialisedOpcode::kGetNumberSlot:
        case SpecialisedOpcode::kGetNumberSlotBoxed:
        case SpecialisedOpcode::kSetNumberSlot:
        case SpecialisedOpcode::kGetIntSlot:
        case SpecialisedOpcode::kSetIntSlot:
        case SpecialisedOpcode::kGetObjectSlot:
        case SpecialisedOpcode::kSetObjectSlot: return true;
        default: return false;
    }
}

// Each form takes a code that no block holds, and no other form's.
constexpr bool formsTakeUnassignedCodesOfTheirOwn() {
#define LUMIO_SPECIALISED_CODE(arg, form, code, label) code,
    constexpr uint8_t codes[] = {LUMIO_SPECIALISED_OPCODES(LUMIO_SPECIALISED_CODE, )};
#undef LUMIO_SPECIALISED_CODE
    for (std::size_t i = 0; i < std::size(codes); ++i) {
        if (opcodeInfo(codes[i]).status != OpcodeStatus::Unassigned) return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (codes[j] == codes[i]) return false;
        }
    }
    return true;
}
static_assert(formsTakeUnassignedCodesOfTheirOwn());

}  // namespace vexcore
