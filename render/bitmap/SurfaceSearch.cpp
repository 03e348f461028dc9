/*
 * Searches and compares the pixels of surfaces: flood fill, bounds of a colour, difference picture
 * and hit tests. The pixels are reached through LockedSurfaceWords over the rectangle in question,
 * and a lock that is not ready ends the call with a negative or empty answer. Opaque surfaces are
 * a case apart throughout: their alpha bits are forced on before words are compared, and hit tests
 * treat them as solid rectangles without reading pixels.
 */
#include "render/bitmap/SurfaceSearch.h"

#include <algorithm>
#include <vector>

#include "base/geom/ColorTransform.h"
#include "render/bitmap/LockedSurfaceWords.h"

namespace lumio {

namespace {

// One pending run of a flood fill: the columns xl..xr of row y were filled and row y + dy is next.
struct FillSegment {
    int32_t y;
    int32_t xl;
    int32_t xr;
    // 1 or -1, the direction in which the fill is travelling.
    int32_t dy;
};

// Fills run by run with a stack of its own instead of recursion, so a large area cannot exhaust
// the call stack. It keeps only a reference to the words, which must stay locked while it runs.
class FloodFiller {
public:
    FloodFiller(const LockedSurfaceWords& words, const SRECT& rect, int32_t height, uint32_t target, uint32_t fill)
        : words_(words), rect_(rect), height_(height), target_(target), fill_(fill) {}

    void run(int32_t x, int32_t y, FloodFillResult& result) {
        // Pretends that the row above was just filled, so the first segment handled is row y
        // itself. The row above is still reached, through the segment that fillSegment pushes
        // backwards.
        if (y >= 0 && y < height_) push({y - 1, x, x, 1});
        while (!stack_.empty()) {
            const FillSegment segment = stack_.back();
            stack_.pop_back();
            fillSegment(segment);
        }
        result.changed = !changed_.isEmpty();
        result.changedRect = changed_;
        result.peakPendingSegments = peak_;
    }

private:
    [[nodiscard]] bool matches(int32_t x, int32_t y) const {
        // The bounds are checked before the word is read. Rows inside the surface but outside the
        // rectangle may be queued, and simply match nothing here.
        if (x < rect_.xmin || x >= rect_.xmax || y < rect_.ymin || y >= rect_.ymax) return false;
        const uint32_t value = words_.at(x, y);
        return value == target_ && value != fill_;
    }
    void fillPixel(int32_t x, int32_t y) {
        words_.at(x, y) = fill_;
        if (changed_.isEmpty()) {
            // The rectangle is half-open, with xmax and ymax one past the last filled pixel.
            changed_ = {x, x + 1, y, y + 1};
            return;
        }
        changed_.xmin = std::min(changed_.xmin, x);
        changed_.xmax = std::max(changed_.xmax, x + 1);
        changed_.ymin = std::min(changed_.ymin, y);
        changed_.ymax = std::max(changed_.ymax, y + 1);
    }
    [[nodiscard]] bool rowInside(int32_t y) const { return y >= 0 && y < height_; }
    void push(const FillSegment& segment) {
        stack_.push_back(segment);
        peak_ = std::max(peak_, stack_.size());
    }

    // Fills the runs of row y + dy that touch xl..xr and queues the rows beyond them, and the row
    // behind where a run reaches past the segment.
    void fillSegment(const FillSegment& s) {
        const int32_t cy = s.y + s.dy;
        int32_t x = s.xl;
        int32_t left = s.xl;
        bool inRun = false;
        if (s.xl >= -1) {
            // The run through xl extends to the left; the part left of xl leaks back into row y.
            while (matches(x, cy)) fillPixel(x--, cy);
            // True when at least the pixel at xl was filled. For a segment 5..9 over a run 3..12,
            // x stops at 2 and left is 3; columns 3..5 are queued backwards and filling goes on
            // from 6.
            if (x < s.xl) {
                left = x + 1;
                if (rowInside(s.y)) push({cy, left, s.xl, -s.dy});
                x = s.xl + 1;
                inRun = true;
            }
        }
        for (;;) {
            // Here x is a column already dealt with, so the search starts at x + 1 and ends with
            // the segment's last column.
            if (!inRun) {
                // Skip to the next matching column of the segment.
                while (x < s.xr && !matches(x + 1, cy)) ++x;
                if (x >= s.xr) return;
                left = ++x;
            }
            while (matches(x, cy)) fillPixel(x++, cy);
            // Goes on in the same direction under the whole run, which is 3..12 in the example
            // above.
            if (rowInside(cy + s.dy)) push({cy, left, x - 1, s.dy});
            // Only a run reaching past xr can open new pixels behind it. In the example x is 13,
            // so columns 10..12 are queued backwards.
            if (x > s.xr + 1 && rowInside(s.y)) push({cy, s.xr + 1, x - 1, -s.dy});
            inRun = false;
        }
    }

