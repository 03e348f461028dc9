// Supersampling: spans of subpixel rows recorded as coverage runs, and their resolve into pixels.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "base/geom/SaturatingConversion.h"
#include "render/software/LinearLight.h"
#include "render/software/RasterAllocators.h"
#include "render/software/Rasterizer.h"

namespace lumio {

namespace {

void addScaled(uint32_t sums[4], const RPixel& c, uint32_t weight) {
    sums[0] += c.blue * weight;
    sums[1] += c.green * weight;
    sums[2] += c.red * weight;
    sums[3] += c.alpha * weight;
}

// A premultiplied colour with its colour channels in linear light.
RPixel toLinear(const RPixel& c) {
    if (c.alpha == 0) return c;
    const double a = c.alpha;
    const auto channel = [a](uint16_t v) {
        return static_cast<uint16_t>(saturatingRound(a * srgbToLinear(std::min(1.0, v / a))));
    };
    return {channel(c.blue), channel(c.green), channel(c.red), c.alpha};
}

// Back from linear light: sums of `samples` samples, returned as one averaged pixel.
RPixel fromLinearSums(const uint32_t sums[4], uint32_t samples) {
    const uint32_t a = sums[3] / samples;
    if (a == 0) return {};
    const auto channel = [&](uint32_t sum) {
        const double v = static_cast<double>(sum) / (static_cast<double>(samples) * a);
        return static_cast<uint16_t>(saturatingRound(a * linearToSrgb(std::min(1.0, v))) & 0xff);
    };
    return {channel(sums[0]), channel(sums[1]), channel(sums[2]), static_cast<uint16_t>(a & 0xff)};
}

// Stack fill lists are short (one fill under an opaque top): a plain loop beats a library call.
bool sameStackFills(RColor* const* a, RColor* const* b, int32_t count) {
    for (int32_t k = 0; k < count; ++k) {
        if (a[k] != b[k]) return false;
    }
    return true;
}

uint64_t stackHash(RColor* const* fills, int32_t count) {
    uint64_t h = static_cast<uint64_t>(count);
    for (int32_t k = 0; k < count; ++k) h = (h ^ reinterpret_cast<uintptr_t>(fills[k])) * 0x9e3779b97f4a7c15ull;
    // The low bits of the products mirror the pointers' aligned low bits: fold the high bits down,
    // as the table is indexed by the low ones.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    return h ^ (h >> 33);
}

// Source-over (as `over`) of solid colours, all four lanes in one word: solid fills hold 8-bit
// channels, so each lane's product with 256 - alpha stays below 2^16 and no lane carries into the
// next.
uint64_t overPackedSolid(const RPixel& src, uint64_t dst) {
    constexpr uint64_t kLaneBytes = 0x00ff00ff00ff00ffull;
    const uint64_t keep = 256u - src.alpha;
    return (std::bit_cast<uint64_t>(src) + (((dst * keep) >> 8) & kLaneBytes)) & kLaneBytes;
}

// The sum over a run's rows of their colours, when every row recorded solid colours only. Row
// colours hold 8-bit channels (in linear light too), so up to 16 rows sum lane by lane in one word.
RPixel sumSolidRows(const RRun& run, const RRowStack* stacks, bool linear) {
    if (!run.rowsDiffer) {
        const RPixel& first = stacks[run.stacks[0]].color;
        const RPixel c = linear ? toLinear(first) : first;
        return std::bit_cast<RPixel>(std::bit_cast<uint64_t>(c) * static_cast<uint64_t>(run.rows));
    }
    uint64_t total = 0;
    if (!linear) {
        for (int32_t r = 0; r < run.rows; ++r) total += std::bit_cast<uint64_t>(stacks[run.stacks[r]].color);
        return std::bit_cast<RPixel>(total);
    }
    uint32_t previous = run.stacks[0];
    RPixel converted = toLinear(stacks[previous].color);
    for (int32_t r = 0; r < run.rows; ++r) {
        if (run.stacks[r] != previous) {
            previous = run.stacks[r];
            converted = toLinear(stacks[previous].color);
        }
        total += std::bit_cast<uint64_t>(converted);
    }
    return std::bit_cast<RPixel>(total);
}

}  // namespace

RRun* Rasterizer::newRun(int32_t x0, int32_t x1) {
    void* storage = allocators_ ? allocators_->runs.allocate() : nullptr;
    if (!storage) return nullptr;
    // Only the header fields read before a row is recorded are set: a row's stack index is
    // written when the row is.
    auto* run = static_cast<RRun*>(storage);
    run->next = nullptr;
    run->x0 = x0;
    run->x1 = x1;
    run->rows = 0;
    run->mixed = run->rowsDiffer = run->complex = run->transparent = 0;
    return run;
}

RRun* Rasterizer::splitRun(RRun& run, int32_t at) {
    RRun* right = newRun(at, run.x1);
    if (!right) return nullptr;
    std::memcpy(static_cast<void*>(right), &run, RRun::fixedHeaderBytes());
    for (int32_t r = 0; r < run.storedRows(); ++r) right->stacks[r] = run.stacks[r];
    right->x0 = at;
    run.x1 = at;
    run.next = right;
    return right;
}

void Rasterizer::forgetStacks() {
    walkChanged_ = true;
    rowStacks_.clear();
    rowStackFills_.clear();
    fillSetEntries_ = 0;
    if (++stackGeneration_ == 0) {
        // The generation wrapped: slots of generation 0 are stale, so start the tables afresh.
        stackTable_.assign(stackTable_.size(), StackSlot{0, 0});
        fillSetTable_.assign(fillSetTable_.size(), FillSetSlot{});
        recentFillSets_.fill(FillSetSlot{});
        stackGeneration_ = 1;
    }
}

void Rasterizer::boundKeptStacks() {
    // A stack and the set of fills it was found for hold for the whole paint: the next pixel row
    // mostly meets the sets of this one. Only their numbers are bounded.
    if (rowStacks_.size() > kMaxKeptStacks || rowStackFills_.size() > kMaxKeptStacks * 4 ||
        fillSetEntries_ > 2 * kMaxKeptStacks) {
        forgetStacks();
    }
    orderTies_ = false;
}

void Rasterizer::startPixelRow() {
    boundKeptStacks();
    runs_ = newRun(clip_.xmin, clip_.xmax);
    runCursor_ = runs_;
}

void Rasterizer::recordSpan(int32_t x0, int32_t x1) {
    x0 = std::max(x0, clip_.xmin);
    x1 = std::min(x1, clip_.xmax);
    if (x0 >= x1 || !runCursor_) return;
    const uint32_t stackIndex = currentStack().index;
    if (stackIndex == kNoStack) return;
    RRun* run = runCursor_;
    while (run && run->x1 <= x0) run = run->next;
    if (!run) return;
    if (run->x0 < x0) {
        run = splitRun(*run, x0);
        if (!run) {
            // Out of runs: the rest of this subpixel row stays uncovered.
            runCursor_ = nullptr;
            return;
        }
    }
    while (run && run->x0 < x1) {
        if (run->x1 > x1) {
            RRun* right = splitRun(*run, x1);
            appendStack(*run, stackIndex);
            runCursor_ = right;
            return;
        }
        appendStack(*run, stackIndex);
        runCursor_ = run;
        run = run->next;
    }
}

void Rasterizer::collectStack(VisibleStack& stack) const {
    stack.count = 0;
    stack.mixed = stack.transparent = stack.complex = false;
    for (RColor* fill = topFill_; fill; fill = fill->activeNext) {
        if (fill->kind == FillKind::Clip) continue;
        bool clippedOut = false;
        for (RColor* c = fill->clipNext; c && c != RColor::clipListEnd() && !clippedOut; c = c->clipNext) {
            clippedOut = c->inside == 0;
        }
        if (clippedOut) continue;
        stack.fills[stack.count < fillLimit_ ? stack.count++ : fillLimit_ - 1] = fill;
        if (fill->kind != FillKind::Solid) stack.mixed = true;
        if (fill->mode == kModeOpaque) break;
        stack.transparent = true;
        if (fill->kind == FillKind::GlyphRunOverTarget || fill->blendGroup) stack.complex = stack.mixed = true;
    }
}

Rasterizer::StackRef Rasterizer::lookUpStack(FillSetSlot& recent) {
    const auto collect = [this] {
        VisibleStack stack;
        collectStack(stack);
        const uint32_t index = stack.count == 0 ? kNoStack : internStack(stack);
        return StackRef{index, index == kNoStack ? 0 : std::bit_cast<uint64_t>(rowStacks_[index].color)};
    };
    // With shared orders the list's order depends on the order of crossing: the set does not fix it.
    if (orderTies_) return collect();
    // The table is kept at most half full, so a probe ends at a free slot; it grows only when a
    // set is entered.
    if (!fillSetTable_.empty()) {
        const size_t mask = fillSetTable_.size() - 1;
        for (size_t slot = fillSetKey_ & mask; fillSetTable_[slot].generation == stackGeneration_; slot = (slot + 1) & mask) {
            const FillSetSlot& entry = fillSetTable_[slot];
            if (entry.setKey == fillSetKey_ && entry.setCheck == fillSetCheck_) {
                recent = entry;
                return {entry.stack, entry.color};
            }
        }
    }
    const StackRef stack = collect();
    const FillSetSlot entered{fillSetKey_, fillSetCheck_, stackGeneration_, stack.index, stack.color};
    recent = entered;
    if (fillSetTable_.size() < 2 * (fillSetEntries_ + 1)) {
        std::vector<FillSetSlot> grown(std::max<size_t>(256, 2 * fillSetTable_.size()), FillSetSlot{});
        const size_t mask = grown.size() - 1;
        for (const FillSetSlot& entry : fillSetTable_) {
            if (entry.generation != stackGeneration_) continue;
            size_t slot = entry.setKey & mask;
            while (grown[slot].generation == stackGeneration_) slot = (slot + 1) & mask;
            grown[slot] = entry;
        }
        fillSetTable_ = std::move(grown);
    }
    const size_t mask = fillSetTable_.size() - 1;
    size_t slot = fillSetKey_ & mask;
    while (fillSetTable_[slot].generation == stackGeneration_) slot = (slot + 1) & mask;
    fillSetTable_[slot] = entered;
    ++fillSetEntries_;
    return stack;
}

uint32_t Rasterizer::internStack(const VisibleStack& stack) {
    const uint64_t hash = stackHash(stack.fills, stack.count);
    if (stackTable_.size() < 2 * (rowStacks_.size() + 1)) {
        // Keep the table at most half full: rehash this row's stacks into one twice the size.
        std::vector<StackSlot> grown(std::max<size_t>(256, 2 * stackTable_.size()), StackSlot{0, 0});
        const size_t mask = grown.size() - 1;
        for (size_t i = 0; i < rowStacks_.size(); ++i) {
            size_t slot = rowStacks_[i].hash & mask;
            while (grown[slot].generation == stackGeneration_) slot = (slot + 1) & mask;
            grown[slot] = {stackGeneration_, static_cast<uint32_t>(i + 1)};
        }
        stackTable_ = std::move(grown);
    }
    const size_t mask = stackTable_.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        StackSlot& entry = stackTable_[slot];
        if (entry.generation != stackGeneration_) {
            entry = {stackGeneration_, static_cast<uint32_t>(rowStacks_.size() + 1)};
            break;
        }
        const RRowStack& known = rowStacks_[entry.indexPlusOne - 1];
        if (known.hash == hash && known.count == stack.count && sameStackFills(fillsOf(known), stack.fills, stack.count)) {
            return entry.indexPlusOne - 1;
        }
    }
    RRowStack added;
    added.firstFill = static_cast<uint32_t>(rowStackFills_.size());
    added.hash = hash;
    added.count = static_cast<uint8_t>(stack.count);
    added.mixed = stack.mixed ? 1 : 0;
    added.transparent = stack.transparent ? 1 : 0;
    added.complex = stack.complex ? 1 : 0;
    rowStackFills_.insert(rowStackFills_.end(), stack.fills, stack.fills + stack.count);
    // Solid colours composite to one colour for the whole span: the resolve sums these instead of
    // compositing the stack again for every pixel it touches.
    if (!stack.mixed) {
        uint64_t value = std::bit_cast<uint64_t>(stack.fills[stack.count - 1]->color);
        for (int32_t i = stack.count - 2; i >= 0; --i) value = overPackedSolid(stack.fills[i]->color, value);
        added.color = std::bit_cast<RPixel>(value);
        if (!stack.transparent) added.color.alpha = 255;
    }
    rowStacks_.push_back(added);
    return static_cast<uint32_t>(rowStacks_.size() - 1);
}

