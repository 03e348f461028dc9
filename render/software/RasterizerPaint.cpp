// The rasteriser driver: binding a target, collecting shapes, and painting the pending area in
// scanline order, split into bands over worker threads when it is large.
#include <algorithm>
#include <cstring>
#include <limits>

#include "render/gpu/BitmapSurface.h"
#include "render/gpu/GpuTextureView.h"
#include "render/software/BitmapStore.h"
#include "render/software/RBlendGroup.h"
#include "render/software/RasterHost.h"
#include "render/software/RasterTables.h"
#include "render/software/Rasterizer.h"

namespace lumio {

namespace {

// A pending area of exactly this many pixels is still painted in one band. The count is of target
// pixels, whatever the supersampling factor.
constexpr int32_t kBandingMinimumPixels = 5000;
// Multiplied by the worker thread count and compared with subpixel rows: with 4 threads, 32 rows
// are needed, which at factor 4 is 8 pixel rows.
constexpr int32_t kBandingRowsPerProcessor = 8;

struct QualityName {
    const char* name;
    RasterQuality quality;
};
// The numbers used here, 1, 2, 4, 8 and 16, are exactly the factors `setTarget` accepts; it
// ignores any other.
constexpr QualityName kQualities[] = {
    {"LOW", {1, false}},      {"MEDIUM", {2, false}},    {"HIGH", {4, false}},         {"AUTOLOW", {1, false}},
    {"AUTOMEDIUM", {2, false}}, {"AUTOHIGH", {4, false}}, {"BEST", {4, false}},         {"8X8", {8, false}},
    {"16X16", {16, false}},   {"8X8LINEAR", {8, true}},  {"16X16LINEAR", {16, true}},
};

// Rounds up to the next power of two: 4 gives 2, but 5 would give 3. The shifts below are
// therefore exact only for power-of-two factors.
int32_t log2Factor(int32_t factor) {
    int32_t shift = 0;
    while ((1 << shift) < factor) ++shift;
    return shift;
}

// Turns pixels into subpixels in place: 3 at factor 4 becomes 12. An empty rectangle returns
// before the multiplication, so it still tests as empty.
void scaleRect(SRECT& r, int32_t factor) {
    if (r.isEmpty()) return;
    r.xmin *= factor;
    r.xmax *= factor;
    r.ymin *= factor;
    r.ymax *= factor;
}

// The arithmetic shift rounds towards minus infinity, which a division would not do left of or
// above the origin: -5 with factor 4 gives -8, and 5 gives 4.
int32_t floorToMultiple(int32_t v, int32_t f) { return static_cast<int32_t>((static_cast<int64_t>(v) >> log2Factor(f)) << log2Factor(f)); }
// 5 with factor 4 gives 8, and -5 gives -4. The sum is formed in 64 bits, so values near the int32
// maximum do not wrap; they end at that maximum, which is not itself a multiple.
int32_t ceilToMultiple(int32_t v, int32_t f) {
    return static_cast<int32_t>(std::min<int64_t>(((static_cast<int64_t>(v) + f - 1) >> log2Factor(f)) << log2Factor(f), INT32_MAX));
}

}  // namespace

// Names match exactly, case included. `out` is written only on a match, so a caller can preset a
// default.
bool rasterQualityFromName(const char* name, RasterQuality& out) {
    for (const QualityName& q : kQualities) {
        if (std::strcmp(q.name, name) == 0) {
            out = q.quality;
            return true;
        }
    }
    return false;
}

// Built on the first call and shared by every rasteriser that was given no host.
RasterHost& RasterHost::standalone() {
    static RasterHost host;
    return host;
}

// The pending bounds start inverted, minimum above maximum, so the first edge's min and max
// replace them and an untouched area comes out empty.
Rasterizer::Rasterizer(RasterHost* host)
    : host_(host ? host : &RasterHost::standalone()),
      procs_(&pixelFormatProcs(2)),
      tables_(rasterTables()),
      baseLayer_(fillOpaqueWhite),
      pendingTop_(std::numeric_limits<int32_t>::max()),
      pendingBottom_(std::numeric_limits<int32_t>::min()),
      pendingLeft_(std::numeric_limits<int32_t>::max()),
      pendingRight_(std::numeric_limits<int32_t>::min()),
      contentVersion_(host_->contentVersion()),
      background_(std::make_unique<RColor>()) {
    // The two background edges are chained and tied to their fill once, here; `setBackground`
    // later rewrites only their curves.
    backgroundEdges_[0].next = &backgroundEdges_[1];
    for (REdge& e : backgroundEdges_) {
        e.fill1 = background_.get();
        // The left edge toggles the fill in and the right one toggles it out, so these edges need
        // no direction.
        e.rule = EdgeRule::EvenOdd;
    }
}

Rasterizer::~Rasterizer() = default;

// Derives the clip and the row count but leaves the buckets alone: call `reset()` before adding
// edges, since it sizes the buckets to the row count found here.
void Rasterizer::setTarget(BitmapSurface* target, const SRECT* clipRect, int32_t factor) {
    contentVersion_ = host_->contentVersion();
    // `paintSpan` applies this limit on the whole-pixel path. Once it is reached, `collectVisible`
    // overwrites its last slot with each lower fill.
    fillLimit_ = contentVersion_ < 8 ? 12 : RRowStack::kMaxFills;
    // Any other factor keeps the previous one, so everything below derives from `factor_` and not
    // from the argument.
    if (factor == 1 || factor == 2 || factor == 4 || factor == 8 || factor == 16) factor_ = factor;
    shift_ = log2Factor(factor_);
    surface_ = target;
    if (target) {
        height_ = target->height();
        procs_ = &pixelFormatProcs(target->format());
        target_.format = target->format();
        pixelClip_ = SRECT{0, std::max(target->width(), 0), 0, std::max(height_, 0)};
        if (pixelClip_.xmin >= pixelClip_.xmax || pixelClip_.ymin >= pixelClip_.ymax) pixelClip_.setEmpty();
    } else {
        pixelClip_.setEmpty();
    }
    // The pixel address is known only while the surface is locked; `lockTarget` fills it in for
    // each paint.
    bits_ = nullptr;
    if (clipRect && !pixelClip_.isEmpty()) {
        if (clipRect->isEmpty()) {
            pixelClip_.setEmpty();
        } else {
            pixelClip_.xmin = std::max(pixelClip_.xmin, clipRect->xmin);
            pixelClip_.xmax = std::min(pixelClip_.xmax, clipRect->xmax);
            pixelClip_.ymin = std::max(pixelClip_.ymin, clipRect->ymin);
            pixelClip_.ymax = std::min(pixelClip_.ymax, clipRect->ymax);
            // A clip rectangle that misses the target leaves crossed bounds; they become a proper
            // empty rectangle before scaling.
            if (pixelClip_.xmin >= pixelClip_.xmax || pixelClip_.ymin >= pixelClip_.ymax) pixelClip_.setEmpty();
        }
    }
    // From here there are two clips: `pixelClip_` stays in pixels, `clip_` is in subpixels, as are
    // edges and buckets.
    clip_ = pixelClip_;
    scaleRect(clip_, factor_);
    clipCount_ = 1;
    clipRects_[0] = clip_;
    // One row more than the clip is high, because `addEdges` also accepts an edge that starts
    // exactly on `ymax`. Rows 0 to 400 need 401 buckets.
    rowCount_ = clip_.isEmpty() ? 0 : clip_.ymax - clip_.ymin + 1;
}

// Takes pixels and stores subpixels with the current factor, so call it after `setTarget`, which
// also puts back the single whole-clip rectangle. Rectangles past the third are ignored; with a
// count of zero `insideClipRects` is false for everything.
void Rasterizer::setClipRects(const SRECT* rects, int32_t count) {
    clipCount_ = std::clamp(count, 0, 3);
    for (int32_t i = 0; i < clipCount_; ++i) {
        clipRects_[i] = rects[i];
        scaleRect(clipRects_[i], factor_);
    }
}

// `r` is in subpixels and must lie wholly within one rectangle. One that straddles two adjacent
// rectangles gives false even if together they cover it.
bool Rasterizer::insideClipRects(const SRECT& r) const {
    if (r.isEmpty()) return false;
    for (int32_t i = 0; i < clipCount_; ++i) {
        const SRECT& c = clipRects_[i];
        if (!c.isEmpty() && r.xmin >= c.xmin && r.xmax <= c.xmax && r.ymin >= c.ymin && r.ymax <= c.ymax) return true;
    }
    return false;
}

// Rounds the pending bounds outwards to whole pixels, cuts them to the clip and returns pixels. At
// factor 4, a left of 5 and a right of 10 become 4 and 12, that is pixels 1 to 3.
SRECT Rasterizer::pendingPixelArea() const {
    SRECT area{std::max(clip_.xmin, floorToMultiple(pendingLeft_, factor_)) / factor_,
               std::min(clip_.xmax, ceilToMultiple(pendingRight_, factor_)) / factor_,
               std::max(clip_.ymin, floorToMultiple(pendingTop_, factor_)) / factor_,
               std::min(clip_.ymax, ceilToMultiple(pendingBottom_, factor_)) / factor_};
    if (area.xmin >= area.xmax || area.ymin >= area.ymax) area.setEmpty();
    return area;
}

void Rasterizer::reset() {
    // Band workers share this vector after `copySettingsTo`. While one still holds it, a new
    // vector is made instead of clearing theirs.
    if (!buckets_ || buckets_.use_count() > 1) buckets_ = std::make_shared<std::vector<REdge*>>();
    buckets_->assign(static_cast<size_t>(std::max(rowCount_, 0)), nullptr);
    topFill_ = nullptr;
    activeEdges_ = nullptr;
    pendingTop_ = pendingLeft_ = std::numeric_limits<int32_t>::max();
    pendingBottom_ = pendingRight_ = std::numeric_limits<int32_t>::min();
    pending_ = false;
    // Layers restart at the bottom, so the next shape added lies under all later ones.
    layer_ = 0;
    categoryCounts_ = {};
    dirtyArgument_ = 0;
    suppress_ = true;
    // Image fills and edges live only for one pass. They go after the buckets have been emptied,
    // since the buckets point at the edges.
    imageFills_.clear();
    imageEdges_.clear();
    backgroundEdgesPending_ = false;
}

// Call it once after each `reset()` and before any shape: the background then takes layer 0 and
// lies below everything. Adding the same edges twice without a reset would relink edges that are
// already in a bucket list.
void Rasterizer::setBackground(const uint8_t bgr[3], bool erase, const SRECT* eraseRects, int32_t count) {
    // The next paint starts from white or transparent rows instead of the target's present pixels.
    readsTarget_ = false;
    background_->releaseCache();
    if (erase) {
        background_->setFillKind(FillKind::Eraser);
        background_->mode = kModeOpaque;
    } else {
        background_->setSolid(nullptr, bgr[2], bgr[1], bgr[0], 255);
    }
    background_->order = 0;
    background_->prepare(this);
    backgroundEdges_[0].curve = curveFromLine({clip_.xmin, clip_.ymin}, {clip_.xmin, clip_.ymax});
    backgroundEdges_[1].curve = curveFromLine({clip_.xmax, clip_.ymin}, {clip_.xmax, clip_.ymax});
    // Refused when the surface has a GPU texture view; the check below then finds no edges and the
    // flag stays false.
    addShapeEdges(backgroundEdges_.data(), background_.get());
    // Just added, they head their row's bucket: the search stops at once.
    backgroundEdgesPending_ = hasEdge(&backgroundEdges_[1]) && hasEdge(&backgroundEdges_[0]);
    // An erasing background already covers the whole clip, so separate erase rectangles would add
    // nothing.
    if (erase || count <= 0) return;
    if (!eraser_) eraser_ = std::make_unique<RColor>();
    eraser_->releaseCache();
    eraser_->setFillKind(FillKind::Eraser);
    eraser_->mode = kModeOpaque;
    eraser_->order = 0;
    eraser_->prepare(this);
    // Sized once up front, so the edge pointers chained below stay valid. A skipped rectangle
    // leaves its pair unused. This overwrites the edges of an earlier call, which the buckets must
    // no longer hold.
    eraseEdges_.assign(static_cast<size_t>(count) * 2, REdge{});
    REdge* previous = nullptr;
    REdge* first = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        SRECT r = eraseRects[i];
        if (r.isEmpty() || r.xmin >= r.xmax || r.ymin >= r.ymax) continue;
        scaleRect(r, factor_);
        REdge* left = &eraseEdges_[static_cast<size_t>(i) * 2];
        REdge* right = left + 1;
        left->curve = curveFromLine({r.xmin, r.ymin}, {r.xmin, r.ymax});
        right->curve = curveFromLine({r.xmax, r.ymin}, {r.xmax, r.ymax});
        for (REdge* e : {left, right}) {
            e->fill1 = eraser_.get();
            // Counted, not toggled: where two rectangles overlap the count is 2 and the eraser
            // stays inside, while toggling would switch it off there.
            e->rule = EdgeRule::NonZero;
        }
        left->direction = 1;
        right->direction = -1;
        left->next = right;
        // All rectangles form one chain and are added as one shape, so they share a single layer
        // just above the background.
        if (previous) previous->next = left;
        if (!first) first = left;
        previous = right;
    }
    if (first) addShapeEdges(first, eraser_.get());
}

