/*
 * Packs glyph images into shared alpha textures, the pages, and draws the quads of each page in
 * batches. drawGlyph adds a quad at once when its image already has a slot and queues it
 * otherwise; flush gives the queued images their slots and draws the pages; endFrame drops images
 * their owner no longer keeps, then sorts and merges pages. The region table owns the regions,
 * while pages and queued quads only point at them, so those pointers must go first. Each region
 * holds one retain on its key.
 */
#include "render/gpu/renderer/GlyphAtlas.h"

#include "render/gpu/gl/OpenGLDisplayContext.h"
#include "render/gpu/renderer/GLRenderInterface.h"
#include "render/gpu/renderer/GLTexture.h"

#include <algorithm>

namespace lumio {

namespace {

// The texture format of atlas pages: one byte of alpha.
constexpr int32_t kAtlasAlphaFormat = 14;

}  // namespace

// One page texture and its batch of quads. Regions are kept tallest first, then widest.
struct GlyphAtlas::Page {
    int32_t width, height;  // the packer's extent: a page's size, or a larger image's
    AtlasPacker packer;
    std::vector<Region*> regions;
    std::vector<Region*> toUpload;  // placed since the texture was last written
    std::unique_ptr<GLTexture> texture;
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;
    // Set by drawPage and cleared by endFrame; meanwhile place puts no new image here, though
    // images already on the page can still be drawn from it.
    bool inUse = false;
    std::vector<float> positions;
    std::vector<float> texCoords;
    std::vector<uint32_t> colours;
    std::vector<uint16_t> indices;
    int32_t quadCount = 0;

