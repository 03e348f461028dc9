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
    // Whether the texture holds transparent black alone, as its uploads tell: drawn blended over
    // anything, it then changes no pixel. A texture whose whole content no upload has shown yet may
    // hold anything.
    [[nodiscard]] bool holdsNothing() const { return inked_.isEmpty(); }

protected:
    [[nodiscard]] bool lockBits() override;
    void commit(uint32_t flags) override;

private:
    // Notes an upload of rect, whose rows start rowBytes apart from first.
    void noteUploaded(const SRECT& rect, const uint8_t* first, size_t rowBytes);

    uint64_t uploadedRows_ = 0;
    // A rectangle around every texel that may be other than transparent black: an upload holding
    // some joins it, an upload of transparent black alone that covers it empties it.
    SRECT inked_;
};

}  // namespace lumio
