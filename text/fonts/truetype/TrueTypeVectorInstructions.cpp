// Projection, freedom and dual vectors, the move and project operations they select, and the
// instructions that read or measure points.

#include "text/fonts/FixedPoint.h"
#include "text/fonts/truetype/TrueTypeInstructions.h"

namespace lumio::fonts::truetype {

namespace {

// Used when both vectors lie on the x axis, so the distance is added as it is, with no division by
// fdotp. The point is checked before anything is written, so a failed move changes nothing.
bool moveAlongX(ExecContext& c, Zone& zone, int32_t point, int32_t distance) {
    if (!checkPoint(c, zone, point)) return false;
    zone.x[point] += distance;
    zone.touch[point] |= kTouchX;
    return true;
}

bool moveAlongY(ExecContext& c, Zone& zone, int32_t point, int32_t distance) {
    if (!checkPoint(c, zone, point)) return false;
    zone.y[point] += distance;
    zone.touch[point] |= kTouchY;
    return true;
}

// Moves along fv so that the projection on pv changes by distance.
bool moveAlongFreedom(ExecContext& c, Zone& zone, int32_t point, int32_t distance) {
    if (!checkPoint(c, zone, point)) return false;
    const int32_t fdotp = c.fdotp;
    auto component = [distance, fdotp](int32_t f) {
        // With fdotp at 0x4000, which is 1.0 in 2.14 format, the division drops out and one
        // multiplication is enough.
        if (fdotp == 0x4000) return mul14(distance, f);
        // In general the step is distance * f / fdotp. With pv on x and fv at (0x2D41, 0x2D41),
        // fdotp is 0x2D41 too, so a distance of 64 moves the point 64 in both x and y, and the
        // projection on x changes by exactly 64.
        return f == fdotp ? distance : fixedMulDiv(distance, f, fdotp);
    };
    // A zero component neither moves the point nor marks that axis as touched.
    if (c.fv.x != 0) {
        zone.x[point] += component(c.fv.x);
        zone.touch[point] |= kTouchX;
    }
    if (c.fv.y != 0) {
        zone.y[point] += component(c.fv.y);
        zone.touch[point] |= kTouchY;
    }
    return true;
}

// fdotp from one vector component: near-perpendicular vectors count as parallel.
int32_t clampedDot(int32_t dot) {
    // moveAlongFreedom divides by this value, so it must not be zero. The limit of 1024 is 1/16 in
    // 2.14, which keeps a move along unit vectors within sixteen times the distance. The sign
    // survives: -500 becomes -0x4000, while 0 becomes 0x4000.
    if (dot > -1024 && dot < 1024) return dot < 0 ? -0x4000 : 0x4000;
    return dot;
}

// Odd opcodes select the x axis and even ones the y axis.
Vector14 axisVector(uint8_t opcode) { return (opcode & 1) ? Vector14{0x4000, 0} : Vector14{0, 0x4000}; }

// The normalised vector from p1 (zp2) to p2 (zp1), on current or scaled coordinates, popped from
// the stack; false (with the error) on a bad point.
bool vectorBetweenPoints(ExecContext& c, uint8_t opcode, bool scaled, Vector14& out, int32_t p1, int32_t p2) {
    // Both points are checked before out is written, so a bad point leaves the caller's vector as
    // it was.
    if (!checkPoint(c, *c.zp2, p1) || !checkPoint(c, *c.zp1, p2)) return false;
    // The suffixes follow the zone pointers, not the points: xs1 and ys1 belong to zp1 and are
    // indexed by p2, while xs2 and ys2 belong to zp2 and are indexed by p1.
    const int32_t* xs1 = scaled ? c.zp1->scaledX : c.zp1->x;
    const int32_t* ys1 = scaled ? c.zp1->scaledY : c.zp1->y;
    const int32_t* xs2 = scaled ? c.zp2->scaledX : c.zp2->x;
    const int32_t* ys2 = scaled ? c.zp2->scaledY : c.zp2->y;
    const UnitVector v = normalizeVector(xs1[p2] - xs2[p1], ys1[p2] - ys2[p1]);
    // An odd opcode turns the vector a quarter turn counterclockwise: (0x4000, 0) becomes (0,
    // 0x4000).
    out = (opcode & 1) ? Vector14{-v.y, v.x} : Vector14{v.x, v.y};
    return true;
}

// The dot product is rounded once over its sum: rounding each term drifts by up to 1/64 and moves
// distances across rounding boundaries.
int32_t projectOnto(const Vector14& v, int32_t dx, int32_t dy) {
    // Adding 0x2000 rounds to nearest before the shift. For dx = dy = 1 on (0x2D41, 0x2D41) the
    // sum 23170 gives 1, where rounding each term would give 1 + 1 = 2. The products need 64 bits
    // because coordinates may use the full int32 range.
    return static_cast<int32_t>((int64_t{dx} * v.x + int64_t{dy} * v.y + 0x2000) >> 14);
}

}  // namespace

// On an axis the projection is just that coordinate, with no rounding. The unused parameters keep
// the signature that c.project and c.dualProject call through.
int32_t projectX(const ExecContext&, int32_t dx, int32_t) { return dx; }
int32_t projectY(const ExecContext&, int32_t, int32_t dy) { return dy; }
int32_t projectAlongPv(const ExecContext& c, int32_t dx, int32_t dy) { return projectOnto(c.pv, dx, dy); }
int32_t projectAlongDpv(const ExecContext& c, int32_t dx, int32_t dy) { return projectOnto(c.dpv, dx, dy); }

// Must run after pv or fv is assigned, since it reads both. It also clears cvtRatioCache, because
// a ratio kept for an earlier pv would no longer apply.
void updateFdotp(ExecContext& c) {
    // Plain int32 is enough here: components that fit 16 signed bits give products of at most
    // 2^30.
    auto mul = [](int32_t a, int32_t b) { return (a * b + 8192) >> 14; };
    c.fdotp = clampedDot(mul(c.pv.x, c.fv.x) + mul(c.pv.y, c.fv.y));
    c.cvtRatioCache = 0;
}

// Valid only when pv and fv lie on the same axis. It sets the function pointers but not fdotp,
// which the caller must set.
void chooseAxisMove(ExecContext& c, bool xAxis) {
    c.move = xAxis ? moveAlongX : moveAlongY;
    c.project = c.dualProject = xAxis ? projectX : projectY;
}

// Replaces only the move. An instruction that changes pv must set project and dualProject as well,
// and fdotp must be current before the next move.
void chooseGeneralMove(ExecContext& c) { c.move = moveAlongFreedom; }

const uint8_t* instructionSVTCA(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    const bool xAxis = opcode & 1;
    c.pv = c.fv = axisVector(opcode);
    chooseAxisMove(c, xAxis);
    // Both vectors are the same unit axis, so their dot product is exactly 1.0.
    c.fdotp = 0x4000;
    c.cvtRatioCache = 0;
    // Zero is sticky: once another instruction has cleared fastAxis, this one does not turn it
    // back on. Otherwise 1 stands for x and 2 for y.
    if (c.fastAxis != 0) c.fastAxis = xAxis ? 1 : 2;
    return next;
}

const uint8_t* instructionSPVTCA(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    const bool xAxis = opcode & 1;
    c.pv = axisVector(opcode);
    // dpv keeps its old value, which does no harm while dualProject points to an axis function
    // that does not read it.
    c.project = c.dualProject = xAxis ? projectX : projectY;
    chooseGeneralMove(c);
    // With pv on an axis, the dot product is simply fv's component on that axis, so no
    // multiplication is needed.
    c.fdotp = clampedDot(xAxis ? c.fv.x : c.fv.y);
    c.cvtRatioCache = 0;
    c.fastAxis = 0;
    return next;
}

const uint8_t* instructionSFVTCA(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    const bool xAxis = opcode & 1;
    c.fv = axisVector(opcode);
    chooseGeneralMove(c);
    // The same shortcut with the roles swapped. pv is unchanged, so project, dualProject and
    // cvtRatioCache are left alone.
    c.fdotp = clampedDot(xAxis ? c.pv.x : c.pv.y);
    c.fastAxis = 0;
    return next;
}

const uint8_t* instructionSPVTL(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    if (!stackHas(c, 2)) return c.end;
    const int32_t p1 = popValue(c), p2 = popValue(c);
    if (!vectorBetweenPoints(c, opcode, false, c.pv, p1, p2)) return c.end;
    updateFdotp(c);
    // Pointing both projections at pv also ends the use of a separate dual vector set earlier by
    // SDPVTL.
    c.project = c.dualProject = projectAlongPv;
    chooseGeneralMove(c);
    c.fastAxis = 0;
    return next;
}

const uint8_t* instructionSFVTL(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    if (!stackHas(c, 2)) return c.end;
    const int32_t p1 = popValue(c), p2 = popValue(c);
    if (!vectorBetweenPoints(c, opcode, false, c.fv, p1, p2)) return c.end;
    updateFdotp(c);
    chooseGeneralMove(c);
    c.fastAxis = 0;
    return next;
}

// Takes the line between the same two points twice: pv from the current coordinates and dpv from
// the scaled ones. Distances in moved outlines are then measured along pv and original distances
// along dpv. Only pv enters fdotp.
const uint8_t* instructionSDPVTL(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    if (!stackHas(c, 2)) return c.end;
    const int32_t p1 = popValue(c), p2 = popValue(c);
    if (!vectorBetweenPoints(c, opcode, false, c.pv, p1, p2)) return c.end;
    if (!vectorBetweenPoints(c, opcode, true, c.dpv, p1, p2)) return c.end;
    updateFdotp(c);
    chooseGeneralMove(c);
    c.project = projectAlongPv;
    c.dualProject = projectAlongDpv;
    c.fastAxis = 0;
    return next;
}

const uint8_t* instructionSPVFS(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 2)) return c.end;
    // y is on top of the stack. The cast sign-extends the low 16 bits, so 0xC000 reads as -0x4000,
    // or -1.0. The pair is stored as given, without being normalised.
    const int32_t y = static_cast<int16_t>(popValue(c));
    const int32_t x = static_cast<int16_t>(popValue(c));
    c.pv = Vector14{x, y};
    updateFdotp(c);
    c.project = c.dualProject = projectAlongPv;
    chooseGeneralMove(c);
    c.fastAxis = 0;
    return next;
}