void Rasterizer::releaseBackground() {
    background_->releaseCache();
    if (eraser_) eraser_->releaseCache();
}

// Adds one shape and gives it the next layer. The layer fills the upper 16 bits of each fill's
// order: a fill of order 3 in the third shape after a reset gets 0x20003 and lies above all of
// layer 1. The bits are only ORed in, so a reused fill needs its order set afresh first. False
// means nothing was added and no layer was used.
bool Rasterizer::addShapeEdges(REdge* edges, RColor* fills, RColor* clipList, BlendStack* blendStack) {
    if (surface_ && surface_->gpuTextureView()) return false;
    if (fills) {
        // Only a chain made up entirely of solid fills with zero alpha is dropped.
        bool allInvisible = true;
        for (RColor* r = fills; r && allInvisible; r = r->chainNext) {
            allInvisible = r->kind == FillKind::Solid && r->color.alpha == 0;
        }
        if (allInvisible) return false;
    }
    // Without a fill list, `addEdges` itself must clear the thread copies of the records its edges
    // name.
    addEdges(edges, fills == nullptr);
    // Writes the id at the level above the top without raising the count. It comes before the loop
    // so that every copy of the stack carries it.
    if (blendStack && blendStack->count < kMaxBlendLevels) blendStack->ids[blendStack->count] = static_cast<uint16_t>(layer_ >> 16);
    for (RColor* r = fills; r; r = r->chainNext) {
        r->order |= layer_;
        r->clipNext = clipList;
        r->insertHint = nullptr;
        r->blendGroup.reset();
        if (blendStack) {
            target_.readsOpaque = true;
            // A copy, because the level appended below must not show up in the caller's stack.
            BlendStack stack = *blendStack;
            const bool topIsNormal = stack.count > 0 && stack.modes[stack.count - 1] == static_cast<uint8_t>(BlendMode::Normal) &&
                                     !stack.transforms[stack.count - 1];
            // The shape's own layer needs a plain normal level on top. It is added unless one is
            // there already or the stack is full; its id was written above.
            if (stack.count <= kMaxBlendLevels - 1 && !topIsNormal) {
                stack.modes[stack.count] = static_cast<uint8_t>(BlendMode::Normal);
                stack.transforms[stack.count] = nullptr;
                stack.shaders[stack.count] = nullptr;
                ++stack.count;
            }
            r->blendGroup = std::make_unique<RBlendGroup>();
            r->blendGroup->copyFrom(stack);
            // No longer opaque, so `collectVisible` goes on to the fills below this one.
            r->mode = kModeSourceOver;
            r->installPlainPainters();
        }
        // Band workers paint with per-thread copies of a fill. Those made earlier would miss the
        // new order, clip list and blend group.
        r->clearThreadCopies();
    }
    for (RColor* c = clipList; c && c != RColor::clipListEnd(); c = c->clipNext) c->clearThreadCopies();
    layer_ += 0x10000;
    return true;
}

