#pragma once

#include <memory>

#include "render/software/GlyphRunSource.h"
#include "text/classic/GlyphRunFill.h"

namespace lumio::classic {

// A text node's glyph-run fill as the rasteriser's kind-4 source: the shared glyph list and this
// painting thread's scan over it.
class GlyphRunFillSource final : public GlyphRunSource {
public:
    explicit GlyphRunFillSource(std::shared_ptr<GlyphRunFill> fill) : fill_(std::move(fill)), scan_(*fill_) {}

    void beginPainting() override { fill_->sortForPainting(); }
    void compositeSpan(int32_t y, int32_t x0, int32_t x1, RPixel* dst) override {
        scan_.paintGreyGlyphSpan(y, x0, x1, dst);
    }
    [[nodiscard]] std::shared_ptr<GlyphRunSource> copyForWorker() override {
        return std::make_shared<GlyphRunFillSource>(fill_);
    }
    [[nodiscard]] bool compositesOverArgb() const override { return !fill_->hasGammaGlyphs(); }
    void compositeSpanOverArgb(int32_t y, int32_t x0, int32_t x1, uint32_t* row, bool opaqueBelow) override {
        scan_.paintPlainGlyphSpanOverArgb(y, x0, x1, row, opaqueBelow);
    }

    [[nodiscard]] GlyphRunFill& fill() const { return *fill_; }

private:
    std::shared_ptr<GlyphRunFill> fill_;
    GlyphRunScan scan_;
};

}  // namespace lumio::classic
