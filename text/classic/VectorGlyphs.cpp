// Outline glyphs as GPU shapes, built once per glyph from the font's outline.
#include "text/classic/VectorGlyphs.h"

#include <cmath>

#include "render/gpu/GPURenderParams.h"
#include "render/gpu/IGPURenderInterface.h"
#include "render/gpu/tess/GPUShape.h"
#include "render/gpu/tess/GPUShapeBuilder.h"

namespace lumio::classic {

namespace {

// Outline units (1024 to the em, y up) to shape twips (y down), rounded to whole twips.
constexpr float kTwipsPerOutlineUnit = static_cast<float>(VectorGlyphFont::kShapeEmTwips) / 1024.0f;
// The factor is 20480 / 1024 = 20, so an x of 512.3 becomes 10246.
int32_t shapeX(float x) { return static_cast<int32_t>(std::lround(x * kTwipsPerOutlineUnit)); }
int32_t shapeY(float y) { return static_cast<int32_t>(std::lround(-y * kTwipsPerOutlineUnit)); }

// Replays the outline's commands into one filled shape. Null stands for a result with nothing to
// draw, so callers need test the pointer alone.
std::unique_ptr<GPUShape> buildVectorShape(const GlyphOutline& outline) {
    GPUShapeBuilder builder;
    builder.begin(1, 0);
    builder.setFill0(1, false);
    for (const OutlinePoint& point : outline.points) {
        switch (point.command) {
            case OutlineCommand::MoveTo: builder.moveTo(shapeX(point.x), shapeY(point.y)); break;
            case OutlineCommand::LineTo: builder.lineTo(shapeX(point.x), shapeY(point.y)); break;
            case OutlineCommand::QuadTo:
                builder.curveTo(shapeX(point.cx), shapeY(point.cy), shapeX(point.x), shapeY(point.y));
                break;
        }
    }
    std::unique_ptr<GPUShape> shape = builder.finish();
    if (!shape || shape->isEmpty()) return nullptr;
    shape->dropBuffers();
    return shape;
}

}  // namespace

// Constructor and destructor are defined here because destroying the map's unique_ptr values needs
// the complete GPUShape, which the header only declares.
VectorGlyphFont::VectorGlyphFont() = default;
VectorGlyphFont::~VectorGlyphFont() = default;

GPUShape* VectorGlyphFont::vectorShape(uint16_t glyph) {
    // Held while the outline is fetched and the shape built, so two threads never build one glyph
    // twice. An override of vectorGlyphOutline must not call vectorShape or shapeCount, as the
    // mutex is not recursive.
    const std::lock_guard<std::mutex> guard(shapesLock_);
    auto [slot, added] = shapes_.try_emplace(glyph);
    if (added) {
        GlyphOutline outline;
        // The null entry is already in the map, so a glyph that fails here is remembered and not
        // asked for again. A single point encloses nothing.
        if (vectorGlyphOutline(glyph, outline) && outline.points.size() > 1) slot->second = buildVectorShape(outline);
    }
    return slot->second.get();
}

size_t VectorGlyphFont::shapeCount() {
    const std::lock_guard<std::mutex> guard(shapesLock_);
    return shapes_.size();
}

bool drawVectorGlyphsOnGpu(const std::vector<VectorGlyph>& glyphs, IGPURenderInterface& renderer) {
    bool drawn = false;
    GPURenderParams fill;
    for (const VectorGlyph& glyph : glyphs) {
        GPUShape* shape = glyph.font != nullptr ? glyph.font->vectorShape(glyph.glyph) : nullptr;
        if (shape == nullptr) continue;
        GPURenderRecord draw;
        draw.matrix = glyph.matrix;
        fill.setColor(glyph.colour);
        // The draw call stands before the || so that it runs for every glyph; the other way round,
        // drawing would stop after the first success.
        drawn = shape->drawWithFill(renderer, draw, nullptr, &fill) || drawn;
    }
    return drawn;
}

}  // namespace lumio::classic