const uint8_t* instructionSFVFS(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 2)) return c.end;
    const int32_t y = static_cast<int16_t>(popValue(c));
    const int32_t x = static_cast<int16_t>(popValue(c));
    c.fv = Vector14{x, y};
    updateFdotp(c);
    chooseGeneralMove(c);
    c.fastAxis = 0;
    return next;
}

const uint8_t* instructionGPV(ExecContext& c, const uint8_t* next, uint8_t) {
    // Room for both components is checked before the first push. x goes first, leaving y on top,
    // the order in which SPVFS and SFVFS pop them.
    if (!stackRoom(c, 2)) return c.end;
    pushValue(c, static_cast<int16_t>(c.pv.x));
    pushValue(c, static_cast<int16_t>(c.pv.y));
    return next;
}

const uint8_t* instructionGFV(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackRoom(c, 2)) return c.end;
    pushValue(c, static_cast<int16_t>(c.fv.x));
    pushValue(c, static_cast<int16_t>(c.fv.y));
    return next;
}

const uint8_t* instructionSFVTPV(ExecContext& c, const uint8_t* next, uint8_t) {
    c.fv = c.pv;
    // Set directly as the dot product of a unit vector with itself. The projections stay valid
    // because pv does not change.
    c.fdotp = 0x4000;
    chooseGeneralMove(c);
    c.fastAxis = 0;
    return next;
}

