#pragma once

#include <array>
#include <deque>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/geom/SRECT.h"
#include "render/software/Coverage.h"
#include "render/software/RColor.h"
#include "render/software/REdge.h"
#include "render/software/RasterTarget.h"
#include "render/software/ScanTypes.h"

namespace lumio {

class BitmapSurface;
class RasterHost;
struct RasterAllocatorSet;
struct RasterTables;
struct BlendStack;
struct BitmapStore;

// A rectangle of target pixels and the solid fill it is filled with straight into the target.
struct SolidRectFill {
    RColor* fill;
    SRECT pixels;
};

// Supersampling factors of the stage qualities.
struct RasterQuality {
    int32_t factor;
    bool linear;
};
// The largest supersampling factor whose paints fill the pixels a shape covers whole, a run of
// aligned pixel rows at a time.
inline constexpr int32_t kLargestWholePixelFactor = 4;

// The factor and linear switch of a quality name ("LOW", "HIGH", "16X16LINEAR", ...); false for a
// name that is not a quality.
[[nodiscard]] bool rasterQualityFromName(const char* name, RasterQuality& out);

// The CPU rasteriser bound to one target surface. A frame is: reset, background, shapes (edges with
// their prepared fills), paint. Edges are bucketed by first row; painting walks the rows of the
// pending area, keeps the crossing edges sorted by x, tracks the stack of fills under each span and
// paints spans directly (factor 1) or, supersampled, sums the samples' colours per pixel row (every
// stack solid) or records subpixel coverage runs and resolves them per pixel row.
// Large paints are split into horizontal bands painted by worker rasterisers on other threads.
class Rasterizer {
public:
    // Without a host the process-wide standalone host serves it.
    explicit Rasterizer(RasterHost* host = nullptr);
    ~Rasterizer();
    Rasterizer(const Rasterizer&) = delete;
    Rasterizer& operator=(const Rasterizer&) = delete;

    // Binds the target (or none) with an optional clip in target pixels and a factor (0 keeps it).
    void setTarget(BitmapSurface* target, const SRECT* clip, int32_t factor);
    // Keeps at most three clip rectangles, in pixels, scaled to subpixels.
    void setClipRects(const SRECT* rects, int32_t count);
    [[nodiscard]] bool insideClipRects(const SRECT& r) const;
    void reset();
    // The background colour (bytes blue, green, red), or transparent black with `erase`; unless
    // erasing, the erase rectangles (pixels) are cleared to transparent black.
    void setBackground(const uint8_t bgr[3], bool erase, const SRECT* eraseRects = nullptr, int32_t count = 0);
    void releaseBackground();
    // Adds one shape: its edges, the chain of its fills, the clip records governing them and the
    // blend stack it is nested in. False when the shape is refused (all fills transparent, or the
    // target paints through a GPU companion).
    bool addShapeEdges(REdge* edges, RColor* fills, RColor* clipList = nullptr, BlendStack* blendStack = nullptr);
    // Adds up to kMaxImageRects image rectangles: pairs[2i] is a destination in target pixels,
    // pairs[2i + 1] the rectangle of bitmaps[i] drawn into it (stretched, repeating); without a
    // bitmap the destination is painted opaque black. Empty destinations are skipped. The fills
    // and edges live until the next reset.
    void addImageRects(const SRECT* pairs, const std::shared_ptr<const BitmapStore>* bitmaps, int32_t count, bool smooth);
    static constexpr int32_t kMaxImageRects = 16;
    // Writes the next layer number into the stack's next id slot.
    void pushLayerId(BlendStack& stack);
    // Paints what is pending (unless suppressed), resets, and reads the target from then on.
    void paintAll();
    // For a target with a GPU companion: paints what is pending over the target inside the locked
    // pending area and reports that rectangle to the companion; resets. Without a companion the
    // pending work stays.
    void paintLockedArea();
    // Paints what is pending only inside a rectangle of target pixels (within the clip), resets, and
    // reads the target from then on: content drawn straight into the target under a clip rectangle.
    void paintAllInside(const SRECT& pixels);
    void paint();
    // Whether a rectangle of whole target pixels in the fill can be filled straight into the target
    // with the pixels a paint would give it: a solid record prepared for this rasteriser, opaque or
    // source-over, into a 32-bit target without a GPU companion, at a factor whose paints fill
    // covered pixels whole (kLargestWholePixelFactor or below).
    [[nodiscard]] bool fillsSolidRectDirectly(const RColor& fill) const;
    // Drops what is pending when a paint of it would be hidden entirely under an opaque rectangle
    // of target pixels in such a fill, which is filled straight in next: the pass is saved, and the
    // target reads as if painted. Returns whether it dropped anything.
    bool dropPendingHiddenBy(const RColor& fill, const SRECT& pixels);
    // Whether what is pending has to be painted before such rectangles are filled straight in: it
    // touches a pixel of one of them, or the target is not read from yet. Pending work clear of them
    // paints the same pixels after them.
    [[nodiscard]] bool paintsBefore(std::span<const SolidRectFill> rects) const;
    // Fills rectangles of target pixels (each cut to the clip) with such fills straight into the
    // target, lowest first, as a paint of them alone over the target would, outside clips and blend
    // layers: over what has been painted, so only when nothing pending has to be painted before them.
    // Returns false, filling nothing, when one of the fills cannot be or the target cannot be locked.
    [[nodiscard]] bool fillSolidRects(std::span<const SolidRectFill> rects);
    // The value handed to the GPU companion with each painted rectangle; cleared by reset.
    void setDirtyArgument(uint64_t value) { dirtyArgument_ = value; }
    // Paints subpixel rows start..end-1, after setting up the edges of rows top..start-1.
    void paintBand(int32_t top, int32_t start, int32_t end);
    bool markDrawRequested();
    void clearDrawRequested() { drawRequested_ = false; }

