// Instructions that move points: direct and indirect moves, links, alignment, shifts, flips.

#include "text/fonts/FixedPoint.h"
#include "text/fonts/truetype/TrueTypeInstructions.h"

namespace lumio::fonts::truetype {

namespace {

// Whether pv has a component on an axis that is not oversampled.
bool alignsUnsampledAxis(const ExecContext& c) {
    // Each axis counts on its own, so a diagonal vector qualifies as soon as one of its two axes
    // has a factor of 1.
    return (c.pv.x != 0 && c.xFactor == 1) || (c.pv.y != 0 && c.yFactor == 1);
}

// MDRP, MIRP and ALIGNRP: a glyph program aligning against phantom point 1 or 2 of rp0's zone.
void notePhantomAlignment(ExecContext& c) {
    if (!inGlyphProgram(c) || !alignsUnsampledAxis(c)) return;
    const Zone& zone = *c.zp0;
    if (zone.contourCount < 1 || zone.contourCount > c.global->maxp->maxContours) return;
    const int32_t phantom = firstPhantom(zone);
    // With the first phantom at index 40, an rp0 of 40 or 41 sets the flag, while 42 does not.
    if (c.rp0 == phantom || c.rp0 == phantom + 1) c.resultFlags |= kTTHintingEffective;
}

// The compensation without rounding: added with the value's sign, 0 when the sign would flip.
int32_t compensateOnly(int32_t value, int32_t compensation) {
    // A value of 10 with a compensation of -20 would become -10 and so gives 0; -10 with the same
    // compensation would become 10 and gives 0 too.
    if (value >= 0) {
        const int32_t r = value + compensation;
        return r < 0 ? 0 : r;
    }
    const int32_t r = value - compensation;
    return r > 0 ? 0 : r;
}

// Snaps a distance to the single width when their magnitudes differ by less than the cut-in, and
// gives the width the sign of the distance. With a width of 64 and a cut-in of 10, 70 becomes 64
// and -70 becomes -64, but 74 stays because the comparison is strict.
int32_t singleWidthTest(ExecContext& c, int32_t value) {
    const int32_t width = c.singleWidth(c);
    const int32_t cutIn = c.global->current.singleWidthCutIn;
    if (value >= 0) return (value - width < cutIn && width - value < cutIn) ? width : value;
    return (-value - width < cutIn && width + value < cutIn) ? -width : value;
}

// Pushes a distance out to the minimum on the side given by signSource, not by the value, because
// rounding may already have turned the value into 0. With a minimum of 64, a value of 0 and a
// signSource of -5 the result is -64. On the fine grid the minimum shrinks by fineFactor, so 64
// becomes 4.
int32_t enforceMinimum(const ExecContext& c, int32_t value, int32_t signSource) {
    int32_t minimum = c.global->current.minimumDistance;
    const RoundingGrid grid = roundingGrid(c);
    if (grid.fineFactor != 1) minimum /= grid.fineFactor;
    if (signSource >= 0) return value < minimum ? minimum : value;
    return value > -minimum ? -minimum : value;
}

// Measures from b to a on the current, possibly already moved coordinates, so callers subtract it
// from a wanted distance to get the move that is still needed.
int32_t projectBetween(const ExecContext& c, const Zone& za, int32_t a, const Zone& zb, int32_t b) {
    return c.project(c, za.x[a] - zb.x[b], za.y[a] - zb.y[b]);
}

// How many points a loop instruction works on; false when the stack holds too few (extra values
// beyond the points are counted in extra).
bool loopCount(ExecContext& c, int32_t extra, int32_t& count) {
    // The loop field holds the repetitions after the first, so 0 means one point and 4 means five.
    // A negative field means no points at all, and then the stack is not checked.
    count = c.loop < 0 ? 0 : c.loop + 1;
    if (count > 0 && !stackHas(c, count + extra)) return false;
    return true;
}

// Runs a loop instruction over the popped points; the loop resets to one iteration afterwards.
template <typename PerPoint>
const uint8_t* forLoopPoints(ExecContext& c, const uint8_t* next, int32_t count, PerPoint perPoint) {
    // Reset before the first point is handled, so the next loop instruction starts from one
    // iteration even when a point here fails. On failure the remaining points stay on the stack
    // and the returned end stops the run.
    c.loop = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (!perPoint(popValue(c))) return c.end;
    }
    return next;
}

// The shift of SHP, SHC and SHZ from the reference point's movement; false on a bad reference.
bool referenceShift(ExecContext& c, uint8_t opcode, Zone*& zone, int32_t& point, int32_t& dx, int32_t& dy) {
    // Bit 0 of the opcode picks the reference: odd is rp1 in zp0, even is rp2 in zp1. Callers get
    // the shift once, before they move anything, so it does not change when the reference itself
    // is among the points they shift.
    zone = (opcode & 1) ? c.zp0 : c.zp1;
    point = (opcode & 1) ? c.rp1 : c.rp2;
    if (!checkPoint(c, *zone, point)) return false;
    // The movement is the current position minus the scaled, unhinted one, measured along the
    // projection vector.
    const int32_t s =
        c.project(c, zone->x[point] - zone->scaledX[point], zone->y[point] - zone->scaledY[point]);
    // Spreads the projected movement over the freedom vector. Dividing by fdotp makes the shift
    // project back to s: with s 64, f 0x4000 and fdotp 0x2000 the component is 128. At an fdotp of
    // 0x4000, which is 1.0 in 2.14, the division drops out.
    auto component = [&c, s](int32_t f) {
        if (f == 0) return 0;
        return c.fdotp == 0x4000 ? mul14(s, f) : fixedMulDiv(s, f, c.fdotp);
    };
    dx = component(c.fv.x);
    dy = component(c.fv.y);
    return true;
}

// Writes the coordinates directly instead of going through c.move, since dx and dy are already
// split along the freedom vector. An axis the vector has no component on is neither moved nor
// marked as touched.
void shiftPoint(const ExecContext& c, Zone& zone, int32_t p, int32_t dx, int32_t dy, bool touch) {
    if (c.fv.x != 0) {
        zone.x[p] += dx;
        if (touch) zone.touch[p] |= kTouchX;
    }
    if (c.fv.y != 0) {
        zone.y[p] += dy;
        if (touch) zone.touch[p] |= kTouchY;
    }
}

// SHC and SHZ may not run in the font program, nor in the control value program on the glyph zone.
bool zoneShiftAllowed(ExecContext& c, const Zone* zone) {
    // The test depends on the zone to be shifted, not on the zone of the reference point.
    const ProgramKind kind = c.global->kind;
    if (kind == ProgramKind::Font || (kind == ProgramKind::ControlValue && !isTwilightZone(c, zone))) {
        c.error = kTTZoneInPreProgram;
        return false;
    }
    return true;
}

}  // namespace

