// The solid resolve: supersampled paints whose stacks hold solid colours only sum their samples in
// per-row cells instead of recording coverage runs. A span adds its stack's composited colour once
// per covered sample, as steps in the colour sum at its two end pixels and the pixels after them;
// one prefix pass over the pixel row turns the steps into each pixel's sum. Pixels whose samples
// all hold one stack are found by intersecting the rows' whole-pixel spans and painted as runs;
// the prefix pass jumps over them (no step falls inside one). In a paint on the background into a
// 32-bit target, a pixel is its sum's mean whatever stacks its samples hold: the pixels where sums
// change are marked instead, and the pixels from one mark to the next are written as one run.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "render/software/Rasterizer.h"

namespace lumio {

Rasterizer::FillSurvey Rasterizer::surveyFills() {
    if (!buckets_) return {false, false};
    if (++fillOrderGeneration_ == 0) {
        // The generations wrapped: every slot is made free.
        std::fill(fillOrders_.begin(), fillOrders_.end(), FillOrderSlot{nullptr, 0, 0});
        fillOrderGeneration_ = 1;
    }
    fillOrderEntries_ = 0;
    FillSurvey survey{true, false};
    const REdge* last = nullptr;
    for (const REdge* head : *buckets_) {
        for (const REdge* e = head; e; last = e, e = e->rowNext) {
            // Neighbouring edges mostly bound the same fills.
            if (last && e->fill1 == last->fill1 && e->fill2 == last->fill2) continue;
            for (const RColor* fill : {e->fill1, e->fill2}) {
                if (!fill) continue;
                // A stack of colours each with some alpha has some alpha: a pixel's sum is zero
                // exactly when none of its samples is covered.
                if (fill->kind != FillKind::Clip &&
                    (fill->kind != FillKind::Solid || fill->blendGroup || fill->color.alpha == 0)) {
                    return {false, false};
                }
                if (!survey.ordersTie) survey.ordersTie = orderHeldByAnother(fill);
            }
        }
    }
    return survey;
}

bool Rasterizer::orderHeldByAnother(const RColor* fill) {
    // The slot holding the order, or the free one where it goes.
    const auto slotFor = [this](uint32_t order) -> FillOrderSlot& {
        const size_t mask = fillOrders_.size() - 1;
        size_t slot = static_cast<size_t>((uint64_t{order} * 0x9e3779b97f4a7c15ull) >> 32) & mask;
        while (fillOrders_[slot].generation == fillOrderGeneration_ && fillOrders_[slot].order != order) {
            slot = (slot + 1) & mask;
        }
        return fillOrders_[slot];
    };
    if (fillOrders_.size() < 2 * (fillOrderEntries_ + 1)) {
        // At most half the slots are used: the entries move to a table twice the size.
        std::vector<FillOrderSlot> entered(std::max<size_t>(64, 2 * fillOrders_.size()), FillOrderSlot{nullptr, 0, 0});
        entered.swap(fillOrders_);
        for (const FillOrderSlot& held : entered) {
            if (held.generation == fillOrderGeneration_) slotFor(held.order) = held;
        }
    }
    FillOrderSlot& slot = slotFor(fill->order);
    if (slot.generation == fillOrderGeneration_) return slot.fill != fill;
    slot = {fill, fill->order, fillOrderGeneration_};
    ++fillOrderEntries_;
    return false;
}

bool Rasterizer::backgroundUnderEverySpan() const {
    const RColor& background = *background_;
    if (background.kind != FillKind::Solid || background.mode != kModeOpaque || background.clipNext ||
        background.blendGroup) {
        return false;
    }
    const QuadCurve& left = backgroundEdges_[0].curve;
    const QuadCurve& right = backgroundEdges_[1].curve;
    const auto spansRows = [this](const QuadCurve& side) {
        return side.anchor1.y <= clip_.ymin && side.anchor2.y >= clip_.ymax;
    };
    return left.anchor1.x <= clip_.xmin && left.anchor2.x <= clip_.xmin && right.anchor1.x >= clip_.xmax &&
           right.anchor2.x >= clip_.xmax && spansRows(left) && spansRows(right) && backgroundEdgesPending_;
}

void Rasterizer::startCellRow() {
    boundKeptStacks();
    cellOrigin_ = clip_.xmin >> shift_;
    // Two cells past the last pixel take the closing steps of a span ending at the clip.
    const size_t needed = static_cast<size_t>((clip_.xmax >> shift_) - cellOrigin_ + 3);
    if (cellSteps_.size() < needed) cellSteps_.resize(needed, 0);
    if (cellRunsFromSums_ && cellMarks_.size() < needed / 64 + 1) cellMarks_.resize(needed / 64 + 1, 0);
    cellMin_ = INT32_MAX;
    cellMax_ = INT32_MIN;
    uniformSpans_.clear();
    keptSpans_.clear();
    cellSub_ = 0;
}

// Inlined into the span recording: it runs for every span with whole pixels.
[[gnu::always_inline]] inline void Rasterizer::keepUniformPixels(int32_t p0, int32_t p1, uint32_t stack) {
    if (cellSub_ == 0) {
        uniformSpans_.push_back({p0, p1, stack});
        return;
    }
    // Spans arrive left to right: the candidates ending at or before p0 meet no later span.
    const UniformSpan* u = uniformCursor_;
    const UniformSpan* const end = uniformEnd_;
    while (u < end && u->p1 <= p0) ++u;
    uniformCursor_ = u;
    for (; u < end && u->p0 < p1; ++u) {
        if (u->stack == stack) keptSpans_.push_back({std::max(u->p0, p0), std::min(u->p1, p1), stack});
    }
}

void Rasterizer::reserveCellSpans() {
    // Every span ends at a crossing, and an edge's crossing changes its fills at one x: the span
    // it ends is the only one there. The background's edges are active edges too.
    const size_t active = static_cast<size_t>(categoryCounts_[0]) + categoryCounts_[1] + categoryCounts_[2];
    if (cellSpans_.size() < active) cellSpans_.resize(active);
    cellSpanEnd_ = cellSpans_.data();
}

void Rasterizer::recordCellSpans() {
    if (cellRunsFromSums_) {
        addCellSpans<true>();
    } else {
        addCellSpans<false>();
    }
}

template <bool kMarksSteps>
void Rasterizer::addCellSpans() {
    const CellSpan* span = cellSpans_.data();
    const CellSpan* const end = cellSpanEnd_;
    cellSpanEnd_ = cellSpans_.data();
    if (span == end) return;
    // Solid stacks hold 8-bit channels: even 256 samples of one pixel stay within a 16-bit lane.
    const int32_t f = factor_;
    const int32_t shift = shift_;
    uint64_t* const steps = cellSteps_.data() - cellOrigin_;
    uint64_t* const marks = cellMarks_.data();
    const int32_t origin = cellOrigin_;
    // Spans arrive left to right: the first starts the row's recorded pixels, the last ends them.
    cellMin_ = std::min(cellMin_, span->x0 >> shift);
    cellMax_ = std::max(cellMax_, (end - 1)->x1 >> shift);
    // A span adds its colour from its first sample on and takes it away from the sample after its
    // last: at a pixel, the samples before that one keep the old sum and the others the new. Where
    // a span starts at the sample the one before it ended, the two changes there are one, from
    // the colour before to the colour after (the sums wrap; their prefix sums come out whole).
    const auto change = [&](int32_t x, uint64_t by) {
        const int32_t p = x >> shift;
        // Pixel p takes the samples from x on; the ones before x count from the next pixel on.
        const uint64_t deferred = by * static_cast<uint64_t>(x & (f - 1));
        steps[p] += (by << shift) - deferred;
        steps[p + 1] += deferred;
        if constexpr (kMarksSteps) {
            const auto bit = static_cast<uint32_t>(p - origin);
            marks[bit >> 6] |= uint64_t{1} << (bit & 63);
        }
    };
    uint64_t open = 0;  // the colour of the span ending at `openEnd`
    int32_t openEnd = span->x0;
    for (; span < end; ++span) {
        if (span->x0 != openEnd) {
            change(openEnd, -open);
            open = 0;
        }
        change(span->x0, span->color - open);
        open = span->color;
        openEnd = span->x1;
        if constexpr (!kMarksSteps) {
            const int32_t firstWhole = (span->x0 + f - 1) >> shift;
            const int32_t p1 = span->x1 >> shift;
            if (firstWhole < p1) keepUniformPixels(firstWhole, p1, span->stack);
        }
    }
    change(openEnd, -open);
}

void Rasterizer::finishCellRow() {
    if (cellSub_++ > 0) {
        uniformSpans_.swap(keptSpans_);
        keptSpans_.clear();
    }
    uniformCursor_ = uniformSpans_.data();
    uniformEnd_ = uniformSpans_.data() + uniformSpans_.size();
}

// Inlined into the resolve: it runs for every pixel with samples of more than one stack.
[[gnu::always_inline]] inline void Rasterizer::writeCellPixel(int32_t x, uint64_t sum) {
    // A lane's mean over the factor squared samples is its sum shifted down: one shift of the
    // word moves every lane, and the bits a lane takes from the one above land at or above its
    // bit 8 (factors reach 16: a shift of 8 bits at most), where the mask drops them.
    const auto pixel = std::bit_cast<RPixel>((sum >> (2 * shift_)) & 0x00ff00ff00ff00ffull);
    writePixel(x, pixel);
}

void Rasterizer::resolveCellRow() {
    if (cellRunsFromSums_) {
        resolveCellSums();
        return;
    }
    // A pixel row cut short by the band has no pixel whose every sample row was recorded.
    if (cellSub_ < factor_) uniformSpans_.clear();
    if (cellMin_ > cellMax_) return;
    uint64_t* steps = cellSteps_.data() - cellOrigin_;
    uint64_t sum = 0;
    const UniformSpan* next = uniformSpans_.data();
    const UniformSpan* const lastSpan = next + uniformSpans_.size();
    for (int32_t x = cellMin_; x <= cellMax_;) {
        sum += steps[x];
        steps[x] = 0;
        if (next < lastSpan && next->p0 == x) {
            const UniformSpan& span = *next++;
            paintUniformRun(span.p0, span.p1, rowStacks_[span.stack]);
            x = span.p1;
            continue;
        }
        if (sum != 0) writeCellPixel(x, sum);
        ++x;
    }
    // The step after the last pixel only closes the sums.
    steps[cellMax_ + 1] = 0;
}

void Rasterizer::resolveCellSums() {
    if (cellMin_ > cellMax_) return;
    uint64_t* const steps = cellSteps_.data() - cellOrigin_;
    uint64_t* const marks = cellMarks_.data();
    uint32_t* const row = reinterpret_cast<uint32_t*>(target_.rowPixels) + target_.firstPixel;
    // The background's spans cover the clip on every subpixel row: every pixel from the first to
    // `end` holds samples, and is written, left to right. A run of up to four pixels is one store
    // of four; the pixels it writes past its end are written again by the runs after it. Writes
    // stop at the end of the target's memory.
    const int32_t clipEnd = (clip_.xmax + factor_ - 1) >> shift_;
    const int32_t end = static_cast<int32_t>(
        std::clamp<ptrdiff_t>(reinterpret_cast<const uint32_t*>(target_.bitsEnd) - row, cellMin_, clipEnd));
    const int32_t meanShift = 2 * shift_;
    const auto writeRun = [&](int32_t x0, int32_t x1, uint64_t sum) {
        // The mean of each 16-bit lane, packed to its 8-bit channel (as `writeCellPixel` stores it).
        const uint32_t argb = argbFromRPixel(std::bit_cast<RPixel>(sum >> meanShift));
        const int32_t n = x1 - x0;
        if (n <= 4 && x0 + 4 <= end) {
            const uint32_t quad[4] = {argb, argb, argb, argb};
            std::memcpy(row + x0, quad, sizeof quad);
            return;
        }
        fillPixels32(row + x0, n, argb);
    };
    // Pixel p + 1 of a mark at p changes its sum too; it may be a mark of its own.
    uint64_t sum = 0;
    int32_t runStart = cellMin_;
    uint64_t carried = 0;  // the mark on the last pixel of the word before
    const int32_t firstWord = (cellMin_ - cellOrigin_) >> 6, lastWord = (cellMax_ + 1 - cellOrigin_) >> 6;
    for (int32_t word = firstWord; word <= lastWord; ++word) {
        const uint64_t marked = marks[word];
        marks[word] = 0;
        uint64_t changes = marked | (marked << 1) | carried;
        carried = marked >> 63;
        const int32_t wordStart = cellOrigin_ + (word << 6);
        while (changes) {
            const int32_t x = wordStart + std::countr_zero(changes);
            changes &= changes - 1;
            if (x > runStart && runStart < end) writeRun(runStart, std::min(x, end), sum);
            sum += steps[x];
            steps[x] = 0;
            runStart = x;
        }
    }
}

}  // namespace lumio
