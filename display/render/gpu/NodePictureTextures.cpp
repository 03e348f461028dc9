/*
 * Each node has one slot holding its texture and the number of the pass that last asked for it.
 * beginPass advances that number and drops stale slots, so it belongs before a pass's textureOf
 * calls.
 */
#include "display/render/gpu/NodePictureTextures.h"

#include "render/bitmap/BitmapRef.h"
#include "render/gpu/shapes/GPUBitmapTexture.h"

namespace lumio {

namespace {

// Passes a texture outlives its last draw: a frame may draw its dirty rectangles in several.
constexpr uint64_t kShownPassesKept = 8;

}  // namespace

struct NodePictureTextures::Shown {
    std::unique_ptr<GPUBitmapTexture> texture;
    uint64_t pass = 0;
};

NodePictureTextures::NodePictureTextures() = default;
NodePictureTextures::~NodePictureTextures() = default;

GPUBitmapTexture& NodePictureTextures::textureOf(const SObject& node, std::shared_ptr<const BitmapRef> picture) {
    std::unique_ptr<Shown>& slot = shown_[&node];
    if (!slot) slot = std::make_unique<Shown>();
    slot->pass = pass_;
    if (slot->texture == nullptr || !slot->texture->shows(picture->bitmap())) {
        slot->texture = std::make_unique<GPUBitmapTexture>(picture->sharedBitmap());
    }
    return *slot->texture;
}

void NodePictureTextures::beginPass() {
    ++pass_;
    // A slot last used in pass 1 is kept through pass 9 (1 + 8 < 9 is false) and dropped in pass
    // 10.
    std::erase_if(shown_, [this](const auto& item) { return item.second->pass + kShownPassesKept < pass_; });
}

}  // namespace lumio