const uint8_t* instructionGC(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    if (!stackHas(c, 1)) return c.end;
    const int32_t p = c.top[-1];
    if (!checkPoint(c, *c.zp2, p)) return c.end;
    const Zone& z = *c.zp2;
    // Odd opcodes read the scaled position through the dual projection, even ones the current
    // position through the normal one. The result overwrites the point number on the stack.
    c.top[-1] = (opcode & 1) ? c.dualProject(c, z.scaledX[p], z.scaledY[p]) : c.project(c, z.x[p], z.y[p]);
    return next;
}

const uint8_t* instructionSCFS(ExecContext& c, const uint8_t* next, uint8_t) {
    if (!stackHas(c, 2)) return c.end;
    const int32_t value = popValue(c);
    const int32_t p = popValue(c);
    Zone& z = *c.zp2;
    if (!checkPoint(c, z, p)) return c.end;
    // The move takes a distance, so the present coordinate is subtracted: a point at 100 with a
    // target of 128 moves by 28.
    if (!c.move(c, z, p, value - c.project(c, z.x[p], z.y[p]))) return c.end;
    // For twilight points originalDistance reads the scaled arrays, so they must follow the new
    // position or later measurements would start from the old one.
    if (isTwilightZone(c, &z)) {
        z.scaledX[p] = z.x[p];
        z.scaledY[p] = z.y[p];
    }
    return next;
}

// Gives the distance from b to a before any moves, so swapping the points flips the sign.
int32_t originalDistance(ExecContext& c, const Zone& za, int32_t a, const Zone& zb, int32_t b) {
    const GlobalState& g = *c.global;
    if (isTwilightZone(c, &za) || isTwilightZone(c, &zb) || g.useScaledReferences) {
        return c.dualProject(c, za.scaledX[a] - zb.scaledX[b], za.scaledY[a] - zb.scaledY[b]);
    }
    const int32_t dx = za.unitX[a] - zb.unitX[b], dy = za.unitY[a] - zb.unitY[b];
    // One scale serves both axes, so the font-unit distance is projected first and scaled once.
    // Under non-square scaling each axis needs its own scale before projection.
    if (g.squareScaling) return scaleValue(g.cvtScale, c.dualProject(c, dx, dy));
    return c.dualProject(c, scaleValue(g.xScale, dx), scaleValue(g.yScale, dy));
}

const uint8_t* instructionMD(ExecContext& c, const uint8_t* next, uint8_t opcode) {
    if (!stackHas(c, 2)) return c.end;
    const int32_t p2 = popValue(c);
    const int32_t p1 = popValue(c);
    // p2 was on top and belongs to zp1; p1 belongs to zp0. The result is p1 minus p2.
    if (!checkPoint(c, *c.zp1, p2) || !checkPoint(c, *c.zp0, p1)) return c.end;
    const Zone& z0 = *c.zp0;
    const Zone& z1 = *c.zp1;
    const int32_t distance = opcode == 0x49 ? c.project(c, z0.x[p1] - z1.x[p2], z0.y[p1] - z1.y[p2])
                                            : originalDistance(c, z0, p1, z1, p2);
    // No room check is needed, as the two pops have freed the slot.
    pushValue(c, distance);
    return next;
}

}  // namespace lumio::fonts::truetype
