#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "base/geom/SRECT.h"

namespace lumio {

class CacheTexture;
class IGPURenderInterface;
class MemoryBitmapSurface;
class SObject;

// The textures of what the GPU walk has the rasteriser paint for a node (device text, static text
// it cannot draw itself), kept between frames: a node painted again over the same target pixels
// with the same pixels shows its texture again without an upload. A node's texture not drawn for a
// few passes goes.
class PaintedNodeTextures {
public:
    PaintedNodeTextures();
    ~PaintedNodeTextures();
    PaintedNodeTextures(const PaintedNodeTextures&) = delete;
    PaintedNodeTextures& operator=(const PaintedNodeTextures&) = delete;

    // The texture showing the pixels painted for node over the target pixels (left, top, width and
    // height of `pixels`), uploaded only when they differ from the node's last; null when it
    // cannot be had. It stays valid until the next pass begins.
    [[nodiscard]] CacheTexture* textureOf(IGPURenderInterface& renderer, const SObject& node, const SRECT& pixels,
                                          std::unique_ptr<MemoryBitmapSurface> painted);
    // A draw pass begins: textures not drawn in the last passes are dropped.
    void beginPass();

private:
    struct Painted;
    std::unordered_map<const SObject*, std::unique_ptr<Painted>> painted_;
    uint64_t pass_ = 0;
};

}  // namespace lumio
