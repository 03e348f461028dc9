/*
 * Turns a font's glyphs into outlines at a requested size, hinted where the font's programs allow
 * it. Creation reads the tables and carves two memory blocks from the limits in maxp; a failure
 * there is remembered and makes later size setups and glyph runs refuse. A size must be set up
 * before glyphs are run, because that step chooses the sampling, sets the scale and runs the font
 * program. Each hinted glyph then starts from the state the control value program left at its
 * scale, is loaded, finished and sent to the sink. If hinting fails, the glyph is tried once more
 * without it.
 */
#include "text/fonts/truetype/TrueTypeScaler.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

#include "text/fonts/truetype/GlyphReader.h"
#include "text/fonts/truetype/TrueTypeCodes.h"
#include "text/fonts/truetype/TrueTypeInterpreter.h"

namespace lumio::fonts::truetype {

namespace {

// The glyph work block is sized from numbers the font supplies, so planMemory refuses anything
// above this many bytes.
constexpr size_t kWorkBlockLimit = 512000;
constexpr int32_t kPointSize72 = 72 << 16;
// The x sampling factors the sub-pixel mode accepts.
constexpr int16_t kSamplingFactors[] = {1, 2, 3, 4, 6, 8, 9, 10, 16};

size_t alignTo8(size_t n) { return (n + 7) & ~size_t{7}; }

}  // namespace

// Returns null only when the memory for the object cannot be had. A font that fails to open still
// yields an object, with the reason in openCode_, which must be destroyed like any other.
TrueTypeScaler* TrueTypeScaler::create(FontAllocator& allocator, FontFace& face) {
    void* block = allocator.allocate(sizeof(TrueTypeScaler));
    if (!block) return nullptr;
    TrueTypeScaler* scaler = new (block) TrueTypeScaler(allocator, face);
    scaler->openCode_ = scaler->open();
    return scaler;
}

void TrueTypeScaler::destroy(TrueTypeScaler* scaler) {
    if (!scaler) return;
    // Fetched before the destructor runs, because the member may not be read through the object
    // afterwards.
    FontAllocator& allocator = scaler->allocator_;
    scaler->~TrueTypeScaler();
    allocator.release(scaler);
}

TrueTypeScaler::~TrueTypeScaler() {
    const FontFace::Tables& t = face_.tables;
    if (t.loca) t.loca->releaseSpan(locaSpan_);
    if (t.glyf) t.glyf->releaseSpan(glyfSpan_);
    if (t.cvt) t.cvt->releaseSpan(cvtSpan_);
    if (t.fpgm) t.fpgm->releaseSpan(fpgmSpan_);
    if (t.prep) t.prep->releaseSpan(prepSpan_);
    // The blocks are still null when open stopped before planMemory allocated them, or when that
    // allocation failed.
    if (sizeBlock_) allocator_.release(sizeBlock_);
    if (workBlock_) allocator_.release(workBlock_);
}

// A table the font does not have counts as success and leaves bytes as the caller passed it. The
// bytes point into the span, so the span has to stay acquired as long as they are used; the
// destructor gives it back.
bool TrueTypeScaler::acquireTable(SfntTable* table, TableSpan& span, TableBytes& bytes) {
    if (!table) return true;
    FontStatus status = 0;
    table->acquireSpan(&status, span);
    if (status != 0) return false;
    bytes.data = span.data;
    bytes.length = static_cast<uint32_t>(std::min<uint64_t>(span.length, 0xFFFFFFFFu));
    return true;
}

int32_t TrueTypeScaler::open() {
    const uint32_t unitsPerEm = face_.head.unitsPerEm;
    if (unitsPerEm < 16 || unitsPerEm > 16384) return kTTUnitsPerEm;
    SfntTable* maxp = face_.tables.maxp;
    // 32 bytes are a 4-byte version followed by the 14 two-byte fields read below.
    if (!maxp || maxp->length() < 32) return kTTTableMissing;
    FontStatus status = 0;
    // Fills the profile as one run of 16-bit values, so MaxProfile must keep its 14 fields
    // adjacent and in table order, starting with numGlyphs.
    uint16_t* fields = &maxp_.numGlyphs;
    for (int i = 0; i < 14; ++i) fields[i] = maxp->readU16(&status, 4 + 2 * static_cast<uint64_t>(i));
    if (status != 0) return kTTReadFailed;
    // planMemory adds 8 to the larger point limit, and 0xFFF7 + 8 = 0xFFFF is the most that the
    // 16-bit pointCount can hold.
    if (maxp_.maxPoints > 0xFFF7 || maxp_.maxCompositePoints > 0xFFF7 || maxp_.maxContours >= 0x8000 ||
        maxp_.maxCompositeContours >= 0x8000) {
        return kTTBadBounds;
    }
    const FontFace::Tables& t = face_.tables;
    TableBytes fpgm, prep;
    if (!acquireTable(t.loca, locaSpan_, source_.loca) || !acquireTable(t.glyf, glyfSpan_, source_.glyf) ||
        !acquireTable(t.cvt, cvtSpan_, cvtBytes_) || !acquireTable(t.fpgm, fpgmSpan_, fpgm) ||
        !acquireTable(t.prep, prepSpan_, prep)) {
        return kTTReadFailed;
    }
    source_.face = &face_;
    source_.longLoca = face_.head.indexToLocFormat != 0;
    source_.unitsPerEm = unitsPerEm;
    source_.ascender = face_.ascender;
    source_.descender = face_.descender;
    source_.maxp = &maxp_;
    global_.maxp = &maxp_;
    global_.fontProgram = fpgm.data;
    global_.fontProgramLength = fpgm.length;
    global_.controlValueProgram = prep.data;
    global_.controlValueProgramLength = prep.length;
    // Each CVT entry takes two bytes, so an odd last byte is ignored.
    global_.cvtCount = static_cast<uint16_t>(std::min<uint32_t>(cvtBytes_.length / 2, 0xFFFF));
    return planMemory();
}

// Sizes both blocks first, then allocates, clears and carves them. The carving must follow the
// same order and sizes as the sums, or the parts would overlap. If one allocation fails, the other
// is released by the destructor.
int32_t TrueTypeScaler::planMemory() {
    const MaxProfile& m = maxp_;
    // The per-size block.
    const size_t storageBytes = 4 * size_t{m.maxStorage};
    const size_t functionBytes = sizeof(Definition) * m.maxFunctionDefs;
    const size_t idefBytes = sizeof(Definition) * m.maxInstructionDefs;
    const size_t cvtBytes = 4 * size_t{global_.cvtCount};
    // Without a zone and a base address, layOutZoneArrays serves here to measure the bytes; the
    // later call with the same counts sets the pointers.
    twilightBytes_ = layOutZoneArrays(nullptr, nullptr, m.maxTwilightPoints, 1);
    // One saved copy of everything the control value program can leave in memory. The total holds
    // two, one for each entry of slots_.
    const size_t savedBytes = storageBytes + cvtBytes + twilightBytes_;
    const size_t sizeTotal =
        alignTo8(storageBytes + functionBytes + idefBytes + cvtBytes) + twilightBytes_ + 2 * savedBytes;
    // The glyph work block.
    work_.depthLevels = std::max<uint32_t>(m.maxComponentDepth + 1u, 2u);
    // With limits of 100 simple and 150 composite points this gives 158, while the arrays are laid
    // out for 159 and global_.pointCapacity becomes 154.
    work_.pointCapacity = std::max(m.maxPoints, m.maxCompositePoints) + 8u;
    work_.contourCapacity = std::max(m.maxContours, m.maxCompositeContours) + 1u;
    work_.elementCount = std::max<uint32_t>(m.maxComponentDepth + 1u, 2u) + std::max<uint32_t>(m.maxComponentElements, 3u);
    const size_t zoneBytes = alignTo8(sizeof(Zone) * work_.depthLevels);
    // One point more than addressable: an empty component placed behind a full parent writes its
    // point and phantoms one place further.
    pointBytes_ = alignTo8(layOutZoneArrays(nullptr, nullptr, work_.pointCapacity + 1, work_.contourCapacity));
    const size_t elementBytes = sizeof(GlyphElement) * work_.elementCount;
    const size_t stackSlots = std::max<uint32_t>(m.maxStackElements, 1u);
    const size_t workTotal = zoneBytes + pointBytes_ + elementBytes + 4 * stackSlots;
    // Tested before either block is allocated, so excessive limits cost no memory.
    if (workTotal > kWorkBlockLimit) return kTTBadBounds;
    sizeBlock_ = static_cast<uint8_t*>(allocator_.allocate(std::max<size_t>(sizeTotal, 8)));
    workBlock_ = static_cast<uint8_t*>(allocator_.allocate(workTotal));
    if (!sizeBlock_ || !workBlock_) return kTTRunMemory;
    std::memset(sizeBlock_, 0, std::max<size_t>(sizeTotal, 8));
    std::memset(workBlock_, 0, workTotal);
    // Carve the per-size block.
    uint8_t* p = sizeBlock_;
    global_.storage = reinterpret_cast<int32_t*>(p);
    p += storageBytes;
    global_.functions = new (p) Definition[m.maxFunctionDefs];
    p += functionBytes;
    global_.instructionDefs = new (p) Definition[m.maxInstructionDefs];
    p += idefBytes;
    global_.cvt = reinterpret_cast<int32_t*>(p);
    // The twilight arrays start at the rounded-up offset that was counted in sizeTotal, not
    // directly behind the CVT.
    p = sizeBlock_ + alignTo8(storageBytes + functionBytes + idefBytes + cvtBytes);
    twilightArrays_ = p;
    layOutZoneArrays(&twilight_, p, m.maxTwilightPoints, 1);
    p += twilightBytes_;
    for (ControlValueSlot& slot : slots_) {
        slot.storage = reinterpret_cast<int32_t*>(p);
        p += storageBytes;
        slot.cvt = reinterpret_cast<int32_t*>(p);
        p += cvtBytes;
        slot.twilight = p;
        p += twilightBytes_;
    }
    // Carve the glyph work block.
    work_.zones = new (workBlock_) Zone[work_.depthLevels];
    pointArrays_ = workBlock_ + zoneBytes;
    layOutZoneArrays(&work_.whole, pointArrays_, work_.pointCapacity + 1, work_.contourCapacity);
    // The zone reports one point fewer than its arrays have room for.
    work_.whole.pointCount = static_cast<uint16_t>(work_.pointCapacity);
    work_.elements = new (pointArrays_ + pointBytes_) GlyphElement[work_.elementCount];
    // The interpreter stack takes the rest of the work block, four bytes per slot, and stackLimit
    // is one past its last slot.
    global_.stackBase = reinterpret_cast<int32_t*>(pointArrays_ + pointBytes_ + elementBytes);
    global_.stackLimit = global_.stackBase + stackSlots;
    global_.pointCapacity = std::max(m.maxPoints, m.maxCompositePoints) + 4;
    resetTwilightZone();
    return kTTOk;
}

// Puts all twilight points at the origin, untouched, in a single contour, so that 16 points form
// the contour 0..15 and SHZ reaches them all. The contour entries are written after the clearing,
// which would wipe them. With no points the zone has no contour.
void TrueTypeScaler::resetTwilightZone() {
    std::memset(twilightArrays_, 0, twilightBytes_);
    const uint16_t points = maxp_.maxTwilightPoints;
    twilight_.pointCount = points;
    twilight_.contourCount = points > 0 ? 1 : 0;
    twilight_.contourStarts[0] = 0;
    twilight_.contourEnds[0] = static_cast<uint16_t>(points > 0 ? points - 1 : 0);
}

// The hinting mode from the anti-aliasing setting: the render mode and the sampling factors, then
// the interpreter factors (the finer of the two sampled axes keeps its factor, the other gets 1).
bool TrueTypeScaler::chooseSampling(uint32_t antiAliasing) {
    switch (antiAliasing) {
    case 0:
        request_.renderMode = 0, samplingX_ = 1, samplingY_ = 1;
        break;
    case 1:
        request_.renderMode = 7, samplingX_ = 8, samplingY_ = 4;
        break;
    case 2:
        request_.renderMode = 7, samplingX_ = 6, samplingY_ = 3;
        break;
    default:
        break;
    }
    constexpr int16_t divisor = 1;
    // For setting 1 the sampling of 8 by 4 gives ex 8 and ey 2, so the factors become 8 and 1;
    // setting 2 gives 6 and 1. Horizontal distances are then hinted finely and vertical ones in
    // whole pixels.
    const int16_t ex = static_cast<int16_t>(samplingX_ / divisor);
    const int16_t ey = static_cast<int16_t>(samplingX_ / samplingY_);
    request_.xFactor = ex < ey ? 1 : ex;
    request_.yFactor = ex < ey ? ey : 1;
    const bool knownFactor = std::find(std::begin(kSamplingFactors), std::end(kSamplingFactors), samplingX_) !=
                             std::end(kSamplingFactors);
    return knownFactor && (request_.renderMode == 0 || request_.renderMode == 7) && divisor <= samplingX_ &&
           samplingY_ >= 1 && samplingY_ <= samplingX_;
}

// The transformation of the size at a retry factor: the scale part times the factor, at 72 points
// and a resolution of 1.
bool TrueTypeScaler::setTransformation(int32_t factor) {
    // The products are formed in 64 bits and checked before they are narrowed, since size times
    // factor may not fit in 32.
    const int64_t sx = int64_t{size_.sx} * factor, shear = int64_t{size_.shear} * factor;
    const int64_t sy = int64_t{size_.sy} * factor;
    auto outside = [](int64_t v) { return v <= INT32_MIN || v > INT32_MAX; };
    // The limit applies to each matrix row as a whole, so shear and sy are added while sx stands
    // alone.
    if (outside(sx) || outside(shear) || outside(sy) || std::abs(shear) + std::abs(sy) >= 0x20000000 ||
        std::abs(sx) >= 0x20000000) {
        return false;
    }
    ScalerMatrix m{static_cast<int32_t>(sx), 0, 0, static_cast<int32_t>(shear), static_cast<int32_t>(sy), 0, 0, 0,
                   0x40000000};
    // Bit 3 of the head flags asks for the ppem to be rounded to an integer.
    const bool integerPpem = (face_.head.flags & 8) != 0;
    const int32_t yPpem = setupTransformation(scales_, integerPpem, m, source_.unitsPerEm, kPointSize72, 1, 1);
    pixelMatrix_ = m;
    // Remembered so that runGlyph redoes this work only when the factor changes.
    transformFactor_ = factor;
    classWord_ = transformClassWord(m, yPpem);
    // The interpreter sees the scale only through global_, so these copies must be renewed with
    // every change of transformation.
    GlobalState& g = global_;
    g.xScale = scales_.x;
    g.yScale = scales_.y;
    g.cvtScale = scales_.cvt;
    g.xRatio = scales_.xRatio;
    g.yRatio = scales_.yRatio;
    g.ppem = static_cast<uint16_t>(std::min(scales_.ppem, 0xFFFF));
    g.pointSize = static_cast<uint16_t>(scales_.pointSize >> 16);
    g.squareScaling = scales_.squareScaling;
    g.uniformPositive = scales_.uniformPositive;
    g.rotated = scales_.rotated;
    g.stretched = scales_.stretched;
    g.xScaleValue = scales_.xScale;
    g.yScaleValue = scales_.yScale;
    g.xScaleUnrounded = scales_.xScaleUnrounded;
    g.yScaleUnrounded = scales_.yScaleUnrounded;
    g.grayscale = false;
    return true;
}

bool TrueTypeScaler::setupSize(const TrueTypeSizeRequest& size) {
    if (openCode_ != 0) return false;
    if (!chooseSampling(size.antiAliasing)) return false;
    size_ = size;
    // A new size begins at the normal scale; runGlyph switches to the retry scale when asked.
    if (!setTransformation(1)) return false;
    // The font program defines the functions for this size; the control value program runs again
    // at each scale.
    hintingAvailable_ = true;
    // What was saved belongs to the previous size, so both scales must run the control value
    // program again.
    for (ControlValueSlot& slot : slots_) slot.stale = true, slot.saved = false;
    request_.flags = 0;
    resetTwilightZone();
    // A failing font program does not fail the size: glyphs are then loaded unhinted, and the
    // inhibited flag tells the caller so.
    if (runFontProgram(twilight_, work_.whole, global_, request_) != 0) {
        hintingAvailable_ = false;
        request_.flags = (request_.flags | kTTGridFitInhibited) & ~kTTHintingEffective;
    }
    return true;
}

// Copies the same set that restoreControlValueState puts back: storage, CVT, twilight points and
// both graphics states. Anything added to one must be added to the other. Function definitions are
// not included, as they stay from the font program for the whole size.
void TrueTypeScaler::saveControlValueState(ControlValueSlot& slot) {
    std::memcpy(slot.storage, global_.storage, 4 * size_t{maxp_.maxStorage});
    std::memcpy(slot.cvt, global_.cvt, 4 * size_t{global_.cvtCount});
    std::memcpy(slot.twilight, twilightArrays_, twilightBytes_);
    slot.defaults = global_.defaults;
    slot.current = global_.current;
    slot.saved = true;
    slot.stale = false;
}

void TrueTypeScaler::restoreControlValueState(const ControlValueSlot& slot) {
    std::memcpy(global_.storage, slot.storage, 4 * size_t{maxp_.maxStorage});
    std::memcpy(global_.cvt, slot.cvt, 4 * size_t{global_.cvtCount});
    std::memcpy(twilightArrays_, slot.twilight, twilightBytes_);
    global_.defaults = slot.defaults;
    global_.current = slot.current;
}

// The state the control value program leaves at the present scale: run it when that scale's slot
// is stale (and keep what it leaves), else restore the slot.
int32_t TrueTypeScaler::runOrRestoreControlValueProgram(int32_t slotIndex) {
    ControlValueSlot& slot = slots_[slotIndex];
    // Restoring before each hinted glyph also undoes what the previous glyph's instructions wrote
    // to storage, the CVT and the twilight zone.
    if (!slot.stale) {
        if (!slot.saved) return kTTRunOpenFailed;
        restoreControlValueState(slot);
        return kTTOk;
    }
    ++controlValueRuns_;
    // The program must start from default state, a freshly scaled CVT and an empty twilight zone,
    // because an earlier glyph or the other scale may have changed all three.
    setGraphicsStateDefaults(global_, compensation_);
    for (uint32_t i = 0; i < global_.cvtCount; ++i) {
        global_.cvt[i] = scaleValue(global_.cvtScale, bigEndianS16(cvtBytes_.data + 2 * i));
    }
    resetTwilightZone();
    const int32_t error = runControlValueProgram(twilight_, work_.whole, global_, request_);
    // Saved even after an error. gridFit then turns hinting off until the next size setup, which
    // marks the slot stale again, so the failed state is not restored for a glyph.
    saveControlValueState(slot);
    return error;
}

int32_t TrueTypeScaler::gridFit(uint32_t glyph, const TrueTypeRunSwitches& run, bool hint,
                                const TrueTypePlacement& placement, PathSink& sink, int32_t& advanceX,
                                int32_t& advanceY) {
    const bool hinted = hint && hintingAvailable_;
    if (hinted) {
        // Slot 0 belongs to the normal scale and slot 1 to the retry scale.
        if (const int32_t error = runOrRestoreControlValueProgram(run.retryFactor != 1 ? 1 : 0)) {
            hintingAvailable_ = false;
            request_.flags = (request_.flags | kTTGridFitInhibited) & ~kTTHintingEffective;
            return error;
        }
        // Drops what the control value program reported, so that the flag speaks for this glyph's
        // instructions alone.
        request_.flags &= ~kTTHintingEffective;
    }
    // A control value program that switched glyph programs off leaves the glyph unhinted.
    const bool effective = hinted && !(global_.defaults.instructControl & 1);
    if (effective) {
        // Nothing of the previous glyph is seen by the glyph's instructions: points beyond the
        // glyph and stack slots above its top read as zero. Unhinted loading reads only the points
        // it writes.
        std::memset(pointArrays_, 0, pointBytes_);
        std::fill(global_.stackBase, global_.stackLimit, 0);
    }
    GlyphLoad load;
    load.global = &global_;
    load.twilight = &twilight_;
    load.request = &request_;
    load.pixelMatrix = pixelMatrix_;
    load.classWord = classWord_;
    load.hinting = effective;
    // Must come before the settings are filled, since they read load.hasInstructions.
    if (const int32_t code = loadGlyphTree(source_, work_, load, glyph)) return code;
    FinishSettings s;
    s.pixelMatrix = pixelMatrix_;
    s.xScaleUnrounded = global_.xScaleUnrounded;
    s.yScaleUnrounded = global_.yScaleUnrounded;
    s.classWord = classWord_;
    s.renderMode = request_.renderMode;
    s.xFactor = request_.xFactor;
    s.retryFactor = run.retryFactor;
    s.retryMode = run.retryFactor != 1;
    s.options = effective ? run.options : run.options & ~0x200;
    s.ppem = size_.sy;
    s.globalPpem = global_.ppem;
    s.hinted = effective;
    s.hasInstructions = load.hasInstructions;
    s.rxx = placement.xRowX, s.rxy = placement.yRowX;
    s.ryx = placement.xRowY, s.ryy = placement.yRowY;
    s.originX = placement.originX, s.originY = placement.originY;
    s.transformA = placement.transformA, s.transformB = placement.transformB;
    s.darkening = placement.darkenX != 0;
    s.darkenX = placement.darkenX;
    s.darkenYBold = placement.darkenYBold;
    s.darkenY = placement.darkenY;
    Zone& zone = work_.zones[0];
    // Any non-zero result returns before the outline is emitted, and the advances then stay as the
    // caller set them.
    if (const int32_t result = finishGlyphOutline(zone, s, request_.flags, sink.signedArea)) return result;
    emitGlyphOutline(zone, sink);
    const int32_t phantom = firstPhantom(zone);
    // The advance is the distance between the first two phantom points, so hinting that moves them
    // changes it. The shift by 10 turns 26.6 into 16.16: 640, or 10 pixels, becomes 655360. It is
    // done unsigned so that a negative distance shifts without undefined behaviour.
    advanceX = static_cast<int32_t>(static_cast<uint32_t>(zone.x[phantom + 1] - zone.x[phantom]) << 10);
    advanceY = static_cast<int32_t>(static_cast<uint32_t>(zone.y[phantom + 1] - zone.y[phantom]) << 10);
    return kTTOk;
}

int32_t TrueTypeScaler::runGlyph(uint32_t glyph, const TrueTypeRunSwitches& run, const TrueTypePlacement& placement,
                                 PathSink& sink, int32_t& advanceX, int32_t& advanceY) {
    // Cleared first, so that a run that ends early reports zero advances.
    advanceX = advanceY = 0;
    if (openCode_ != 0) return kTTRunOpenFailed;
    if (glyph >= maxp_.numGlyphs) return kTTRunMemory;
    // Only the inhibited flag outlives a glyph, because it describes the size; the others are
    // collected anew.
    request_.flags &= kTTGridFitInhibited;
    // A switch between the normal and the retry scale changes the transformation.
    if (run.retryFactor != transformFactor_ && !setTransformation(run.retryFactor)) return kTTRunTransformFailed;
    int32_t result = gridFit(glyph, run, run.hinting, placement, sink, advanceX, advanceY);
    // Other errors may come from the font's instructions, so the glyph gets a second attempt
    // without them. The two excluded codes are verdicts for the caller and are passed on
    // unchanged.
    if (result != kTTOk && result != kTTRunTooComplex && result != kTTRunHintingUseless && run.hinting) {
        result = gridFit(glyph, run, false, placement, sink, advanceX, advanceY);
    }
    if (result == kTTOk || result == kTTRunTooComplex || result == kTTRunHintingUseless) return result;
    return result == kTTReadFailed ? kTTRunMemory : kTTRunGlyphFailed;
}

}  // namespace lumio::fonts::truetype

namespace lumio::fonts {

// A scaler whose font failed to open refuses every size setup.
TrueTypeGlyphRunner* createTrueTypeGlyphRunner(FontAllocator& allocator, FontFace& face) {
    return truetype::TrueTypeScaler::create(allocator, face);
}

void destroyTrueTypeGlyphRunner(FontAllocator&, TrueTypeGlyphRunner* runner) {
    // The cast requires a runner made by createTrueTypeGlyphRunner. The allocator argument is not
    // used, because the scaler releases itself through the one it was created with.
    truetype::TrueTypeScaler::destroy(static_cast<truetype::TrueTypeScaler*>(runner));
}

}  // namespace lumio::fonts
