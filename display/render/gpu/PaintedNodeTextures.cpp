#include "display/render/gpu/PaintedNodeTextures.h"

#include <cstring>

#include "render/gpu/BitmapSurface.h"
#include "render/window/CacheTexture.h"

namespace lumio {

namespace {

// Passes a texture outlives its last draw: a frame may draw its dirty rectangles in several.
constexpr uint64_t kPaintedPassesKept = 8;

// Runs use(kept, painted, bytes) over the locked rows of two surfaces of one layout; false when
// the layouts differ, either cannot be locked, or use says so.
template <typename Use>
bool withPaintedRows(BitmapSurface& kept, BitmapSurface& painted, Use use) {
    if (kept.width() != painted.width() || kept.height() != painted.height() ||
        kept.rowBytes() != painted.rowBytes() || !kept.lock()) {
        return false;
    }
    bool done = false;
    if (painted.lock()) {
        done = use(kept.lockedBits(), painted.lockedBits(),
                   static_cast<size_t>(kept.rowBytes()) * static_cast<size_t>(kept.height()));
        painted.unlock();
    }
    kept.unlock();
    return done;
}

}  // namespace

struct PaintedNodeTextures::Painted {
    SRECT pixels;
    std::unique_ptr<MemoryBitmapSurface> surface;
    CacheTexture texture;
    uint64_t pass = 0;
};

PaintedNodeTextures::PaintedNodeTextures() = default;
PaintedNodeTextures::~PaintedNodeTextures() = default;

CacheTexture* PaintedNodeTextures::textureOf(IGPURenderInterface& renderer, const SObject& node, const SRECT& pixels,
                                             std::unique_ptr<MemoryBitmapSurface> painted) {
    std::unique_ptr<Painted>& slot = painted_[&node];
    if (!slot) slot = std::make_unique<Painted>();
    Painted& entry = *slot;
    entry.pass = pass_;
    const bool same = entry.surface != nullptr && entry.pixels == pixels &&
                      withPaintedRows(*entry.surface, *painted, [](const uint8_t* kept, const uint8_t* now, size_t n) {
                          return std::memcmp(kept, now, n) == 0;
                      });
    if (!same) {
        // Pixels of the same layout go up into the texture the node has.
        const bool copied = entry.surface != nullptr &&
                            withPaintedRows(*entry.surface, *painted, [](uint8_t* kept, const uint8_t* now, size_t n) {
                                std::memcpy(kept, now, n);
                                return true;
                            });
        if (!copied) entry.surface = std::move(painted);
        entry.pixels = pixels;
    }
    if (!entry.texture.update(renderer, *entry.surface, !same)) {
        painted_.erase(&node);
        return nullptr;
    }
    return &entry.texture;
}

void PaintedNodeTextures::beginPass() {
    ++pass_;
    std::erase_if(painted_, [this](const auto& item) { return item.second->pass + kPaintedPassesKept < pass_; });
}

}  // namespace lumio