    const LockedSurfaceWords& words_;
    SRECT rect_;
    int32_t height_;
    uint32_t target_;
    uint32_t fill_;
    SRECT changed_;
    std::vector<FillSegment> stack_;
    size_t peak_ = 0;
};

// Answers false for rectangles that merely share an edge, as the overlap is then empty.
bool hitTestOverlap(const SRECT& a, const SRECT& b, SRECT& overlap) {
    overlap = {std::max(a.xmin, b.xmin), std::min(a.xmax, b.xmax), std::max(a.ymin, b.ymin), std::min(a.ymax, b.ymax)};
    return overlap.xmin < overlap.xmax && overlap.ymin < overlap.ymax;
}

SRECT hitTestPlacedRect(const BitmapSurface& surface, PixelPoint position) {
    return {position.x, position.x + surface.width(), position.y, position.y + surface.height()};
}

}  // namespace

FloodFillResult surfaceFloodFill(BitmapSurface& surface, const SRECT& rect, int32_t x, int32_t y, uint32_t color) {
    FloodFillResult result;
    // The alpha bits are set first, so that the fill word can be compared with the word found at
    // (x, y).
    const uint32_t fill = isOpaqueWordSurface(surface) ? color | kOpaqueAlphaBits : color;
    if (x < rect.xmin || x >= rect.xmax || y < rect.ymin || y >= rect.ymax || !surface.isValid()) return result;
    LockedSurfaceWords words(surface, rect);
    if (!words.ready()) return result;
    const uint32_t target = words.at(x, y);
    if (target == fill) return result;
    FloodFiller(words, rect, surface.height(), target, fill).run(x, y, result);
    return result;
}

// False means that the pixels could not be read. A search that finds nothing answers true with
// empty bounds. The bounds count from the corner of rect, not of the surface.
bool surfaceColorBounds(BitmapSurface& surface, const SRECT& rect, uint32_t mask, uint32_t color, bool findColor,
                        SRECT& bounds) {
    if (!surface.isValid()) return false;
    LockedSurfaceWords words(surface, rect);
    if (!words.ready()) return false;
    if (isOpaqueWordSurface(surface)) {
        // Both need the bits: with them in color but not in mask, no masked word could be equal to
        // it.
        mask |= kOpaqueAlphaBits;
        color |= kOpaqueAlphaBits;
    }
    const int32_t w = rect.xmax - rect.xmin;
    const int32_t h = rect.ymax - rect.ymin;
    auto counts = [&](int32_t x, int32_t y) {
        // With findColor false the test is inverted, and the bounds enclose the pixels that differ
        // from the colour.
        return ((words.at(rect.xmin + x, rect.ymin + y) & mask) == color) == findColor;
    };
    bounds = {0, 0, 0, 0};
    // The top row and its first column, scanning forwards.
    int32_t top = -1, topColumn = 0;
    for (int32_t y = 0; y < h && top < 0; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (counts(x, y)) {
                top = y;
                topColumn = x;
                break;
            }
    if (top < 0) return true;
    // The bottom row and its last column, scanning backwards.
    int32_t bottom = top, bottomColumn = topColumn;
    // Goes down to the top row itself, so a single row also gets its last column: hits at 3 and 8
    // set topColumn 3 and bottomColumn 8.
    for (int32_t y = h - 1, found = 0; y >= top && !found; --y)
        for (int32_t x = w - 1; x >= 0; --x)
            if (counts(x, y)) {
                bottom = y;
                bottomColumn = x;
                found = 1;
                break;
            }
    int32_t left = std::min(topColumn, bottomColumn);
    int32_t right = std::max(topColumn, bottomColumn);
    // On a single row the first and last hits are already the limits. Otherwise only the columns
    // outside left..right are scanned, as those between cannot widen the bounds.
    if (top != bottom) {
        // Widen to the outermost columns with a counting pixel between the two rows.
        auto columnCounts = [&](int32_t x) {
            for (int32_t y = top; y <= bottom; ++y)
                if (counts(x, y)) return true;
            return false;
        };
        for (int32_t x = 0; x < left; ++x)
            if (columnCounts(x)) {
                left = x;
                break;
            }
        for (int32_t x = w - 1; x > right; --x)
            if (columnCounts(x)) {
                right = x;
                break;
            }
    }
    bounds = {left, right + 1, top, bottom + 1};
    return true;
}

// Answers null for equal surfaces as well as for different sizes or a failure; the result is made
// at the first pixel that differs.
std::unique_ptr<MemoryBitmapSurface> compareSurfaces(BitmapSurface& first, BitmapSurface& second) {
    const int32_t width = first.width();
    const int32_t height = first.height();
    if (width != second.width() || height != second.height()) return nullptr;
    const SRECT whole{0, width, 0, height};
    LockedSurfaceWords a(first, whole);
    LockedSurfaceWords b(second, whole);
    if (!a.ready() || !b.ready()) return nullptr;
    const uint32_t forceA = isOpaqueWordSurface(first) ? kOpaqueAlphaBits : 0;
    const uint32_t forceB = isOpaqueWordSurface(second) ? kOpaqueAlphaBits : 0;
    std::unique_ptr<MemoryBitmapSurface> result;
    // Declared after result, so on an early return the lock is destroyed before the surface it
    // refers to.
    std::unique_ptr<LockedSurfaceWords> out;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint32_t t = a.at(x, y) | forceA;
            uint32_t u = b.at(x, y) | forceB;
            if (t == u) continue;
            if (!result) {
                result = MemoryBitmapSurface::create(width, height, static_cast<uint32_t>(SurfaceFormat::Argb32));
                if (!result) return nullptr;
                out = std::make_unique<LockedSurfaceWords>(*result, whole);
                if (!out->ready()) return nullptr;
            }
            // Words with alpha are brought back to straight colour, so that a mere difference in
            // alpha does not appear as one in colour.
            if (forceA == 0) t = argbUnpremultiply(t);
            if (forceB == 0) u = argbUnpremultiply(u);
            // Differences wrap within a byte: 10 - 20 gives 246.
            auto difference = [&](int shift) { return (((t >> shift) & 0xFF) - ((u >> shift) & 0xFF)) & 0xFF; };
            uint32_t value;
            if ((t & 0xFFFFFF) != (u & 0xFFFFFF))
                value = kOpaqueAlphaBits | difference(16) << 16 | difference(8) << 8 | difference(0);
            else
                value = difference(24) << 24 | 0xFFFFFF;
            // The alpha is taken from value before it is forced on for scaling. Equal colours with
            // alpha 0x80 and 0x40 give white at alpha 0x40.
            out->at(x, y) = argbScale(value | kOpaqueAlphaBits, value >> 24);
        }
    }
    return result;
}