    explicit Page(int32_t w = kPageSize, int32_t h = kPageSize) : width(w), height(h) { packer.reset(w, h); }
    [[nodiscard]] int64_t usedArea() const { return int64_t{packer.usedWidth()} * packer.usedHeight(); }
    void releaseTexture() {
        texture.reset();
        textureWidth = textureHeight = 0;
    }
    void clearBatch() {
        positions.clear();
        texCoords.clear();
        colours.clear();
        indices.clear();
        quadCount = 0;
    }
};

namespace {

// Tallest first, then widest.
template <typename Image>
bool tallerOrWider(const Image& a, const Image& b) {
    // Equal sizes compare false both ways, as the sorting and merging algorithms require of an
    // ordering.
    return a.height != b.height ? a.height > b.height : a.width > b.width;
}

}  // namespace

GlyphAtlas::GlyphAtlas(GLRenderInterface& renderer, GlyphImageOwner& images)
    : GPUResourceLink(renderer.device().resources()), renderer_(renderer), images_(images) {}

GlyphAtlas::~GlyphAtlas() { releaseAll(); }

void GlyphAtlas::drawGlyph(const GlyphImage& image, const SRECT& rect, uint32_t colour) {
    if (image.key == nullptr || image.pixels == nullptr || image.width == 0 || image.height == 0) return;
    // Set even when the quad goes straight into a page's batch, since flush would otherwise return
    // early and leave that batch undrawn.
    hasPending_ = true;
    std::unique_ptr<Region>& slot = regions_[image.key];
    if (!slot) {
        slot = std::make_unique<Region>();
        // The image is taken from the first request for its key; later ones with the same key only
        // use the slot. Its pixels pointer is read again at each full upload, so the pixels must
        // stay readable while the region lives.
        slot->image = image;
        images_.retain(image.key);
    }
    Region& region = *slot;
    if (region.page != nullptr) {
        appendQuad(*region.page, region, rect, colour);
    } else {
        pending_.push_back({&region, rect, colour});
    }
}

void GlyphAtlas::flush() {
    if (!hasPending_) return;
    // Place the new images tallest first, then widest; among equal sizes the later request first.
    std::reverse(pending_.begin(), pending_.end());
    // The sort has to be stable to keep the reversed order among equals: requests A 8 by 10, B 8
    // by 10 and C 6 by 12, width by height, are placed as C, B, A.
    std::stable_sort(pending_.begin(), pending_.end(), [](const PendingQuad& a, const PendingQuad& b) {
        return tallerOrWider(a.region->image, b.region->image);
    });
    for (const PendingQuad& quad : pending_) {
        // One image may be queued several times; the first quad places it and the rest find its
        // page. If no slot could be had, the quad is left out and a later drawGlyph queues the
        // image again.
        if (quad.region->page == nullptr) place(*quad.region);
        if (quad.region->page != nullptr) appendQuad(*quad.region->page, *quad.region, quad.rect, quad.colour);
    }
    pending_.clear();
    for (const std::unique_ptr<Page>& page : pages_) drawPage(*page);
    hasPending_ = false;
}

void GlyphAtlas::place(Region& region) {
    const int32_t w = region.image.width;
    const int32_t h = region.image.height;
    // An image larger than a page fills a page of its own size.
    const bool oversize = w > kPageSize || h > kPageSize;
    Page* chosen = nullptr;
    std::optional<AtlasRect> slot;
    for (const std::unique_ptr<Page>& page : pages_) {
        if (oversize || page->inUse) continue;
        slot = page->packer.allocate(w, h);
        if (slot) {
            chosen = page.get();
            break;
        }
    }
    if (chosen == nullptr) {
        auto page = oversize ? std::make_unique<Page>(w, h) : std::make_unique<Page>();
        slot = page->packer.allocate(w, h);
        if (!slot) return;
        chosen = page.get();
        // Moving the owning pointers does not move the pages, so the page pointers held by regions
        // stay valid. At the front, the new page is the first tried for the next image.
        pages_.insert(pages_.begin(), std::move(page));
        pagesAdded_ = true;
    }
    region.slot = *slot;
    region.page = chosen;
    chosen->toUpload.push_back(&region);
    auto& list = chosen->regions;
    list.insert(std::upper_bound(list.begin(), list.end(), &region,
                                 [](const Region* a, const Region* b) { return tallerOrWider(a->image, b->image); }),
                &region);
}

void GlyphAtlas::appendQuad(Page& page, const Region& region, const SRECT& rect, uint32_t colour) {
    // 16-bit indices address 65,536 vertices: draw what the page holds before the range would
    // overflow, and start the batch again.
    if ((page.quadCount + 1) * 4 > kMaxBatchVertices) drawPage(page);
    // Read after the check above, which can reset the count to 0. The fourth quad has base 12 and
    // indices 12 13 14 and 13 14 15, with corners in the order top left, top right, bottom left,
    // bottom right.
    const auto b = static_cast<uint32_t>(page.quadCount) * 4;
    ++page.quadCount;
    const auto x0 = static_cast<float>(rect.xmin);
    const auto x1 = static_cast<float>(rect.xmax);
    const auto y0 = static_cast<float>(rect.ymin);
    const auto y1 = static_cast<float>(rect.ymax);
    page.positions.insert(page.positions.end(), {x0, y0, x1, y0, x0, y1, x1, y1});
    // Rows are stored bottom first: the top of the quad samples the last row.
    const auto u0 = static_cast<float>(region.slot.x);
    const auto v0 = static_cast<float>(region.slot.y);
    const auto u1 = u0 + static_cast<float>(region.image.width);
    const auto v1 = v0 + static_cast<float>(region.image.height);
    // For a slot at (32, 16) and an image 10 by 12, v runs from 16 to 28 and the two top corners
    // get 28.
    page.texCoords.insert(page.texCoords.end(), {u0, v1, u1, v1, u0, v0, u1, v0});
    page.colours.insert(page.colours.end(), {colour, colour, colour, colour});
    page.indices.insert(page.indices.end(),
                        {static_cast<uint16_t>(b), static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2),
                         static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3)});
}