// Makes a point the new reference, after rounding its own position when bit 0 is set. A projected
// position of 70 on the whole-pixel grid without compensation rounds to 64, so the move is -6.
// Without the bit the distance stays 0, yet c.move still runs for the point.
const uint8_t* instructionMDAP(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    if (!stackHas(c, 1)) return c.end;
    const int32_t p = popValue(c);
    Zone& z = *c.zp0;
    if (!checkPoint(c, z, p)) return c.end;
    if (alignsUnsampledAxis(c)) c.resultFlags |= kTTHintingEffective;
    int32_t distance = 0;
    if (opcode & 1) {
        const int32_t d = c.project(c, z.x[p], z.y[p]);
        distance = roundWithState(c, d, c.global->compensation[0]) - d;
    }
    if (!c.move(c, z, p, distance)) return c.end;
    c.rp0 = c.rp1 = p;
    return next;
}

// Moves a point to the position given by a CVT entry. The entry index lies on top of the stack and
// the point below it.
const uint8_t* instructionMIAP(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    if (!stackHas(c, 2)) return c.end;
    const int32_t n = popValue(c);
    if (n < 0 || n >= c.global->cvtCount) return failInstruction(c, kTTCvtIndex);
    int32_t value = c.readCvt(c, n);
    const int32_t p = popValue(c);
    Zone& z = *c.zp0;
    if (!checkPoint(c, z, p)) return c.end;
    if (alignsUnsampledAxis(c)) c.resultFlags |= kTTHintingEffective;
    // A twilight point has no outline behind it, so its scaled and current positions are first
    // created from the CVT value along the projection vector. This has to happen before d is
    // measured from them.
    if (isTwilightZone(c, &z)) {
        z.x[p] = z.scaledX[p] = mul14(value, c.pv.x);
        z.y[p] = z.scaledY[p] = mul14(value, c.pv.y);
    }
    const int32_t d = c.project(c, z.x[p], z.y[p]);
    if (opcode & 1) {
        const int32_t gap = value > d ? value - d : d - value;
        // Beyond the cut-in the point's own position wins over the CVT value. With a value of 100,
        // a d of 60 and a cut-in of 68 the gap of 40 keeps the 100 on the whole-pixel grid, but on
        // the fine grid 40 * 16 = 640 exceeds 68 and d is taken. The product is formed in 64 bits
        // so that the factor cannot overflow it.
        if (static_cast<int64_t>(gap) * roundingGrid(c).fineFactor > c.global->current.controlValueCutIn) value = d;
        value = roundWithState(c, value, c.global->compensation[0]);
    }
    if (!c.move(c, z, p, value - d)) return c.end;
    c.rp0 = c.rp1 = p;
    return next;
}