void Rasterizer::appendStack(RRun& run, uint32_t stackIndex) {
    const int32_t r = run.rows;
    if (r >= factor_) return;
    if (r > 0 && !run.rowsDiffer) {
        // A row equal to the first is only counted (the flags are the first row's too).
        if (stackIndex == run.stacks[0]) {
            run.rows = r + 1;
            return;
        }
        // The first row that differs: the rows counted so far are written out as copies of the
        // first, and from now on every row is stored.
        for (int32_t copy = 1; copy < r; ++copy) run.stacks[copy] = run.stacks[0];
        run.rowsDiffer = 1;
    }
    const RRowStack& stack = rowStacks_[stackIndex];
    run.mixed |= stack.mixed;
    run.transparent |= stack.transparent;
    run.complex |= stack.complex;
    run.stacks[r] = stackIndex;
    run.rows = r + 1;
}

RPixel Rasterizer::stackPixelColor(int32_t x, RColor* const* visible, int32_t count, bool transparent, bool complex) {
    const uint32_t key = (static_cast<uint32_t>(target_.pixelRow) << 16) | (static_cast<uint32_t>(x) & 0xffff);
    const auto colorOf = [&](RColor* fill) -> const RPixel& {
        if (fill->pixelKey != key) {
            if (fill->kind != FillKind::Solid) fill->pixelColor(*fill, x);
            fill->pixelKey = key;
        }
        return fill->color;
    };
    if (!transparent) {
        RPixel c = colorOf(visible[0]);
        if (visible[0]->kind != FillKind::Eraser) c.alpha = 255;
        return c;
    }
    int32_t i = count - 1;
    RPixel value;
    RColor* bottom = visible[i];
    if (complex) {
        if (bottom->kind == FillKind::Eraser) {
            --i;
        } else {
            baseLayer_(target_, x, x + 1, &value);
        }
    } else {
        value = colorOf(bottom);
        --i;
    }
    for (; i >= 0; --i) {
        RColor* fill = visible[i];
        if (fill->blendGroup) {
            i = compositeGroupPixel(x, visible, i, value, -1) + 1;
            continue;
        }
        value = over(colorOf(fill), value);
    }
    return value;
}

