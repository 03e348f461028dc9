// Branches, function and instruction definitions, and calls.

#include "text/fonts/truetype/TrueTypeInstructions.h"

namespace lumio::fonts::truetype {

namespace {

// The scans below step over whole instructions with skipInstruction, so a pushed byte equal to one
// of these opcodes is not mistaken for it: in 0xB0 0x59 the 0x59 is data, not an EIF.
constexpr uint8_t kOpIf = 0x58, kOpElse = 0x1B, kOpEndIf = 0x59, kOpEndFunction = 0x2D;

// Scans forward from pos for the end of a skipped branch: after the matching EIF, or after an ELSE
// at the outer level when stopAtElse is set.
const uint8_t* skipBranch(ExecContext& c, const uint8_t* pos, bool stopAtElse) {
    int32_t level = 1;
    while (true) {
        if (pos >= c.end) return failInstruction(c, kTTMissingEif);
        const uint8_t op = *pos;
        // Skipping the opcodes IF EIF ELSE takes level from 1 to 2 and back to 1, so that ELSE
        // counts as belonging to the outer IF and ends the skip when stopAtElse is set.
        if (op == kOpIf) {
            ++level;
        } else if (op == kOpElse && level == 1 && stopAtElse) {
            // An ELSE that ends the range leaves the branch without its EIF.
            return pos + 1 < c.end ? pos + 1 : failInstruction(c, kTTMissingEif);
        } else if (op == kOpEndIf && --level == 0) {
            return pos + 1;
        }
        pos = skipInstruction(pos, c.end);
        if (!pos) return failInstruction(c, kTTInlineData);
        // Inline data that runs past the range ends it quietly here, with no error recorded.
        if (pos > c.end) return c.end;
    }
}

// The body of a definition starting at next: its length up to the first ENDF, and the position
// after that ENDF; null (with the error) when the range ends first.
const uint8_t* scanDefinitionBody(ExecContext& c, const uint8_t* next, Definition& definition) {
    const uint8_t* pos = next;
    while (pos && pos < c.end) {
        if (*pos == kOpEndFunction) {
            // The length leaves out the ENDF, so a call stops on reaching the end of its range and
            // does not execute the ENDF, which the opcode table refuses.
            definition.length = static_cast<uint16_t>(pos - next);
            return pos + 1;
        }
        pos = skipInstruction(pos, c.end);
    }
    // Nothing is recorded in the context here; the FDEF and IDEF handlers turn the null into
    // kTTMissingEndf.
    return nullptr;
}

// The code of a program, for offsets of definitions.
const uint8_t* programCode(const GlobalState& global, uint8_t program) {
    // FDEF and IDEF fail in glyph programs, so a definition lies in one of these two programs.
    return program == static_cast<uint8_t>(ProgramKind::Font) ? global.fontProgram : global.controlValueProgram;
}

const uint8_t* jumpBy(ExecContext& c, const uint8_t* opcodeAddress, int32_t offset) {
    // Tested before the decrement: a budget of 3 allows two jumps and the third fails. This bounds
    // loops built from backward jumps.
    if (c.jumpBudget-- == 1) return failInstruction(c, kTTJumpBudget);
    // Offsets count from the jump opcode itself, so an opcode at 10 with offset 5 lands on 15.
    // Working with indices avoids forming a pointer outside the range before it is checked.
    const std::ptrdiff_t target = (opcodeAddress - c.start) + static_cast<std::ptrdiff_t>(offset);
    if (target < 0) return failInstruction(c, kTTJumpBeforeStart);
    // A target at or past the end finishes the current range without an error.
    if (target >= c.end - c.start) return c.end;
    return c.start + target;
}

// Pops a function number and returns its defined entry, or null with the error.
const Definition* poppedFunction(ExecContext& c) {
    // As unsigned, a negative number becomes very large and fails the same bound check.
    const uint32_t n = static_cast<uint32_t>(popValue(c));
    if (n >= c.global->maxp->maxFunctionDefs) {
        c.error = kTTFunctionNumber;
        return nullptr;
    }
    const Definition& definition = c.global->functions[n];
    if (definition.program >= 2) {
        c.error = kTTUndefinedFunction;
        return nullptr;
    }
    return &definition;
}

}  // namespace

// Runs the body through a nested runInstructions, which overwrites c.start and c.end. Both must be
// put back, also after an error, because the caller's handler returns a position in its own range
// and its loop compares against c.end.
bool callDefinition(ExecContext& c, const Definition& definition) {
    if (c.callBudget-- == 1) {
        c.error = kTTCallDepth;
        return false;
    }
    const uint8_t* savedStart = c.start;
    const uint8_t* savedEnd = c.end;
    const uint8_t savedProgram = c.rangeProgram;
    const uint8_t* code = programCode(*c.global, definition.program);
    // FDEF and IDEF inside the body take their offsets from this program, so it has to change
    // along with the range.
    c.rangeProgram = definition.program;
    runInstructions(c, code + definition.offset, code + definition.offset + definition.length);
    c.rangeProgram = savedProgram;
    ++c.callBudget;
    c.start = savedStart;
    c.end = savedEnd;
    return c.error == 0;
}

const uint8_t* instructionIF(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 1)) return c.end;
    int32_t condition = popValue(c);
    // The condition is already popped here, so forcing it to false leaves the stack as a normal IF
    // would.
    if (conditionForcedFalse(c, next)) condition = 0;
    return condition != 0 ? next : skipBranch(c, next, true);
}

