/*
 * Carries a fill record from its settings to painting. Setters choose the kind and colour and drop
 * earlier preparation; prepare then binds the record to a rasteriser and installs the three
 * painter functions that drawing calls go through. Worker threads paint with copies made on first
 * use from the prepared record. releaseCache undoes all of this, so a changed record has to be
 * prepared again before it paints.
 */
#include "render/software/RColor.h"

#include <algorithm>

#include "render/software/FillCompositing.h"
#include "render/software/FillKinds.h"
#include "render/software/GlyphRunSource.h"
#include "render/software/RBlendGroup.h"
#include "render/software/RasterTarget.h"
#include "render/software/ProjectedBitmapFill.h"
#include "render/software/ShaderFill.h"
#include "render/software/Rasterizer.h"

namespace lumio {

namespace {

// The painters of a record that paints nothing (clip regions, kinds without a painter yet); the
// pixel lookup of an eraser still clears.
void inertPaint(RColor&, int32_t, int32_t, bool) {}
void inertComposite(RColor&, int32_t, int32_t, RPixel*) {}
void inertPixel(RColor& fill, int32_t) {
    if (fill.kind == FillKind::Eraser) fill.color = {};
}

void solidPaint(RColor& fill, int32_t x0, int32_t x1, bool opaque) {
    const Rasterizer& r = *fill.rasterizer;
    r.procs().fillRun(r.target(), fill, x0, x1, opaque);
}

void solidComposite(RColor& fill, int32_t x0, int32_t x1, RPixel* dst) {
    // One colour stands for the whole run, hence true here where painters with a colour per pixel
    // pass false.
    RPixel color = fill.color;
    compositeFillColors(fill, &color, true, dst, x1 - x0);
}

// Clears in chunks because the zero array holds only kChunkPixels entries. The writer gets false
// whatever the caller asked for: on a 32-bit target, true would set the cleared pixels' alpha to
// 255.
void eraserPaint(RColor& fill, int32_t x0, int32_t x1, bool) {
    static const RPixel kZeros[kChunkPixels] = {};
    const Rasterizer& r = *fill.rasterizer;
    for (int32_t x = x0; x < x1; x += kChunkPixels) {
        r.procs().writeRun(r.target(), x, std::min(x1, x + kChunkPixels), kZeros, false);
    }
}

void eraserComposite(RColor&, int32_t x0, int32_t x1, RPixel* dst) { std::fill(dst, dst + (x1 - x0), RPixel{}); }

void eraserPixel(RColor& fill, int32_t) { fill.color = {}; }

}  // namespace

void installSolidPainters(RColor& fill) {
    fill.paintRun = solidPaint;
    fill.compositeRun = solidComposite;
    // The colour is the same at every x, so a pixel lookup has nothing to compute and leaves it in
    // place.
    fill.pixelColor = inertPixel;
}

RColor::RColor(bool noThreadCopies) : isThreadCopy_(noThreadCopies) { installInertPainters(); }

RColor::~RColor() { releaseCache(); }

// Clip lists are ended by this record's address, not by null. Being flagged as a thread copy, it
// is returned unchanged by forThread on every worker.
RColor* RColor::clipListEnd() {
    static RColor end(true);
    return &end;
}

RColor* RColor::forThread(Rasterizer& r) {
    const int32_t index = r.workerIndex();
    // The record itself serves callers outside a worker, workers without a slot, and records that
    // are already copies.
    if (index < 0 || isThreadCopy_ || static_cast<size_t>(index) >= threadCopies_.size()) return this;
    // Band painters of one paint make their copies at once, each in its own slot.
    std::unique_ptr<RColor>& slot = threadCopies_[static_cast<size_t>(index)];
    if (!slot) {
        auto copy = std::make_unique<RColor>(true);
        copy->order = order;
        copy->color = color;
        // The painters reach the target through this pointer, so the copy must refer to the
        // worker's own rasteriser.
        copy->rasterizer = &r;
        copy->mode = mode;
        copy->kind = kind;
        // The prepared bit travels with the painters, so prepare returns at once on a copy. The
        // original therefore has to be prepared before workers ask for theirs.
        copy->state = state;
        copy->paintRun = paintRun;
        copy->compositeRun = compositeRun;
        copy->pixelColor = pixelColor;
        copy->savedKind = savedKind;
        copy->dither565 = dither565;
        copy->hasDither565 = hasDither565;
        // A glyph run's worker walks the shared glyphs with its own scan state.
        copy->kindData = kind == FillKind::GlyphRun ? data<GlyphRunSource>().copyForWorker() : kindData;
        if (blendGroup) copy->blendGroup = std::make_unique<RBlendGroup>(*blendGroup);
        // Recursion replaces the rest of the clip chain with this worker's copies. Each one is
        // owned by its original's slot, so this pointer is valid only until that original clears
        // its copies.
        if (clipNext) copy->clipNext = clipNext == clipListEnd() ? clipNext : clipNext->forThread(r);
        slot = std::move(copy);
        hasThreadCopies_.store(true, std::memory_order_relaxed);
    }
    return slot.get();
}

void RColor::clearThreadCopies() {
    // Between paints: the band painters that set the flag have finished.
    if (!hasThreadCopies_.load(std::memory_order_relaxed)) return;
    // The slots remain for the next paint, but pointers handed out by forThread end here.
    for (auto& copy : threadCopies_) copy.reset();
    hasThreadCopies_.store(false, std::memory_order_relaxed);
}

void RColor::installInertPainters() {
    paintRun = inertPaint;
    compositeRun = inertComposite;
    pixelColor = inertPixel;
}

void RColor::setFillKind(FillKind newKind) {
    // An unchanged kind keeps its data for reuse, and nothing is released on this path. A setter
    // that alters the data has to call releaseCache itself, as setProjectedBitmap does.
    if (newKind == kind && kindData) return;
    // Has to run before kind and kindData change, because the release function is chosen by the
    // old kind and works on its data.
    releaseCache();
    kindData.reset();
    boundsRecord.reset();
    // Recorded only on entering the eraser kind, so setting Eraser twice does not overwrite the
    // saved kind with Eraser.
    if (newKind == FillKind::Eraser && kind != FillKind::Eraser) savedKind = kind;
    kind = newKind;
}

void RColor::setSolid(const ColorTransform* transform, uint8_t red, uint8_t green, uint8_t blue, uint8_t alphaValue) {
    // A new colour is painted from the next preparation on.
    releaseCache();
    setFillKind(FillKind::Solid);
    uint32_t argb = (static_cast<uint32_t>(alphaValue) << 24) | (static_cast<uint32_t>(red) << 16) |
                    (static_cast<uint32_t>(green) << 8) | blue;
    // The transform works on the unmultiplied colour and may change alpha, so it comes before the
    // opacity test and the premultiplication.
    if (transform && transform->flags != 0) argb = transform->applyToColor(argb);
    color = rpixelFromArgb(argb);
    if (color.alpha == 255) {
        mode = kModeOpaque;
        return;
    }
    // Premultiplies with alpha + 1 so that a shift can replace a division by 255: alpha 128 and
    // red 200 give 129 * 200 >> 8 = 100. Alpha 0 brings every channel to 0.
    const uint32_t scale = color.alpha + 1u;
    color.blue = static_cast<uint16_t>((scale * color.blue) >> 8);
    color.green = static_cast<uint16_t>((scale * color.green) >> 8);
    color.red = static_cast<uint16_t>((scale * color.red) >> 8);
    mode = kModeSourceOver;
}

std::array<SRECT, 2>& RColor::bounds() {
    // Allocated on first request; setFillKind may drop it, so a returned reference must not be
    // kept across a change of kind.
    if (!boundsRecord) boundsRecord = std::make_unique<std::array<SRECT, 2>>();
    return *boundsRecord;
}

void RColor::becomeTransparentSolid() {
    setFillKind(FillKind::Solid);
    color = {};
    mode = kModeSourceOver;
}

void RColor::prepareSolid() {
    installSolidPainters(*this);
    hasDither565 = rasterizer && rasterizer->target().format == 0;
    if (!hasDither565) return;
    // All four rows are built because the record paints on any scan line and the dither pattern
    // repeats every four.
    for (int32_t row = 0; row < 4; ++row) dither565[static_cast<size_t>(row)] = ditherRow565(color, row);
}

void RColor::prepare(Rasterizer* target) {
    // Repeated calls cost nothing, but a prepared record also ignores a different rasteriser until
    // releaseCache has run.
    if (isPrepared()) return;
    rasterizer = target;
    // Without a target the prepared bit stays clear, so a later call with one still does the full
    // preparation.
    if (!target || !target->hasTarget()) {
        installInertPainters();
        return;
    }
    switch (kind) {
        case FillKind::Solid:
            prepareSolid();
            break;
        case FillKind::Gradient:
            if (!prepareGradientFill(*this, *target)) {
                // No ramp: the record takes the placeholder colour's painters but stays unprepared, so
                // the scan passes its edges over and the next use prepares it again.
                prepareSolid();
                return;
            }
            break;
        case FillKind::Bitmap:
            if (!prepareBitmapFill(*this, *target)) {
                becomeTransparentSolid();
                // Becoming a solid went through releaseCache, which cleared the rasteriser that
                // prepareSolid reads for the target's format. The change is lasting: the bitmap
                // data is gone and later preparations take the Solid case.
                rasterizer = target;
                prepareSolid();
            }
            break;
        case FillKind::Eraser:
            paintRun = eraserPaint;
            compositeRun = eraserComposite;
            pixelColor = eraserPixel;
            break;
        case FillKind::Shader:
            prepareShaderFill(*this, target->contentVersion());
            break;
        case FillKind::ProjectedBitmap:
            if (!prepareProjectedBitmapFill(*this, *target)) {
                becomeTransparentSolid();
                rasterizer = target;
                prepareSolid();
            }
            break;
        case FillKind::GlyphRun:
            prepareGlyphRunFill(*this);
            break;
        case FillKind::GlyphRunOverTarget:
        case FillKind::Clip:
            // These kinds paint nothing here but still count as prepared, unlike a record without
            // a target.
            installInertPainters();
            break;
    }
    state |= kPreparedBit;
    pixelKey = kNoPixel;
}

void RColor::releaseCache() {
    if (isPrepared()) {
        state &= static_cast<uint8_t>(~kPreparedBit);
        if (kind == FillKind::Gradient) releaseGradientFill(*this);
        if (kind == FillKind::Bitmap) releaseBitmapFill(*this);
        if (kind == FillKind::Shader) releaseShaderFill(*this);
        if (kind == FillKind::ProjectedBitmap) releaseProjectedBitmapFill(*this);
    }
    // From here on the steps run for unprepared records too. Since the setters come through here,
    // a blend group has to be attached after the colour or bitmap is set, or it is lost.
    blendGroup.reset();
    clearThreadCopies();
    rasterizer = nullptr;
    hasDither565 = false;
}

// Call after prepare, which would otherwise install its own choice of painters over these. Solids
// need no branch, as their compositor already goes through compositeFillColors.
void RColor::installPlainPainters() {
    // Inside a blend group every kind composites through its transparent compositor.
    if (kind == FillKind::Gradient) installPlainGradientPainters(*this);
    if (kind == FillKind::Bitmap) installPlainBitmapPainters(*this);
    if (kind == FillKind::ProjectedBitmap) installPlainProjectedPainters(*this);
}

}  // namespace lumio
