#pragma once

#include "platform/gl/GLDispatch.h"
#include "render/gpu/gl/GLRenderToTextureHelper.h"
#include "render/gpu/gl/GPUResource.h"

#include <array>
#include <cstdint>
#include <memory>

namespace lumio {

class OpenGLDisplayContext;

// A decoded video frame on the GPU: one RGBA plane, or a luma plane (with alpha interleaved when
// the video has an alpha channel) and a chroma plane of interleaved pairs at half width and
// height, or with three planes the luma plane and each chroma component in a plane of its own at
// half width and height. Decoders copy frames into the planes' CPU buffers; the renderer uploads them before the
// next draw and samples them through the blit programs. Texture sizes are the frame's raised to
// multiples of 32 (and powers of two where the device needs them); the texel after the frame's last
// column and row repeats the edge so that filtering does not pull in the padding.
class GLVideoTextureSurface final : public BlitFrameSource, private GPUResourceLink {
public:
    static constexpr int32_t kFormatRGB = 1;
    static constexpr int32_t kFormatYUV = 3;
    // Creation flag: the YUV frames carry an alpha plane.
    static constexpr uint32_t kWithAlpha = 0x8000;
    // Creation flag: YUV frames keep their two chroma components in separate planes.
    static constexpr uint32_t kThreePlanes = 0x4000;
    static constexpr size_t kMaxPlanes = 3;

    GLVideoTextureSurface(OpenGLDisplayContext& context, int32_t width, int32_t height, uint32_t flags);
    ~GLVideoTextureSurface() override;
    GLVideoTextureSurface(const GLVideoTextureSurface&) = delete;
    GLVideoTextureSurface& operator=(const GLVideoTextureSurface&) = delete;

    // The blit program kind the frame draws with: a copy of red and blue swapped for RGB, the
    // two- or three-plane conversion for YUV.
    [[nodiscard]] BlitKind blitKind() const;
    // Allocates the planes (when missing) and creates their textures; false on an allocation or GL
    // failure (the plane buffers are then freed).
    [[nodiscard]] bool create();
    // Copies rowCount rows from firstRow of a frame's planes (luma, first chroma, second chroma and,
    // with an alpha channel, alpha; chroma rows are half as many, from firstRow / 2).
    [[nodiscard]] bool copyYUV(const std::array<const uint8_t*, 4>& planes, int32_t firstRow, int32_t rowCount,
                               int32_t lumaStride, int32_t chromaStride);
    // Copies a whole RGB frame: rows of 4-byte pixels, or with convert 3-byte pixels made opaque.
    [[nodiscard]] bool copyRGB(const uint8_t* source, int32_t stride, bool convert);
    // Frames arrive as RGB from now on: the YUV planes and their textures go.
    [[nodiscard]] bool useRGB();
    // Uploads a pending frame (creating the textures first when needed).
    void prepareForDraw();
    // Binds plane i to texture unit unit + i, sampled linearly for filter 2, else nearest.
    void bindPlanes(int32_t unit, int32_t filter);
    // Frees the plane buffers and, unless keepTextures, deletes their textures.
    void releasePlanes(bool keepTextures);

    // BlitFrameSource: the planes from unit 0 with the surface's filter.
    void bindPlanes() override { bindPlanes(0, filter_ == GL_LINEAR ? 2 : 1); }
    void unbindPlanes() override;

    [[nodiscard]] int32_t format() const { return format_; }
    [[nodiscard]] int32_t planeCount() const { return planeCount_; }
    [[nodiscard]] int32_t textureWidth() const { return textureWidth_; }
    [[nodiscard]] int32_t textureHeight() const { return textureHeight_; }
    [[nodiscard]] std::array<float, 2> textureCoordinateScale() const { return {inverseWidth_, inverseHeight_}; }
    [[nodiscard]] GLuint planeTexture(size_t plane) const { return planes_[plane].texture; }
    [[nodiscard]] bool uploadPending() const { return uploadPending_; }
    // Whether a frame has been copied into the planes since they were allocated.
    [[nodiscard]] bool frameAvailable() const { return frameAvailable_ && planeCount_ != 0; }
    // Drops the plane textures (context loss or their owner's release); the bytes stay.
    void deleteTextures();
    // As deleteTextures, without a GL call (the context cannot be made current).
    void forgetTextures();
    // Plane bytes for the tests: rows of the plane's row bytes, first row first.
    [[nodiscard]] const uint8_t* planeBytes(size_t plane) const { return planes_[plane].data; }
    [[nodiscard]] int32_t planeRowBytes(size_t plane) const { return planes_[plane].rowBytes; }

private:
    struct Plane {
        GLuint texture = 0;
        int32_t width = 0;
        int32_t height = 0;
        GLenum glFormat = 0;
        int32_t rowBytes = 0;
        std::unique_ptr<uint8_t[]> buffer;
        uint8_t* data = nullptr;  // the first 32-byte boundary inside buffer
    };

    // GPUResourceLink: context loss drops the textures and keeps the bytes.
    void release() override { deleteTextures(); }
    void forget() override { forgetTextures(); }
    [[nodiscard]] bool restore() override { return create(); }

    [[nodiscard]] bool allocatePlanes();
    [[nodiscard]] bool createTextures();
    [[nodiscard]] bool hasAlphaPlane() const { return (flags_ & kWithAlpha) != 0; }
    [[nodiscard]] bool hasThreePlanes() const { return (flags_ & kThreePlanes) != 0; }
    // Copies the rows of one chroma plane (interleaved: every second byte from offset) into plane.
    void copyChromaRows(Plane& plane, const std::array<const uint8_t*, 2>& sources, int32_t firstRow, int32_t rows,
                        int32_t stride, bool endsOddFrame);
    void markFrame() {
        frameAvailable_ = true;
        uploadPending_ = true;
    }

    OpenGLDisplayContext& context_;
    int32_t width_;
    int32_t height_;
    int32_t format_ = kFormatYUV;
    int32_t planeCount_ = 0;
    bool texturesCreated_ = false;
    bool frameAvailable_ = false;
    bool uploadPending_ = false;
    uint32_t flags_;
    int32_t textureWidth_ = 0;
    int32_t textureHeight_ = 0;
    float inverseWidth_ = 0.0f;
    float inverseHeight_ = 0.0f;
    std::array<Plane, kMaxPlanes> planes_{};
    GLint filter_ = GL_LINEAR;
};

}  // namespace lumio