// Reached in normal flow only after the true branch has run, so everything up to the matching EIF
// is skipped.
const uint8_t* instructionELSE(ExecContext& c, const uint8_t* next, uint8_t) { return skipBranch(c, next, false); }

const uint8_t* instructionEIF(ExecContext&, const uint8_t* next, uint8_t) { return next; }

const uint8_t* instructionJMPR(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 1)) return c.end;
    return jumpBy(c, next - 1, popValue(c));
}

const uint8_t* instructionJumpIf(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    if (!stackHas(c, 2)) return c.end;
    // The condition lies on top of the offset, and both are popped even when no jump is made.
    const int32_t condition = popValue(c);
    const int32_t offset = popValue(c);
    const bool jump = opcode == 0x78 ? condition != 0 : condition == 0;
    return jump ? jumpBy(c, next - 1, offset) : next;
}

const uint8_t* instructionFDEF(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 1)) return c.end;
    if (inGlyphProgram(c)) return failInstruction(c, kTTFdefInGlyph);
    const uint32_t n = static_cast<uint32_t>(popValue(c));
    if (n >= c.global->maxp->maxFunctionDefs) return failInstruction(c, kTTFunctionNumber);
    // The offset is counted in the program the body lies in (a definition made inside a call
    // lies in the called function's program).
    Definition definition;
    definition.program = c.rangeProgram;
    definition.offset = static_cast<int32_t>(next - programCode(*c.global, c.rangeProgram));
    const uint8_t* after = scanDefinitionBody(c, next, definition);
    if (!after) return failInstruction(c, kTTMissingEndf);
    // Stored only once the ENDF is found, so a failed definition leaves the earlier entry in
    // place; a repeated number replaces it.
    c.global->functions[n] = definition;
    return after;
}

const uint8_t* instructionIDEF(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 1)) return c.end;
    if (inGlyphProgram(c)) return failInstruction(c, kTTIdefInGlyph);
    const int32_t opcode = popValue(c);
    if (opcode < 0 || opcode > 255) return failInstruction(c, kTTIdefOpcode);
    GlobalState& g = *c.global;
    int32_t slot = 0;
    while (slot < g.instructionDefCount && g.instructionDefs[slot].opcode != opcode) ++slot;
    // An opcode defined before reuses its slot, so a full table still accepts redefinitions.
    if (slot == g.instructionDefCount && g.instructionDefCount >= g.maxp->maxInstructionDefs) {
        return failInstruction(c, kTTIdefTableFull);
    }
    Definition definition;
    definition.program = c.rangeProgram;
    definition.opcode = static_cast<uint8_t>(opcode);
    definition.offset = static_cast<int32_t>(next - programCode(g, c.rangeProgram));
    const uint8_t* after = scanDefinitionBody(c, next, definition);
    if (!after) return failInstruction(c, kTTMissingEndf);
    g.instructionDefs[slot] = definition;
    if (slot == g.instructionDefCount) ++g.instructionDefCount;
    return after;
}

const uint8_t* instructionCALL(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 1)) return c.end;
    const Definition* definition = poppedFunction(c);
    if (!definition || !callDefinition(c, *definition)) return c.end;
    return next;
}

const uint8_t* instructionLOOPCALL(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 2)) return c.end;
    const Definition* definition = poppedFunction(c);
    if (!definition) return c.end;
    // A count of zero or less runs nothing, yet the function number must still be a defined one.
    const int32_t count = popValue(c);
    bool ok = true;
    for (int32_t i = 0; i < count && ok; ++i) ok = callDefinition(c, *definition);
    return ok ? next : c.end;
}

// The opcode table sends only unlisted opcodes here, so an instruction definition for a listed
// opcode is stored but not consulted.
const uint8_t* instructionUndefined(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    const GlobalState& g = *c.global;
    for (int32_t i = 0; i < g.instructionDefCount; ++i) {
        if (g.instructionDefs[i].opcode == opcode) return callDefinition(c, g.instructionDefs[i]) ? next : c.end;
    }
    return failInstruction(c, kTTBadOpcode);
}

const uint8_t* instructionRefused(ExecContext& c, const uint8_t*, uint8_t) { return failInstruction(c, kTTBadOpcode); }

}  // namespace lumio::fonts::truetype