// Restores the original distance between rp0 and the point, optionally rounded and held to a
// minimum. An original distance of 75 rounds to 64 on the whole-pixel grid; if the two points are
// now 80 apart, the point moves by -16.
const uint8_t* instructionMDRP(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    if (!stackHas(c, 1)) return c.end;
    const int32_t p = popValue(c);
    Zone& z1 = *c.zp1;
    const Zone& z0 = *c.zp0;
    if (!checkPoint(c, z1, p) || !checkPoint(c, z0, c.rp0)) return c.end;
    notePhantomAlignment(c);
    const int32_t original = originalDistance(c, z1, p, z0, c.rp0);
    int32_t o = original;
    if (c.global->current.singleWidthCutIn != 0) o = singleWidthTest(c, o);
    const int32_t compensation = c.global->compensation[opcode & 3];
    o = (opcode & 4) ? roundWithState(c, o, compensation) : compensateOnly(o, compensation);
    // The sign comes from the untouched original distance, because o may have become 0 through
    // rounding or compensation.
    if (opcode & 8) o = enforceMinimum(c, o, original);
    if (!c.move(c, z1, p, o - projectBetween(c, z1, p, z0, c.rp0))) return c.end;
    // rp1 takes the old rp0, so this must precede the optional change of rp0 below.
    c.rp1 = c.rp0;
    c.rp2 = p;
    if (opcode & 0x10) c.rp0 = p;
    return next;
}