void Rasterizer::mixedRunColor(RRun& run, int32_t x, RPixel& sum) {
    const bool linear = linear_ && factor_ >= 8;
    if (!run.rowsDiffer) {
        const RRowStack& first = rowStacks_[run.stacks[0]];
        RPixel c = stackPixelColor(x, fillsOf(first), first.count, run.transparent != 0, run.complex != 0);
        if (linear) c = toLinear(c);
        sum = {static_cast<uint16_t>(c.blue * run.rows), static_cast<uint16_t>(c.green * run.rows),
               static_cast<uint16_t>(c.red * run.rows), static_cast<uint16_t>(c.alpha * run.rows)};
        return;
    }
    // Neighbouring rows mostly hold the same stack: its colour is computed once.
    uint32_t sums[4] = {0, 0, 0, 0};
    uint32_t previous = UINT32_MAX;
    RPixel c;
    for (int32_t r = run.rows - 1; r >= 0; --r) {
        if (run.stacks[r] != previous) {
            previous = run.stacks[r];
            const RRowStack& stack = rowStacks_[previous];
            c = stackPixelColor(x, fillsOf(stack), stack.count, run.transparent != 0, run.complex != 0);
            if (linear) c = toLinear(c);
        }
        addScaled(sums, c, 1);
    }
    sum = {static_cast<uint16_t>(sums[0]), static_cast<uint16_t>(sums[1]), static_cast<uint16_t>(sums[2]),
           static_cast<uint16_t>(sums[3])};
}

