/*
 * Turns a glyph number and a transform into a recorded outline or a coverage bitmap, for CFF and
 * TrueType faces alike. A request clears the shared status, checks the transform, refreshes the
 * size values if their inputs changed, runs the glyph into a sink (the path recorder or the
 * rasteriser) and adds the origin to the advance. Helpers report failures into that same status,
 * so it is tested between stages and copied to the caller at the end. An outline request may leave
 * a copy that the next matching bitmap request replays instead of running the glyph again.
 */
#include "text/fonts/scaler/GlyphScaler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "text/fonts/FixedPoint.h"
#include "text/fonts/cff/CharstringInterpreter.h"
#include "text/fonts/cff/OutlineBuilder.h"

namespace lumio::fonts {

using namespace scaler_codes;

namespace {

// Both limits still fit in 32 bits after the shift. With matrix entries bounded this way, the sums
// of two products in decompose stay near 3.4e16, far inside 64 bits.
constexpr int32_t kMatrixLimit = 2000 << 16;
constexpr int32_t kOriginLimit = 24000 << 16;
// The TrueType interpreter options: the complexity check at threshold 0x80, and hinting requested.
constexpr int32_t kTrueTypeOptions = 0x180;
constexpr int32_t kTrueTypeHintingRequested = 0x200;

// The limit itself is accepted on both sides. Negating the limit and not v keeps the test defined
// for the smallest int32_t.
bool outside(int32_t v, int32_t limit) { return v > limit || v < -limit; }

// The TrueType darkening curve: the amount (units of a 1000-unit em, 16.16) for a stem width in
// those units at a size in pixels per em, falling to 0 for stems of 2333 or more in w x ppem.
int32_t trueTypeDarkeningAmount(int32_t stemWidth, int32_t ppem) {
    // The pieces meet at their borders: 6554 is 0.1 and 24576 is 0.375 in 16.16, so at a product
    // of 500 both sides give 300 / ppem, and at 1000 both give 250 / ppem. For a stem of 75 at 10
    // ppem the product is 750 and the amount is 35 - 7.5 = 27.5.
    const int32_t product = fixedMultiply(stemWidth, ppem);
    if (product < 500 * kOne16Dot16) return fixedDivide(300 * kOne16Dot16, ppem);
    if (product < 1000 * kOne16Dot16) return fixedDivide(350 * kOne16Dot16, ppem) - fixedMultiply(6554, stemWidth);
    if (product < 1667 * kOne16Dot16) return fixedDivide(250 * kOne16Dot16, ppem);
    if (product < 2333 * kOne16Dot16) return fixedDivide(875 * kOne16Dot16, ppem) - fixedMultiply(24576, stemWidth);
    return 0;
}

// 16.16 value times a 2.30 factor, as a 2.30 factor.
int64_t combine(int32_t value, int32_t fraction) { return (int64_t{value} * fraction) >> 16; }

}  // namespace

// The recorder, the rasteriser and the hint state write their failures into status_, which is why
// a failed() test after a run covers them all. The kept outline has a status of its own, so that
// running out of memory for that copy does not fail the glyph.
GlyphScaler::GlyphScaler(FontAllocator& allocator, FontAllocator& bitmapAllocator, FontFace& face)
    : allocator_(allocator),
      bitmapAllocator_(bitmapAllocator),
      face_(face),
      recorder_(allocator, &status_),
      rasterizer_(allocator, &status_) {
    initHintState(hints_, allocator, &status_);
    initArray(keptPath_, allocator, &keptStatus_, sizeof(int32_t));
    keptPath_.growStep = 256;
}

// At most one of cff_ and trueType_ is set, so these calls run with a null pointer for the other
// kind, and with two after a create that failed early.
GlyphScaler::~GlyphScaler() {
    releaseCffFont(cff_);
    releaseHintState(hints_);
    destroyTrueTypeGlyphRunner(allocator_, trueType_);
    releaseArray(keptPath_);
}

// Builds the scaler in a block from the allocator and returns null on failure, with the reason in
// the caller's status. On success that status is left untouched. The mode and flags are checked
// before the font is opened, so a bad argument costs no font parsing.
GlyphScaler* GlyphScaler::create(FontAllocator& allocator, FontStatus* status, FontFace& face,
                                 FontAllocator& bitmapAllocator, uint32_t renderMode, uint32_t flags) {
    void* block = allocator.allocate(sizeof(GlyphScaler));
    if (!block) {
        setFontStatus(status, kAllocation);
        return nullptr;
    }
    GlyphScaler* scaler = new (block) GlyphScaler(allocator, bitmapAllocator, face);
    scaler->setRenderMode(&scaler->status_, renderMode);
    scaler->setFlags(&scaler->status_, flags);
    scaler->boldX_ = emboldenStrength(face) << 16;
    scaler->boldY_ = emboldenExtent(face) << 16;
    if (!failed(&scaler->status_)) {
        if (isCffFace(face)) {
            scaler->cff_ = openCffFont(allocator, &scaler->status_, *face.tables.cff);
        } else {
            // The profile comes first because glyphCount takes its TrueType answer from it, and a
            // face without a valid one gets no runner.
            scaler->readMaximumProfile();
            if (!failed(&scaler->status_)) {
                scaler->trueType_ = createTrueTypeGlyphRunner(allocator, face);
                if (!scaler->trueType_) setFontStatus(&scaler->status_, kAllocation);
            }
        }
    }
    if (failed(&scaler->status_)) {
        setFontStatus(status, scaler->status_);
        destroy(scaler);
        return nullptr;
    }
    return scaler;
}

// Counterpart of create. The allocator reference is copied out first because the member holding it
// is gone once the destructor has run, while the block still has to be returned.
void GlyphScaler::destroy(GlyphScaler* scaler) {
    if (!scaler) return;
    FontAllocator& allocator = scaler->allocator_;
    scaler->~GlyphScaler();
    allocator.release(scaler);
}

void GlyphScaler::readMaximumProfile() {
    SfntTable* maxp = face_.tables.maxp;
    if (!maxp) {
        setFontStatus(&status_, kMaxpMissing);
        return;
    }
    // A version 1.0 table is exactly 32 bytes: a 4-byte version followed by 14 16-bit values.
    // Entry 0, at offset 4, is the glyph count.
    if (maxp->length() != 32 || maxp->readU32(&status_, 0) != 0x00010000) {
        setFontStatus(&status_, kMaxpInvalid);
        return;
    }
    for (int i = 0; i < 14; ++i) maximumProfile_[i] = maxp->readU16(&status_, 4 + 2 * static_cast<uint64_t>(i));
}

// A rejected mode changes nothing. An accepted one drops the kept outline even if the value is the
// same.
void GlyphScaler::setRenderMode(FontStatus* status, uint32_t mode) {
    if (mode > 2) {
        setFontStatus(status, kRenderMode);
        return;
    }
    // A CFF size needs no reset here: setupCffSize compares the oversampling, which is what the
    // mode changes for it.
    if (!cff_ && static_cast<uint32_t>(renderMode_) != mode) sizeSet_ = false;
    outlineKept_ = false;
    renderMode_ = static_cast<RenderMode>(mode);
}

// Values from 16 up have bits outside the four known flags and are refused whole. For CFF the size
// stays set, since setupCffSize reads the hinting and darkening flags again for each glyph.
void GlyphScaler::setFlags(FontStatus* status, uint32_t flags) {
    if (flags >= 16) {
        setFontStatus(status, kFlags);
        return;
    }
    if (!cff_ && flags_ != flags) sizeSet_ = false;
    outlineKept_ = false;
    flags_ = flags;
}

void GlyphScaler::setTrueTypeAntiAliasing(uint32_t setting) {
    if (!cff_ && trueTypeAntiAliasing_ != setting) sizeSet_ = false;
    outlineKept_ = false;
    trueTypeAntiAliasing_ = setting;
}

// The mode affects how segments are recorded and not how the glyph is scaled, so the size values
// stay valid and only the kept outline is dropped.
void GlyphScaler::setOutlineMode(FontStatus* status, uint32_t mode) {
    if (mode > 3) {
        setFontStatus(status, kOutlineMode);
        return;
    }
    outlineMode_ = static_cast<OutlineMode>(mode);
    outlineKept_ = false;
}

uint32_t GlyphScaler::glyphCount() const {
    // The qualified name selects the free function; unqualified, the call would find this member.
    if (cff_) return lumio::fonts::glyphCount(*cff_);
    if (trueType_) return maximumProfile_[0];
    return 0;
}

bool GlyphScaler::checkTransform(const GlyphTransform& t) {
    if (outside(t.a, kMatrixLimit) || outside(t.b, kMatrixLimit) || outside(t.c, kMatrixLimit) ||
        outside(t.d, kMatrixLimit) || outside(t.originX, kOriginLimit) || outside(t.originY, kOriginLimit)) {
        setFontStatus(&status_, kTransformRange);
        return false;
    }
    return true;
}

// Splits [a b; c d] into a scale part (sx, shear, sy) with positive sx and sy and the rotation
// rows, so that hinting works along the scaled y axis.
void GlyphScaler::decompose(const GlyphTransform& t, int32_t oversampling) {
    // The result satisfies X = sx x + shear y and Y = sy y, with the device point being X times
    // the x row plus Y times the y row. For a = 3, b = 4, c = -4, d = 3 the length r is 5, the
    // shear (12 - 12) / 5 = 0, sy (9 + 16) / 5 = 5, and the rows are (0.6, 0.8) and (-0.8, 0.6).
    ++decompositions_;
    int32_t cosine, sine;
    if (t.b != 0 && t.a != 0) {
        const int32_t r = wideSqrt(int64_t{t.a} * t.a + int64_t{t.b} * t.b);
        sx_ = r;
        shear_ = static_cast<int32_t>((int64_t{t.b} * t.d + int64_t{t.a} * t.c) / r);
        sy_ = static_cast<int32_t>((int64_t{t.a} * t.d - int64_t{t.b} * t.c) / r);
        cosine = fixedDivide(t.a, r);
        sine = fixedDivide(t.b, r);
    } else if (t.b != 0) {
        // With a = 0 the x axis maps onto the device y axis, a quarter turn, and the values can be
        // read off without a root or rounding. A negative b is put right by the sign step below.
        sx_ = t.b, shear_ = t.d, sy_ = -t.c;
        cosine = 0, sine = kOne16Dot16;
    } else {
        // With b = 0 the matrix already has the wanted form. This branch also takes a = b = 0,
        // where r would be 0 and could not be divided by.
        sx_ = t.a, shear_ = t.c, sy_ = t.d;
        cosine = kOne16Dot16, sine = 0;
    }
    CffTransform& ct = cffTransform_;
    ct.xRowX = cosine, ct.xRowY = sine;
    ct.yRowX = -sine, ct.yRowY = cosine;
    // Negating both sy and its row leaves their product unchanged, so a mirrored matrix still maps
    // points to the same place.
    if (sy_ < 0) {
        sy_ = -sy_;
        ct.yRowX = -ct.yRowX, ct.yRowY = -ct.yRowY;
    }
    // X is made of sx and the shear together, so both change sign along with the row.
    if (sx_ < 0) {
        sx_ = -sx_;
        shear_ = -shear_;
        ct.xRowX = -ct.xRowX, ct.xRowY = -ct.xRowY;
    }
    // Only the x components are multiplied: the bitmap gets more samples per pixel across, while
    // the scale part that hinting works with stays that of the real size.
    if (oversampling > 1) {
        ct.xRowX *= oversampling;
        ct.yRowX *= oversampling;
    }
}

void GlyphScaler::setupCffSize(uint32_t glyph, const GlyphTransform& t, int32_t oversampling) {
    // The glyph's font dictionary may change the font matrix and the Private values.
    bool changed = selectFontDict(*cff_, glyph);
    // Read after selectFontDict, which may have switched to a dictionary with another matrix.
    const int32_t* fm = cff_->fontMatrix;
    const int32_t matrix[4] = {t.a, t.b, t.c, t.d};
    const int32_t fontMatrix[4] = {fm[0], fm[1], fm[2], fm[3]};
    const bool darkening = (flags_ & kScalerStemDarkening) != 0;
    // The decomposition depends on the transform and the oversampling. The values after it also
    // depend on the font dictionary and the darkening flag, so a change of those alone redoes the
    // later part without decomposing again.
    if (!sizeSet_ || std::memcmp(matrix, cachedMatrix_, sizeof(matrix)) != 0 ||
        std::memcmp(fontMatrix, cachedFontMatrix_, sizeof(fontMatrix)) != 0 || oversampling != cachedOversampling_) {
        std::memcpy(cachedMatrix_, matrix, sizeof(matrix));
        std::memcpy(cachedFontMatrix_, fontMatrix, sizeof(fontMatrix));
        cachedOversampling_ = oversampling;
        decompose(t, oversampling);
        changed = true;
    }
    if (darkening != cachedDarkening_) {
        cachedDarkening_ = darkening;
        changed = true;
    }
    CffTransform& ct = cffTransform_;
    // Set ahead of the early return, so that switching hinting takes effect even when the size is
    // reused.
    ct.hintingEnabled = (flags_ & kScalerHinting) != 0;
    if (!changed && sizeSet_) return;
    sizeSet_ = true;
    ++sizeSetups_;
    // The font matrix multiplied into the scale part.
    ct.sx = combine(sx_, fm[0]);
    // A y unit moves x in two ways, through the font matrix's own slant and through the
    // transform's shear. The factors are 2.30: at 12 pixels per em a font matrix entry of 0.001
    // becomes 0.012.
    ct.shear = combine(sx_, fm[2]) + combine(shear_, fm[3]);
    ct.sy = combine(sy_, fm[3]);
    // Darkening amounts in character space, from the stem widths and the size.
    const int32_t emRatioX = static_cast<int32_t>((int64_t{fm[0]} * 1000) >> 14);
    // The ratios convert character units to thousandths of an em in 16.16. An entry of 0.001 gives
    // 1.0, and 1/2048 gives 32000, about 0.488.
    const int32_t emRatioY = static_cast<int32_t>((int64_t{fm[3]} * 1000) >> 14);
    // Darkening is worked out as if the size were at least 4 pixels per em, which also keeps the
    // division by ppem below away from zero.
    const int32_t ppem = std::max(sy_, 4 * kOne16Dot16);
    // A font without a standard vertical stem width is taken to have 75 thousandths of an em,
    // converted to its own units; with a ratio of 0.488 that is about 154.
    stemWidthX_ = cff_->priv.stdVW > 0 ? cff_->priv.stdVW : fixedDivide(75 * kOne16Dot16, emRatioX);
    if (boldX_ == 0) {
        ct.darkenX = darkeningAmount(emRatioX, ppem, stemWidthX_, 0, darkening);
    } else {
        // Synthetic bold replaces the darkening curve in x and widens by at least one device
        // pixel. With 1000 units per em at 20 pixels, a pixel is 50 units, so a strength of 30 is
        // raised to 50 and the stored amount is 25.
        const int32_t upem = face_.head.unitsPerEm ? face_.head.unitsPerEm : 1000;
        const int32_t onePixel = fixedDivide(upem * kOne16Dot16, ppem);
        ct.darkenX = emRatioX <= 654 ? 0 : std::max(boldX_, onePixel) / 2;
    }
    stemWidthY_ = fixedDivide((hasThinHorizontalStems(*cff_) ? 75 : 110) * kOne16Dot16, emRatioY);
    ct.darkenY = darkeningAmount(emRatioY, ppem, stemWidthY_, boldY_, darkening);
    ct.darkeningActive = ct.darkenX != 0 || ct.darkenY != 0;
    // The blues are given the transform, so the scale factors and darkening amounts must be in it
    // by now.
    setupBlues(blues_, *cff_, ct, face_.ascender, face_.descender, static_cast<int32_t>(face_.head.unitsPerEm));
    // The coverage from which a monochrome pixel is set, from the device stem widths.
    const int64_t deviceStemX = combine(fixedMultiply(stemWidthX_ + ct.darkenX, ppem), fm[0]) >> 14;
    const int64_t deviceStemY = combine(fixedMultiply(stemWidthY_ + ct.darkenY, ppem), fm[3]) >> 14;
    // The threshold is 255 times the smaller of half the vertical stem and the whole horizontal
    // stem, in pixels, capped at 128. A vertical stem of 0.75 pixels gives 255 x 0.375, rounded to
    // 96, so thin stems still set pixels; at 1.5 pixels the cap applies.
    const int64_t stem = std::min(deviceStemX / 2, deviceStemY);
    monoThreshold_ = static_cast<int32_t>(std::min<int64_t>((255 * stem + 0x8000) >> 16, 128));
}

// One full pass over a charstring. The hint state and the area start fresh, so a second pass
// carries over nothing from the first. The open failure uses the caller's code, which tells an
// outline request from a bitmap one, and width comes back in character units.
bool GlyphScaler::runCffOnce(uint32_t glyph, PathSink& sink, FontStatus openCode, int32_t& width) {
    CharstringStream stream;
    if (openCharstring(*cff_, glyph, stream) != 0) {
        setFontStatus(&status_, openCode);
        return false;
    }
    resetHintState(hints_, cffTransform_, blues_);
    hints_.blues = &blues_;
    sink.signedArea = 0;
    OutlineBuilder builder(sink, cffTransform_, hints_);
    width = interpretCharstring(*cff_, stream, builder, hints_);
    return !failed(&status_);
}

void GlyphScaler::runGlyph(uint32_t glyph, PathSink& sink, FontStatus openCode, int32_t& advanceX,
                           int32_t& advanceY, bool recording, GlyphPath* path) {
    advanceX = advanceY = 0;
    ++glyphRuns_;
    if (cff_) {
        int32_t width = 0;
        cffTransform_.reverseOffsets = false;
        if (!runCffOnce(glyph, sink, openCode, width)) return;
        // The direction is known only after a whole pass has summed the area. The first result is
        // then discarded by restarting the path or raster, and the charstring is interpreted
        // again.
        if (cffTransform_.darkeningActive && sink.signedArea < 0) {
            // Clockwise contours: darkening must push the other way to thicken.
            cffTransform_.reverseOffsets = true;
            if (recording) {
                recorder_.beginPath(*path, outlineMode_ == OutlineMode::Native ? OutlineMode::CubicsOnly : outlineMode_);
            } else {
                rasterizer_.beginRaster();
            }
            if (!runCffOnce(glyph, sink, openCode, width)) return;
            // If the second pass fails the flag stays set, and the next run clears it before
            // starting.
            cffTransform_.reverseOffsets = false;
        }
        // The advance runs along the transformed baseline. A width of 6 pixels under a quarter
        // turn, with an x row of (0, 1), gives (0, 6). Under oversampling the x part is in
        // samples, which glyphBitmap scales back.
        const int32_t deviceWidth = applyFactor(width, cffTransform_.sx);
        advanceX = fixedMultiply(deviceWidth, cffTransform_.xRowX);
        advanceY = fixedMultiply(deviceWidth, cffTransform_.xRowY);
        return;
    }
    TrueTypePlacement placement;
    placement.xRowX = cffTransform_.xRowX, placement.xRowY = cffTransform_.xRowY;
    placement.yRowX = cffTransform_.yRowX, placement.yRowY = cffTransform_.yRowY;
    placement.originX = cffTransform_.originX, placement.originY = cffTransform_.originY;
    placement.transformA = transformA_, placement.transformB = transformB_;
    // The x amount decides for all three: when it is 0 the y amounts are not passed on either.
    if (trueTypeDarkenX_ != 0) {
        placement.darkenX = trueTypeDarkenX_;
        placement.darkenYBold = trueTypeBoldY_;
        placement.darkenY = trueTypeDarkenY_;
    }
    TrueTypeRunSwitches run;
    run.hinting = (flags_ & kScalerHinting) != 0;
    run.options = kTrueTypeOptions | (run.hinting ? kTrueTypeHintingRequested : 0);
    // Empties the sink before another pass; without it the segments of the abandoned pass would
    // stay in the result. The recording mode has to match the one glyphOutline began with.
    auto restart = [&]() {
        if (recording) {
            recorder_.beginPath(*path, outlineMode_ == OutlineMode::Native ? OutlineMode::QuadraticsOnly : outlineMode_);
        } else {
            rasterizer_.beginRaster();
        }
        sink.signedArea = 0;
    };
    sink.signedArea = 0;
    int32_t result = trueType_->runGlyph(glyph, run, placement, sink, advanceX, advanceY);
    if (result == -20 && run.hinting) {
        // Hinting did nothing useful: the glyph is drawn unhinted.
        run.hinting = false;
        run.options &= ~kTrueTypeHintingRequested;
        restart();
        result = trueType_->runGlyph(glyph, run, placement, sink, advanceX, advanceY);
    }
    // This can follow the first pass or the unhinted one, and run.hinting stays as that pass left
    // it.
    if (result == -19) {
        // Too complex for its size: hinted at twice the scale without the checks, and scaled back.
        run.options = 0;
        run.retryFactor = 2;
        restart();
        result = trueType_->runGlyph(glyph, run, placement, sink, advanceX, advanceY);
    }
    // The sign test is the reverse of the CFF one because TrueType fills contours of the opposite
    // direction. The switches of the pass that succeeded are kept, so a glyph takes at most four
    // passes.
    if (result == 0 && placement.darkenX != 0 && sink.signedArea > 0) {
        // Contours the other way round: darkening must push the other way to thicken.
        placement.darkenX = -placement.darkenX;
        placement.darkenYBold = -placement.darkenYBold;
        placement.darkenY = -placement.darkenY;
        restart();
        result = trueType_->runGlyph(glyph, run, placement, sink, advanceX, advanceY);
    }
    // A -19 or -20 that is still there after the retries ends in the default case.
    switch (result) {
    case 0:
        return;
    case -8:
        setFontStatus(&status_, kRunFailedMinus8);
        return;
    case -4:
        setFontStatus(&status_, kRunFailedMinus4);
        return;
    case -1:
        setFontStatus(&status_, kRunFailedMinus1);
        return;
    default:
        setFontStatus(&status_, kRunFailedOther);
        return;
    }
}

// The TrueType size: the decomposition and the scaler's per-size setup, when the matrix or the
// oversampling changed; the darkening amounts, when the size or the darkening flag changed.
void GlyphScaler::setupTrueTypeSize(const GlyphTransform& t, int32_t oversampling) {
    transformA_ = t.a;
    transformB_ = t.b;
    const int32_t matrix[4] = {t.a, t.b, t.c, t.d};
    const bool darkening = (flags_ & kScalerStemDarkening) != 0;
    // A change of the darkening flag alone recomputes the amounts and leaves the runner's size as
    // it is.
    if (sizeSet_ && std::memcmp(matrix, cachedMatrix_, sizeof(matrix)) == 0 && oversampling == cachedOversampling_) {
        if (darkening != cachedDarkening_) setupTrueTypeDarkening(darkening);
        return;
    }
    std::memcpy(cachedMatrix_, matrix, sizeof(matrix));
    cachedOversampling_ = oversampling;
    decompose(t, oversampling);
    if (!trueType_->setupSize(TrueTypeSizeRequest{sx_, shear_, sy_, trueTypeAntiAliasing_})) {
        setFontStatus(&status_, kTrueTypeSizeSetup);
        // The cached matrix was already overwritten above, so without this reset the next call
        // with the same matrix could take the failed size for a ready one.
        sizeSet_ = false;
        return;
    }
    ++sizeSetups_;
    sizeSet_ = true;
    setupTrueTypeDarkening(darkening);
}

// The TrueType darkening amounts and the monochrome threshold for the size: computed in units of a
// 1000-unit em from the weight's stem width and the synthetic emboldening, then turned into device
// pixels (the x amount negated, to push the usual contour direction outwards).
void GlyphScaler::setupTrueTypeDarkening(bool darkening) {
    // Weights 50 to 350 count as a stem of 50, 650 to 950 as 110, and others, including 0, as 75.
    cachedDarkening_ = darkening;
    const int32_t weight = face_.weightClass;
    const int32_t stemWidth = (weight >= 50 && weight <= 350    ? 50
                               : weight >= 650 && weight <= 950 ? 110
                                                                : 75) *
                              kOne16Dot16;
    const int32_t upem = face_.head.unitsPerEm ? face_.head.unitsPerEm : 1000;
    // A zero scale would otherwise divide by zero below.
    const int32_t ppem = std::max(sy_, 1);
    auto toEm = [upem](int32_t fontUnits) { return wideMulDiv(fontUnits, 1000, upem); };
    const int32_t onePixel = fixedDivide(1000 * kOne16Dot16, ppem);
    // The curve and the synthetic bold exclude each other. Bold is at least one pixel, which at 20
    // pixels per em is 50 units; halved, that is 25 units, or 0.5 pixels.
    const int32_t curveX = darkening && boldX_ == 0 ? trueTypeDarkeningAmount(stemWidth, ppem) : 0;
    const int32_t boldX = boldX_ > 0 ? std::max(toEm(boldX_), onePixel) : 0;
    const int32_t amountX = (curveX + boldX) / 2;
    const int32_t boldY = toEm(boldY_) / 2;
    const int32_t darkenY = darkening && boldY_ == 0 ? trueTypeDarkeningAmount(110 * kOne16Dot16, ppem) / 2 : boldY;
    auto toPixels = [ppem](int32_t emUnits) { return fixedMultiply(emUnits, ppem) / 1000; };
    trueTypeDarkenX_ = -toPixels(amountX);
    trueTypeBoldY_ = toPixels(boldY);
    trueTypeDarkenY_ = toPixels(darkenY);
    // The same rule as for CFF, but from the vertical stem alone: 75 units at 10 pixels per em
    // with no darkening is 0.75 pixels and gives 96.
    const int64_t threshold = (255 * int64_t{toPixels(stemWidth + amountX)} / 2 + 0x8000) >> 16;
    monoThreshold_ = static_cast<int32_t>(std::min<int64_t>(threshold, 128));
}

void GlyphScaler::keepOutline(uint32_t glyph, const GlyphTransform& transform, const GlyphPath& path,
                              int32_t advanceX, int32_t advanceY) {
    // TrueType rounds implied on-curve midpoints after the origin is added, and rounds halves away
    // from zero: the same glyph moved by whole pixels can differ by one unit there, so only an
    // outline placed within the first pixel is kept. CFF points are moved by the origin alone.
    if (!cff_ && ((transform.originX >> 16) != 0 || (transform.originY >> 16) != 0)) return;
    // An earlier failure to grow must not block this attempt. If this one fails, outlineKept_ is
    // still false, because glyphOutline cleared it at the start.
    keptStatus_ = 0;
    setCount(keptPath_, path.intCount);
    if (failed(&keptStatus_)) return;
    if (path.intCount != 0) std::memcpy(arrayData(keptPath_), path.data, size_t{path.intCount} * sizeof(int32_t));
    outlineKept_ = true;
    keptGlyph_ = glyph;
    keptTransform_ = transform;
    keptAdvanceX_ = advanceX;
    keptAdvanceY_ = advanceY;
}

// The match is exact, origin included. Mode and flag settings need no comparison because their
// setters drop the kept outline.
bool GlyphScaler::hasKeptOutline(uint32_t glyph, const GlyphTransform& t) const {
    const GlyphTransform& k = keptTransform_;
    return outlineKept_ && glyph == keptGlyph_ && t.a == k.a && t.b == k.b && t.c == k.c && t.d == k.d &&
           t.originX == k.originX && t.originY == k.originY;
}

void GlyphScaler::replayKeptOutline(const GlyphTransform& transform) {
    // The bitmap is drawn at the origin's fraction: the kept points lose the whole pixels.
    const uint32_t shiftX = static_cast<uint32_t>(transform.originX) & 0xFFFF0000u;
    // Clearing the low 16 bits rounds down, as the shift in glyphBitmap does: an origin of -0.25
    // gives a shift of -1 and leaves 0.75. The subtraction is done unsigned so that wrap-around is
    // defined.
    const uint32_t shiftY = static_cast<uint32_t>(transform.originY) & 0xFFFF0000u;
    const auto* data = reinterpret_cast<const int32_t*>(arrayData(keptPath_));
    const uint32_t count = arrayCount(keptPath_);
    int32_t points[6];
    int32_t currentX = 0, currentY = 0;  // each segment starts where the last one ended
    for (uint32_t i = 0; i < count;) {
        const auto kind = static_cast<SegmentKind>(data[i]);
        const int pointCount = kind == SegmentKind::Cubic ? 3 : kind == SegmentKind::Quadratic ? 2 : 1;
        for (int j = 0; j < pointCount; ++j) {
            points[2 * j] = static_cast<int32_t>(static_cast<uint32_t>(data[i + 1 + 2 * j]) - shiftX);
            points[2 * j + 1] = static_cast<int32_t>(static_cast<uint32_t>(data[i + 2 + 2 * j]) - shiftY);
        }
        // A record is its kind and two values per point: 3 integers for a move or line, 5 for a
        // quadratic, 7 for a cubic.
        i += 1 + 2 * static_cast<uint32_t>(pointCount);
        PathSegment segment;
        segment.kind = kind;
        segment.x0 = currentX, segment.y0 = currentY;
        segment.x1 = points[0], segment.y1 = points[1];
        segment.x2 = points[2], segment.y2 = points[3];
        segment.x3 = points[4], segment.y3 = points[5];
        // Called on the rasteriser itself, so the calls are direct.
        sendSegment(rasterizer_, segment);
        currentX = points[2 * pointCount - 2];
        currentY = points[2 * pointCount - 1];
    }
}

void GlyphScaler::glyphOutline(FontStatus* status, uint32_t glyph, const GlyphTransform& transform, GlyphPath& out) {
    // The status belongs to one request, so a failed glyph does not spoil the next.
    status_ = 0;
    outlineKept_ = false;
    int32_t advanceX = 0, advanceY = 0;
    if (checkTransform(transform)) {
        if (cff_) {
            // A CFF glyph out of range is drawn as glyph 0, while TrueType reports an error. The
            // replacement comes before the setup, which picks the font dictionary by glyph.
            if (glyph >= glyphCount()) glyph = 0;
            setupCffSize(glyph, transform, 1);
        } else if (glyph >= glyphCount()) {
            setFontStatus(&status_, kTrueTypeGlyphRange);
        } else {
            setupTrueTypeSize(transform, 1);
        }
    }
    if (!failed(&status_)) {
        OutlineMode mode = outlineMode_;
        if (mode == OutlineMode::Native) mode = cff_ ? OutlineMode::CubicsOnly : OutlineMode::QuadraticsOnly;
        recorder_.beginPath(out, mode);
        // The outline gets the full origin. It is put in the transform for both kinds, since the
        // TrueType placement is copied from there, and is cleared after the run.
        cffTransform_.originX = transform.originX;
        cffTransform_.originY = transform.originY;
        runGlyph(glyph, recorder_, kCffOutlineOpen, advanceX, advanceY, true, &out);
        cffTransform_.originX = cffTransform_.originY = 0;
        recorder_.endPath();
    }
    if (failed(&status_)) {
        setFontStatus(status, status_);
        // A failed glyph is reported as empty with the bare origin as its advance; the buffer and
        // its capacity stay with the caller for reuse.
        out.bounds = FixedBounds{0, 0, 0, 0};
        out.moveCount = out.lineCount = out.quadCount = out.cubicCount = 0;
        out.intCount = 0;
        out.advanceX = transform.originX;
        out.advanceY = transform.originY;
        return;
    }
    // Inverted bounds mean that no point was counted, as for a space.
    if (out.bounds.xMin > out.bounds.xMax) out.bounds = FixedBounds{0, 0, 0, 0};
    // The advance is kept without the origin, which glyphBitmap adds itself.
    if (outlineMode_ == OutlineMode::Native) keepOutline(glyph, transform, out, advanceX, advanceY);
    out.advanceX = advanceX + transform.originX;
    out.advanceY = advanceY + transform.originY;
}

void GlyphScaler::glyphBitmap(FontStatus* status, uint32_t glyph, const GlyphTransform& transform,
                              GlyphBitmapResult& out) {
    status_ = 0;
    const bool lcd = renderMode_ == RenderMode::Lcd;
    const int32_t oversampling = lcd ? 3 : 1;
    // The glyph is placed by the origin's fraction; the integer part is added at the end.
    GlyphTransform placed = transform;
    // The shift rounds down and the mask gives the matching non-negative fraction, so -0.25 splits
    // into -1 and 0.75. The x fraction is then counted in samples.
    const int32_t wholeX = transform.originX >> 16, wholeY = transform.originY >> 16;
    placed.originX = (transform.originX & 0xFFFF) * oversampling;
    placed.originY = transform.originY & 0xFFFF;
    int32_t advanceX = 0, advanceY = 0;
    if (checkTransform(transform)) {
        if (cff_) {
            if (glyph >= glyphCount()) glyph = 0;
            setupCffSize(glyph, transform, oversampling);
        } else if (glyph >= glyphCount()) {
            setFontStatus(&status_, kTrueTypeGlyphRange);
        } else {
            setupTrueTypeSize(transform, oversampling);
        }
    }
    if (!failed(&status_)) {
        rasterizer_.beginRaster();
        // An LCD bitmap needs x oversampled, which the kept points are not. The size setup above
        // still ran, so the monochrome threshold is current on a replay as well.
        if (!lcd && hasKeptOutline(glyph, transform)) {
            replayKeptOutline(transform);
            advanceX = keptAdvanceX_;
            advanceY = keptAdvanceY_;
        } else {
            cffTransform_.originX = placed.originX;
            cffTransform_.originY = placed.originY;
            runGlyph(glyph, rasterizer_, kCffBitmapOpen, advanceX, advanceY, false, nullptr);
            cffTransform_.originX = cffTransform_.originY = 0;
        }
        rasterizer_.endRaster();
    }
    if (!failed(&status_)) {
        PixelBounds bounds = rasterizer_.pixelBounds();
        // The padding must be in the bounds before the size is taken, so that the buffer has room
        // for the samples the filter spreads into.
        if (lcd) padForLcd(bounds, (flags_ & kScalerNarrowLcdFilter) != 0);
        rasterizer_.setPixelBounds(bounds);
        const uint32_t size = rasterizer_.rasterSize();
        if (size > out.capacity || !out.pixels) {
            // An empty glyph still asks for one byte, so pixels is non-null on success. If growing
            // fails, the old pointer and capacity stay in place.
            void* grown = bitmapAllocator_.reallocate(out.pixels, std::max<uint32_t>(size, 1));
            if (!grown) {
                setFontStatus(&status_, cff_ ? kCffBitmapGrowth : kTrueTypeBitmapGrowth);
            } else {
                out.pixels = static_cast<uint8_t*>(grown);
                out.capacity = std::max<uint32_t>(size, 1);
            }
        }
        if (!failed(&status_)) {
            CoverageBitmap bitmap{out.pixels, out.capacity, 0, 0, 0};
            rasterizer_.renderCoverage(bitmap);
            out.width = bounds.right - bounds.left;
            out.height = bounds.bottom - bounds.top;
            out.left = bounds.left;
            out.top = bounds.top;
            // Taken before the width is divided: an LCD row of 30 samples is reported as 10 pixels
            // wide and 30 bytes long.
            out.rowBytes = out.width;
            out.rowCount = out.height;
            if (lcd) {
                if ((flags_ & kScalerNoLcdFilter) == 0) {
                    if (flags_ & kScalerNarrowLcdFilter) lcdFilterNarrow(bitmap);
                    else lcdFilterWide(bitmap);
                }
                out.width /= 3;
                out.left /= 3;
                // Only x was oversampled, so y is left alone. Adding 2 rounds a positive advance
                // up to the next 16.16 unit.
                advanceX = (advanceX + 2) / 3;
            }
            if (renderMode_ == RenderMode::Monochrome) {
                packMonochrome(monoThreshold_, bitmap);
                out.rowBytes = bitmap.rowBytes;
            }
        }
    }
    if (failed(&status_)) {
        setFontStatus(status, status_);
        out.width = out.height = out.left = out.top = out.rowBytes = out.rowCount = 0;
        out.advanceX = transform.originX;
        out.advanceY = transform.originY;
        return;
    }
    // The whole pixels split off at the start come back here, while the advance takes the full
    // origin because its fraction was not part of the run's result.
    out.left += wholeX;
    out.top += wholeY;
    out.advanceX = advanceX + transform.originX;
    out.advanceY = advanceY + transform.originY;
}

}  // namespace lumio::fonts
