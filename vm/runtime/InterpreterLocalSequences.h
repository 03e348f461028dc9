#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "vm/core/InterpreterCode.h"

namespace vexcore {

// A sequence of instructions of the interpreter's copy that starts with register reads, a pushbyte or
// an int step of a register and runs as one of the local sequence forms (see InterpreterCode.h): the form that replaces the opcode of its
// first instruction, at pc, and the operands the form reads from the copy's side table (the first
// operandBytes of them).
struct LocalSequenceForm {
    uint32_t pc = 0;
    uint8_t form = 0;
    LocalSequenceOperands operands{};
    uint32_t operandBytes = 0;
};

// The local sequence forms of code, where forms holds the specialised form chosen for each code offset
// (0 or refusedForm: none) and operatesOnInts whether the verifier typed the two values on top of the
// stack there as int (for an arithmetic instruction or a branch). A sequence takes a form only where its side table
// bytes are free (a slot form's and an int constant's lie there too: see slotSiteOffset), so no two forms' operands overlap.
std::vector<LocalSequenceForm> findLocalSequenceForms(std::span<const uint8_t> code, std::span<const uint8_t> forms,
                                                      std::span<const uint8_t> operatesOnInts, uint8_t refusedForm);

}  // namespace vexcore