    void setLinear(bool linear) { linear_ = linear; }
    void setDither(bool dither) { target_.dither = dither; }
    void setBitmapFlags(uint32_t flags) { bitmapFlags_ = flags; }
    void setAlphaLevels(bool on) { alphaLevels_ = on; }
    // The scan's check switch, off by default (the check walks edges the sort passes over): with it
    // on, every sort of the active edges that starts past the first one first checks that the edges
    // before its start are in x order, as the row walk that chose the start found them, and aborts
    // the process with a message when they are not. Band workers take it from this rasteriser.
    void setChecksEdgeOrder(bool on) { checksEdgeOrder_ = on; }

    [[nodiscard]] int32_t factor() const { return factor_; }
    [[nodiscard]] bool linear() const { return linear_; }
    [[nodiscard]] uint32_t bitmapFlags() const { return bitmapFlags_; }
    [[nodiscard]] int32_t contentVersion() const { return contentVersion_; }
    [[nodiscard]] int32_t workerIndex() const { return workerIndex_; }
    [[nodiscard]] bool hasTarget() const { return surface_ != nullptr; }
    [[nodiscard]] BitmapSurface* surface() const { return surface_; }
    // Whether any pixel of the bitmap lies in the target's memory (a bitmap's surface stays locked
    // while a view shows it, so only a locked target is compared).
    [[nodiscard]] bool targetHolds(const BitmapStore& bitmap) const;
    [[nodiscard]] bool readsTarget() const { return readsTarget_; }
    // Paints over the target's own pixels (drawing into a bitmap) instead of a base layer.
    void setReadsTarget(bool reads) { readsTarget_ = reads; }
    [[nodiscard]] bool alphaLevels() const { return alphaLevels_; }
    [[nodiscard]] const RasterTarget& target() const { return target_; }
    [[nodiscard]] const PixelFormatProcs& procs() const { return *procs_; }
    [[nodiscard]] BaseLayerProc baseLayer() const { return baseLayer_; }
    [[nodiscard]] RasterHost& host() const { return *host_; }
    [[nodiscard]] const SRECT& clip() const { return clip_; }
    [[nodiscard]] int32_t rowCount() const { return rowCount_; }
    [[nodiscard]] int32_t passCount() const { return passCount_; }
    [[nodiscard]] bool pending() const { return pending_; }
    [[nodiscard]] const std::array<int32_t, 3>& categoryCounts() const { return categoryCounts_; }
    // How many bands the last paint used (1 without workers).
    [[nodiscard]] int32_t lastBandCount() const { return lastBandCount_; }
    // Whether the last paint found its runs from where the colour sums change (false when it
    // painted nothing).
    [[nodiscard]] bool cellRunsFromSums() const { return cellRunsFromSums_; }
    // True when the edge sits in the bucket of its first row.
    [[nodiscard]] bool hasEdge(const REdge* edge) const;