// Uses up a layer without adding a shape. The layer is consumed even when the stack is full and no
// id is written.
void Rasterizer::pushLayerId(BlendStack& stack) {
    if (stack.count < kMaxBlendLevels) stack.ids[stack.count] = static_cast<uint16_t>(layer_ >> 16);
    layer_ += 0x10000;
}

bool Rasterizer::markDrawRequested() {
    const bool wasClear = !drawRequested_;
    drawRequested_ = true;
    return wasClear;
}

// The pass is counted even with nothing pending. Afterwards the collected shapes are dropped
// whether or not the target could be locked, and the next pass paints over the present pixels
// unless `setBackground` says otherwise.
void Rasterizer::paintAll() {
    ++passCount_;
    cellRunsFromSums_ = false;
    if (!pending_) return;
    if (!suppress_) paint();
    reset();
    readsTarget_ = true;
}

void Rasterizer::paintLockedArea() {
    if (!pending_) return;
    GpuTextureView* companion = surface_ ? surface_->gpuTextureView() : nullptr;
    if (!companion) return;
    if (!suppress_) {
        alphaLevels_ = true;
        // Forced on for this paint only, so `paintWithin` picks reading the target over its
        // transparent start; the caller's setting is put back below.
        const bool readsTarget = readsTarget_;
        readsTarget_ = true;
        const SRECT area = pendingPixelArea();
        if (!area.isEmpty() && surface_->lock(&area)) {
            paint();
            surface_->unlock();
        }
        readsTarget_ = readsTarget;
        // Reported even when the lock failed: the companion decides what to take.
        companion->markPainted(area, dirtyArgument_);
    }
    reset();
}