void GlyphAtlas::drawPage(Page& page) {
    if (page.quadCount == 0 || page.indices.empty()) return;
    // Later allocations must stay inside the texture allocated now.
    page.packer.pruneToExtent();
    bool fullUpload = false;
    bool ready = true;
    if (!page.texture) {
        page.texture = std::make_unique<GLTexture>(renderer_);
        fullUpload = true;
    }
    if (!page.texture->isValid()) {
        page.textureWidth = page.packer.usedWidth();
        page.textureHeight = page.packer.usedHeight();
        if (!page.texture->allocate(page.textureWidth, page.textureHeight, kAtlasAlphaFormat)) {
            page.releaseTexture();
            ready = false;
        }
        fullUpload = true;
    }
    if (ready) {
        // A texture that is new or was no longer valid has no content, so every region goes up
        // again, not just the recent ones.
        for (const Region* region : fullUpload ? page.regions : page.toUpload) {
            (void)page.texture->upload(region->slot.x, region->slot.y, region->image.width, region->image.height,
                                       region->image.pixels, region->image.width, kAtlasAlphaFormat, nullptr);
        }
        page.toUpload.clear();
        MATRIX scale;
        scale.fixed.a = scale.fixed.d = antialiasScale_ << 16;
        if (renderer_.beginAlphaMaskDraw(scale, *page.texture)) {
            (void)renderer_.drawIndexedTriangles(page.positions.data(), page.texCoords.data(), page.colours.data(),
                                                 static_cast<int32_t>(page.positions.size() / 2), page.indices.data(),
                                                 static_cast<int32_t>(page.indices.size()));
        }
    }
    // The batch is emptied even when the texture could not be made or the draw did not begin, so
    // those quads are skipped, not kept for the next call.
    page.clearBatch();
    page.inUse = true;
    pagesDrawn_ = true;
}

void GlyphAtlas::endFrame() {
    if (pagesDrawn_) {
        for (const std::unique_ptr<Page>& page : pages_) page->inUse = false;
        pagesDrawn_ = false;
    }
    const bool repacked = dropUnkeptImages();
    if (pagesAdded_ || repacked) {
        sortPages();
        mergePages();
        pagesAdded_ = false;
    }
}

void GlyphAtlas::sortPages() {
    // Lowest used height first, then narrowest; a page goes before the first one higher, or as high
    // and at least as wide.
    std::vector<std::unique_ptr<Page>> sorted;
    sorted.reserve(pages_.size());
    for (std::unique_ptr<Page>& page : pages_) {
        const int32_t h = page->packer.usedHeight();
        const int32_t w = page->packer.usedWidth();
        const auto at = std::find_if(sorted.begin(), sorted.end(), [&](const std::unique_ptr<Page>& p) {
            return p->packer.usedHeight() > h || (p->packer.usedHeight() == h && p->packer.usedWidth() >= w);
        });
        sorted.insert(at, std::move(page));
    }
    pages_ = std::move(sorted);
}

void GlyphAtlas::mergePages() {
    bool merged = true;
    while (merged && !pages_.empty()) {
        merged = false;
        Page& target = *pages_.front();
        if (target.usedArea() > kMergeAreaLimit) return;
        for (size_t i = 1; i < pages_.size(); ++i) {
            Page& other = *pages_[i];
            if (other.usedArea() > kMergeAreaLimit) return;
            if (other.packer.usedWidth() + target.packer.usedWidth() < kPageSize &&
                other.packer.usedHeight() + target.packer.usedHeight() < kPageSize) {
                // Both pages are taken out of the list before the erases, which would destroy them
                // otherwise. Index i goes first, since erasing the front would shift it.
                std::unique_ptr<Page> kept = std::move(pages_.front());
                std::unique_ptr<Page> gone = std::move(pages_[i]);
                pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(i));
                pages_.erase(pages_.begin());
                mergeInto(*kept, *gone);
                pages_.insert(pages_.begin(), std::move(kept));
                // The merged page has a new extent, so the order is restored and the search starts
                // over. Each merge removes one page, so the loop ends.
                sortPages();
                merged = true;
                break;
            }
        }
    }
}

void GlyphAtlas::mergeInto(Page& target, Page& other) {
    std::vector<Region*> all;
    all.reserve(target.regions.size() + other.regions.size());
    std::merge(target.regions.begin(), target.regions.end(), other.regions.begin(), other.regions.end(),
               std::back_inserter(all),
               [](const Region* a, const Region* b) { return tallerOrWider(a->image, b->image); });
    other.regions.clear();
    other.toUpload.clear();
    repack(target, all);
}

