#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "display/geom/MATRIX.h"
#include "text/classic/GlyphOutline.h"

namespace lumio {
class GPUShape;
class IGPURenderInterface;
}  // namespace lumio

namespace lumio::classic {

// An outline font whose glyphs text draws as filled paths (a font embedded whole, drawn through the
// font engine): each glyph's outline, and its GPU shape, built once from the outline and kept here.
class VectorGlyphFont {
public:
    // A glyph's shape is in twips of this em (y down): the outline's 1024 units times 20.
    static constexpr int32_t kShapeEmTwips = 20480;

    VectorGlyphFont();
    virtual ~VectorGlyphFont();
    VectorGlyphFont(const VectorGlyphFont&) = delete;
    VectorGlyphFont& operator=(const VectorGlyphFont&) = delete;

    // The glyph's outline in a 1024-unit em, y up; false when the font has none.
    virtual bool vectorGlyphOutline(uint16_t glyph, GlyphOutline& out) = 0;
    // The glyph's shape, filled non-zero, built on first use; null for a glyph without contours.
    // Its meshes are drawn from client arrays, so it holds no buffer of any GPU context; drawing
    // re-flattens it for the scale, so it is drawn by one GPU walk at a time.
    [[nodiscard]] GPUShape* vectorShape(uint16_t glyph);
    // The glyphs whose shapes (or their absence) are kept.
    [[nodiscard]] size_t shapeCount();

private:
    std::mutex shapesLock_;
    std::unordered_map<uint16_t, std::unique_ptr<GPUShape>> shapes_;
};

// One glyph drawn as a filled path: its colour (0xAARRGGBB, not premultiplied), font and glyph, and
// the matrix from the glyph's shape twips to world units.
struct VectorGlyph {
    uint32_t colour = 0;
    VectorGlyphFont* font = nullptr;
    uint16_t glyph = 0;
    MATRIX matrix;
};

// Draws each vector glyph's shape under its matrix, filled in its colour; false when none drew.
bool drawVectorGlyphsOnGpu(const std::vector<VectorGlyph>& glyphs, IGPURenderInterface& renderer);

}  // namespace lumio::classic