void Rasterizer::bindRow(int32_t subpixelRow) { bindPixelRow(subpixelRow >> shift_); }

// With a GPU companion, binding also clears the row, so it must come before any span of that row
// is painted.
void Rasterizer::bindPixelRow(int32_t pixelRow) {
    target_.pixelRow = pixelRow;
    target_.rowPixels = bits_ + static_cast<ptrdiff_t>(rowBytes_) * target_.pixelRow;
    if (clearsForCompanion_) clearRowForCompanion();
}

// Finds how far rows can be painted as whole pixels; returning `row` itself means not at all. At
// factor 4 from row 8, if the next edges start on row 18, the result is 16; if they start on row
// 10, it is 8 and the supersampled path takes over.
int32_t Rasterizer::alignedRowsEnd(int32_t row, int32_t end) const {
    // Edges outside the General category are vertical, on a pixel column, and start and end on
    // pixel rows within the clip. A single General edge rules the path out.
    if (factor_ > kLargestWholePixelFactor || categoryCounts_[static_cast<size_t>(EdgeCategory::General)] != 0)
        return row;
    int32_t next = row + 1;
    while (next < end && (*buckets_)[static_cast<size_t>(next - clip_.ymin)] == nullptr) ++next;
    return floorToMultiple(next, factor_);
}