    // Scan conversion of one row (public for the scan tests).
    void activateRow(int32_t row);
    void sortActive();
    void scanRow(int32_t row);
    // The whole-pixel scan of the fast path: crosses the current edges in pixel columns (painting
    // when asked) and drops the edges that end at or before endRow; edges are not stepped.
    void scanRows(bool paint, int32_t endRow);

    // Stack compositing of a span whose top fill does not hide what lies below.
    void compositeStack(int32_t x0, int32_t x1, RColor* const* visible, int32_t count);
    // Composites the fills that share a blend group instance, from visible[lowest] upward, onto dst
    // (level -1 from the stack); returns the index of the next fill left to composite (-1: none).
    int32_t compositeGroupRun(RColor* const* visible, int32_t lowest, int32_t x0, int32_t x1, RPixel* dst,
                              int32_t level);
    int32_t compositeGroupPixel(int32_t x, RColor* const* visible, int32_t lowest, RPixel& dst, int32_t level);
    // The composited colour of one pixel under a stack of visible fills (top first).
    [[nodiscard]] RPixel stackPixelColor(int32_t x, RColor* const* visible, int32_t count, bool transparent,
                                         bool complex);

private:
    void bindRow(int32_t subpixelRow);
    void bindPixelRow(int32_t pixelRow);
    // Crosses the active edges in x order, their columns shifted right by `shift`.
    void crossEdges(int32_t shift);
    // Crosses one edge at column x: the fill records it bounds change their counts.
    void crossEdge(const RActiveEdge& edge, int32_t x);
    // The fast path: from `row`, the first row of a pixel row, to the last row before new edges
    // start (rounded down to a pixel row); 0 rows when it does not apply. Then paints those pixel
    // rows without supersampling.
    [[nodiscard]] int32_t alignedRowsEnd(int32_t row, int32_t end) const;
    void paintAlignedRows(int32_t start, int32_t stop);
    // Zeroes the current pixel row between the target's locked columns (targets with a GPU
    // companion start from transparent there).
    void clearRowForCompanion();
    // The pending area in pixels, within the clip.
    [[nodiscard]] SRECT pendingPixelArea() const;
    void addEdges(REdge* edges, bool clearThreadCopies);
    // Whether there is a bucket for every row of the clip (none before the first `reset`).
    [[nodiscard]] bool hasBuckets() const {
        return buckets_ && rowCount_ != 0 && static_cast<int32_t>(buckets_->size()) >= rowCount_;
    }
    // Activates the edges of one row's bucket, set up for `row` (a later row for the edges that
    // started above a band).
    void activateBucket(int32_t bucketRow, int32_t row);
    bool setUpEdge(RActiveEdge& active, const REdge& edge, int32_t row);
    // The set-up with the edge's fast-path category, counted.
    void setUpActiveEdge(RActiveEdge& active, const REdge& edge, int32_t row);
    // Moves an edge on to the next row, or drops it when it ends before. A kept edge left of the
    // edge kept before it (at `keptX`, which it then updates) asks for a resort.
    void keepActive(RActiveEdge& active, int32_t nextRow, int32_t& keptX);
    // In a solid paint without fills of one order, an edge ending before the next row is set up in
    // its place as an edge starting at its end point with equal fills, rule and direction (of its
    // outline or any other), keeping the active list's order for the replays; that edge is then
    // not activated again. False when there is none.
    bool continueEdge(RActiveEdge& active, int32_t nextRow);
    void advanceEdge(RActiveEdge& active, int32_t nextRow);
    // The check of `setChecksEdgeOrder`: the edges before `from` are in x order.
    void checkEdgesOrderedBefore(const RActiveEdge* from) const;
    void insertActive(RActiveEdge* edge, RActiveEdge*& hint);
    void removeActive(RActiveEdge* edge);
    void crossFill(RColor* fill, int8_t delta, bool toggle, int32_t x);
    void crossSecondFill(RColor* fill, int32_t x);
    void insertFill(RColor* fill, int32_t x);
    void removeFill(RColor* fill, int32_t x);
    void clearFillList();
    [[nodiscard]] int32_t collectVisible(RColor** out, int32_t limit) const;
    // Paints or records a span ending at x with the current fill stack. Inline and defined in
    // RasterizerScan.cpp, the only file that may call it: the fill list's changes there run it
    // for every crossing.
    void flushSpan(int32_t x);
    void paintSpan(int32_t x0, int32_t x1);
    // The visible fills of a span as coverage runs record them, with what the resolve must know.
    struct VisibleStack {
        RColor* fills[RRowStack::kMaxFills];
        int32_t count;
        bool mixed, transparent, complex;
    };
    void collectStack(VisibleStack& stack) const;
    void recordSpan(int32_t x0, int32_t x1);
    // The index of the current span's stack (kNoStack when nothing is visible) and, when it holds
    // solid colours, its composited colour as four 16-bit lanes: looked up by the set of fills in
    // the fill list, else collected, kept and remembered for that set.
    struct StackRef {
        uint32_t index;
        uint64_t color;
    };
    [[nodiscard]] StackRef currentStack();
    static constexpr uint32_t kNoStack = UINT32_MAX;
    // The index of the kept stack equal to `stack`, added when it is new.
    [[nodiscard]] uint32_t internStack(const VisibleStack& stack);
    [[nodiscard]] RColor* const* fillsOf(const RRowStack& stack) const { return rowStackFills_.data() + stack.firstFill; }
    void appendStack(RRun& run, uint32_t stackIndex);
    [[nodiscard]] RRun* newRun(int32_t x0, int32_t x1);
    [[nodiscard]] RRun* splitRun(RRun& run, int32_t at);
    // Starts a pixel row of the stack lookups: drops the kept stacks when there are too many.
    void boundKeptStacks();
    void startPixelRow();
    // Drops the stacks kept and the fill sets they were found for (fills are freed between paints).
    void forgetStacks();
    static constexpr size_t kMaxKeptStacks = 8192;
    void resolveRow();
    // The resolve of paints whose stacks are all solid colours: per pixel row, each span adds its
    // stack's colour once per covered sample to the cells (four 16-bit channel sums in one word,
    // kept as steps that a prefix pass sums). Pixels whose samples all hold one stack go to
    // `paintUniformRun`; the others are the truncated mean of their samples, as the run resolve
    // gives. One walk over the paint's fills finds whether every stack holds solid colours only,
    // and whether two fills share an order: the stack of such fills follows the order in which
    // the row walk crosses their edges, which `continueEdge` would change.
    struct FillSurvey {
        bool solid;
        bool ordersTie;
    };
    [[nodiscard]] FillSurvey surveyFills();
    // Enters the fill in the survey's table of orders: true when another fill holds its order.
    [[nodiscard]] bool orderHeldByAnother(const RColor* fill);
    // Whether every span a paint keeps in the cells lies on the background: its fill is opaque
    // solid and its two edges, pending in this paint, bound the whole clip.
    [[nodiscard]] bool backgroundUnderEverySpan() const;
    void startCellRow();
    // Ends the span of the subpixel row being scanned at x and keeps what lies inside the clip
    // with the stack `stackOf()` gives, asked for only then; `recordCellSpans` adds the row's kept
    // spans to the cells in one pass after the scan. Inline and defined in RasterizerScan.cpp,
    // the only file that may call it (from `flushSpan`).
    template <typename StackOf>
    void keepCellSpanTo(int32_t x, StackOf stackOf);
    // The same on a span list end and a span start held by the caller (the replay keeps them in
    // locals across its loop).
    struct CellSpan;
    template <typename StackOf>
    static void keepCellSpanTo(CellSpan*& spanEnd, int32_t& lastX, const SRECT& clip, int32_t x, StackOf stackOf);
    // Room for every span of one subpixel row: a crossing ends at most one span, and every span
    // ends at a crossing of an active edge.
    void reserveCellSpans();
    void recordCellSpans();
    // The row's spans into the cells, with their whole pixels kept as candidates for pixels of one
    // stack, or (`kMarksSteps`, in paints whose runs come from their sums) with the pixels whose
    // sums change marked instead.
    template <bool kMarksSteps>
    void addCellSpans();
    // Scans a subpixel row of a solid paint. While the active edges and their order stay as on the
    // row walked last (an edge that ends may hand its place to an edge starting where it ends, see
    // `continueEdge`), every crossing changes the fill list as it did there: the spans end at the
    // same edges with the same stacks, so the row replays the span ends that walk kept instead of
    // walking the fill list again. Most rows of a scene of small shapes do.
    void scanCellRow(int32_t row);
    void replayCellRow(int32_t row);
    // Whole pixels p0..p1-1 of the current subpixel row hold `stack`: on the first row they are
    // candidates for pixels of one stack, on later rows the candidates are cut to them.
    void keepUniformPixels(int32_t p0, int32_t p1, uint32_t stack);
    void finishCellRow();
    void resolveCellRow();
    // The resolve of paints whose runs come from their sums: from each marked pixel to the next,
    // the pixels share one sum and are written as one run of its mean.
    void resolveCellSums();
    void writeCellPixel(int32_t x, uint64_t sum);
    // Pixels whose samples all hold one stack. Inline: an opaque stack of solid colours, the most
    // common case, is painted by its top fill's run painter; a stack holding a gradient or a bitmap,
    // or one that does not hide what lies below, goes to `paintUniformStack`.
    void paintUniformRun(int32_t x0, int32_t x1, const RRowStack& stack) {
        if (!stack.mixed && !stack.transparent) {
            RColor* const top = fillsOf(stack)[0];
            top->paintRun(*top, x0, x1, true);
            return;
        }
        paintUniformStack(x0, x1, stack);
    }
    void paintUniformStack(int32_t x0, int32_t x1, const RRowStack& stack);
    void resolveMixedPixels(RRun& run, int32_t p0, int32_t p1);
    void runColor(RRun& run, int32_t x, RPixel& sum);
    void mixedRunColor(RRun& run, int32_t x, RPixel& sum);
    void accumulate(int32_t x, const RPixel& color, uint32_t weight);
    void resolvePixel();
    // A pixel that covers its target wholly, or lands where nothing is read back, is stored as it is;
    // a translucent one over a target that is read is blended (`blendOverTarget`).
    void writePixel(int32_t x, const RPixel& pixel) {
        if (pixel.alpha < 255 && readsTarget_) {
            blendOverTarget(x, pixel);
            return;
        }
        procs_->storePixel(target_, x, pixel);
    }
    void blendOverTarget(int32_t x, const RPixel& pixel);
    void writeBlendedRun(int32_t x0, int32_t x1, RPixel* run);
    void paintRows(int32_t start, int32_t end);
    // Locks the target and points the rows at its pixels (none when it gives none); false when
    // there is no target or it cannot be locked.
    [[nodiscard]] bool lockTarget();
    // Paints the pending rows from firstRow up to endRow (subpixels), within the clip.
    void paintWithin(int32_t firstRow, int32_t endRow);
    bool paintBanded(int32_t top, int32_t bottom);
    void copySettingsTo(Rasterizer& worker) const;
    [[nodiscard]] RColor* threadFill(RColor* fill);

