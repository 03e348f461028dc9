#pragma once

#include "base/geom/SRECT.h"
#include "render/gpu/GPUGlyphQuads.h"
#include "render/gpu/gl/GPUResource.h"
#include "render/gpu/renderer/AtlasPacker.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace lumio {

class GLRenderInterface;
class GLTexture;

// Anti-aliased text on the GPU: glyph images packed into shared 8-bit alpha pages of at most
// 512 x 512 texels, every glyph occurrence one textured quad, and the quads of one page drawn with a
// single indexed draw when the text object is flushed. A page drawn in a frame takes no new images
// until the frame ends; at the end of a frame the images nobody else keeps are dropped (the pages
// that lost some packed again) and small pages are merged. One per render interface, on its
// rendering thread.
class GlyphAtlas final : public GPUGlyphQuads, private GPUResourceLink {
public:
    static constexpr int32_t kPageSize = 512;
    // 16-bit indices reach 65,536 vertices: a page's batch is drawn before it would pass them.
    static constexpr int32_t kMaxBatchVertices = 65536;
    // Pages using more texels than this (half a page) end the merge pass.
    static constexpr int64_t kMergeAreaLimit = 0x20000;

    GlyphAtlas(GLRenderInterface& renderer, GlyphImageOwner& images);
    ~GlyphAtlas() override;
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Queues one quad showing the image over rect (in the draw's coordinates) tinted by colour
    // (ARGB, not premultiplied). Empty and missing images are ignored; an image larger than a page
    // gets a page of its own size.
    void drawGlyph(const GlyphImage& image, const SRECT& rect, uint32_t colour) override;
    // Places the images queued since the last flush and draws every page with quads.
    void flush() override;
    // End of a rendered frame: pages drawn become writable again; images their owner no longer
    // keeps elsewhere are dropped; pages added or packed again are sorted and small ones merged.
    void endFrame();
    // Drops every page, texture and image (also on context loss).
    void releaseAll();
    // As releaseAll, the page textures forgetting their names first (no GL call: the context
    // cannot be made current).
    void forget() override;
    // The supersampling factor of the main display list, the scale of every glyph draw.
    void setAntialiasScale(int32_t scale) { antialiasScale_ = scale; }

    // For the tests and the benchmark.
    struct PageInfo {
        int32_t usedWidth, usedHeight, textureWidth, textureHeight, regionCount;
        bool inUse;
    };
    [[nodiscard]] std::vector<PageInfo> pages() const;
    // Where an image was placed: its page's index in the page list and its slot, or none.
    [[nodiscard]] bool placement(const void* key, int32_t& pageIndex, AtlasRect& slot) const;
    [[nodiscard]] size_t regionCount() const { return regions_.size(); }

private:
    struct Page;
    struct Region {
        GlyphImage image;
        AtlasRect slot;
        Page* page = nullptr;
    };
    struct PendingQuad {
        Region* region;
        SRECT rect;
        uint32_t colour;
    };

    void release() override { releaseAll(); }
    [[nodiscard]] bool restore() override { return true; }

    void place(Region& region);
    void appendQuad(Page& page, const Region& region, const SRECT& rect, uint32_t colour);
    void drawPage(Page& page);
    void sortPages();
    void mergePages();
    void mergeInto(Page& target, Page& other);
    // Packs the regions (tallest first, then widest) into the emptied target; what does not fit is
    // dropped.
    void repack(Page& target, const std::vector<Region*>& regions);
    // Drops the regions whose images nobody else keeps; whether any page changed.
    bool dropUnkeptImages();
    void dropRegion(Region& region);

    GLRenderInterface& renderer_;
    GlyphImageOwner& images_;
    int32_t antialiasScale_ = 1;
    std::vector<std::unique_ptr<Page>> pages_;
    std::vector<PendingQuad> pending_;
    std::unordered_map<const void*, std::unique_ptr<Region>> regions_;
    bool hasPending_ = false;
    bool pagesDrawn_ = false;
    bool pagesAdded_ = false;
};

}  // namespace lumio