void Rasterizer::paintAlignedRows(int32_t start, int32_t stop) {
    resort_ = true;
    sortFrom_ = nullptr;
    walkChanged_ = true;
    sortActive();
    // Spans go straight to whole pixels: factor 1 over the clip in pixels.
    const int32_t savedFactor = factor_;
    const SRECT savedClip = clip_;
    // A nonzero shift makes `crossEdges` turn crossings into pixel columns, while factor 1 makes
    // `flushSpan` paint spans directly instead of recording them.
    pixelShift_ = shift_;
    factor_ = 1;
    clip_ = {savedClip.xmin >> shift_, savedClip.xmax >> shift_, savedClip.ymin >> shift_, savedClip.ymax >> shift_};
    // Row numbers stay in subpixels, so the step is the saved factor: one pass for each pixel row.
    for (int32_t row = start; row < stop; row += savedFactor) {
        // Asked anew for each row, because `scanRows` removes the edges that have ended.
        const bool paint = categoryCounts_[static_cast<size_t>(EdgeCategory::AlignedFill)] > 0;
        if (!paint && !clearsForCompanion_) {
            // Only clip edges, or none: nothing to paint down to the stop row.
            scanRows(false, stop);
            break;
        }
        bindPixelRow(row >> pixelShift_);
        scanRows(paint, row + savedFactor);
    }
    factor_ = savedFactor;
    clip_ = savedClip;
    pixelShift_ = 0;
}