// Inlined into the resolve: solid runs, the common case at edges, need no call.
inline void Rasterizer::runColor(RRun& run, int32_t x, RPixel& sum) {
    if (run.mixed) {
        mixedRunColor(run, x, sum);
        return;
    }
    sum = sumSolidRows(run, rowStacks_.data(), linear_ && factor_ >= 8);
}

void Rasterizer::accumulate(int32_t x, const RPixel& rowSum, uint32_t weight) {
    if (x != accumulatorX_) {
        resolvePixel();
        accumulatorX_ = x;
    }
    addScaled(sums_, rowSum, weight);
}

void Rasterizer::resolvePixel() {
    const int32_t x = accumulatorX_;
    if (x == kNoAccumulatorPixel) return;
    const int32_t twoShift = 2 * shift_;
    if (sums_[3] != 0) {
        RPixel p;
        if (linear_ && factor_ >= 8) {
            p = fromLinearSums(sums_, 1u << twoShift);
        } else {
            p = {static_cast<uint16_t>((sums_[0] >> twoShift) & 0xff), static_cast<uint16_t>((sums_[1] >> twoShift) & 0xff),
                 static_cast<uint16_t>((sums_[2] >> twoShift) & 0xff), static_cast<uint16_t>((sums_[3] >> twoShift) & 0xff)};
        }
        writePixel(x, p);
    } else if (!readsTarget_ && x >= pixelClip_.xmin && x < pixelClip_.xmax) {
        procs_->storePixel(target_, x, RPixel{});
    }
    std::fill(std::begin(sums_), std::end(sums_), 0u);
    accumulatorX_ = kNoAccumulatorPixel;
}

