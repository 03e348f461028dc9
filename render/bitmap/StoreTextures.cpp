#include "render/bitmap/VideoFrames.h"

#include "render/bitmap/BitmapCache.h"
#include "render/bitmap/ImageDecodeHost.h"
#include "render/bitmap/SBitmapCore.h"

namespace lumio {

namespace {

// Texture flag bits the store adds to the renderer's format flags.
constexpr uint32_t kTextureFlagTransparent = 0x04;
constexpr uint32_t kTextureFlagHalvable = 0x20;

}  // namespace

bool uploadTexture(SBitmapCore& level, BitmapTextureRenderer& renderer, int32_t a, int32_t b, int32_t gpuFormat) {
    // Step 1: the renderer and its texture for this level.
    if (level.renderer() == nullptr) {
        level.setRenderer(&renderer);
        renderer.registerStore(level);
    }
    if (level.texture() == nullptr) level.setTexture(renderer.createTexture(level));
    GpuBitmapTexture* texture = level.texture();
    if (texture == nullptr) return false;
    // Step 2: the level was used.
    if (level.cacheItem() != nullptr) level.cacheItem()->touch();
    // Step 3: an up-to-date texture is used as it is.
    if (texture->isCurrent(renderer)) return texture->use(renderer, a, b) != 0;
    // Steps 4 to 6: read the pixels and upload them.
    level.lockBits(false);
    const uint8_t* bits = level.lockedBits();
    if ((!level.flags.surfaceBacked && level.buffer() == nullptr) || bits == nullptr) {
        level.unlockBits();
        return false;
    }
    if (!texture->allocate(renderer, level.width(), level.height(), gpuFormat)) {
        level.unlockBits();
        return false;
    }
    const BitmapColorTable* table = level.colorTablePointer();
    const bool uploaded = texture->upload(renderer, 0, 0, level.width(), level.height(), bits, level.rowBytes(),
                                          gpuFormatCode(level.format()), table != nullptr ? table->entries : nullptr);
    level.unlockBits();
    if (!uploaded) return false;
    // Step 7.
    return texture->use(renderer, a, b) != 0;
}

bool SBitmapCore::prepareTexture(BitmapTextureRenderer& renderer, int32_t a, int32_t levelsDown, int32_t b) {
    ImageDecodeHost* player = renderer.player();
    const int32_t code = gpuFormatCode(format());
    // Step 1: the level asked for, or the smallest there is above it.
    SBitmapCore* level = this;
    for (int32_t i = 0; i < levelsDown && player != nullptr; ++i) {
        SBitmapCore* smaller = level->reducedLevelFor(*player);
        if (smaller == nullptr) break;
        level = smaller;
    }
    // Step 2.
    if (uploadTexture(*level, renderer, a, b, code)) return true;
    // Step 3: the store itself, then each smaller level.
    for (SBitmapCore* next = this; next != nullptr;
         next = player != nullptr ? next->reducedLevelFor(*player) : nullptr) {
        if (uploadTexture(*next, renderer, a, b, code)) return true;
    }
    return false;
}

uint32_t SBitmapCore::textureFlags(BitmapTextureRenderer& renderer) {
    uint32_t textureFlagBits = renderer.formatFlags(gpuFormatCode(format()));
    if (!flags.noReducedLevels) {
        const bool even = (width() & 1) == 0 && (height() & 1) == 0;
        textureFlagBits = even ? textureFlagBits | kTextureFlagHalvable : textureFlagBits & ~kTextureFlagHalvable;
    }
    if (flags.transparent) textureFlagBits |= kTextureFlagTransparent;
    return textureFlagBits;
}

}  // namespace lumio
