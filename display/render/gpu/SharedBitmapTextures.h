#pragma once

#include <memory>
#include <unordered_map>

namespace lumio {

class GPUBitmapTexture;
class NativeBitmapData;

// One texture per bitmap's pixels, shared by every node that shows them: the bitmap characters
// and script Bitmaps showing one BitmapData draw the same texture, uploaded once and again only
// after the pixels change, so that their quads batch into one draw. The holders own the
// textures; a texture goes with its last holder.
class SharedBitmapTextures {
public:
    SharedBitmapTextures();
    ~SharedBitmapTextures();
    SharedBitmapTextures(const SharedBitmapTextures&) = delete;
    SharedBitmapTextures& operator=(const SharedBitmapTextures&) = delete;

    // The texture of the pixels: the one a holder still keeps, or a new one.
    [[nodiscard]] std::shared_ptr<GPUBitmapTexture> textureOf(const std::shared_ptr<NativeBitmapData>& pixels);
    // Forgets the pixels whose textures went with their last holders.
    void dropUnheld();

private:
    std::unordered_map<const NativeBitmapData*, std::weak_ptr<GPUBitmapTexture>> textures_;
};

}  // namespace lumio
