#pragma once

#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "render/gpu/GPUGlyphQuads.h"
#include "text/classic/GlyphBitmap.h"

namespace lumio {
class IGPURenderInterface;
}

namespace lumio::classic {

class GlyphFontSource;
class GlyphRunFill;
struct SVarnelRenderer;

// The glyph bitmaps the GPU renderers' glyph atlases show: each image the atlas takes keeps one use
// of its bitmap until the atlas drops it, so a bitmap the caches evict stays valid while a page
// holds it. Atlases of several renderers may share it.
class GlyphAtlasImages final : public GlyphImageOwner {
public:
    void retain(const void* key) override;
    void release(const void* key) override;
    // The held bitmaps that neither the glyph caches nor a run being drawn hold any more.
    void collectUnkept(std::vector<const void*>& unkept) override;
    // The bitmaps held for atlases.
    [[nodiscard]] size_t heldCount();

    // The image of a bitmap (its key is the bitmap).
    [[nodiscard]] static GlyphImage imageOf(const GlyphBitmap& bitmap);

private:
    std::mutex lock_;
    struct Held {
        GlyphBitmapRef bitmap;
        int32_t uses = 0;
    };
    std::unordered_map<const void*, Held> held_;
};

// Places one glyph of a text drawn anti-aliased (the font's height and the glyph's origin in twips
// of the node, the colour 0xAARRGGBB unpremultiplied): queued with its bitmap as a field's glyph
// is, or, when it gets no bitmap (larger than a glyph bitmap holds), queued as a vector glyph from
// its outline. False when the glyph has neither (no outline, damaged data).
bool placeGlyphOrOutline(SVarnelRenderer& renderer, GlyphFontSource& font, uint16_t code, uint32_t colour,
                         int32_t fontHeight, float originX, float originY, GlyphRunFill& fill);

// What cuts a run's glyphs with bitmaps where they show (a field's frame): opened before each batch
// of their quads and closed after it, so that vector glyphs, drawn between batches, are not cut (as
// the rasteriser's edges of them are not).
class GlyphQuadMask {
public:
    virtual ~GlyphQuadMask() = default;
    virtual void open() = 0;
    virtual void close() = 0;
};

// A glyph run's vector glyphs meshed for one renderer before anything of the text is drawn.
class GpuGlyphRunMeshes {
public:
    GpuGlyphRunMeshes();
    ~GpuGlyphRunMeshes();
    GpuGlyphRunMeshes(GpuGlyphRunMeshes&&) noexcept;
    GpuGlyphRunMeshes& operator=(GpuGlyphRunMeshes&&) noexcept;
    // One vector glyph's mesh and draw record.
    struct Mesh;

private:
    friend std::optional<GpuGlyphRunMeshes> meshGlyphRunOnGpu(const GlyphRunFill& fill, IGPURenderInterface& renderer);
    friend bool drawMeshedGlyphRunOnGpu(GlyphRunFill& fill, GpuGlyphRunMeshes& meshes, IGPURenderInterface& renderer,
                                        GlyphQuadMask* quadMask);
    std::vector<Mesh> meshes_;
};

// Meshes every vector glyph of the run for the renderer; none when one cannot be meshed (the
// rasteriser then draws the text). A vector glyph placed past the renderer's world (or at no
// number) shows nowhere and is left out.
std::optional<GpuGlyphRunMeshes> meshGlyphRunOnGpu(const GlyphRunFill& fill, IGPURenderInterface& renderer);

// Draws a text node's glyph run through the renderer in the order its glyphs were queued, its
// vector glyphs meshed beforehand for that renderer: every glyph queued with its bitmap becomes one
// quad of the glyph atlas over its box in target pixels in its colour, every vector glyph is filled
// from its outline in its colour (into a mask being drawn, as its coverage), and the quads are
// flushed before each vector glyph and at the end, so the text keeps its place among the other
// objects drawn; given a quad mask, every batch of quads is drawn inside it. False when no glyph was
// drawn (or the renderer has no atlas for glyphs with bitmaps).
bool drawMeshedGlyphRunOnGpu(GlyphRunFill& fill, GpuGlyphRunMeshes& meshes, IGPURenderInterface& renderer,
                             GlyphQuadMask* quadMask = nullptr);

// Both steps: none, with nothing drawn, when a vector glyph cannot be meshed.
std::optional<bool> drawGlyphRunFillOnGpu(GlyphRunFill& fill, IGPURenderInterface& renderer);

}  // namespace lumio::classic
