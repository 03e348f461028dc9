#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace lumio {

class BitmapRef;
class GPUBitmapTexture;
class SObject;

// The textures of the pictures nodes show that belong to no character (a video node's frame, a
// script video's source picture), kept between passes: a node showing the same picture again
// draws the texture it has, uploaded again only when the picture's pixels changed; a node showing
// another picture gets a texture of that one. A node's texture not drawn for a few passes goes.
class NodePictureTextures {
public:
    NodePictureTextures();
    ~NodePictureTextures();
    NodePictureTextures(const NodePictureTextures&) = delete;
    NodePictureTextures& operator=(const NodePictureTextures&) = delete;

    // The texture of the picture node shows; it stays valid until the next pass begins.
    [[nodiscard]] GPUBitmapTexture& textureOf(const SObject& node, std::shared_ptr<const BitmapRef> picture);
    // A draw pass begins: textures not drawn in the last passes are dropped.
    void beginPass();

private:
    struct Shown;
    std::unordered_map<const SObject*, std::unique_ptr<Shown>> shown_;
    uint64_t pass_ = 0;
};

}  // namespace lumio
