// Rounding functions and their state, ROUND, DELTAP and DELTAC.

#include "text/fonts/FixedPoint.h"
#include "text/fonts/truetype/TrueTypeInstructions.h"
#include "text/fonts/truetype/TrueTypeInterpreter.h"

namespace lumio::fonts::truetype {

// A purely horizontal or vertical projection is fine when its own axis is oversampled. A diagonal
// one counts as fine whatever the factors are.
bool fineDirection(const ExecContext& c) {
    if (c.pv.y == 0 && c.xFactor == 1) return false;
    if (c.pv.x == 0 && c.yFactor == 1) return false;
    return true;
}

// Positions are in 1/64 pixel, so the plain grid of 64 is a whole pixel and the fine grid of 4 is
// 1/16 pixel. The factor of 16 converts fine distances to the scale that cut-ins and super
// rounding are given in.
RoundingGrid roundingGrid(const ExecContext& c) {
    if (subPixelGlyphRun(c) && fineDirection(c)) return {4, 2, 16};
    return {64, 32, 1};
}

namespace {

// The magnitude of one rounding from u (the value plus or minus the compensation).
int32_t roundedMagnitude(const GraphicsState& gs, RoundKind kind, const RoundingGrid& g, int32_t u) {
    // The masks round down to a multiple of a power of two. For a u of 100 on the whole-pixel
    // grid, Grid gives 128, HalfGrid 96, DoubleGrid 96, DownToGrid 64 and UpToGrid 128.
    switch (kind) {
    case RoundKind::Grid:
        return (u + g.half) & -g.grid;
    case RoundKind::HalfGrid:
        return (u & -g.grid) + g.half;
    case RoundKind::DoubleGrid:
        return (u + (g.grid == 64 ? 16 : 1)) & -(g.grid / 2);
    case RoundKind::DownToGrid:
        return u & -g.grid;
    case RoundKind::UpToGrid:
        return (u + g.grid - 1) & -g.grid;
    case RoundKind::Off:
        return u;
    case RoundKind::Super: {
        // The period, phase and threshold are in whole-pixel units, so u is scaled up first and
        // the result scaled back. With a period of 64, phase 0 and threshold 32, a u of 10 on the
        // fine grid becomes (32 + 160) & -64 = 192 and then 12, the same as Grid.
        const int32_t m = gs.superPhase + ((gs.superThreshold + u * g.fineFactor - gs.superPhase) & gs.superMask);
        return m / g.fineFactor;
    }
    case RoundKind::Super45: {
        // Keeps the division below from running with a zero unit.
        if (gs.superUnit45 == 0) return u;
        // The narrowing to 16 bits keeps the product with 16384 inside 32 bits.
        const int32_t scaled = static_cast<int16_t>(gs.superThreshold + u * g.fineFactor - gs.superPhase) * 16384;
        // Dividing by the 2.14 unit expresses the distance in diagonal steps, where the period is
        // a multiple of 64 and can be masked. With unit 11591, phase 0 and threshold 23, a u of
        // 100 gives 173, masked to 128, which the unit turns back into about 90.5.
        const int32_t q = static_cast<int16_t>(scaled / gs.superUnit45) & ~63;
        return (gs.superPhase + mul14(q, gs.superUnit45)) / g.fineFactor;
    }
    }
    return u;
}

// What a rounding that flipped the sign of a non-zero value gives instead (with the value's sign).
int32_t signFlipFallback(const GraphicsState& gs, RoundKind kind, const RoundingGrid& g) {
    switch (kind) {
    case RoundKind::HalfGrid:
        return g.half;
    case RoundKind::Super:
    case RoundKind::Super45:
        return gs.superPhase / g.fineFactor;
    default:
        return 0;
    }
}

// Rounds the magnitude and restores the sign, so positive and negative values behave alike: -70 on
// the whole-pixel grid without compensation gives -64. A negative compensation can push the
// magnitude past zero; in HalfGrid, 5 with -40 would give -32 and yields the fallback 32 instead.
// An exact 0 is exempt from that check.
int32_t roundWith(const GraphicsState& gs, RoundKind kind, const RoundingGrid& g, int32_t v, int32_t c) {
    if (v >= 0) {
        const int32_t r = roundedMagnitude(gs, kind, g, v + c);
        return (v != 0 && r < 0) ? signFlipFallback(gs, kind, g) : r;
    }
    const int32_t r = -roundedMagnitude(gs, kind, g, c - v);
    return r > 0 ? -signFlipFallback(gs, kind, g) : r;
}

// The period, phase and threshold of SROUND and S45ROUND from their parameter byte.
void setSuperRoundParameters(GraphicsState& gs, int32_t n, int32_t period) {
    gs.superPeriod = static_cast<int16_t>(period);
    // Bits 4 and 5 choose a phase of 0, 1/4, 1/2 or 3/4 of the period, so a period of 64 gives 0,
    // 16, 32 or 48.
    switch ((n >> 4) & 3) {
    case 0: gs.superPhase = 0; break;
    case 1: gs.superPhase = static_cast<int16_t>((period + 2) >> 2); break;
    case 2: gs.superPhase = static_cast<int16_t>((period + 1) >> 1); break;
    default: gs.superPhase = static_cast<int16_t>((3 * period + 2) >> 2); break;
    }
    // The low four bits give the threshold in eighths of the period, offset by 4: with a period of
    // 64, 8 gives 32 and 1 gives -24. Zero stands apart as the largest value below the period,
    // which rounds up.
    const int32_t t = n & 15;
    gs.superThreshold = static_cast<int16_t>(t == 0 ? period - 1 : (period * (t - 4) + 4) >> 3);
}

// The ppem the DELTA instructions compare against.
int32_t deltaPpem(ExecContext& c) {
    int32_t ppem = c.global->ppem;
    if (!c.global->squareScaling) ppem = fixedMultiply(ppem, cvtScaleForProjection(c));
    return ppem;
}

// Pops the count and checks the pairs; null (with the error) when they are not there. A negative
// count is refused: it would move the stack top over slots nobody wrote.
int32_t* deltaPairs(ExecContext& c, int32_t& count) {
    if (!stackHas(c, 1)) return nullptr;
    count = popValue(c);
    // Doubling is done only where it fits in 32 bits; a larger count asks for more slots than the
    // stack can hold.
    if (count < 0 || !stackHas(c, count < 0x40000000 ? 2 * count : 0x7FFFFFFF)) {
        c.error = kTTStackUnderflow;
        return nullptr;
    }
    // Points at the deepest pair and leaves the top in place; the callers drop all the pairs
    // afterwards by setting the top to this address.
    return c.top - 2 * count;
}

// The low four bits map 0..7 to the steps -8..-1 and 8..15 to 1..8, so there is no zero step. With
// a deltaShift of 3, a low part of 9 is step 2 and gives 128 >> 3 = 16, a quarter pixel.
int32_t deltaAmount(const ExecContext& c, int32_t selector) {
    int32_t step = selector & 15;
    step = step < 8 ? step - 8 : step - 7;
    return (step * 64) >> c.global->current.deltaShift;
}

// Applies the pairs whose selector matches the relative ppem, in the order they are popped (the
// pair next to the count first); false on an error. Fonts list the pairs by ascending selector from
// the top of the stack; every matching pair is applied, so unsorted lists lose nothing.
template <typename ApplyPair>
bool applyDeltaPairs(ExecContext& c, uint8_t opcode, const int32_t* pairs, int32_t count, ApplyPair apply) {
    const int32_t shiftOfInstruction = opcode == 0x5D || opcode == 0x73 ? 0 : (opcode == 0x71 || opcode == 0x74) ? 16 : 32;
    const int32_t relative = deltaPpem(c) - (c.global->current.deltaBase + shiftOfInstruction);
    // A selector has four bits for the size, so outside this range no pair can match.
    if (relative < 0 || relative > 15) return true;
    const int32_t wanted = relative * 16;
    for (int32_t i = count - 1; i >= 0; --i) {
        const int32_t selector = pairs[2 * i];
        // With a delta base of 9 and a ppem of 12, the first instruction of each family has a
        // relative size of 3 and wants 48, so selector 0x39 matches. Bits above the low byte are
        // compared too and prevent a match.
        if ((selector & ~15) == wanted && !apply(pairs[2 * i + 1], deltaAmount(c, selector))) return false;
    }
    return true;
}

}  // namespace

int32_t roundWithState(const ExecContext& c, int32_t value, int32_t compensation) {
    const GraphicsState& gs = c.global->current;
    return roundWith(gs, gs.round, roundingGrid(c), value, compensation);
}

// Independent of the font's rounding state: Grid reads nothing from the graphics state, so an
// empty one serves.
int32_t roundToGridPlain(int32_t value, int32_t compensation) {
    static const GraphicsState kUnused{};
    return roundWith(kUnused, RoundKind::Grid, RoundingGrid{64, 32, 1}, value, compensation);
}

const uint8_t* instructionRoundState(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    RoundKind kind = RoundKind::Grid;
    switch (opcode) {
    // Returns without touching fastAxis, since round-to-grid is the one rounding that the
    // axis-aligned branch of instructionMIRP performs itself. The other kinds leave through the
    // common end, which clears it.
    case 0x18: c.global->current.round = RoundKind::Grid; return next;
    case 0x19: kind = RoundKind::HalfGrid; break;
    case 0x3D: kind = RoundKind::DoubleGrid; break;
    case 0x7A: kind = RoundKind::Off; break;
    case 0x7C: kind = RoundKind::UpToGrid; break;
    default: kind = RoundKind::DownToGrid; break;
    }
    c.global->current.round = kind;
    c.fastAxis = 0;
    return next;
}

const uint8_t* instructionSROUND(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 1)) return c.end;
    const int32_t n = popValue(c);
    static constexpr int32_t kPeriods[4] = {32, 64, 128, 999};
    const int32_t period = kPeriods[(n >> 6) & 3];
    GraphicsState& gs = c.global->current;
    // The negated period works as a mask that rounds down to a multiple of it, for periods that
    // are powers of two.
    gs.superMask = -period;
    setSuperRoundParameters(gs, n, period);
    gs.round = RoundKind::Super;
    c.fastAxis = 0;
    return next;
}

