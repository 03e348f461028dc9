#include "text/classic/GpuGlyphRun.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/geom/ColorTransform.h"
#include "render/gpu/IGPURenderInterface.h"
#include "render/gpu/tess/GPUShapeBuilder.h"
#include "text/classic/FieldGlyphs.h"
#include "text/classic/GlyphRunFill.h"
#include "text/classic/Varnel.h"

namespace lumio::classic {

namespace {

// Outline units are fractional: the shape is built in sixteenths of them.
constexpr double kVectorGlyphUnits = 16.0;

int32_t vectorGlyphUnit(float value) { return static_cast<int32_t>(std::lround(value * kVectorGlyphUnits)); }

// A glyph outline as a GPU shape of one fill in its colour, by the non-zero rule.
std::unique_ptr<GPUShape> vectorGlyphShape(const VectorGlyph& glyph) {
    GPUShapeBuilder builder;
    builder.begin(1, 0);
    builder.setFill0(1, false);
    for (const OutlinePoint& point : glyph.outline.points) {
        switch (point.command) {
            case OutlineCommand::MoveTo: builder.moveTo(vectorGlyphUnit(point.x), vectorGlyphUnit(point.y)); break;
            case OutlineCommand::LineTo: builder.lineTo(vectorGlyphUnit(point.x), vectorGlyphUnit(point.y)); break;
            case OutlineCommand::QuadTo:
                builder.curveTo(vectorGlyphUnit(point.cx), vectorGlyphUnit(point.cy), vectorGlyphUnit(point.x),
                                vectorGlyphUnit(point.y));
                break;
        }
    }
    return builder.finishForOneDraw(glyph.colour);
}

}  // namespace

// A vector glyph meshed for one draw, or none (no shape) for one placed past the world's range.
struct GpuGlyphRunMeshes::Mesh {
    std::unique_ptr<GPUShape> shape;
    GPURenderRecord draw;
};

namespace {

// The glyph's shape meshed for the renderer; none when its outline cannot be meshed.
std::optional<GpuGlyphRunMeshes::Mesh> meshVectorGlyph(const VectorGlyph& glyph, IGPURenderInterface& renderer) {
    // Device pixels to the renderer's world units; the shape's units are sixteenths of the outline's.
    const double world = std::max(renderer.renderScale(), 1);
    const double unit = world / kVectorGlyphUnits;
    const double tx = glyph.tx * world, ty = glyph.ty * world;
    // An origin the world's units cannot hold (or no number) shows nowhere: the glyph is left out.
    constexpr double kWorldReach = 1 << 30;
    const bool placed = std::fabs(tx) < kWorldReach && std::fabs(ty) < kWorldReach && std::isfinite(glyph.a) &&
                        std::isfinite(glyph.b) && std::isfinite(glyph.c) && std::isfinite(glyph.d);
    if (!placed) return GpuGlyphRunMeshes::Mesh{};
    GpuGlyphRunMeshes::Mesh prepared{vectorGlyphShape(glyph), {}};
    prepared.draw.matrix.form = MATRIX::kFloatForm;
    prepared.draw.matrix.setValues(static_cast<int32_t>(std::lround(tx)), static_cast<int32_t>(std::lround(ty)),
                                   glyph.a * unit, glyph.b * unit, glyph.c * unit, glyph.d * unit);
    if (!prepared.shape ||
        !prepared.shape->prepare(GPUShape::toleranceFor(prepared.draw.matrix, renderer.renderScale()))) {
        return std::nullopt;
    }
    return prepared;
}

}  // namespace

GpuGlyphRunMeshes::GpuGlyphRunMeshes() = default;
GpuGlyphRunMeshes::~GpuGlyphRunMeshes() = default;
GpuGlyphRunMeshes::GpuGlyphRunMeshes(GpuGlyphRunMeshes&&) noexcept = default;
GpuGlyphRunMeshes& GpuGlyphRunMeshes::operator=(GpuGlyphRunMeshes&&) noexcept = default;

void GlyphAtlasImages::retain(const void* key) {
    const std::lock_guard<std::mutex> guard(lock_);
    Held& held = held_[key];
    // The key is the bitmap itself, which the caller's run still holds a use of.
    if (held.uses++ == 0) held.bitmap = GlyphBitmapRef(const_cast<GlyphBitmap*>(static_cast<const GlyphBitmap*>(key)));
}

void GlyphAtlasImages::release(const void* key) {
    GlyphBitmapRef last;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        const auto found = held_.find(key);
        if (found == held_.end()) return;
        if (--found->second.uses > 0) return;
        last = std::move(found->second.bitmap);
        held_.erase(found);
    }
    // A bitmap the caches dropped goes with this use, outside the lock.
}

void GlyphAtlasImages::collectUnkept(std::vector<const void*>& unkept) {
    const std::lock_guard<std::mutex> guard(lock_);
    // One use is this table's own.
    for (const auto& [key, held] : held_) {
        if (held.bitmap->useCount() <= 1) unkept.push_back(key);
    }
}

size_t GlyphAtlasImages::heldCount() {
    const std::lock_guard<std::mutex> guard(lock_);
    return held_.size();
}