    RasterHost* host_;
    BitmapSurface* surface_ = nullptr;
    RasterTarget target_;
    const PixelFormatProcs* procs_;
    // Looked up once: the curve set-up reads the step tables for every curve.
    const RasterTables& tables_;
    BaseLayerProc baseLayer_;
    uint8_t* bits_ = nullptr;
    int32_t rowBytes_ = 0;
    int32_t height_ = 0;

    RColor* topFill_ = nullptr;
    RActiveEdge* activeEdges_ = nullptr;
    // Set when the active list may be out of x order; the sort starts at `sortFrom_`, the first
    // edge a walk found left of the one before it (the edges before it are in order), or at the
    // list's head when null.
    bool resort_ = false;
    RActiveEdge* sortFrom_ = nullptr;
    std::shared_ptr<std::vector<REdge*>> buckets_;
    int32_t rowCount_ = 0;
    int32_t row_ = 0;
    int32_t pendingTop_, pendingBottom_, pendingLeft_, pendingRight_;
    // The stacks met in this paint, their fills, and a hash table over them (slots hold index + 1,
    // valid in the generation they were written).
    struct StackSlot {
        uint32_t generation;
        uint32_t indexPlusOne;
    };
    std::vector<RRowStack> rowStacks_;
    std::vector<RColor*> rowStackFills_;
    std::vector<StackSlot> stackTable_;
    uint32_t stackGeneration_ = 1;  // never the generation of an empty slot
    // The fill list as a set: the sum of a key per linked fill (the list is sorted by order, so
    // unless two linked fills share an order, the set fixes the list and with it the visible stack),
    // and a table from sets met in this paint to their stacks. A slot matches when both the key sum
    // and the sum of a second, independently mixed key agree. A set holding two fills of one order
    // is never entered: it is looked up only while no such pair was linked on the pixel row.
    struct FillSetSlot {
        uint64_t setKey;
        uint64_t setCheck;
        uint32_t generation;
        uint32_t stack;
        uint64_t color;  // the stack's colour, as `StackRef` gives it
    };
    std::vector<FillSetSlot> fillSetTable_;
    // The sets met last, direct-mapped by key: a pixel row mostly meets the sets of the rows above,
    // and this small table answers them without a miss in the large one.
    static constexpr size_t kRecentFillSets = 256;
    std::array<FillSetSlot, kRecentFillSets> recentFillSets_{};
    // `currentStack` past its check of the slot's most recent set, which it updates.
    [[nodiscard]] StackRef lookUpStack(FillSetSlot& recent);
    size_t fillSetEntries_ = 0;
    uint64_t fillSetKey_ = 0;
    uint64_t fillSetCheck_ = 0;
    bool orderTies_ = false;  // two linked fills shared an order on this pixel row
    // Whole pixels p0 <= p < p1 whose samples hold one stack.
    struct UniformSpan {
        int32_t p0, p1;
        uint32_t stack;
    };
    bool solidCells_ = false;  // this paint resolves through cells
    // A solid paint on the background into a 32-bit target it does not read: every stack has an
    // opaque bottom, so a pixel is its sum's mean whichever stacks its samples hold, and runs of
    // pixels with one sum are found from where the sums change instead of from the spans' stacks.
    bool cellRunsFromSums_ = false;
    // Per pixel of the row in hand (index pixel - cellOrigin_), the change of the samples' colour
    // sum from that pixel on; zero outside the pixel row being recorded.
    std::vector<uint64_t> cellSteps_;
    // With `cellRunsFromSums_`, one bit per pixel of the row in hand (the same index): set for each
    // pixel p where a span starts or ends; only p and p + 1 change their sums there. Zero outside
    // the pixel row being recorded.
    std::vector<uint64_t> cellMarks_;
    std::vector<UniformSpan> uniformSpans_, keptSpans_;
    // From the second subpixel row on: the first candidate that may still meet a span of the row,
    // and the end of the candidates.
    const UniformSpan* uniformCursor_ = nullptr;
    const UniformSpan* uniformEnd_ = nullptr;
    int32_t cellSub_ = 0;  // subpixel rows recorded in this pixel row
    int32_t cellOrigin_ = 0;
    int32_t cellMin_ = 0, cellMax_ = -1;
    // The spans of the subpixel row being scanned, in x order, with their stacks.
    struct CellSpan {
        int32_t x0, x1;
        uint32_t stack;
        uint64_t color;
    };
    std::vector<CellSpan> cellSpans_;
    CellSpan* cellSpanEnd_ = nullptr;
    // A span end met by the last walk of the fill list, empty ones too: the edge whose crossing
    // ended it and the stack it held. The walk's edges, their order and the stacks kept stay
    // valid while `walkChanged_` is clear: adding, removing or moving an active edge sets it, and
    // so does dropping the kept stacks. The replay reads each kept edge's crossing through its
    // pointer, so the active edges it points at must stay allocated while `walkChanged_` is clear.
    struct WalkSpanEnd {
        const RActiveEdge* edge;
        uint32_t stack;
        uint64_t color;
    };
    std::vector<WalkSpanEnd> walkSpanEnds_;
    WalkSpanEnd* walkSpanEnd_ = nullptr;
    const RActiveEdge* crossingEdge_ = nullptr;  // the edge the walk is crossing
    bool walkChanged_ = true;
    bool walkKept_ = false;  // the last walk's span ends were kept
    int32_t unreplayedWalks_ = 0;  // walks kept since the last replay
    static constexpr int32_t kUnreplayedWalksKept = 16;
    bool continuesEdges_ = false;  // ending edges may go on as others (see `continueEdge`)
    // The fills met by the survey, by order in an open-addressed table; slots of an earlier
    // survey's generation are free.
    struct FillOrderSlot {
        const RColor* fill;
        uint32_t order;
        uint32_t generation;
    };
    std::vector<FillOrderSlot> fillOrders_;
    size_t fillOrderEntries_ = 0;
    uint32_t fillOrderGeneration_ = 0;
    // Bit i: edge i of the bucket of row `continuedRow_` is already set up in the place of an edge
    // that ended, and the row's activation skips it.
    uint64_t continuedEdges_ = 0;
    int32_t continuedRow_ = INT32_MIN;
    RRun* runs_ = nullptr;
    RRun* runCursor_ = nullptr;
    int32_t lastX_ = 0;