void Rasterizer::clearRowForCompanion() {
    const SRECT& locked = surface_->lockRect();
    const int32_t bytesPerPixel = bitsPerPixel(target_.format) / 8;
    uint8_t* from = target_.rowPixels + static_cast<ptrdiff_t>(target_.firstPixel + locked.xmin) * bytesPerPixel;
    uint8_t* to = target_.rowPixels + static_cast<ptrdiff_t>(target_.firstPixel + locked.xmax) * bytesPerPixel;
    // Keeps the clear within the locked memory when the last row is shorter than the lock's
    // columns suggest.
    to = std::min(to, target_.bitsEnd);
    if (from < to) std::memset(from, 0, static_cast<size_t>(to - from));
}

// As `paintAll`, but only within the given pixels. Shapes outside them are dropped too, not kept
// for a later pass.
void Rasterizer::paintAllInside(const SRECT& pixels) {
    ++passCount_;
    cellRunsFromSums_ = false;
    if (!pending_) return;
    if (!suppress_) {
        SRECT inside = pixels;
        scaleRect(inside, factor_);
        // Columns are cut by the clip alone; rows keep their buckets, whose first row is the clip's.
        const SRECT saved = clip_;
        clip_.xmin = std::max(clip_.xmin, inside.xmin);
        clip_.xmax = std::min(clip_.xmax, inside.xmax);
        if (clip_.xmin < clip_.xmax) paintWithin(inside.ymin, inside.ymax);
        clip_ = saved;
    }
    reset();
    readsTarget_ = true;
}

void Rasterizer::paint() { paintWithin(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()); }

bool Rasterizer::lockTarget() {
    // On false nothing is bound and no lock is held, so the caller must not unlock.
    if (!surface_ || !surface_->lock()) return false;
    bits_ = surface_->lockedBits();
    rowBytes_ = surface_->rowBytes();
    target_.bitsEnd = surface_->pixelEnd() ? surface_->pixelEnd() : bits_ + static_cast<ptrdiff_t>(rowBytes_) * height_;
    target_.firstPixel = 0;
    return true;
}

// The settings are chosen before any band starts, because `paintBanded` copies them into its
// workers.
void Rasterizer::paintWithin(int32_t firstRow, int32_t endRow) {
    // Cleared first, so a paint that stops early reports no resolve from sums.
    cellRunsFromSums_ = false;
    if (!lockTarget()) return;
    allocators_ = host_->allocators(0);
    // A target with a GPU companion starts from transparent rows (the texture shows through).
    clearsForCompanion_ = surface_->gpuTextureView() != nullptr;
    if (readsTarget_) {
        baseLayer_ = procs_->readRun;
    } else if (clearsForCompanion_) {
        baseLayer_ = fillTransparent;
        alphaLevels_ = false;
    } else {
        baseLayer_ = fillOpaqueWhite;
    }
    floatEdges_ = contentVersion_ > 12;
    // The cells sum 8-bit channels; linear light needs the run resolve's conversions.
    const FillSurvey survey = factor_ > 1 && !(linear_ && factor_ >= 8) ? surveyFills() : FillSurvey{false, false};
    solidCells_ = survey.solid;
    cellRunsFromSums_ = solidCells_ && target_.format != 0 && !readsTarget_ && backgroundUnderEverySpan();
    // Only a solid paint's replays gain from the list keeping its order.
    continuesEdges_ = solidCells_ && !survey.ordersTie;
    // Rounded out to whole pixels, so a pixel row is painted from its first subpixel row: at
    // factor 4 a pending top of 5 becomes 4.
    const int32_t top = std::max(clip_.ymin, floorToMultiple(pendingTop_, factor_));
    const int32_t bottom = std::min(clip_.ymax, ceilToMultiple(pendingBottom_, factor_));
    const int32_t left = std::max(clip_.xmin, floorToMultiple(pendingLeft_, factor_));
    const int32_t right = std::min(clip_.xmax, ceilToMultiple(pendingRight_, factor_));
    // Rows above the first painted one still set up the edges that begin there.
    const int32_t start = std::max(top, firstRow);
    const int32_t end = std::min(bottom, endRow);
    lastBandCount_ = 1;
    if (bits_ && allocators_ && start < end) {
        const int64_t pixels = static_cast<int64_t>((end - start) / factor_) * std::max(0, (right - left) / factor_);
        // `paintBanded` takes one row both as where edges begin and as where painting starts, so a
        // paint that starts below `top` stays in one band.
        const bool large = start == top && pixels > kBandingMinimumPixels &&
                           end - start >= kBandingRowsPerProcessor * tables_.workerThreadCount;
        // False from `paintBanded` means nothing was painted, so the single band does it all.
        if (!large || !paintBanded(start, end)) paintBand(top, start, end);
        allocators_->resetAll();
    }
    surface_->unlock();
    bits_ = nullptr;
}