GlyphImage GlyphAtlasImages::imageOf(const GlyphBitmap& bitmap) {
    return GlyphImage{&bitmap, bitmap.width, bitmap.height, bitmap.pixels.get()};
}

bool placeGlyphOrOutline(SVarnelRenderer& renderer, GlyphFontSource& font, uint16_t code, uint32_t colour,
                   int32_t fontHeight, float originX, float originY, GlyphRunFill& fill) {
    if (placeFieldGlyph(renderer, font, code, colour, fontHeight, originX, originY, fill)) return true;
    VectorGlyph glyph;
    if (!font.glyphOutline(code, glyph.outline) || glyph.outline.points.empty() || glyph.outline.emSize <= 0) {
        return false;
    }
    glyph.colour = colour;
    // Outline units (y up) to the node's twips at the origin, then to device pixels.
    const double scale = static_cast<double>(fontHeight) / glyph.outline.emSize;
    glyph.a = renderer.a * scale;
    glyph.b = renderer.b * scale;
    glyph.c = -renderer.c * scale;
    glyph.d = -renderer.d * scale;
    glyph.tx = renderer.a * originX + renderer.c * originY + renderer.tx;
    glyph.ty = renderer.b * originX + renderer.d * originY + renderer.ty;
    fill.appendVectorGlyph(std::move(glyph));
    return true;
}

std::optional<GpuGlyphRunMeshes> meshGlyphRunOnGpu(const GlyphRunFill& fill, IGPURenderInterface& renderer) {
    GpuGlyphRunMeshes meshes;
    for (const VectorGlyph& glyph : fill.vectorGlyphs()) {
        std::optional<GpuGlyphRunMeshes::Mesh> mesh = meshVectorGlyph(glyph, renderer);
        if (!mesh) return std::nullopt;
        meshes.meshes_.push_back(std::move(*mesh));
    }
    return meshes;
}

namespace {

bool showsBitmap(const PlacedGlyph& glyph) {
    return glyph.bitmap && glyph.bitmap->width != 0 && glyph.bitmap->height != 0;
}

// Whether a glyph queued from `from` up to `to` shows a bitmap.
bool showsBitmapBetween(const GlyphRunFill& fill, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        if (showsBitmap(fill.glyph(i))) return true;
    }
    return false;
}

// Queues the quad of every glyph with a bitmap queued from `from` up to `to`.
void queueGlyphQuads(const GlyphRunFill& fill, size_t from, size_t to, GPUGlyphQuads& quads) {
    for (size_t i = from; i < to; ++i) {
        const PlacedGlyph& glyph = fill.glyph(i);
        if (!showsBitmap(glyph)) continue;
        quads.drawGlyph(
            GlyphAtlasImages::imageOf(*glyph.bitmap),
            SRECT{glyph.left, glyph.left + glyph.bitmap->width, glyph.top, glyph.top + glyph.bitmap->height},
            argbUnpremultiply(glyph.colour));
    }
}

bool drawVectorGlyph(GpuGlyphRunMeshes::Mesh& glyph, IGPURenderInterface& renderer) {
    return glyph.shape && glyph.shape->draw(renderer, glyph.draw, nullptr);
}

}  // namespace

bool drawMeshedGlyphRunOnGpu(GlyphRunFill& fill, GpuGlyphRunMeshes& meshes, IGPURenderInterface& renderer,
                             GlyphRunLayering layering, GlyphQuadMask* quadMask) {
    GPUGlyphQuads* quads = nullptr;
    if (showsBitmapBetween(fill, 0, fill.glyphCount())) {
        quads = renderer.glyphQuads(Varnel::instance().atlasImages());
        if (quads == nullptr) return false;
    }
    bool drawn = false;
    // The glyphs with bitmaps queued before `before` not yet drawn go out as one batch.
    size_t placed = 0;
    const auto drawQuadsBefore = [&](size_t before) {
        if (before <= placed) return;
        const size_t from = std::exchange(placed, before);
        if (!showsBitmapBetween(fill, from, before)) return;
        if (quadMask != nullptr) quadMask->open();
        queueGlyphQuads(fill, from, before, *quads);
        quads->flush();
        if (quadMask != nullptr) quadMask->close();
        drawn = true;
    };
    const std::vector<VectorGlyph>& vectorGlyphs = fill.vectorGlyphs();
    for (size_t i = 0; i < meshes.meshes_.size(); ++i) {
        drawQuadsBefore(layering == GlyphRunLayering::QueueOrder ? vectorGlyphs[i].placedBefore : fill.glyphCount());
        drawn = drawVectorGlyph(meshes.meshes_[i], renderer) || drawn;
    }
    drawQuadsBefore(fill.glyphCount());
    return drawn;
}

std::optional<bool> drawGlyphRunFillOnGpu(GlyphRunFill& fill, IGPURenderInterface& renderer) {
    // Every vector glyph is meshed before anything is drawn: one that cannot be leaves the whole text
    // to the rasteriser.
    std::optional<GpuGlyphRunMeshes> meshes = meshGlyphRunOnGpu(fill, renderer);
    if (!meshes) return std::nullopt;
    return drawMeshedGlyphRunOnGpu(fill, *meshes, renderer, GlyphRunLayering::QueueOrder);
}

}  // namespace lumio::classic
