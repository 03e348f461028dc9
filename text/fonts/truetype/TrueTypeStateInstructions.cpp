// Storage and CVT access, graphics-state setters and queries.

#include "text/fonts/FixedPoint.h"
#include "text/fonts/truetype/TrueTypeInstructions.h"
#include "text/fonts/truetype/TrueTypeInterpreter.h"

namespace lumio::fonts::truetype {

namespace {

// Bounds check shared by WS and RS. It records kTTStorageIndex itself, so a caller only has to
// return c.end. With maxStorage 64, indexes 0 to 63 pass, while 64 and -1 fail; the sign test
// comes first because the operand is a signed stack value.
bool storageIndexValid(ExecContext& c, int32_t index) {
    if (index >= 0 && index < c.global->maxp->maxStorage) return true;
    c.error = kTTStorageIndex;
    return false;
}

// Guards the two CVT writers, WCVTP and WCVTF, against cvtCount. RCVT applies its own condition
// instead of calling this.
bool cvtIndexValid(ExecContext& c, int32_t index) {
    if (index >= 0 && index < c.global->cvtCount) return true;
    c.error = kTTCvtIndex;
    return false;
}

// The ppem the queries report: stretched along the projection vector under non-square scaling.
int32_t projectedPpem(ExecContext& c) {
    const int32_t ppem = c.global->ppem;
    return c.global->squareScaling ? ppem : fixedMultiply(ppem, cvtScaleForProjection(c));
}

}  // namespace

// The value lies on top of the stack with the index below it, so the pop order matters. Both
// operands are gone even when the index is then refused.
const uint8_t* instructionWS(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 2)) return c.end;
    const int32_t value = popValue(c);
    const int32_t index = popValue(c);
    if (!storageIndexValid(c, index)) return c.end;
    c.global->storage[index] = value;
    return next;
}

const uint8_t* instructionRS(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 1)) return c.end;
    const int32_t index = c.top[-1];
    if (!storageIndexValid(c, index)) return c.end;
    // The result replaces the index in its stack slot, so one operand becomes one result and no
    // room check is needed. The index is validated even when the read is forced to zero.
    c.top[-1] = storageReadForcedZero(c, index) ? 0 : c.global->storage[index];
    return next;
}

const uint8_t* instructionRCVT(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 1)) return c.end;
    const int32_t index = c.top[-1];
    if (index < 0 || (index >= c.global->cvtCount && index >= 256)) return failInstruction(c, kTTCvtIndex);
    c.top[-1] = c.readCvt(c, index);
    return next;
}

// Takes a value that is already scaled, whereas WCVTF takes font units and scales them.
const uint8_t* instructionWCVTP(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 2)) return c.end;
    int32_t value = popValue(c);
    const int32_t index = popValue(c);
    if (!cvtIndexValid(c, index)) return c.end;
    // True only when both vectors are off the axes and cvtRatioCache is still 0, the state
    // updateFdotp leaves behind. The value is then stored undivided.
    const bool diagonalUncached = c.pv.x != 0 && c.pv.y != 0 && c.fv.x != 0 && c.fv.y != 0 && c.cvtRatioCache == 0;
    // Dividing by the projection's scale takes the stretch out before the value is stored. Zero
    // skips the division because it would stay zero.
    if (value != 0 && !c.plainCvt && !diagonalUncached) value = fixedDivide(value, cvtScaleForProjection(c));
    c.global->cvt[index] = value;
    return next;
}

const uint8_t* instructionWCVTF(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 2)) return c.end;
    const int32_t value = popValue(c);
    const int32_t index = popValue(c);
    if (!cvtIndexValid(c, index)) return c.end;
    // A refused write does two things: it raises kTTGridFitInhibited in the result flags and fails
    // the instruction. The test runs before the store, so the entry keeps its old value.
    if (cvtWriteRefused(c, index, next)) {
        c.resultFlags |= kTTGridFitInhibited;
        return failInstruction(c, kTTCvtIndex);
    }
    c.global->cvt[index] = scaleValue(c.global->cvtScale, value);
    return next;
}

// Opcode 0x10 sets rp0, 0x11 sets rp1 and any other sets rp2. The point number is stored without a
// range check, since its valid range depends on the zone in force when it is used.
const uint8_t* instructionSRP(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    if (!stackHas(c, 1)) return c.end;
    const int32_t point = popValue(c);
    (opcode == 0x10 ? c.rp0 : opcode == 0x11 ? c.rp1 : c.rp2) = point;
    return next;
}

const uint8_t* instructionSZP(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    if (!stackHas(c, 1)) return c.end;
    const int32_t number = popValue(c);
    // The number indexes c.zones directly, so anything but 0 or 1 must fail before the address is
    // taken.
    if (number != 0 && number != 1) return failInstruction(c, kTTZoneNumber);
    Zone* zone = &c.zones[number];
    // Opcode 0x16 matches all three tests and sets every zone pointer; 0x13, 0x14 and 0x15 each
    // set one.
    if (opcode == 0x13 || opcode == 0x16) c.zp0 = zone;
    if (opcode == 0x14 || opcode == 0x16) c.zp1 = zone;
    if (opcode == 0x15 || opcode == 0x16) c.zp2 = zone;
    c.fastAxis = 0;
    return next;
}

const uint8_t* instructionSLOOP(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 1)) return c.end;
    // The loop field holds the operand minus one, so 1 is stored as 0. Subtracting as unsigned
    // makes the smallest int32 wrap instead of overflowing a signed value.
    c.loop = static_cast<int32_t>(static_cast<uint32_t>(popValue(c)) - 1);
    return next;
}

