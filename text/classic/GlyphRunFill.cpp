#include "text/classic/GlyphRunFill.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <numeric>

#include "text/classic/GlyphGamma.h"
#include "text/classic/PlainGlyphBlend.h"

namespace lumio::classic {

void GlyphRunFill::appendGlyph(PlacedGlyph glyph, const CSMEntry& style) {
    // A glyph queued after a paint without a clear starts a fresh list.
    if (sorted_) clear();
    auto found = std::find(styles_.begin(), styles_.end(), style);
    if (found == styles_.end()) found = styles_.insert(styles_.end(), style);
    glyph.style = static_cast<int16_t>(found - styles_.begin());
    if (glyph.gamma) gammaGlyphs_ = true;
    glyphs_.push_back(std::move(glyph));
}

void GlyphRunFill::clear() {
    {
        std::lock_guard guard(lock_);
        for (PlacedGlyph& glyph : glyphs_) glyph.bitmap = {};
    }
    glyphs_.clear();
    order_.clear();
    styles_.clear();
    vectorGlyphs_.clear();
    gammaGlyphs_ = false;
    sorted_ = false;
}

void GlyphRunFill::sortForPainting() {
    if (sorted_) return;
    order_.resize(glyphs_.size());
    std::iota(order_.begin(), order_.end(), 0u);
    std::stable_sort(order_.begin(), order_.end(),
                     [this](uint32_t a, uint32_t b) { return glyphs_[a].top < glyphs_[b].top; });
    sorted_ = true;
}

void GlyphRunScan::activateRow(int32_t y) {
    if (y == row_) return;
    if (y < row_) {
        // Rows above the last start the walk again.
        active_.clear();
        nextToStart_ = 0;
        windowEnd_ = -32767;
    }
    row_ = y;
    if (y < windowEnd_) return;
    // The list grows by the glyphs that have started by this row (rendering the ones without a
    // bitmap), merged in by their columns, and loses those that ended above it.
    const std::vector<uint32_t>& order = fill_.order_;
    if (!active_.empty()) active_.pop_back();  // the end mark
    std::erase_if(active_, [y](const ActiveGlyph& entry) { return entry.glyph->bottom < y; });
    const size_t kept = active_.size();
    for (; nextToStart_ < order.size(); ++nextToStart_) {
        PlacedGlyph& glyph = fill_.glyphs_[order[nextToStart_]];
        if (glyph.top > y) break;
        // Glyphs queued ready carry their bitmaps: only those rendered here take the lock.
        std::unique_lock guard(fill_.lock_, std::defer_lock);
        if (!glyph.ready && fill_.renderer_) {
            guard.lock();
            if (!glyph.bitmap) fill_.renderer_->renderPlacedGlyph(glyph);
        }
        if (glyph.bitmap && glyph.bottom >= y) active_.push_back({glyph.left, glyph.right, &glyph, glyph.bitmap.get()});
    }
    windowEnd_ = nextToStart_ < order.size() ? fill_.glyphs_[order[nextToStart_]].top : 0x7fff;
    const auto byColumns = [](const ActiveGlyph& a, const ActiveGlyph& b) {
        return a.left != b.left ? a.left < b.left : a.right < b.right;
    };
    std::sort(active_.begin() + static_cast<std::ptrdiff_t>(kept), active_.end(), byColumns);
    std::inplace_merge(active_.begin(), active_.begin() + static_cast<std::ptrdiff_t>(kept), active_.end(), byColumns);
    active_.push_back({0x7fff, 0x7fff, nullptr, nullptr});
    cursor_ = 0;
}

void GlyphRunScan::blendGammaPixel(const PlacedGlyph& glyph, uint32_t coverage, RPixel& pixel) {
    const uint32_t alpha = glyph.colour >> 24, red = (glyph.colour >> 16) & 0xFF;
    const uint32_t green = (glyph.colour >> 8) & 0xFF, blue = glyph.colour & 0xFF;
    if (pixel.alpha > 254) {
        // Over an opaque pixel the colour is blended in the light-linear space.
        pixel.blue = blendGammaOpaqueLane(pixel.blue, blue, alpha, coverage);
        pixel.green = blendGammaOpaqueLane(pixel.green, green, alpha, coverage);
        pixel.red = blendGammaOpaqueLane(pixel.red, red, alpha, coverage);
    } else {
        const int32_t k = glyph.luminanceClass;
        pixel = {blendGammaClassLane(pixel.blue, blue, alpha, coverage, k),
                 blendGammaClassLane(pixel.green, green, alpha, coverage, k),
                 blendGammaClassLane(pixel.red, red, alpha, coverage, k),
                 blendGammaClassLane(pixel.alpha, alpha, alpha, coverage, k)};
    }
}

template <typename Visit>
void GlyphRunScan::forEachGlyphRow(int32_t y, int32_t x0, int32_t x1, Visit visit) {
    if (x0 > kFarthestColumn) return;
    activateRow(y);
    // Spans of a row come left to right: the cursor carries over unless this one starts earlier.
    if (x0 < lastSpanStart_) cursor_ = 0;
    lastSpanStart_ = x0;
    while (active_[cursor_].right <= x0 && active_[cursor_].glyph) ++cursor_;
    for (size_t k = cursor_; active_[k].glyph && active_[k].left <= x1; ++k) {
        const ActiveGlyph& entry = active_[k];
        const GlyphBitmap& bitmap = *entry.bitmap;
        const int32_t top = entry.glyph->top;
        if (y < top || y >= top + bitmap.height) continue;
        // The bitmap's rows run from the bottom.
        const int32_t row = top + bitmap.height - 1 - y;
        const int32_t from = std::max(x0, entry.left), to = std::min({x1, entry.right, entry.left + bitmap.width});
        visit(*entry.glyph, bitmap.pixels.get() + static_cast<size_t>(row) * bitmap.width, entry.left, from, to);
    }
}

namespace {

// Visits each covered column of [from, to) of a glyph's row (coverage[0] is column left) with its
// coverage: glyph images are mostly clear, so eight columns are tested at a time.
template <typename Blend>
void forEachCovered(const uint8_t* coverage, int32_t left, int32_t from, int32_t to, Blend blend) {
    int32_t x = from;
    for (; x + 8 <= to; x += 8) {
        uint64_t eight = 0;
        std::memcpy(&eight, coverage + (x - left), sizeof(eight));
        if (eight == 0) continue;
        for (int32_t i = 0; i < 8; ++i) {
            if (const uint32_t c = coverage[x + i - left]; c != 0) blend(x + i, c);
        }
    }
    for (; x < to; ++x) {
        if (const uint32_t c = coverage[x - left]; c != 0) blend(x, c);
    }
}

// A glyph's colour lanes for the plain blend.
struct PlainColour {
    explicit PlainColour(uint32_t colour)
        : alpha(colour >> 24), red((colour >> 16) & 0xFF), green((colour >> 8) & 0xFF), blue(colour & 0xFF) {}
    // A pixel's lanes under a coverage; an opaque colour at full coverage is the colour itself.
    [[nodiscard]] inline RPixel over(const RPixel& pixel, uint32_t coverage) const {
        if (coverage == 255 && alpha == 255) {
            return {static_cast<uint16_t>(blue), static_cast<uint16_t>(green), static_cast<uint16_t>(red), 255};
        }
        return {blendGlyphLane(pixel.blue, blue, alpha, coverage), blendGlyphLane(pixel.green, green, alpha, coverage),
                blendGlyphLane(pixel.red, red, alpha, coverage), blendGlyphLane(pixel.alpha, alpha, alpha, coverage)};
    }
    uint32_t alpha, red, green, blue;
};

}  // namespace

void GlyphRunScan::paintGreyGlyphSpan(int32_t y, int32_t x0, int32_t x1, RPixel* line) {
    forEachGlyphRow(y, x0, x1, [&](const PlacedGlyph& glyph, const uint8_t* coverage, int32_t left, int32_t from,
                                   int32_t to) {
        if (glyph.gamma) {
            forEachCovered(coverage, left, from, to,
                           [&](int32_t x, uint32_t c) { blendGammaPixel(glyph, c, line[x - x0]); });
            return;
        }
        const PlainColour colour(glyph.colour);
        forEachCovered(coverage, left, from, to,
                       [&](int32_t x, uint32_t c) { line[x - x0] = colour.over(line[x - x0], c); });
    });
}

void GlyphRunScan::paintPlainGlyphSpanOverArgb(int32_t y, int32_t x0, int32_t x1, uint32_t* row, bool opaqueBelow) {
    const uint32_t alphaBelow = opaqueBelow ? 0xFF000000u : 0;
    forEachGlyphRow(y, x0, x1, [&](const PlacedGlyph& glyph, const uint8_t* coverage, int32_t left, int32_t from,
                                   int32_t to) {
        blendPlainGlyphRow(coverage + (from - left), row + (from - x0), to - from, glyph.colour, alphaBelow);
    });
}

}  // namespace lumio::classic
