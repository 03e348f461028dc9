#include "display/render/gpu/SharedBitmapTextures.h"

#include "render/gpu/shapes/GPUBitmapTexture.h"

namespace lumio {

SharedBitmapTextures::SharedBitmapTextures() = default;
SharedBitmapTextures::~SharedBitmapTextures() = default;

std::shared_ptr<GPUBitmapTexture> SharedBitmapTextures::textureOf(const std::shared_ptr<NativeBitmapData>& pixels) {
    // A held texture keeps its pixels alive, so their address names no other bitmap meanwhile.
    std::weak_ptr<GPUBitmapTexture>& slot = textures_[pixels.get()];
    std::shared_ptr<GPUBitmapTexture> texture = slot.lock();
    if (texture == nullptr) {
        texture = std::make_shared<GPUBitmapTexture>(pixels);
        slot = texture;
    }
    return texture;
}

void SharedBitmapTextures::dropUnheld() {
    std::erase_if(textures_, [](const auto& item) { return item.second.expired(); });
}

}  // namespace lumio