// Sets the distance from rp0 to the point from a CVT entry, with the outline's own distance as the
// fallback beyond the cut-in. The general branch and the axis-aligned one follow the same order:
// flip the sign, test the cut-in, round, enforce the minimum.
const uint8_t* instructionMIRP(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    if (!stackHas(c, 2)) return c.end;
    const int32_t n = popValue(c);
    const int32_t p = popValue(c);
    if (n < 0 || n >= c.global->cvtCount) return failInstruction(c, kTTCvtIndex);
    Zone& z1 = *c.zp1;
    const Zone& z0 = *c.zp0;
    if (!checkPoint(c, z1, p) || !checkPoint(c, z0, c.rp0)) return c.end;
    notePhantomAlignment(c);
    // rp1 and rp2 change before the point is moved, but rp0 must keep its old value to the end
    // because both branches measure from it.
    c.rp1 = c.rp0;
    c.rp2 = p;
    const RoundingGrid grid = roundingGrid(c);
    const bool roundBit = (opcode & 4) != 0;
    const bool cutInWithoutRounding = subPixelGlyphRun(c) && fineDirection(c) && !cutInSkippedWithoutRounding(c);
    const int32_t cutIn = c.global->current.controlValueCutIn;
    // Without the round bit the CVT value is taken untested, unless the sub-pixel condition above
    // asks for the test anyway.
    auto cutInTest = [&](int32_t value, int32_t o) {
        if (!roundBit && !cutInWithoutRounding) return value;
        const int64_t gap = value > o ? int64_t{value} - o : int64_t{o} - value;
        return gap * grid.fineFactor > cutIn ? o : value;
    };
    // The XOR is negative when the signs differ, so an o of -70 turns a CVT value of 64 into -64.
    // It has to run before the cut-in test: unflipped, the gap would be 134 instead of 6. An o of
    // 0 counts as positive.
    auto flip = [&c](int32_t value, int32_t o) {
        return (c.global->current.autoFlip && ((o ^ value) < 0)) ? -value : value;
    };
    // This branch applies no compensation and no single-width test, and its rounding is written
    // out for round-to-grid. The instructions that select another rounding therefore clear
    // fastAxis.
    if (c.fastAxis != 0) {
        // Axis-aligned, round to grid, no compensation: work on one coordinate array.
        const bool xAxis = c.fastAxis == 1;
        const int32_t* scaled1 = xAxis ? z1.scaledX : z1.scaledY;
        const int32_t* scaled0 = xAxis ? z0.scaledX : z0.scaledY;
        const int32_t o = scaled1[p] - scaled0[c.rp0];
        int32_t value = cutInTest(flip(c.global->cvt[n], o), o);
        // Negative values are rounded by magnitude, so the result is symmetric about zero: 75
        // gives 64 and -75 gives -64 on the whole-pixel grid, or 76 and -76 on the fine one.
        if (roundBit) value = value >= 0 ? (value + grid.half) & -grid.grid : -((grid.half - value) & -grid.grid);
        if (opcode & 8) value = enforceMinimum(c, value, o);
        int32_t* current = xAxis ? z1.x : z1.y;
        const int32_t* reference = xAxis ? z0.x : z0.y;
        // On a single axis the distance is a plain coordinate difference, so the point is placed
        // directly and marked as touched here, without c.move.
        current[p] = reference[c.rp0] + value;
        z1.touch[p] |= xAxis ? kTouchX : kTouchY;
    } else {
        int32_t value = c.readCvt(c, n);
        if (c.global->current.singleWidthCutIn != 0) value = singleWidthTest(c, value);
        // The twilight point must get its scaled position before o is measured, because o reads
        // it.
        if (isTwilightZone(c, &z1)) {
            z1.x[p] = z1.scaledX[p] = z0.scaledX[c.rp0] + mul14(value, c.pv.x);
            z1.y[p] = z1.scaledY[p] = z0.scaledY[c.rp0] + mul14(value, c.pv.y);
        }
        const int32_t o = c.dualProject(c, z1.scaledX[p] - z0.scaledX[c.rp0], z1.scaledY[p] - z0.scaledY[c.rp0]);
        value = cutInTest(flip(value, o), o);
        const int32_t compensation = c.global->compensation[opcode & 3];
        value = roundBit ? roundWithState(c, value, compensation) : compensateOnly(value, compensation);
        if (opcode & 8) value = enforceMinimum(c, value, o);
        // next - 1 is the address of this one-byte instruction. When the move is skipped, the
        // reference points are still updated as usual.
        if (!linkMoveSkipped(c, next - 1, opcode) &&
            !c.move(c, z1, p, value - projectBetween(c, z1, p, z0, c.rp0))) {
            return c.end;
        }
    }
    if (opcode & 0x10) c.rp0 = p;
    return next;
}