// Stores the full 32-bit operand without clamping, in the graphics state held by c.global rather
// than in the context.
const uint8_t* instructionSMD(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 1)) return c.end;
    c.global->current.minimumDistance = popValue(c);
    return next;
}

const uint8_t* instructionSCVTCI(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 1)) return c.end;
    c.global->current.controlValueCutIn = popValue(c);
    return next;
}

// Unlike SMD and SCVTCI, this also clears fastAxis, as SSW does. A new single-width setter has to
// do the same.
const uint8_t* instructionSSWCI(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 1)) return c.end;
    c.global->current.singleWidthCutIn = popValue(c);
    c.fastAxis = 0;
    return next;
}

const uint8_t* instructionSSW(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 1)) return c.end;
    GraphicsState& gs = c.global->current;
    // The operand is cut to 16 signed bits before scaling, so 0x18000 becomes -32768. Units and
    // scaled value are written together and must stay in step.
    gs.singleWidthUnits = static_cast<int16_t>(popValue(c));
    gs.singleWidthValue = scaleValue(c.global->cvtScale, gs.singleWidthUnits);
    c.fastAxis = 0;
    return next;
}

// Opcode 0x4D turns autoFlip on and any other turns it off; the stack is not used.
const uint8_t* instructionFLIP(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    c.global->current.autoFlip = opcode == 0x4D;
    return next;
}

// Only the low 16 bits are kept, read as signed: 40000 is stored as -25536. SDS narrows in the
// same way.
const uint8_t* instructionSDB(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 1)) return c.end;
    c.global->current.deltaBase = static_cast<int16_t>(popValue(c));
    return next;
}

const uint8_t* instructionSDS(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 1)) return c.end;
    c.global->current.deltaShift = static_cast<int16_t>(popValue(c));
    return next;
}

const uint8_t* instructionSCANCTRL(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 1)) return c.end;
    GraphicsState& gs = c.global->current;
    // The old scanType is merged into the operand's high half, so that half can add bits to
    // scanType but not clear them. Operand 0x000101FF over scanType 4 gives scanControl 0x01FF and
    // scanType 5. SCANTYPE replaces the type outright.
    const uint32_t word = static_cast<uint32_t>(popValue(c)) | (static_cast<uint32_t>(static_cast<uint16_t>(gs.scanType)) << 16);
    gs.scanControl = static_cast<int16_t>(word & 0xFFFF);
    gs.scanType = static_cast<int16_t>(word >> 16);
    return next;
}

const uint8_t* instructionSCANTYPE(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 1)) return c.end;
    c.global->current.scanType = static_cast<int16_t>(popValue(c));
    return next;
}

const uint8_t* instructionINSTCTRL(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 2)) return c.end;
    const int32_t selector = popValue(c);
    const int32_t value = popValue(c);
    int32_t& control = c.global->current.instructControl;
    // A glyph program cannot change the control word; its operands are popped and dropped.
    if (!inGlyphProgram(c)) {
        if (selector == 1 || selector == 2) {
            // The selector's own bit is cleared before the value is merged, which lets a zero
            // value switch it off. With control 3, selector 2 and value 0, the result is 1.
            control = value | (control & ~(1 << (selector - 1)));
        } else {
            control = value | control;
        }
    }
    // Tested outside the branch above, so a glyph program that runs this instruction also raises
    // the flag when bit 0 was set earlier.
    if (control & 1) c.resultFlags |= kTTGridFitInhibited;
    return next;
}

const uint8_t* instructionMPPEM(ExecContext& c, const uint8_t* next, uint8_t) {
    // A query that takes no operand grows the stack, so it checks for room, where the in-place
    // queries check for an operand.
    if (!stackRoom(c, 1)) return c.end;
    pushValue(c, projectedPpem(c));
    return next;
}

const uint8_t* instructionMPS(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackRoom(c, 1)) return c.end;
    pushValue(c, c.global->pointSize);
    return next;
}

const uint8_t* instructionGETINFO(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 1)) return c.end;
    const int32_t selector = c.top[-1];
    int32_t result = 0;
    // Each selector bit is answered independently and unhandled bits add nothing. Selector 6 on a
    // rotated and stretched face gives 0x300, and selector 0 gives 0.
    if (selector & 1) result |= 37;
    if ((selector & 2) && c.global->rotated) result |= 0x100;
    if ((selector & 4) && c.global->stretched) result |= 0x200;
    if ((selector & 32) && c.global->grayscale) result |= 0x1000;
    c.top[-1] = result;
    return next;
}

const uint8_t* instructionAdvanceWidth(ExecContext& c, const uint8_t* next, uint8_t) {
    // The phantom points belong to the glyph zone, so the instruction fails outside a glyph
    // program before that zone is read.
    if (!inGlyphProgram(c)) return failInstruction(c, kTTAdvanceOutsideGlyph);
    if (!stackRoom(c, 1)) return c.end;
    const Zone& glyph = c.zones[1];
    const int32_t phantom = firstPhantom(glyph);
    // The width is the gap between the first two phantom points in scaledX. The move functions
    // change x, so shifting a phantom point does not alter this result.
    pushValue(c, glyph.scaledX[phantom + 1] - glyph.scaledX[phantom]);
    return next;
}

}  // namespace lumio::fonts::truetype
