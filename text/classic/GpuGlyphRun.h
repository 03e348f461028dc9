#pragma once

#include <mutex>
#include <unordered_map>
#include <vector>

#include "render/gpu/GPUGlyphQuads.h"
#include "text/classic/GlyphBitmap.h"

namespace lumio {
class IGPURenderInterface;
}

namespace lumio::classic {

class GlyphRunFill;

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

// Draws a text node's glyph run through the renderer's glyph atlas: every glyph queued with its
// bitmap becomes one quad over its box in target pixels in its colour, and the run is flushed so
// the text keeps its place among the other objects drawn. False when the renderer has no atlas or
// no glyph was drawn.
bool drawGlyphRunFillOnGpu(GlyphRunFill& fill, IGPURenderInterface& renderer);

}  // namespace lumio::classic