// Sets the distance from rp0 to exactly the popped amount, without rounding, cut-in or minimum. A
// twilight point is first created at that distance from rp0's scaled position.
const uint8_t* instructionMSIRP(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    if (!stackHas(c, 2)) return c.end;
    const int32_t distance = popValue(c);
    const int32_t p = popValue(c);
    Zone& z1 = *c.zp1;
    const Zone& z0 = *c.zp0;
    if (!checkPoint(c, z1, p) || !checkPoint(c, z0, c.rp0)) return c.end;
    if (isTwilightZone(c, &z1)) {
        z1.x[p] = z1.scaledX[p] = z0.scaledX[c.rp0] + mul14(distance, c.pv.x);
        z1.y[p] = z1.scaledY[p] = z0.scaledY[c.rp0] + mul14(distance, c.pv.y);
    }
    if (!c.move(c, z1, p, distance - projectBetween(c, z1, p, z0, c.rp0))) return c.end;
    c.rp1 = c.rp0;
    c.rp2 = p;
    if (opcode & 1) c.rp0 = p;
    return next;
}

// Brings each popped point to a projected distance of 0 from rp0 by moving it back by its present
// distance. The reference is checked once, before the loop, and so also when there are no points.
const uint8_t* instructionALIGNRP(ExecContext& c, const uint8_t* next, uint8_t) {
    int32_t count = 0;
    if (!loopCount(c, 0, count)) return c.end;
    if (!checkPoint(c, *c.zp0, c.rp0)) return c.end;
    notePhantomAlignment(c);
    return forLoopPoints(c, next, count, [&c](int32_t p) {
        Zone& z1 = *c.zp1;
        if (!checkPoint(c, z1, p)) return false;
        // Measured anew for each point, since zp0 and zp1 may be the same zone and an earlier move
        // may have shifted the reference.
        return c.move(c, z1, p, -projectBetween(c, z1, p, *c.zp0, c.rp0));
    });
}

const uint8_t* instructionALIGNPTS(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 2)) return c.end;
    const int32_t p2 = popValue(c);
    const int32_t p1 = popValue(c);
    if (!checkPoint(c, *c.zp1, p2) || !checkPoint(c, *c.zp0, p1)) return c.end;
    const int32_t d = projectBetween(c, *c.zp1, p2, *c.zp0, p1);
    // The points meet halfway. The second move is what the first left over, so odd distances close
    // fully: with a d of 5, p1 moves by 2 and p2 by -3.
    if (!c.move(c, *c.zp0, p1, d >> 1) || !c.move(c, *c.zp1, p2, (d >> 1) - d)) return c.end;
    return next;
}

