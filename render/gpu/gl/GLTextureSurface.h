#pragma once

#include "render/gpu/BitmapSurface.h"
#include "platform/gl/GLDispatch.h"
#include "render/gpu/gl/GPUResource.h"

#include <cstdint>
#include <memory>

namespace lumio {

class OpenGLDisplayContext;

// Creation flags of GL surfaces, on top of those of every surface.
inline constexpr int32_t kGLSurfaceFlag4444 = 0x8;
inline constexpr int32_t kGLSurfaceFlagNoCpuPixels = 0x10;
inline constexpr int32_t kGLSurfaceFlagScreen = 0x800;
inline constexpr int32_t kGLSurfaceFlagVideo = 0x1000;
inline constexpr int32_t kGLSurfaceFlagSampleSelf = 0x2000;
inline constexpr int32_t kGLSurfaceFlagRenderTarget = 0x4000;

// Size flags of a texture source: the texture is exactly the surface's size (4), or larger (0x44).
inline constexpr int32_t kTextureSizeExact = 0x4;
inline constexpr int32_t kTextureSizePadded = 0x44;

// A surface whose pixels live in a GL texture, sized to multiples of 32 (and powers of two when the
// implementation needs them). CPU writes go to a staging buffer of the locked rectangle and are
// uploaded when the last lock goes. Context loss drops the texture; create() makes it again.
class GLTextureSurface : public BitmapSurface, public GPUResourceLink {
public:
    GLTextureSurface(OpenGLDisplayContext& owner, int32_t width, int32_t height, uint32_t format, int32_t flags);
    ~GLTextureSurface() override;

    [[nodiscard]] virtual bool create();
    virtual void destroy();
    [[nodiscard]] bool isValid() const override { return texture_ != 0; }
    [[nodiscard]] bool bindTexture(int32_t unit, int32_t filter);
    void unbindTexture(int32_t unit);
    [[nodiscard]] GLuint textureName() const { return texture_; }
    [[nodiscard]] int32_t textureWidth() const { return textureWidth_; }
    [[nodiscard]] int32_t textureHeight() const { return textureHeight_; }
    [[nodiscard]] GLenum textureFormat() const { return textureFormat_; }
    [[nodiscard]] int32_t sizeFlags() const;

    void release() override { destroy(); }
    // As destroy, without a GL call: the texture's name is dropped.
    void forget() override;
    [[nodiscard]] bool restore() override { return create(); }

protected:
    [[nodiscard]] bool lockBits() override;
    void commit(uint32_t flags) override;
    [[nodiscard]] OpenGLDisplayContext& displayContext() const { return owner_; }
    // Uploads a rectangle of tightly packed pixels.
    void uploadRect(const SRECT& rect, const uint8_t* first);
    [[nodiscard]] uint8_t* cpuPixels() const { return cpuPixels_.get(); }
    std::unique_ptr<uint8_t[]> staging_;

private:
    OpenGLDisplayContext& owner_;
    GLuint texture_ = 0;
    int32_t textureWidth_ = 0;
    int32_t textureHeight_ = 0;
    GLenum textureFormat_ = GL_RGBA;
    GLint filter_ = GL_NEAREST;
    std::unique_ptr<uint8_t[]> cpuPixels_;
};

// The texture size a surface of `size` pixels gets.
[[nodiscard]] int32_t glTextureDimension(int32_t size, bool powerOfTwo);

}  // namespace lumio