// Tells whether the bitmap's memory overlaps the locked target. Addresses are compared as
// integers, since the two may be separate buffers; ranges that only touch do not count.
bool Rasterizer::targetHolds(const BitmapStore& bitmap) const {
    const uint8_t* bits = surface_ ? surface_->lockedBits() : nullptr;
    if (!bits || !bitmap.hasPixels()) return false;
    const uint8_t* bitsEnd =
        surface_->pixelEnd() ? surface_->pixelEnd() : bits + static_cast<ptrdiff_t>(surface_->rowBytes()) * height_;
    // Rows may run either way from the first.
    const auto first = reinterpret_cast<uintptr_t>(bitmap.pixels);
    // With negative row bytes the last row lies lowest: 10 rows of -64 bytes put it 576 bytes
    // below the first.
    const auto lastRow = first + static_cast<uintptr_t>(static_cast<ptrdiff_t>(bitmap.rowBytes) * (bitmap.height - 1));
    const uintptr_t low = std::min(first, lastRow), high = std::max(first, lastRow) + bitmap.rowLength();
    return low < reinterpret_cast<uintptr_t>(bitsEnd) && reinterpret_cast<uintptr_t>(bits) < high;
}

// Workers outlive a paint, so a setting that painting reads must be copied here or a worker keeps
// its value from an earlier one. Buckets are shared, not copied; the active list and fill list
// start empty.
void Rasterizer::copySettingsTo(Rasterizer& worker) const {
    worker.surface_ = surface_;
    worker.target_ = target_;
    worker.procs_ = procs_;
    worker.baseLayer_ = baseLayer_;
    worker.bits_ = bits_;
    worker.rowBytes_ = rowBytes_;
    worker.height_ = height_;
    worker.buckets_ = buckets_;
    worker.rowCount_ = rowCount_;
    worker.floatEdges_ = floatEdges_;
    worker.solidCells_ = solidCells_;
    worker.cellRunsFromSums_ = cellRunsFromSums_;
    worker.continuesEdges_ = continuesEdges_;
    worker.factor_ = factor_;
    worker.shift_ = shift_;
    worker.bitmapFlags_ = bitmapFlags_;
    worker.linear_ = linear_;
    worker.layer_ = layer_;
    worker.readsTarget_ = readsTarget_;
    worker.pending_ = pending_;
    worker.suppress_ = suppress_;
    worker.alphaLevels_ = alphaLevels_;
    worker.checksEdgeOrder_ = checksEdgeOrder_;
    worker.drawRequested_ = drawRequested_;
    worker.clearsForCompanion_ = clearsForCompanion_;
    worker.pixelClip_ = pixelClip_;
    worker.clip_ = clip_;
    worker.clipCount_ = clipCount_;
    worker.clipRects_ = clipRects_;
    worker.contentVersion_ = contentVersion_;
    worker.fillLimit_ = fillLimit_;
    worker.categoryCounts_ = {};
    worker.activeEdges_ = nullptr;
    worker.topFill_ = nullptr;
}

