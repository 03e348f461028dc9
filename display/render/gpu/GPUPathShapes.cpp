/*
 * Turns groups of drawing commands into GPU shapes and gives bitmap fills one shared texture per
 * pixel owner. The pass counter that beginPass advances decides how long an idle texture is kept.
 */
#include "display/render/gpu/GPUPathShapes.h"

#include "render/gpu/shapes/GPUStoreTexture.h"
#include "render/software/BitmapStore.h"

namespace lumio {

namespace {

// Passes a store's texture is kept after the last fill of it was made: a frame may draw its dirty
// rectangles in several.
constexpr uint64_t kStoreTexturePassesKept = 8;

}  // namespace

void GPUShapePathGroup::setFillStyle(int32_t index, std::unique_ptr<GPURenderParams> style) {
    // An index of zero or less, or a group without a shape, drops the style, which is freed on
    // return.
    if (shape_ && index > 0) shape_->setFillRecord(static_cast<size_t>(index), std::move(style));
}

void GPUShapePathGroup::setLineStyle(int32_t index, std::unique_ptr<GPULineParams> style) {
    if (shape_ && index > 0) shape_->setLineRecord(static_cast<size_t>(index), std::move(style));
}

std::unique_ptr<GPUPathGroup> GPUShapePathBuilder::finishGroup() {
    return std::make_unique<GPUShapePathGroup>(builder_.finish());
}

std::unique_ptr<GPUBitmapParams> GPUShapePathBuilder::bitmapFill(const std::shared_ptr<const BitmapStore>& store) {
    // Stores with a common owner share an entry; a store without one is its own key.
    StoreTexture& entry = storeTextures_[store->owner != nullptr ? store->owner.get() : store.get()];
    std::shared_ptr<GPUStoreTexture> texture = entry.shared.lock();
    if (texture == nullptr) {
        texture = std::make_shared<GPUStoreTexture>(store);
        entry.shared = texture;
    }
    entry.kept = texture;
    entry.pass = pass_;
    return std::make_unique<GPUStoreBitmapParams>(*store, std::move(texture));
}

void GPUShapePathBuilder::beginPass() {
    ++pass_;
    for (auto& [owner, entry] : storeTextures_) {
        // An entry last filled in pass 5 is kept through pass 13 and let go in pass 14.
        if (entry.pass + kStoreTexturePassesKept < pass_) entry.kept.reset();
    }
    // Runs after the releases, so entries whose texture nobody else holds go at once, while living
    // fills keep theirs findable.
    std::erase_if(storeTextures_, [](const auto& item) { return item.second.shared.expired(); });
}

}  // namespace lumio