const uint8_t* instructionS45ROUND(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 1)) return c.end;
    const int32_t n = popValue(c);
    static constexpr int16_t kUnits[4] = {5795, 11591, 23182, 999};
    // Each period is 64 times the matching unit, rounded: 64 * 11591 / 16384 is about 45. It feeds
    // only the phase and threshold, while roundedMagnitude works with the unit.
    static constexpr int32_t kPeriods[4] = {23, 45, 91, 4};
    GraphicsState& gs = c.global->current;
    gs.superUnit45 = kUnits[(n >> 6) & 3];
    setSuperRoundParameters(gs, n, kPeriods[(n >> 6) & 3]);
    gs.round = RoundKind::Super45;
    c.fastAxis = 0;
    return next;
}

const uint8_t* instructionROUND(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    if (!stackHas(c, 1)) return c.end;
    // The value is replaced in its slot, so the stack depth stays the same.
    c.top[-1] = roundWithState(c, c.top[-1], c.global->compensation[opcode & 3]);
    return next;
}

const uint8_t* instructionDELTAP(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    int32_t count = 0;
    int32_t* pairs = deltaPairs(c, count);
    if (!pairs) return c.end;
    const bool ignoreAll = subPixelGlyphRun(c) && fineDirection(c);
    const bool ok = applyDeltaPairs(c, opcode, pairs, count, [&c, ignoreAll](int32_t point, int32_t amount) {
        // Reports success for a dropped move, so that the remaining pairs are still visited. In
        // render mode 7 a shift of less than a whole pixel is dropped: 63 is ignored and 64 is
        // applied.
        if (ignoreAll || (c.renderMode == 7 && amount > -64 && amount < 64)) return true;
        return c.move(c, *c.zp0, point, amount);
    });
    // The pairs leave the stack on success, on failure and when all of them were ignored.
    c.top = pairs;
    return ok ? next : c.end;
}

const uint8_t* instructionDELTAC(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    int32_t count = 0;
    int32_t* pairs = deltaPairs(c, count);
    if (!pairs) return c.end;
    // A bad index stops the list, and pairs applied before it keep their effect on the CVT.
    const bool ok = applyDeltaPairs(c, opcode, pairs, count, [&c](int32_t index, int32_t amount) {
        if (index < 0 || index >= c.global->cvtCount) {
            c.error = kTTCvtIndex;
            return false;
        }
        c.addToCvt(c, index, amount);
        return true;
    });
    c.top = pairs;
    return ok ? next : c.end;
}

}  // namespace lumio::fonts::truetype