// Returns false with no worker held and nothing painted, so the caller can fall back to one band.
bool Rasterizer::paintBanded(int32_t top, int32_t bottom) {
    RasterWorkerPool* pool = host_->workerPool();
    if (!pool) return false;
    RasterWorker* threads[kMaxRasterWorkers];
    const int32_t acquired = pool->acquireWorkers(kMaxRasterWorkers, threads);
    if (acquired <= 0) return false;
    // A multiple of the factor, so no pixel row is split between threads. At factor 4, 412 rows
    // and 3 workers give 412 / 16 = 25, so bands of 100; the last one takes the remainder, rows
    // 300 to 412.
    const int32_t band = factor_ * ((bottom - top) / ((acquired + 1) * factor_));
    if (band == 0) {
        pool->releaseWorkers(threads, acquired);
        return false;
    }
    // Every band, the calling thread's too, is painted by a band rasteriser with its own copies of
    // the fills, so the shared records stay untouched while the bands run.
    const int32_t bands = acquired + 1;
    while (static_cast<int32_t>(workers_.size()) < bands) {
        auto worker = std::make_unique<Rasterizer>(host_);
        // The index, zero or higher, is what makes `threadFill` ask for a thread's own copy of a
        // fill.
        worker->workerIndex_ = static_cast<int32_t>(workers_.size());
        workers_.push_back(std::move(worker));
    }
    for (int32_t i = 0; i < bands; ++i) {
        Rasterizer& worker = *workers_[static_cast<size_t>(i)];
        copySettingsTo(worker);
        // Workers take the allocator sets after the calling thread's, which paints the last band.
        worker.allocators_ = host_->allocators(i == acquired ? 0 : i + 1);
    }
    for (int32_t i = 0; i < acquired; ++i) {
        Rasterizer* worker = workers_[static_cast<size_t>(i)].get();
        const int32_t start = top + i * band;
        // Each band gets the common `top`, from which it sets up for itself the edges that cross
        // into it from above.
        threads[i]->start([worker, top, start, band] { worker->paintBand(top, start, start + band); });
    }
    Rasterizer& last = *workers_[static_cast<size_t>(acquired)];
    if (last.allocators_) last.paintBand(top, top + acquired * band, bottom);
    // All bands must finish before the workers go back, their allocators are reset and the caller
    // unlocks the pixels.
    for (int32_t i = 0; i < acquired; ++i) threads[i]->waitUntilDone();
    pool->releaseWorkers(threads, acquired);
    for (int32_t i = 0; i < bands; ++i) {
        if (RasterAllocatorSet* set = workers_[static_cast<size_t>(i)]->allocators_) set->resetAll();
    }
    lastBandCount_ = bands;
    return true;
}

// Paints rows `start` up to `end`. Each pass of the main loop begins with `row` already activated,
// and whichever path runs activates the next row before going round again.
void Rasterizer::paintBand(int32_t top, int32_t start, int32_t end) {
    if (!allocators_) return;
    forgetStacks();
    // With no start edge given, the first sort covers the whole list; marking the walk as changed
    // stops a walk kept from an earlier band being replayed.
    resort_ = true;
    sortFrom_ = nullptr;
    walkChanged_ = true;
    unreplayedWalks_ = 0;
    // Matches no row, so `activateBucket` does not skip edges because of marks left by an earlier
    // paint.
    continuedRow_ = INT32_MIN;
    // Edges that started above the band cross into it: set them up for its first row.
    for (int32_t row = top; row < start; ++row) activateBucket(row, start);
    int32_t row = start;
    activateRow(row);
    while (row < end) {
        bindRow(row);
        if (factor_ == 1) {
            sortActive();
            scanRow(row);
            if (++row < end) activateRow(row);
            continue;
        }
        if (const int32_t stop = alignedRowsEnd(row, end); stop > row) {
            paintAlignedRows(row, stop);
            row = stop;
            if (row < end) activateRow(row);
            continue;
        }
        if (solidCells_) {
            // All subpixel rows of one pixel add to the same cells, which are resolved once after
            // the loop. New edges join only after the scan, because the scan has by then moved the
            // kept edges on to that next row.
            startCellRow();
            for (int32_t sub = 0; sub < factor_ && row < end; ++sub) {
                sortActive();
                reserveCellSpans();
                scanCellRow(row);
                recordCellSpans();
                finishCellRow();
                if (++row < end) activateRow(row);
            }
            resolveCellRow();
            continue;
        }
        startPixelRow();
        for (int32_t sub = 0; sub < factor_ && row < end; ++sub) {
            // Each subpixel row merges into the same pixel row's runs from their start.
            runCursor_ = runs_;
            sortActive();
            scanRow(row);
            if (++row < end) activateRow(row);
        }
        resolveRow();
        runs_ = runCursor_ = nullptr;
        // The runs are resolved into the row by now, so their memory serves the next pixel row.
        allocators_->runs.reset();
    }
    // The active edges' memory goes back with the allocators after the band, so no pointer to it
    // may stay.
    activeEdges_ = nullptr;
    categoryCounts_ = {};
}

}  // namespace lumio