// The list must not be the target's own, which is emptied first, and must come sorted, because the
// page's region order is taken from it.
void GlyphAtlas::repack(Page& target, const std::vector<Region*>& regions) {
    target.regions.clear();
    // A new texture at the next draw, with every region uploaded again: no list of uploads.
    target.releaseTexture();
    target.toUpload.clear();
    target.packer.reset(target.width, target.height);
    for (Region* region : regions) {
        const std::optional<AtlasRect> slot = target.packer.allocate(region->image.width, region->image.height);
        if (!slot) {
            // Cleared first, so that dropRegion leaves the old page's upload list alone. The
            // region is then destroyed and its key released; drawing the glyph again starts
            // afresh.
            region->page = nullptr;
            dropRegion(*region);
            continue;
        }
        region->slot = *slot;
        region->page = &target;
        target.regions.push_back(region);
    }
}

// Returns true when any image was dropped. It waits while quads are pending, as repacking would
// also change slots that batched texture coordinates were taken from.
bool GlyphAtlas::dropUnkeptImages() {
    // Queued quads point at their regions.
    if (hasPending_) return false;
    std::vector<const void*> unkeptKeys;
    images_.collectUnkept(unkeptKeys);
    // The owner may serve other atlases too: only this atlas's regions are dropped here.
    std::vector<Region*> unkept;
    for (const void* key : unkeptKeys) {
        const auto found = regions_.find(key);
        if (found != regions_.end()) unkept.push_back(found->second.get());
    }
    if (unkept.empty()) return false;
    std::vector<Page*> changed;
    for (Region* region : unkept) {
        if (region->page != nullptr) {
            // Taken off the page here, as dropRegion only cleans the upload list.
            std::erase(region->page->regions, region);
            changed.push_back(region->page);
        }
        dropRegion(*region);
    }
    // A page left empty goes; the others are packed again with the images they keep.
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    for (Page* page : changed) {
        // A copy is passed because repack clears the page's own list before it reads the argument.
        if (!page->regions.empty()) repack(*page, std::vector<Region*>(page->regions));
    }
    std::erase_if(pages_, [](const std::unique_ptr<Page>& page) { return page->regions.empty(); });
    return true;
}

void GlyphAtlas::dropRegion(Region& region) {
    if (region.page != nullptr) std::erase(region.page->toUpload, &region);
    // Copied out because the erase destroys the region, and with it the reference passed in.
    const void* key = region.image.key;
    regions_.erase(key);
    images_.release(key);
}

// Pages and queued quads go first, since they point at the regions. Each key is released once,
// matching the retain in drawGlyph.
void GlyphAtlas::releaseAll() {
    pages_.clear();
    pending_.clear();
    for (const auto& [key, region] : regions_) images_.release(key);
    regions_.clear();
    hasPending_ = pagesDrawn_ = pagesAdded_ = false;
}

void GlyphAtlas::forget() {
    for (const std::unique_ptr<Page>& page : pages_) {
        if (page->texture) page->texture->release(true);
    }
    releaseAll();
}

std::vector<GlyphAtlas::PageInfo> GlyphAtlas::pages() const {
    std::vector<PageInfo> out;
    for (const std::unique_ptr<Page>& page : pages_) {
        out.push_back({page->packer.usedWidth(), page->packer.usedHeight(), page->textureWidth, page->textureHeight,
                       static_cast<int32_t>(page->regions.size()), page->inUse});
    }
    return out;
}

// The index counts in the order of pages() and holds until pages are added, sorted or removed. On
// false both outputs are left as they were.
bool GlyphAtlas::placement(const void* key, int32_t& pageIndex, AtlasRect& slot) const {
    const auto found = regions_.find(key);
    if (found == regions_.end() || found->second->page == nullptr) return false;
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i].get() == found->second->page) {
            pageIndex = static_cast<int32_t>(i);
            slot = found->second->slot;
            return true;
        }
    }
    return false;
}

}  // namespace lumio