bool hitTestSurfacePoint(BitmapSurface& surface, uint32_t threshold, PixelPoint position, PixelPoint point) {
    // Widened first, since the difference of two int32 positions may not fit an int32.
    const int64_t dx = int64_t{point.x} - position.x;
    const int64_t dy = int64_t{point.y} - position.y;
    // The right and bottom edges still count here, which matters only for opaque surfaces: at
    // position 0 and width 100, a point at x 100 hits an opaque surface and misses a transparent
    // one.
    if (dx < 0 || dx > surface.width() || dy < 0 || dy > surface.height()) return false;
    if (isOpaqueWordSurface(surface)) return true;
    if (dx == surface.width() || dy == surface.height()) return false;  // reads 0 outside the pixels
    const SRECT pixel{static_cast<int32_t>(dx), static_cast<int32_t>(dx) + 1, static_cast<int32_t>(dy),
                      static_cast<int32_t>(dy) + 1};
    LockedSurfaceWords words(surface, pixel);
    if (!words.ready()) return false;
    // The whole word is compared, so a pixel whose alpha equals the threshold hits only if it has
    // some colour: at threshold 0x80, 0x80FF0000 hits and 0x80000000 does not.
    return argbUnpremultiply(words.at(pixel.xmin, pixel.ymin)) > threshold << 24;
}

