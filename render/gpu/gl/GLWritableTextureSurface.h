#pragma once

#include "render/gpu/gl/GLTextureSurface.h"

namespace lumio {

// The stage texture of the "direct" kind: the CPU rasteriser paints its pixels, and the last unlock
// uploads the changed rows (whole rows of the locked rectangle) into the texture.
class GLWritableTextureSurface final : public GLTextureSurface {
public:
    GLWritableTextureSurface(OpenGLDisplayContext& owner, int32_t width, int32_t height, int32_t flags);

    [[nodiscard]] bool create() override;
    [[nodiscard]] uint64_t uploadedRows() const { return uploadedRows_; }

protected:
    [[nodiscard]] bool lockBits() override;
    void commit(uint32_t flags) override;

private:
    uint64_t uploadedRows_ = 0;
};

}  // namespace lumio