// Places each point between rp1 and rp2 in the same proportion as in the reference outline. With a
// reference range of 1000, a point at 250 and a current range of 128, the point lands 32 from rp1.
const uint8_t* instructionIP(ExecContext& c, const uint8_t* next, uint8_t) {
    int32_t count = 0;
    if (!loopCount(c, 0, count)) return c.end;
    const Zone& z0 = *c.zp0;
    const Zone& z1 = *c.zp1;
    if (!checkPoint(c, z0, c.rp1) || !checkPoint(c, z1, c.rp2)) return c.end;
    // Unscaled font units keep the proportions free of scaling error, but twilight points have no
    // such coordinates, so one twilight zone among the three switches all references to scaled
    // ones. Mixing both kinds in one ratio would be meaningless.
    const bool scaledReferences = isTwilightZone(c, c.zp0) || isTwilightZone(c, c.zp1) ||
                                  isTwilightZone(c, c.zp2) || c.global->useScaledReferences;
    const int32_t* refX0 = scaledReferences ? z0.scaledX : z0.unitX;
    const int32_t* refY0 = scaledReferences ? z0.scaledY : z0.unitY;
    const int32_t* refX1 = scaledReferences ? z1.scaledX : z1.unitX;
    const int32_t* refY1 = scaledReferences ? z1.scaledY : z1.unitY;
    const int32_t rp1 = c.rp1, rp2 = c.rp2;
    const int32_t range = c.dualProject(c, refX1[rp2] - refX0[rp1], refY1[rp2] - refY0[rp1]);
    const int32_t currentRange = projectBetween(c, z1, rp2, z0, rp1);
    return forLoopPoints(c, next, count, [&](int32_t p) {
        Zone& z2 = *c.zp2;
        if (!checkPoint(c, z2, p)) return false;
        const int32_t* refX2 = scaledReferences ? z2.scaledX : z2.unitX;
        const int32_t* refY2 = scaledReferences ? z2.scaledY : z2.unitY;
        const int32_t currentDistance = projectBetween(c, z2, p, z0, rp1);
        if (range == 0) {
            // No span to interpolate in: keep the point's scaled distance from rp1.
            const int32_t d = c.dualProject(c, z2.scaledX[p] - z0.scaledX[rp1], z2.scaledY[p] - z0.scaledY[rp1]);
            return c.move(c, z2, p, d - currentDistance);
        }
        // When both vectors lie on the x axis, the new coordinate is computed outright and needs
        // neither projections nor c.move. The y axis is handled the same way below.
        if (c.project == projectX && c.fv.y == 0 && c.fv.x == 0x4000) {
            z2.x[p] = z0.x[rp1] + fixedMulDiv(z1.x[rp2] - z0.x[rp1], refX2[p] - refX0[rp1], range);
            z2.touch[p] |= kTouchX;
            return true;
        }
        if (c.project == projectY && c.fv.x == 0 && c.fv.y == 0x4000) {
            z2.y[p] = z0.y[rp1] + fixedMulDiv(z1.y[rp2] - z0.y[rp1], refY2[p] - refY0[rp1], range);
            z2.touch[p] |= kTouchY;
            return true;
        }
        const int32_t referenceDistance = c.dualProject(c, refX2[p] - refX0[rp1], refY2[p] - refY0[rp1]);
        return c.move(c, z2, p, fixedMulDiv(currentRange, referenceDistance, range) - currentDistance);
    });
}

// Gives the popped points of zp2 the shift the reference point has already made, and marks them as
// touched.
const uint8_t* instructionSHP(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    int32_t count = 0;
    if (!loopCount(c, 0, count)) return c.end;
    Zone* reference = nullptr;
    int32_t point = 0, dx = 0, dy = 0;
    if (!referenceShift(c, opcode, reference, point, dx, dy)) return c.end;
    return forLoopPoints(c, next, count, [&](int32_t p) {
        if (!checkPoint(c, *c.zp2, p)) return false;
        shiftPoint(c, *c.zp2, p, dx, dy, true);
        return true;
    });
}

const uint8_t* instructionSHC(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    if (!stackHas(c, 1)) return c.end;
    const int32_t contour = popValue(c);
    if (!zoneShiftAllowed(c, c.zp2)) return c.end;
    Zone& z2 = *c.zp2;
    if (contour < 0 || contour >= z2.contourCount) return failInstruction(c, kTTContourNumber);
    Zone* reference = nullptr;
    int32_t point = 0, dx = 0, dy = 0;
    if (!referenceShift(c, opcode, reference, point, dx, dy)) return c.end;
    const int32_t first = z2.contourStarts[contour], last = z2.contourEnds[contour];
    // Checked before the loop, which writes without testing single points.
    if (last >= z2.pointCount) return failInstruction(c, kTTPointRange);
    for (int32_t p = first; p <= last; ++p) {
        // The reference has already made this movement and would otherwise get it twice. The zone
        // is compared too, because the same index in the other zone is a different point.
        if (reference == &z2 && p == point) continue;
        shiftPoint(c, z2, p, dx, dy, true);
    }
    return next;
}

