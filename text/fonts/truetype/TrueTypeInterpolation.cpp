// IUP (interpolating untouched points between touched ones) and ISECT (line intersection).

#include "text/fonts/FixedPoint.h"
#include "text/fonts/truetype/TrueTypeInstructions.h"

namespace lumio::fonts::truetype {

namespace {

// One axis of a zone as IUP sees it.
struct InterpolationAxis {
    // Positions being hinted; IUP reads the touched points from here and writes the untouched ones
    // in place.
    int32_t* current;
    // Scaled positions before hinting. They decide whether a point lies between the two touched
    // ones, and their difference from current is the shift.
    const int32_t* scaled;
    // Coordinates that give the interpolation ratio: the unit coordinates, or the scaled ones
    // again when useScaledReferences is set.
    const int32_t* reference;
};

// Places the untouched points strictly between touched points t1 and t2 (walking forward with
// wrap-around inside the contour first..last).
void interpolateBetween(const InterpolationAxis& a, int32_t first, int32_t last, int32_t t1, int32_t t2) {
    const int32_t lo = a.reference[t1] < a.reference[t2] ? t1 : t2;
    const int32_t hi = lo == t1 ? t2 : t1;
    const int32_t span = a.current[hi] - a.current[lo];
    const int32_t units = a.reference[hi] - a.reference[lo];
    const int32_t shiftLo = a.current[lo] - a.scaled[lo];
    const int32_t shiftHi = a.current[hi] - a.scaled[hi];
    // With t1 == t2 this visits every other point of the contour. units is then 0, so they all
    // take the shift of the single touched point.
    for (int32_t m = t1 == last ? first : t1 + 1; m != t2; m = m == last ? first : m + 1) {
        const int32_t scaled = a.scaled[m];
        if (units == 0 || scaled <= a.scaled[lo]) {
            a.current[m] = scaled + shiftLo;
        } else if (scaled >= a.scaled[hi]) {
            // Points outside the span of the two touched points are not stretched; they move along
            // with the nearer one.
            a.current[m] = scaled + shiftHi;
        } else if (units > 0x7FFF || span > 0x7FFF) {
            // For large distances the ratio is formed first and then applied, instead of
            // multiplying before the division.
            a.current[m] = a.current[lo] + fixedMultiply(a.reference[m] - a.reference[lo], fixedDivide(span, units));
        } else {
            // Half of units is added for rounding. With references 0 and 100, current positions 10
            // and 74 and a point at reference 50, this gives 10 + (50 + 50 * 64) / 100 = 42.
            a.current[m] = a.current[lo] +
                           static_cast<int32_t>(((units >> 1) + int64_t{a.reference[m] - a.reference[lo]} * span) / units);
        }
    }
}

void interpolateContour(const InterpolationAxis& a, const uint8_t* touch, uint8_t mask, int32_t first, int32_t last) {
    int32_t start = first;
    while (start <= last && !(touch[start] & mask)) ++start;
    // A contour without a touched point on this axis stays as it is.
    if (start > last) return;
    int32_t t1 = start;
    // Goes once round the contour by pairs of touched points. With points 0 to 5 and touches on 1
    // and 4, the pair (1, 4) fills 2 and 3, and the pair (4, 1) fills 5 and 0.
    do {
        int32_t t2 = t1 == last ? first : t1 + 1;
        while (!(touch[t2] & mask)) t2 = t2 == last ? first : t2 + 1;
        // Neighbouring touched points have nothing between them; t2 == t1 means that only one
        // point is touched.
        if (t2 != (t1 == last ? first : t1 + 1) || t2 == t1) interpolateBetween(a, first, last, t1, t2);
        t1 = t2;
    } while (t1 != start);
}

// a0 + (muldiv(A.x, num, den), muldiv(A.y, num, den)).
void alongLine(int32_t& x, int32_t& y, int32_t a0x, int32_t a0y, int32_t ax, int32_t ay, int32_t num, int32_t den) {
    x = a0x + fixedMulDiv(ax, num, den);
    y = a0y + fixedMulDiv(ay, num, den);
}

}  // namespace

const uint8_t* instructionIUP(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    Zone& z = *c.zp2;
    const ProgramKind kind = c.global->kind;
    // Before glyph programs there is no outline to work on: the font program may not use IUP at
    // all, and the control value program only on the twilight zone.
    if (kind == ProgramKind::Font || (kind == ProgramKind::ControlValue && !isTwilightZone(c, &z))) {
        return failInstruction(c, kTTZoneInPreProgram);
    }
    const bool xAxis = opcode & 1;
    const bool scaledReferences = c.global->useScaledReferences;
    const InterpolationAxis axis = xAxis ? InterpolationAxis{z.x, z.scaledX, scaledReferences ? z.scaledX : z.unitX}
                                         : InterpolationAxis{z.y, z.scaledY, scaledReferences ? z.scaledY : z.unitY};
    const uint8_t mask = xAxis ? kTouchX : kTouchY;
    for (int32_t k = 0; k < z.contourCount; ++k) {
        const int32_t first = z.contourStarts[k], last = z.contourEnds[k];
        // Empty contours and those reaching beyond the zone's points are passed over without an
        // error.
        if (last < first || last >= z.pointCount) continue;
        interpolateContour(axis, z.touch, mask, first, last);
    }
    return next;
}

const uint8_t* instructionISECT(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 5)) return c.end;
    const int32_t b1 = popValue(c), b0 = popValue(c);
    const int32_t a1 = popValue(c), a0 = popValue(c);
    const int32_t p = popValue(c);
    const Zone& zb = *c.zp0;
    const Zone& za = *c.zp1;
    Zone& zp = *c.zp2;
    // All five indices are checked before anything is written, so a failure leaves the point and
    // its touch flags unchanged.
    if (!checkPoint(c, zb, b1) || !checkPoint(c, zb, b0) || !checkPoint(c, za, a1) || !checkPoint(c, za, a0) ||
        !checkPoint(c, zp, p)) {
        return c.end;
    }
    // Copied before the result is written, because p may be an end point of one of the lines.
    const int32_t a0x = za.x[a0], a0y = za.y[a0], b0x = zb.x[b0], b0y = zb.y[b0];
    const int32_t ax = za.x[a1] - a0x, ay = za.y[a1] - a0y;
    const int32_t bx = zb.x[b1] - b0x, by = zb.y[b1] - b0y;
    int32_t& x = zp.x[p];
    int32_t& y = zp.y[p];
    zp.touch[p] |= kTouchX | kTouchY;
    // Used for parallel lines: the mean of the two segments' midpoints. Segments (0,0)-(64,0) and
    // (0,64)-(64,64) give (32,32).
    auto midpoint = [&]() {
        x = ((b0x + (bx >> 1)) + (a0x + (ax >> 1))) >> 1;
        y = ((b0y + (by >> 1)) + (a0y + (ay >> 1))) >> 1;
    };
    if (by == 0) {
        if (ax == 0) {
            x = a0x, y = b0y;
        } else if (ay == 0) {
            midpoint();
        } else {
            // Line B is horizontal, so A is followed until its y equals b0y. From (0,0) along
            // (64,64) with b0y = 32 the fraction is -32 / -64, giving (32,32).
            alongLine(x, y, a0x, a0y, ax, ay, a0y - b0y, -ay);
        }
    } else if (bx == 0) {
        if (ay == 0) {
            x = b0x, y = a0y;
        } else if (ax == 0) {
            midpoint();
        } else {
            alongLine(x, y, a0x, a0y, ax, ay, a0x - b0x, -ax);
        }
    } else if ((bx < 0 ? -int64_t{bx} : bx) < (by < 0 ? -int64_t{by} : by)) {
        // w is how far B runs in x from b0 to the height of a0, and k how far it runs in x while y
        // changes by ay. If k equals ax, the lines are parallel after rounding.
        const int32_t w = fixedMulDiv(a0y - b0y, bx, by);
        const int32_t k = fixedMulDiv(ay, bx, by);
        if (k == ax) {
            midpoint();
        } else {
            alongLine(x, y, a0x, a0y, ax, ay, b0x - a0x + w, ax - k);
        }
    } else {
        // The same solution with x and y exchanged; it also takes the case of equal magnitudes.
        const int32_t k2 = fixedMulDiv(a0x - b0x, by, bx);
        const int32_t v = fixedMulDiv(ax, by, bx);
        if (v == ay) {
            midpoint();
        } else {
            alongLine(x, y, a0x, a0y, ax, ay, (a0y - b0y) - k2, v - ay);
        }
    }
    return next;
}

}  // namespace lumio::fonts::truetype
