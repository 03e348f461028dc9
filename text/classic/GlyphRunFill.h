#pragma once

#include <cstdint>
#include <vector>

#include "platform/os/SpinLock.h"
#include "render/software/RPixel.h"
#include "text/classic/CsmTables.h"
#include "text/classic/GlyphBitmap.h"
#include "text/classic/GlyphOutline.h"

namespace lumio::classic {

// One glyph queued on a text node's glyph-run fill: the device rows and columns its bitmap covers
// (left <= x < right, top <= y < bottom, y down), its premultiplied colour 0xAARRGGBB and how it
// is blended. The bitmap is attached when the glyph is rendered.
struct PlacedGlyph {
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    uint32_t colour = 0;
    GlyphBitmapRef bitmap;
    uint16_t glyphCode = 0;
    uint32_t fontHash = 0;
    float x = 0, y = 0, angle = 0, xScale = 1, yScale = 1;
    int16_t size = 0;  // quarter pixels
    int16_t style = 0;  // index into the fill's style rows
    uint8_t gridFit = 0;
    bool ready = false;  // rendered when queued (device glyphs)
    bool gamma = false;  // the gamma-correct blend
    uint8_t luminanceClass = 1;
};

// A glyph drawn from its outline instead of a bitmap (one too large for a glyph bitmap), layered
// among the glyphs with bitmaps on the GPU as the rasteriser layers it: in queue order, as the edges
// of every glyph are, or, in a field painted through a glyph-run fill, above all of them.
// The glyph's outline (a 1024-unit em, y up), the matrix from outline units to device
// pixels (x' = a x + c y + tx, y' = b x + d y + ty), its colour 0xAARRGGBB, unpremultiplied, and the
// glyphs with bitmaps queued before it, which it paints over.
struct VectorGlyph {
    uint32_t colour = 0;
    size_t placedBefore = 0;
    GlyphOutline outline;
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

// Renders a queued glyph whose bitmap is first needed while painting (sets its bitmap and box).
class PlacedGlyphRenderer {
public:
    virtual ~PlacedGlyphRenderer() = default;
    virtual void renderPlacedGlyph(PlacedGlyph& glyph) = 0;
};

// The glyphs of a text node, composited into the rasteriser's scan lines. Glyphs are queued while
// the node's text is laid out, sorted by top row when painting starts, and activated row by row;
// each painting thread keeps its own GlyphRunScan over the shared glyphs.
class GlyphRunFill {
public:
    GlyphRunFill(platform::SpinLock& lock, PlacedGlyphRenderer* renderer) : lock_(lock), renderer_(renderer) {}
    ~GlyphRunFill() { clear(); }
    GlyphRunFill(const GlyphRunFill&) = delete;
    GlyphRunFill& operator=(const GlyphRunFill&) = delete;

    // Queues a glyph with its style row (shared with equal rows). After a paint the list starts anew.
    void appendGlyph(PlacedGlyph glyph, const CSMEntry& style);
    // Makes room for a number of glyphs queued from here on.
    void reserve(size_t glyphs) { glyphs_.reserve(glyphs_.size() + glyphs); }
    // Queues a glyph drawn from its outline.
    void appendVectorGlyph(VectorGlyph glyph) {
        glyph.placedBefore = glyphs_.size();
        vectorGlyphs_.push_back(std::move(glyph));
    }
    // Releases every glyph's bitmap (under the glyph lock) and empties the lists.
    void clear();
    // Orders the glyphs by top row for painting, once: a sorted list is painted again as it is.
    void sortForPainting();

    [[nodiscard]] size_t glyphCount() const { return glyphs_.size(); }
    [[nodiscard]] const PlacedGlyph& glyph(size_t index) const { return glyphs_[index]; }
    [[nodiscard]] const std::vector<CSMEntry>& styles() const { return styles_; }
    [[nodiscard]] const std::vector<VectorGlyph>& vectorGlyphs() const { return vectorGlyphs_; }
    // Whether a queued glyph takes the gamma-correct blend.
    [[nodiscard]] bool hasGammaGlyphs() const { return gammaGlyphs_; }

private:
    friend class GlyphRunScan;
    platform::SpinLock& lock_;
    PlacedGlyphRenderer* renderer_;
    std::vector<PlacedGlyph> glyphs_;
    std::vector<uint32_t> order_;  // glyph indices by top row once sorted
    std::vector<CSMEntry> styles_;
    std::vector<VectorGlyph> vectorGlyphs_;
    bool gammaGlyphs_ = false;
    bool sorted_ = false;
};

// One painting thread's walk over a glyph-run fill: the glyphs active on the current row, the rows
// over which that list holds, and the cursor of the last span.
class GlyphRunScan {
public:
    explicit GlyphRunScan(GlyphRunFill& fill) : fill_(fill) {}

    static constexpr int32_t kFarthestColumn = 32766;

    // Composites the coverage of every glyph crossing [x0, x1) of row y into `line` (line[0] is
    // column x0).
    void paintGreyGlyphSpan(int32_t y, int32_t x0, int32_t x1, RPixel* line);
    // The same onto premultiplied 0xAARRGGBB words (row[0] is column x0), for glyphs of the plain
    // blend only; with opaqueBelow the words read as opaque.
    void paintPlainGlyphSpanOverArgb(int32_t y, int32_t x0, int32_t x1, uint32_t* row, bool opaqueBelow);

private:
    struct ActiveGlyph {
        int32_t left, right;
        const PlacedGlyph* glyph;
        const GlyphBitmap* bitmap;
    };
    void activateRow(int32_t y);
    // Visits the row of each glyph crossing [x0, x1) of row y: the glyph, its coverage row (index 0
    // is column left), left, and the columns [from, to) to composite.
    template <typename Visit>
    void forEachGlyphRow(int32_t y, int32_t x0, int32_t x1, Visit visit);
    // The gamma-correct blend of a glyph's coverage into a pixel.
    static void blendGammaPixel(const PlacedGlyph& glyph, uint32_t coverage, RPixel& pixel);

    GlyphRunFill& fill_;
    std::vector<ActiveGlyph> active_;
    int32_t row_ = 0x7fff;
    // The list holds while rows stay above windowEnd_, the top of the next glyph to start
    // (order_[nextToStart_]).
    int32_t windowEnd_ = -32767;
    size_t nextToStart_ = 0;
    size_t cursor_ = 0;
    int32_t lastSpanStart_ = 0;
};

}  // namespace lumio::classic
