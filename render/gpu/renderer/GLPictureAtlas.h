#pragma once

#include "platform/gl/GLDispatch.h"
#include "render/gpu/IGPURenderInterface.h"
#include "render/gpu/renderer/AtlasPacker.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lumio {

class GLPictureTexture;

// Shared pages that small pictures (caches placed every frame) are copied into, so that the quads
// placing pictures of one page, one after another, are drawn by one call instead of one a texture.
// A picture is copied into its page when its contents are drawn anew (its owner keeps the copy
// until then); a page whose copies are all let go takes new ones from its empty state. Pages go with the renderer's resources: a copy made before then
// answers not valid, and its owner copies the picture again (or places the picture itself).
class GLPictureAtlas {
public:
    // The side of a page; a picture with a side above kLargestSide keeps to its own texture.
    static constexpr int32_t kPageSide = 2048;
    static constexpr int32_t kLargestSide = 256;
    static constexpr size_t kMostPages = 4;

    GLPictureAtlas() = default;
    ~GLPictureAtlas() { release(true); }
    GLPictureAtlas(const GLPictureAtlas&) = delete;
    GLPictureAtlas& operator=(const GLPictureAtlas&) = delete;

    // A copy of the picture's texels in a page, sampled as the picture is (its texture coordinates
    // mapped into the page); null when the picture is too large or every page is full. previous, the
    // copy it replaces, is refilled in its place when it is of the picture's size on a live page, else
    // let go first (a page's space comes back only once all its copies are let go).
    [[nodiscard]] std::unique_ptr<GPUTextureSource> place(const GLPictureTexture& picture,
                                                          std::unique_ptr<GPUTextureSource> previous = nullptr);
    // Drops the pages (deleting their textures only when mayIssueGLCalls).
    void release(bool mayIssueGLCalls);

    // One page: its texture, the packer of its free texels and the copies it holds.
    class Page final : public GPUTextureSource {
    public:
        bool bind(IGPURenderInterface& renderer, int32_t unit, int32_t levelShift, int32_t filter) override;
        void unbind(IGPURenderInterface& renderer, int32_t unit) override;
        [[nodiscard]] int32_t width() const override { return kPageSide; }
        [[nodiscard]] int32_t height() const override { return kPageSide; }
        [[nodiscard]] uint32_t flags(const IGPURenderInterface&) const override { return GPUTextureFlags::kTranslucent; }

        GLuint texture = 0;
        GLint filter = -1;
        AtlasPacker packer;
        int32_t copies = 0;
    };

private:
    // Copies the picture's texels to at on the page, through a framebuffer reading the picture.
    bool copyTexels(const GLPictureTexture& picture, const Page& page, const AtlasRect& at);

    std::vector<std::shared_ptr<Page>> pages_;
    GLuint readFramebuffer_ = 0;
};

}  // namespace lumio