// Shifts a whole zone by the reference's movement. The range runs from the first contour's start
// to the last contour's end, so points behind the contours, such as the phantoms, stay put.
const uint8_t* instructionSHZ(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    if (!stackHas(c, 1)) return c.end;
    const int32_t number = popValue(c);
    if (number != 0 && number != 1) return failInstruction(c, kTTZoneNumber);
    Zone& zone = c.zones[number];
    if (!zoneShiftAllowed(c, &zone)) return c.end;
    Zone* reference = nullptr;
    int32_t point = 0, dx = 0, dy = 0;
    if (!referenceShift(c, opcode, reference, point, dx, dy)) return c.end;
    if (zone.contourCount <= 0) return next;
    const int32_t first = zone.contourStarts[0], last = zone.contourEnds[zone.contourCount - 1];
    if (last >= zone.pointCount) return failInstruction(c, kTTPointRange);
    for (int32_t p = first; p <= last; ++p) {
        if (reference == &zone && p == point) continue;
        // The points are left untouched, so a later IUP still interpolates them.
        shiftPoint(c, zone, p, dx, dy, false);
    }
    return next;
}

// Shifts points by a popped amount along the freedom vector, with no projection involved. The
// amount lies above the points, hence the one extra stack value.
const uint8_t* instructionSHPIX(ExecContext& c, const uint8_t* next, uint8_t) {
    int32_t count = 0;
    if (!loopCount(c, 1, count)) return c.end;
    // With no points the amount is not popped either; the call just resets the loop.
    if (count == 0) return forLoopPoints(c, next, 0, [](int32_t) { return true; });
    const int32_t amount = popValue(c);
    int32_t dx = c.fv.x != 0 ? mul14(amount, c.fv.x) : 0;
    int32_t dy = c.fv.y != 0 ? mul14(amount, c.fv.y) : 0;
    switch (shiftPixelException(c)) {
    case ShiftException::NoShift:
        dx = dy = 0;
        break;
    case ShiftException::VerticalWithinPixel:
        dx = 0;
        // A vertical shift of up to one pixel, 64 units, survives: 64 is kept and 65 becomes 0.
        if (dy < -64 || dy > 64) dy = 0;
        break;
    case ShiftException::None:
        break;
    }
    // Runs even when both shifts are 0, because the points must still be popped and are still
    // marked as touched.
    return forLoopPoints(c, next, count, [&](int32_t p) {
        if (!checkPoint(c, *c.zp2, p)) return false;
        shiftPoint(c, *c.zp2, p, dx, dy, true);
        return true;
    });
}

const uint8_t* instructionUTP(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 1)) return c.end;
    const int32_t p = popValue(c);
    if (!checkPoint(c, *c.zp0, p)) return c.end;
    if (c.fv.x != 0) c.zp0->touch[p] &= ~kTouchX;
    if (c.fv.y != 0) c.zp0->touch[p] &= ~kTouchY;
    return next;
}

const uint8_t* instructionFLIPPT(ExecContext& c, const uint8_t* next, uint8_t) {
    int32_t count = 0;
    if (!loopCount(c, 0, count)) return c.end;
    return forLoopPoints(c, next, count, [&c](int32_t p) {
        if (!checkPoint(c, *c.zp0, p)) return false;
        c.zp0->onCurve[p] ^= 1;
        return true;
    });
}

const uint8_t* instructionFLIPRGON(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 2)) return c.end;
    const int32_t high = popValue(c);
    const int32_t low = popValue(c);
    if (!checkPoint(c, *c.zp0, high) || !checkPoint(c, *c.zp0, low)) return c.end;
    // Both ends are included and were checked, so the points between them are valid as well. With
    // low above high nothing changes.
    for (int32_t p = low; p <= high; ++p) c.zp0->onCurve[p] |= 1;
    return next;
}

}  // namespace lumio::fonts::truetype