    bool floatEdges_ = true;
    int32_t factor_ = 2;
    int32_t shift_ = 1;
    uint32_t bitmapFlags_ = 0;
    bool linear_ = false;
    uint32_t layer_ = 0;
    bool readsTarget_ = false;
    bool pending_ = false;
    bool suppress_ = true;
    bool alphaLevels_ = false;
    bool drawRequested_ = false;
    bool checksEdgeOrder_ = false;
    RasterAllocatorSet* allocators_ = nullptr;

    SRECT pixelClip_;
    SRECT clip_;
    int32_t clipCount_ = 0;
    std::array<SRECT, 3> clipRects_{};
    int32_t contentVersion_;
    int32_t fillLimit_ = 24;
    int32_t passCount_ = 0;
    std::array<int32_t, 3> categoryCounts_{};
    int32_t workerIndex_ = -1;
    int32_t pixelShift_ = 0;  // the fast path's shift from edge columns to pixel columns
    int32_t lastBandCount_ = 1;
    std::vector<std::unique_ptr<Rasterizer>> workers_;

    // The pixel being accumulated by the resolve, with its channel sums.
    int32_t accumulatorX_ = kNoAccumulatorPixel;
    uint32_t sums_[4] = {0, 0, 0, 0};
    static constexpr int32_t kNoAccumulatorPixel = -32000;

    std::unique_ptr<RColor> background_;
    std::array<REdge, 2> backgroundEdges_{};
    // Both background edges went into the pending edges at `setBackground`; cleared by `reset`.
    bool backgroundEdgesPending_ = false;
    std::unique_ptr<RColor> eraser_;
    std::vector<REdge> eraseEdges_;
    std::vector<std::unique_ptr<RColor>> imageFills_;
    std::deque<REdge> imageEdges_;
    uint64_t dirtyArgument_ = 0;
    bool clearsForCompanion_ = false;  // the target has a GPU companion during this paint
};

// Inlined into the span recording: most spans' fill sets are the slot's most recent one.
inline Rasterizer::StackRef Rasterizer::currentStack() {
    FillSetSlot& recent = recentFillSets_[(fillSetKey_ >> 24) & (kRecentFillSets - 1)];
    if (!orderTies_ && recent.generation == stackGeneration_ && recent.setKey == fillSetKey_ &&
        recent.setCheck == fillSetCheck_) {
        return {recent.stack, recent.color};
    }
    return lookUpStack(recent);
}

}  // namespace lumio
