#pragma once

// What the instruction handlers of the interpreter share. Internal to text/fonts/truetype.

#include <cstdint>

#include "text/fonts/truetype/TrueTypeCodes.h"
#include "text/fonts/truetype/TrueTypeState.h"

namespace lumio::fonts::truetype {

// A handler gets the position after its opcode and the opcode, and returns the position of the
// next instruction; on an error it records the code and returns the end of the current range.
using InstructionHandler = const uint8_t* (*)(ExecContext&, const uint8_t* next, uint8_t opcode);

inline const uint8_t* failInstruction(ExecContext& c, int32_t code) {
    c.error = code;
    return c.end;
}

[[nodiscard]] inline int32_t stackDepth(const ExecContext& c) { return static_cast<int32_t>(c.top - c.global->stackBase); }
[[nodiscard]] inline bool stackHas(ExecContext& c, int32_t count) {
    if (stackDepth(c) >= count) return true;
    c.error = kTTStackUnderflow;
    return false;
}
[[nodiscard]] inline bool stackRoom(ExecContext& c, int32_t count) {
    if (c.global->stackLimit - c.top >= count) return true;
    c.error = kTTStackOverflow;
    return false;
}
inline int32_t popValue(ExecContext& c) { return *--c.top; }
inline void pushValue(ExecContext& c, int32_t v) { *c.top++ = v; }

[[nodiscard]] inline bool pointInZone(const Zone& zone, int32_t point) {
    return point >= 0 && point < static_cast<int32_t>(zone.pointCount);
}
// Checks a point index, recording the range error when it is outside the zone.
[[nodiscard]] inline bool checkPoint(ExecContext& c, const Zone& zone, int32_t point) {
    if (pointInZone(zone, point)) return true;
    c.error = kTTPointRange;
    return false;
}

// Rounded 2.14 product in 64 bits.
[[nodiscard]] inline int32_t mul14(int32_t a, int32_t b) {
    return static_cast<int32_t>((int64_t{a} * b + 0x2000) >> 14);
}

[[nodiscard]] inline bool inGlyphProgram(const ExecContext& c) { return c.global->kind == ProgramKind::Glyph; }
[[nodiscard]] inline bool subPixelGlyphRun(const ExecContext& c) { return c.renderMode == 7 && inGlyphProgram(c); }
// A direction is fine when pv lies along an oversampled axis or is diagonal (render mode 7 terms).
[[nodiscard]] bool fineDirection(const ExecContext& c);

// The grid rounding works on: 64 (half 32), or 4 (half 2) on fine directions in mode 7 glyph programs.
struct RoundingGrid {
    int32_t grid, half, fineFactor;
};
[[nodiscard]] RoundingGrid roundingGrid(const ExecContext& c);

// The current round function with one engine compensation, and round to grid (ODD, EVEN).
[[nodiscard]] int32_t roundWithState(const ExecContext& c, int32_t value, int32_t compensation);
[[nodiscard]] int32_t roundToGridPlain(int32_t value, int32_t compensation);

// Skips the instruction at pos (its opcode and inline data); null when the count byte is missing.
[[nodiscard]] const uint8_t* skipInstruction(const uint8_t* pos, const uint8_t* end);

// Runs a code range in the context (also the body of a call); the context's error tells the outcome.
void runInstructions(ExecContext& c, const uint8_t* start, const uint8_t* end);
// Runs a definition's body as a call; false when the call depth is exhausted or the body failed.
[[nodiscard]] bool callDefinition(ExecContext& c, const Definition& definition);

// Recomputes fdotp from pv and fv and clears the cached CVT ratio.
void updateFdotp(ExecContext& c);
// Operation slots for the axis-aligned and the general vectors.
void chooseAxisMove(ExecContext& c, bool xAxis);
void chooseGeneralMove(ExecContext& c);
int32_t projectX(const ExecContext& c, int32_t dx, int32_t dy);
int32_t projectY(const ExecContext& c, int32_t dx, int32_t dy);
int32_t projectAlongPv(const ExecContext& c, int32_t dx, int32_t dy);
int32_t projectAlongDpv(const ExecContext& c, int32_t dx, int32_t dy);

[[nodiscard]] inline bool isTwilightZone(const ExecContext& c, const Zone* zone) { return zone == &c.zones[0]; }
// The distance of point a (zone za) from point b (zone zb) before hinting, along the dual vector.
[[nodiscard]] int32_t originalDistance(ExecContext& c, const Zone& za, int32_t a, const Zone& zb, int32_t b);

// Font-specific exceptions of the sub-pixel mode (render mode 7), recognised by the code they run in.
enum class ShiftException : uint8_t { None, NoShift, VerticalWithinPixel };
[[nodiscard]] ShiftException shiftPixelException(const ExecContext& c);
[[nodiscard]] bool conditionForcedFalse(const ExecContext& c, const uint8_t* afterIf);
[[nodiscard]] bool storageReadForcedZero(const ExecContext& c, int32_t index);
[[nodiscard]] bool cvtWriteRefused(const ExecContext& c, int32_t index, const uint8_t* afterWrite);
[[nodiscard]] bool cutInSkippedWithoutRounding(const ExecContext& c);
// Any render mode: the one MIRP of a known 231-byte function that must not move its point.
[[nodiscard]] bool linkMoveSkipped(const ExecContext& c, const uint8_t* instruction, uint8_t opcode);

// The instructions, by family; the opcode table lists which opcodes each serves.
#define LUMIO_TRUETYPE_HANDLERS(X)                                                                       \
    X(SVTCA) X(SPVTCA) X(SFVTCA) X(SPVTL) X(SFVTL) X(SPVFS) X(SFVFS) X(GPV) X(GFV) X(SFVTPV) X(ISECT)     \
    X(SRP) X(SZP) X(SLOOP) X(RoundState) X(SMD) X(ELSE) X(JMPR) X(SCVTCI) X(SSWCI) X(SSW) X(DUP) X(POP)  \
    X(CLEAR) X(SWAP) X(DEPTH) X(CINDEX) X(MINDEX) X(ALIGNPTS) X(AdvanceWidth) X(UTP) X(LOOPCALL) X(CALL) \
    X(FDEF) X(MDAP) X(IUP) X(SHP) X(SHC) X(SHZ) X(SHPIX) X(IP) X(MSIRP) X(ALIGNRP) X(MIAP) X(NPUSHB)     \
    X(NPUSHW) X(WS) X(RS) X(WCVTP) X(RCVT) X(GC) X(SCFS) X(MD) X(MPPEM) X(MPS) X(FLIP) X(Compare)         \
    X(OddEven) X(IF) X(EIF) X(Logic) X(NOT) X(DELTAP) X(SDB) X(SDS) X(Arithmetic) X(ROUND) X(WCVTF)      \
    X(DELTAC) X(SROUND) X(S45ROUND) X(JumpIf) X(FLIPPT) X(FLIPRGON) X(SCANCTRL) X(SDPVTL) X(GETINFO)     \
    X(IDEF) X(ROLL) X(MinMax) X(SCANTYPE) X(INSTCTRL) X(PUSHB) X(PUSHW) X(MDRP) X(MIRP) X(Refused)        \
    X(Undefined)

#define LUMIO_TRUETYPE_DECLARE_HANDLER(name) \
    const uint8_t* instruction##name(ExecContext& c, const uint8_t* next, uint8_t opcode);
LUMIO_TRUETYPE_HANDLERS(LUMIO_TRUETYPE_DECLARE_HANDLER)
#undef LUMIO_TRUETYPE_DECLARE_HANDLER

}  // namespace lumio::fonts::truetype