void Rasterizer::blendOverTarget(int32_t x, const RPixel& pixel) {
    RPixel below;
    procs_->readRun(target_, x, x + 1, &below);
    const RPixel result = over(pixel, below);
    procs_->writeRun(target_, x, x + 1, &result, false);
}

void Rasterizer::writeBlendedRun(int32_t x0, int32_t x1, RPixel* run) {
    if (readsTarget_) {
        RPixelChunk below;
        procs_->readRun(target_, x0, x1, below);
        compositeOverRun(run, below, x1 - x0);
        procs_->writeRun(target_, x0, x1, below, false);
        return;
    }
    procs_->writeRun(target_, x0, x1, run, false);
}

void Rasterizer::resolveRow() {
    const int32_t s = shift_;
    const int32_t f = factor_;
    for (RRun* run = runs_; run; run = run->next) {
        if (run->rows == 0) continue;
        int32_t p0 = run->x0 >> s;
        const int32_t g = run->x0 & (f - 1);
        const int32_t p1 = run->x1 >> s;
        const int32_t h = run->x1 & (f - 1);
        RPixel sum;
        if (p0 == p1) {
            runColor(*run, p1, sum);
            accumulate(p1, sum, static_cast<uint32_t>(h - g));
            continue;
        }
        if (g > 0) {
            runColor(*run, p0, sum);
            accumulate(p0, sum, static_cast<uint32_t>(f - g));
            ++p0;
        }
        if (!run->rowsDiffer && run->rows == f) {
            if (p0 < p1) paintUniformRun(p0, p1, rowStacks_[run->stacks[0]]);
        } else {
            resolveMixedPixels(*run, p0, p1);
        }
        if (h > 0) {
            runColor(*run, p1, sum);
            accumulate(p1, sum, static_cast<uint32_t>(h));
        }
    }
    resolvePixel();
}

void Rasterizer::paintUniformStack(int32_t x0, int32_t x1, const RRowStack& stack) {
    // Every sample of these pixels holds the same stack, one that its top fill does not paint
    // alone (see `paintUniformRun`): paint it directly. Solid colours over an opaque bottom go in
    // one call; the other stacks chunk by chunk, as their painters step along the run.
    RColor* const* fills = fillsOf(stack);
    // Over an opaque solid bottom, the colour composited when the stack was interned is the whole
    // stack's.
    if (!stack.mixed && fills[stack.count - 1]->mode == kModeOpaque) {
        procs_->colorRun(target_, x0, x1, stack.color);
        return;
    }
    for (int32_t x = x0; x < x1; x += kChunkPixels) {
        const int32_t end = std::min(x1, x + kChunkPixels);
        if (stack.transparent) {
            compositeStack(x, end, fills, stack.count);
        } else {
            fills[0]->paintRun(*fills[0], x, end, true);
        }
    }
}

void Rasterizer::resolveMixedPixels(RRun& run, int32_t p0, int32_t p1) {
    // Whole pixels whose samples do not all hold one stack: each is the mean of its samples.
    const int32_t s = shift_;
    const int32_t f = factor_;
    const bool linear = linear_ && f >= 8;
    RPixel sum;
    for (int32_t x = p0; x < p1; x += kChunkPixels) {
        const int32_t end = std::min(p1, x + kChunkPixels);
        RPixelChunk chunk;
        for (int32_t px = x; px < end; ++px) {
            if (px == x || run.mixed) runColor(run, px, sum);
            uint32_t sums[4] = {static_cast<uint32_t>(sum.blue) * f, static_cast<uint32_t>(sum.green) * f,
                                static_cast<uint32_t>(sum.red) * f, static_cast<uint32_t>(sum.alpha) * f};
            chunk[px - x] = linear ? fromLinearSums(sums, static_cast<uint32_t>(f * f))
                                   : RPixel{static_cast<uint16_t>((sum.blue >> s) & 0xff),
                                            static_cast<uint16_t>((sum.green >> s) & 0xff),
                                            static_cast<uint16_t>((sum.red >> s) & 0xff),
                                            static_cast<uint16_t>((sum.alpha >> s) & 0xff)};
        }
        if (run.rows < f || run.transparent) {
            writeBlendedRun(x, end, chunk);
        } else {
            procs_->writeRun(target_, x, end, chunk, readsTarget_);
        }
    }
}

}  // namespace lumio
