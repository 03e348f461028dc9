// Loading a glyph's component tree: each element is read, scaled and hinted in its own zone, which
// continues its parent's, and merged into the parent when done.

#include <algorithm>
#include <cstring>

#include "text/fonts/FixedPoint.h"
#include "text/fonts/truetype/GlyphLoader.h"
#include "text/fonts/truetype/GlyphReader.h"
#include "text/fonts/truetype/TrueTypeCodes.h"

namespace lumio::fonts::truetype {

namespace {

constexpr int32_t kPhantomCount = 8;

// Rounds 26.6 to the nearest whole pixel, halves upwards: 31 gives 0, 32 gives 64, -32 gives 0 and
// -33 gives -64.
int32_t roundToPixel(int32_t v) { return (v + 32) & ~63; }

// The phantom points follow the outline directly, so the index of the first one is also the number
// of outline points.
uint32_t usedPoints(const Zone& zone) { return static_cast<uint32_t>(firstPhantom(zone)); }

// The zone of a child: its arrays start behind the parent's points and contours.
void continueZone(Zone& child, const Zone& parent) {
    // The child writes over whatever lies behind the parent's outline. That is why a composite
    // gets its own phantom points only in finishComposite, after its children are merged.
    const uint32_t used = usedPoints(parent);
    child = parent;
    child.x += used, child.y += used;
    child.scaledX += used, child.scaledY += used;
    child.unitX += used, child.unitY += used;
    child.onCurve += used, child.touch += used;
    child.contourStarts += parent.contourCount;
    child.contourEnds += parent.contourCount;
    child.reversal += parent.contourCount;
    child.contourCount = 0;
    // The capacity left for the child, not its points: 100 with 30 used leaves 70, and it never
    // goes below 0.
    child.pointCount = static_cast<uint16_t>(parent.pointCount > used ? parent.pointCount - used : 0);
}

// Takes the first free entry and resets it whole, so nothing of an earlier glyph remains in it;
// null when every entry is in use.
GlyphElement* takeFreeElement(GlyphWork& work) {
    // Copied from one fresh element: a plain copy, where a new one would be built and then copied.
    static const GlyphElement kFreshElement{};
    for (uint32_t i = 0; i < work.elementCount; ++i) {
        if (!work.elements[i].inUse) {
            work.elements[i] = kFreshElement;
            work.elements[i].inUse = true;
            return &work.elements[i];
        }
    }
    return nullptr;
}

// The 8 phantom points behind the zone's points, in font units.
void setPhantomPoints(Zone& zone, const GlyphElement& e) {
    const uint32_t p = usedPoints(zone);
    const int32_t origin = e.xMin - e.leftSideBearing;
    const int32_t top = e.yMax + e.topSideBearing;
    // Points 0 and 1 span the horizontal advance, points 2 and 3 the vertical one. With xMin 50,
    // left bearing 30 and advance 600 they lie at x 20 and 620; with yMax 700, top bearing 100 and
    // height 1000, at y 800 and -200.
    const int32_t xs[kPhantomCount] = {origin, origin + e.advanceWidth, 0, 0, origin, e.xMin, 0, 0};
    const int32_t ys[kPhantomCount] = {0, 0, top, top - e.advanceHeight, 0, 0, top, e.yMax};
    for (int32_t i = 0; i < kPhantomCount; ++i) {
        zone.unitX[p + i] = xs[i];
        zone.unitY[p + i] = ys[i];
        zone.onCurve[p + i] = 0;
        zone.touch[p + i] = 0;
    }
}

// Scales the points from `from` up to but not including `to`; the current coordinates stay as they
// are until copyScaledToCurrent.
void scaleRange(const Zone& zone, uint32_t from, uint32_t to, const ScaleRecord& xs, const ScaleRecord& ys) {
    scaleValuesInto(xs, zone.unitX + from, zone.scaledX + from, to - from);
    scaleValuesInto(ys, zone.unitY + from, zone.scaledY + from, to - from);
}

void copyScaledToCurrent(const Zone& zone, uint32_t from, uint32_t to) {
    std::memcpy(zone.x + from, zone.scaledX + from, (to - from) * sizeof(int32_t));
    std::memcpy(zone.y + from, zone.scaledY + from, (to - from) * sizeof(int32_t));
}

// Current coordinates held as font units x 64 become 26.6, or back.
void toPixels(const Zone& zone, uint32_t count, const ScaleRecord& xs, const ScaleRecord& ys) {
    scaleValuesTimes64(xs, zone.x, count);
    scaleValuesTimes64(ys, zone.y, count);
}
void toUnitsTimes64(const Zone& zone, uint32_t count, const ScaleRecord& xs, const ScaleRecord& ys) {
    // Needed after hinting in pixels, because an element with its own scale is handed to
    // placeComponent in font units x 64.
    for (uint32_t i = 0; i < count; ++i) {
        zone.x[i] = unscaleTimes64(xs, zone.x[i]);
        zone.y[i] = unscaleTimes64(ys, zone.y[i]);
    }
}

// The conversions for an element: the transformation's, or its own from the accumulated matrix.
struct ElementScales {
    const ScaleRecord* x;
    const ScaleRecord* y;
};
ElementScales elementScales(const GlyphSource& source, GlobalState& g, const GlyphElement& e) {
    if (e.identity) return {&g.xScale, &g.yScale};
    // The global state has one pair of component scales, so the returned pointers hold only until
    // the next transformed element sets it up again.
    setupComponentScale(g.componentX, g.componentY, e.accumulated, source.unitsPerEm);
    return {&g.componentX, &g.componentY};
}

// Whether the scan control of the current state asks for dropout control at this transformation.
int32_t dropoutScanType(const GraphicsState& gs, int32_t classWord) {
    const int32_t control = static_cast<uint16_t>(gs.scanControl);
    const int32_t threshold = control & 0xFF;
    const int32_t ppem = classWord & 0xFF;
    // The low byte is a ppem limit, with 255 meaning no limit: control 0x110 asks for dropout
    // control at 12 ppem but not at 20. The other two bits each depend on a bit of the class word.
    const bool wanted = ((control & 0x100) && (threshold == 255 || ppem <= threshold)) ||
                        ((control & 0x200) && (classWord & 0x400)) || ((control & 0x400) && (classWord & 0x1000));
    return wanted ? static_cast<uint16_t>(gs.scanType) : 2;
}

int32_t runElementProgram(GlyphLoad& load, GlyphElement& e, uint32_t count) {
    Zone& zone = *e.zone;
    // Touch marks of an earlier program must not reach this one; count takes in the phantom
    // points.
    std::memset(zone.touch, 0, count);
    const GlyphProgramResult result =
        runGlyphProgram(*load.twilight, zone, e.instructions, e.instructionLength, *load.global, *load.request);
    // If the program leaves the scan control alone, the element keeps the type it had: the default
    // for a simple glyph, the one merged from the children for a composite.
    if (result.scanChanged) e.scanType = dropoutScanType(load.global->current, load.classWord);
    return result.error;
}

int32_t processSimpleGlyph(const GlyphSource& source, GlyphWork& work, GlyphLoad& load, GlyphElement& e,
                           int32_t contourCount) {
    // On return the current coordinates are 26.6 pixels if the element's identity flag is set, and
    // font units x 64 otherwise, so that placeComponent can apply the matrix before scaling.
    Zone& zone = *e.zone;
    GlobalState& g = *load.global;
    // The zone lies inside the shared arrays, so its distance from their start is the number of
    // points already in front of it.
    const uint32_t runningPoints = static_cast<uint32_t>(zone.x - work.whole.x);
    const uint32_t runningContours = static_cast<uint32_t>(zone.contourStarts - work.whole.contourStarts);
    if (const int32_t code = parseSimpleGlyph(source, e, contourCount, runningPoints, runningContours)) return code;
    std::memset(zone.reversal, 0, static_cast<size_t>(zone.contourCount));
    g.onComposite = false;
    e.scanType = dropoutScanType(g.defaults, load.classWord);
    setPhantomPoints(zone, e);
    const uint32_t p1 = usedPoints(zone);
    const uint32_t count = p1 + kPhantomCount;
    if (load.hinting) {
        g.componentIdentity = e.identity;
        g.useScaledReferences = !e.identity;
        const ElementScales scales = elementScales(source, g, e);
        scaleRange(zone, 0, count, *scales.x, *scales.y);
        // Put phantom point 1 on the pixel grid and the outline with it.
        const int32_t shift = roundToPixel(zone.scaledX[p1]) - zone.scaledX[p1];
        for (uint32_t i = 0; i < count; ++i) zone.scaledX[i] += shift;
        copyScaledToCurrent(zone, 0, count);
        // Hinted advances, whole pixels (1/xf pixel in the sub-pixel mode).
        const int32_t xf = load.request->renderMode == 7 ? load.request->xFactor : 1;
        const int32_t yf = load.request->renderMode == 7 ? load.request->yFactor : 1;
        // The width is scaled from font units again, not taken from the scaled phantoms; adding
        // 512 and shifting by 10 turns 16.16 into 26.6 with rounding.
        int32_t w = (fixedMulDiv(g.xScaleValue, static_cast<int16_t>(zone.unitX[p1 + 1] - zone.unitX[p1]),
                                 static_cast<int32_t>(source.unitsPerEm)) + 512) >> 10;
        // A width of 611 becomes 640 with factor 1, and 608 (9.5 pixels) with factor 8.
        w = roundToPixel(w * xf) / xf;
        zone.x[p1 + 1] = zone.x[p1] + w;
        int32_t h = (fixedMulDiv(g.yScaleValue, zone.unitY[p1 + 3] - zone.unitY[p1 + 2],
                                 static_cast<int32_t>(source.unitsPerEm)) + 512) >> 10;
        zone.y[p1 + 2] = roundToPixel(zone.y[p1 + 2] * yf) / yf;
        h = roundToPixel(h * yf) / yf;
        // The second vertical phantom is set from the rounded first one, so their distance is
        // exactly the rounded advance.
        zone.y[p1 + 3] = zone.y[p1 + 2] + h;
        // The program runs after the phantoms are rounded, so it starts from the grid-fitted
        // advances and may still move them.
        if (e.instructionLength > 0) {
            if (const int32_t code = runElementProgram(load, e, count)) return code;
        }
        if (!e.identity) toUnitsTimes64(zone, count, *scales.x, *scales.y);
    } else if (e.identity) {
        scaleRange(zone, 0, count, g.xScale, g.yScale);
        copyScaledToCurrent(zone, 0, count);
    } else {
        // No scaling here: placeComponent first applies the matrix and then converts to pixels
        // once the parent is untransformed.
        for (uint32_t i = 0; i < count; ++i) {
            zone.x[i] = zone.unitX[i] * 64;
            zone.y[i] = zone.unitY[i] * 64;
        }
    }
    // A mirroring component reverses its contours.
    if (fixedMultiply(e.matrix[0], e.matrix[3]) < fixedMultiply(e.matrix[1], e.matrix[2])) {
        for (int32_t k = 0; k < zone.contourCount; ++k) zone.reversal[k] ^= 1;
    }
    if (e.instructionLength > 0) load.hasInstructions = true;
    return kTTOk;
}

int32_t finishComposite(const GlyphSource& source, GlyphLoad& load, GlyphElement& e) {
    // Runs once all children are merged, so the zone already holds the whole outline, in 26.6
    // pixels or, for a transformed composite, in font units x 64.
    Zone& zone = *e.zone;
    GlobalState& g = *load.global;
    g.onComposite = true;
    setPhantomPoints(zone, e);
    const uint32_t p1 = usedPoints(zone);
    const uint32_t count = p1 + kPhantomCount;
    const bool hint = load.hinting;
    const ElementScales scales = elementScales(source, g, e);
    auto replaceMetrics = [&]() {
        // Overwrites the composite's first two phantoms with those saved from a child. It must be
        // called after the composite's own phantoms are in place, or they would replace the saved
        // ones again.
        if (!e.childMetricsTaken || zone.contourCount == 0) return;
        for (int32_t i = 0; i < 2; ++i) {
            zone.x[p1 + i] = e.savedPhantoms[i][0];
            zone.y[p1 + i] = e.savedPhantoms[i][1];
        }
    };
    if (hint) {
        g.componentIdentity = e.identity;
        g.useScaledReferences = true;
        if (!e.identity) toPixels(zone, p1, *scales.x, *scales.y);
        // The merged children, as their own programs left them, become the scaled outline that the
        // composite's program starts from. Only the phantoms are scaled from font units.
        std::memcpy(zone.scaledX, zone.x, p1 * sizeof(int32_t));
        std::memcpy(zone.scaledY, zone.y, p1 * sizeof(int32_t));
        scaleRange(zone, p1, count, *scales.x, *scales.y);
        const int32_t shift = roundToPixel(zone.scaledX[p1]) - zone.scaledX[p1];
        // Unlike in a simple glyph, the outline does not follow this shift: its points keep the
        // places their components gave them.
        zone.scaledX[p1] += shift;
        zone.scaledX[p1 + 1] += shift;
        copyScaledToCurrent(zone, p1, count);
        replaceMetrics();
        if (e.instructionLength > 0) {
            if (const int32_t code = runElementProgram(load, e, count)) return code;
            load.hasInstructions = true;
        }
        if (!e.identity) toUnitsTimes64(zone, count, *scales.x, *scales.y);
    } else {
        std::memcpy(zone.scaledX, zone.x, p1 * sizeof(int32_t));
        std::memcpy(zone.scaledY, zone.y, p1 * sizeof(int32_t));
        if (e.identity) {
            scaleRange(zone, p1, count, g.xScale, g.yScale);
            copyScaledToCurrent(zone, p1, count);
        } else {
            for (uint32_t i = p1; i < count; ++i) {
                zone.x[i] = zone.unitX[i] * 64;
                zone.y[i] = zone.unitY[i] * 64;
            }
        }
        replaceMetrics();
    }
    return kTTOk;
}

// Merges a finished child into its parent: transform, offset, metrics, contours.
int32_t placeComponent(const GlyphSource& source, GlyphLoad& load, GlyphElement& c, GlyphElement& p) {
    // The steps depend on their order: the matrix acts on the child's own coordinates, then they
    // are brought into the parent's space, and only then is the offset found and added.
    Zone& cz = *c.zone;
    Zone& pz = *p.zone;
    GlobalState& g = *load.global;
    const uint32_t childPoints = usedPoints(cz);
    // The phantoms go through the matrix as well, since they may become the parent's metrics
    // below.
    const uint32_t count = childPoints + kPhantomCount;
    const int32_t* m = c.matrix;
    const bool unitMatrix = m[0] == kOne16Dot16 && m[1] == 0 && m[2] == 0 && m[3] == kOne16Dot16;
    if (!unitMatrix) {
        const ScalerMatrix matrix{m[0], m[1], 0, m[2], m[3], 0, 0, 0, 0x40000000};
        transformPoints(count, cz.x, cz.y, matrix, kOne16Dot16, kOne16Dot16, kOne16Dot16, kOne16Dot16);
    }
    // The parent's zone is in pixels and the child's still in font units x 64. The reverse cannot
    // occur: a child inherits the identity flag and can only lose it.
    if (!c.identity && p.identity) {
        toPixels(cz, count, g.xScale, g.yScale);
        c.identity = true;
    }
    int32_t dx = 0, dy = 0;
    if (c.argumentKind == 1) {
        // Copies, because setupComponentScale writes the parent's own scale into them and the
        // scales of the size must stay intact.
        ScaleRecord xs = g.xScale, ys = g.yScale;
        if (!p.identity) setupComponentScale(xs, ys, p.accumulated, source.unitsPerEm);
        dx = scaleValue(xs, c.arguments[0]);
        dy = scaleValue(ys, c.arguments[1]);
        if (c.scaledOffset) {
            // Each row's largest entry scales its offset: with a uniform matrix of 0.5 an offset
            // of 128 becomes 64.
            const int32_t sx = maxAbs(m[0], m[1]), sy = maxAbs(m[2], m[3]);
            if (sx != kOne16Dot16 || sy != kOne16Dot16) {
                dx = fixedMultiply(dx, sx);
                dy = fixedMultiply(dy, sy);
            }
        }
        // Offsets snap to the pixel grid only when the glyph is hinted.
        if (c.roundOffsets && load.hinting) {
            dx = roundToPixel(dx);
            dy = roundToPixel(dy);
        }
        // A transformed parent is in font units x 64, so the offset goes back to that form after
        // it was rounded in pixels.
        if (!p.identity) {
            dx = unscaleTimes64(xs, dx);
            dy = unscaleTimes64(ys, dy);
        }
    } else {
        uint32_t parentPoint = static_cast<uint16_t>(c.arguments[2]);
        uint32_t childPoint = static_cast<uint16_t>(c.arguments[3]);
        // A point number outside the outline falls back to point 0 instead of failing the glyph.
        if (parentPoint >= usedPoints(pz)) parentPoint = 0;
        if (childPoint >= childPoints) childPoint = 0;
        // The offset that lays the child's point on the parent's: 640 against 200 gives 440. The
        // 64-bit difference cannot overflow before it is saturated.
        dx = saturate(int64_t{pz.x[parentPoint]} - cz.x[childPoint]);
        dy = saturate(int64_t{pz.y[parentPoint]} - cz.y[childPoint]);
    }
    // A damaged composite's offset can reach the 32-bit limits: the moved points saturate there.
    if (dx != 0 || dy != 0) {
        // The phantoms are left out, so metrics passed on by useMyMetrics carry the matrix but not
        // the offset.
        for (uint32_t i = 0; i < childPoints; ++i) {
            cz.x[i] = fixedAdd(cz.x[i], dx);
            cz.y[i] = fixedAdd(cz.y[i], dy);
        }
    }
    if (c.useMyMetrics) {
        // If several components ask for this, the last one merged wins.
        p.childMetricsTaken = true;
        for (int32_t i = 0; i < 2; ++i) {
            p.savedPhantoms[i][0] = cz.x[childPoints + i];
            p.savedPhantoms[i][1] = cz.y[childPoints + i];
        }
    }
    // 0xFFFF means that no type is set yet, so the first child's is taken over. After that the low
    // two bits survive only where both have them, while bit 2 stays as the parent had it: 5 merged
    // with 2 gives 4.
    p.scanType = p.scanType == 0xFFFF ? c.scanType : (p.scanType & ((c.scanType & 3) | 4));
    // An empty simple child adds no contour, though its metrics and scan type have already
    // counted.
    if (!c.hasOutline && !c.composite) return kTTOk;
    const uint32_t base = usedPoints(pz);
    for (int32_t k = 0; k < cz.contourCount; ++k) {
        // The child's points already lie right behind the parent's, so merging only renumbers
        // contours: with base 12, the ends 3 and 7 become 15 and 19.
        const uint32_t end = cz.contourEnds[k] + base;
        if (end > source.maxp->maxCompositePoints) return kTTBadPoints;
        cz.contourStarts[k] = static_cast<uint16_t>(cz.contourStarts[k] + base);
        cz.contourEnds[k] = static_cast<uint16_t>(end);
    }
    const int32_t total = pz.contourCount + cz.contourCount;
    if (total > source.maxp->maxCompositeContours) return kTTBadContours;
    // Raising the count makes the child's contours part of the parent, and the next sibling's zone
    // then starts behind them.
    pz.contourCount = static_cast<int16_t>(total);
    cz.contourCount = 0;
    return kTTOk;
}

// Reads the component records of a composite into child elements.
int32_t readComponents(const GlyphSource& source, GlyphWork& work, GlyphElement& e) {
    const MaxProfile& maxp = *source.maxp;
    bool anyInstructions = false;
    uint16_t flags = kMoreComponents;
    while (flags & kMoreComponents) {
        // The lower bounds let a font that declares 0 for both limits still use one level of
        // components with up to three of them.
        if (e.depth >= std::max<uint32_t>(maxp.maxComponentDepth, 1) ||
            ++e.componentCount > std::max<int32_t>(maxp.maxComponentElements, 3)) {
            return kTTComponentLimit;
        }
        GlyphElement* child = takeFreeElement(work);
        if (!child) return kTTNoFreeElement;
        child->depth = static_cast<uint16_t>(e.depth + 1);
        child->parent = &e;
        // The newest child points back to the parent until a sibling takes its place in the chain,
        // so the walk returns to the parent after the last child.
        child->next = &e;
        if (e.lastChild) {
            e.lastChild->next = child;
        } else {
            e.firstChild = child;
        }
        e.lastChild = child;
        // The child starts from the parent's matrix and flag; its own matrix, known only after
        // parsing, is combined with them below.
        child->accumulated = e.accumulated;
        child->identity = e.identity;
        if (const int32_t code = parseComponentRecord(e, *child, flags)) return code;
        if (child->argumentKind == 0) {
            for (int32_t i = 2; i < 4; ++i) {
                if (static_cast<uint16_t>(child->arguments[i]) >= maxp.maxPoints) child->arguments[i] = 0;
            }
        }
        if (flags & (kHasScale | kHasXYScale | kHasTwoByTwo)) {
            const int32_t* m = child->matrix;
            concatComponentMatrix(m[0], m[1], m[2], m[3], child->accumulated);
            const ScalerMatrix own{m[0], m[1], 0, m[2], m[3], 0, 0, 0, 0x40000000};
            // The flag only picks the scales for the element: placeComponent still applies a
            // matrix that passes hasUnitScales.
            if (!hasUnitScales(own)) child->identity = false;
        }
        anyInstructions = anyInstructions || (flags & kHasInstructions);
    }
    if (anyInstructions) {
        // The instructions follow the last record, which is where parsing has left the cursor; the
        // length word and then the bytes it announces must both fit.
        if (e.dataEnd - e.cursor < 2) return kTTDataEnds;
        const uint16_t length = bigEndianU16(e.cursor);
        if (e.dataEnd - e.cursor - 2 < length) return kTTDataEnds;
        e.instructions = e.cursor + 2;
        e.instructionLength = length;
    }
    return kTTOk;
}

}  // namespace

size_t layOutZoneArrays(Zone* zone, uint8_t* block, uint32_t points, uint32_t contours) {
    size_t used = 0;
    auto carve = [&](auto*& field, size_t bytes) {
        // With a null block only the sizes are added up, so measuring and laying out follow the
        // same steps and cannot disagree.
        if (block) field = reinterpret_cast<std::remove_reference_t<decltype(field)>>(block + used);
        used += bytes;
    };
    Zone scratch;
    Zone& z = zone ? *zone : scratch;
    // An even size keeps the 16-bit contour arrays behind it aligned.
    carve(z.onCurve, (points + 1) & ~1u);
    carve(z.contourStarts, 2 * size_t{contours});
    carve(z.contourEnds, 2 * size_t{contours});
    carve(z.reversal, contours);
    // The 32-bit coordinates need 4-byte alignment; this counts from the block's start, so the
    // block itself must be aligned.
    used = (used + 3) & ~size_t{3};
    carve(z.x, 4 * size_t{points});
    carve(z.y, 4 * size_t{points});
    carve(z.scaledX, 4 * size_t{points});
    carve(z.scaledY, 4 * size_t{points});
    carve(z.unitX, 4 * size_t{points});
    carve(z.unitY, 4 * size_t{points});
    carve(z.touch, points);
    // The total is a multiple of 4 as well. For 5 points and 1 contour: 11 bytes padded to 12, 120
    // for the coordinates, 5 touch bytes, 137 in all, padded to 140.
    used = (used + 3) & ~size_t{3};
    z.pointCount = static_cast<uint16_t>(points);
    return used;
}

int32_t loadGlyphTree(const GlyphSource& source, GlyphWork& work, GlyphLoad& load, uint32_t glyph) {
    // The tree is walked with a loop instead of recursion. A simple element is processed and
    // merged at once; a composite is visited twice, first to read its components and again,
    // through its last child's next, to be finished and merged.
    load.hasInstructions = false;
    load.hasOutline = false;
    // A load that failed leaves its elements marked as in use, so the pool is freed at the start.
    for (uint32_t i = 0; i < work.elementCount; ++i) work.elements[i].inUse = false;
    GlyphElement* root = takeFreeElement(work);
    if (!root) return kTTNoFreeElement;
    root->glyphIndex = static_cast<uint16_t>(glyph);
    root->accumulated = load.pixelMatrix;
    root->zone = &work.zones[0];
    *root->zone = work.whole;
    root->zone->contourCount = 0;
    GlyphElement* e = root;
    while (e) {
        int32_t code = kTTOk;
        if (e->state == 3) {
            if (e->parent) {
                // Siblings share the zone record of their depth. This works because the earlier
                // one is merged before the next is loaded, and continueZone then starts behind its
                // points.
                e->zone = &work.zones[std::min<uint32_t>(e->depth, work.depthLevels - 1)];
                continueZone(*e->zone, *e->parent->zone);
            }
            int32_t contourCount = 0;
            code = readGlyphHeader(source, *e, contourCount);
            if (code == kTTOk) code = readGlyphMetrics(source, *e);
            if (code == kTTOk && !e->composite) {
                e->state = 0;
                code = processSimpleGlyph(source, work, load, *e, contourCount);
                if (code == kTTOk && e->parent) code = placeComponent(source, load, *e, *e->parent);
            } else if (code == kTTOk) {
                // The state is set before the descent, so the next visit to this element finishes
                // it.
                e->state = 2;
                code = readComponents(source, work, *e);
            }
        } else {
            code = finishComposite(source, load, *e);
            if (code == kTTOk && e->parent) code = placeComponent(source, load, *e, *e->parent);
        }
        if (code != kTTOk) {
            load.request->flags &= ~kTTHintingEffective;
            return code;
        }
        load.hasOutline = load.hasOutline || e->hasOutline;
        if (e->firstChild) {
            GlyphElement* child = e->firstChild;
            // Clearing the link keeps the walk from descending again when it comes back to this
            // composite.
            e->firstChild = nullptr;
            e = child;
        } else {
            e->inUse = false;
            // The next sibling or, after the last one, the parent; the root has no parent and ends
            // the loop.
            e = e->parent ? e->next : nullptr;
        }
    }
    Zone& zone = work.zones[0];
    // Reached by a composite whose components brought no contour; an empty simple glyph already
    // has its one contour.
    if (zone.contourCount == 0) {
        // One contour of a single point at the origin; the phantoms move behind it.
        for (int32_t i = kPhantomCount; i > 0; --i) {
            // Runs from the top down so that each phantom is copied before its slot is
            // overwritten; index 0 keeps the coordinates of the first phantom.
            zone.x[i] = zone.x[i - 1], zone.y[i] = zone.y[i - 1];
            zone.scaledX[i] = zone.scaledX[i - 1], zone.scaledY[i] = zone.scaledY[i - 1];
            zone.unitX[i] = zone.unitX[i - 1], zone.unitY[i] = zone.unitY[i - 1];
        }
        zone.onCurve[0] = 1;
        zone.contourCount = 1;
        zone.contourStarts[0] = zone.contourEnds[0] = 0;
        load.hasOutline = false;
    }
    return kTTOk;
}

}  // namespace lumio::fonts::truetype