bool hitTestSurfaceRect(BitmapSurface& surface, uint32_t threshold, PixelPoint position, const SRECT& rect) {
    SRECT overlap;
    if (!hitTestOverlap(hitTestPlacedRect(surface, position), rect, overlap)) return false;
    if (isOpaqueWordSurface(surface)) return true;
    // From placed coordinates back to the surface's own, which the lock expects.
    const SRECT local{overlap.xmin - position.x, overlap.xmax - position.x, overlap.ymin - position.y,
                      overlap.ymax - position.y};
    LockedSurfaceWords words(surface, local);
    if (!words.ready()) return false;
    // An alpha equal to the threshold is enough here, so with threshold 0 any overlap hits.
    for (int32_t y = local.ymin; y < local.ymax; ++y)
        for (int32_t x = local.xmin; x < local.xmax; ++x)
            if (words.at(x, y) >= threshold << 24) return true;
    return false;
}

bool hitTestSurfaces(BitmapSurface& first, uint32_t threshold, PixelPoint position, BitmapSurface& second,
                     uint32_t secondThreshold, PixelPoint secondPosition) {
    const SRECT a = hitTestPlacedRect(first, position);
    const SRECT b = hitTestPlacedRect(second, secondPosition);
    const bool firstOpaque = isOpaqueWordSurface(first);
    const bool secondOpaque = isOpaqueWordSurface(second);
    // The opaque surface counts as its plain rectangle, so only the other one's pixels and
    // threshold decide.
    if (firstOpaque && !secondOpaque) return hitTestSurfaceRect(second, secondThreshold, secondPosition, a);
    if (!firstOpaque && secondOpaque) return hitTestSurfaceRect(first, threshold, position, b);
    if (firstOpaque) {
        // Rectangles that only touch still hit.
        if (a.xmin >= a.xmax || a.ymin >= a.ymax) return false;
        // The comparisons include the edges: two opaque surfaces 10 wide at x 0 and x 10 hit,
        // while the same pair with one transparent does not.
        return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
    }
    SRECT overlap;
    if (!hitTestOverlap(a, b, overlap)) return false;
    // The same overlap seen from each surface, so that equal offsets from the two corners name the
    // same placed pixel.
    const SRECT localA{overlap.xmin - a.xmin, overlap.xmax - a.xmin, overlap.ymin - a.ymin, overlap.ymax - a.ymin};
    const SRECT localB{overlap.xmin - b.xmin, overlap.xmax - b.xmin, overlap.ymin - b.ymin, overlap.ymax - b.ymin};
    LockedSurfaceWords wordsA(first, localA);
    LockedSurfaceWords wordsB(second, localB);
    if (!wordsA.ready() || !wordsB.ready()) return false;
    // A hit needs one position where both surfaces reach their own threshold; pixels that pass in
    // different places do not count.
    for (int32_t y = 0; y < overlap.ymax - overlap.ymin; ++y)
        for (int32_t x = 0; x < overlap.xmax - overlap.xmin; ++x)
            if (wordsA.at(localA.xmin + x, localA.ymin + y) >= threshold << 24 &&
                wordsB.at(localB.xmin + x, localB.ymin + y) >= secondThreshold << 24)
                return true;
    return false;
}

}  // namespace lumio
