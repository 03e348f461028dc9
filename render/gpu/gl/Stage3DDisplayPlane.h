#pragma once

#include "platform/gl/GLDispatch.h"
#include "render/stage3d/IVideoPlane.h"

#include <array>
#include <cstdint>

namespace lumio {

class BitmapSurface;
class DisplayGPULock;
class OpenGLDisplayContext;

// What the plane needs of a Stage3D render context: its back buffer's size, reading the back buffer
// into memory, an error scope around that read, and its disposal when the GL context goes.
class IStage3DContext {
public:
    virtual ~IStage3DContext() = default;
    [[nodiscard]] virtual int32_t backBufferWidth() const = 0;
    [[nodiscard]] virtual int32_t backBufferHeight() const = 0;
    // False when the context reports an error for the read.
    [[nodiscard]] virtual bool beginReadScope() = 0;
    // Reads the back buffer's rows, bottom row first as GL keeps them, into RGBA-ordered pixels
    // (BGRA when bgraOrder).
    [[nodiscard]] virtual bool readBackBuffer(uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes,
                                              bool bgraOrder) = 0;
    virtual void dispose(bool allowRecreate) = 0;
};

// The plane through which a Stage3D context shares the display context's screen: it binds the
// window target for the 3D back end, configures the back buffer and its multisampling, clears the
// letterbox bands, reads the back buffer into a bitmap and presents. While it owns the frame the
// display context's own present stands aside.
class Stage3DDisplayPlane final : public IVideoPlane {
public:
    // A primary plane (secondary 0) becomes the display context's Stage3D plane.
    Stage3DDisplayPlane(OpenGLDisplayContext& displayContext, int32_t secondary);
    ~Stage3DDisplayPlane() override;

    void setSize(int32_t width, int32_t height) override;
    void setVisible(bool visible) { visible_ = visible; }
    [[nodiscard]] bool isActive() override;
    [[nodiscard]] bool presentsDirectly() const override { return true; }

    void beginFrame(IStage3DContext& context);
    void endFrame();
    [[nodiscard]] bool preparePresent(bool fullRedraw);
    [[nodiscard]] bool present();
    // Draws a back buffer kept in a texture of the shared GL context (top row at GL row 0) into the
    // plane's rectangle of the window target, texel for texel; false when the plane cannot draw. The
    // frame covers the texture's first `coveredWidth` and `coveredHeight` fractions (its storage may
    // be larger than the frame).
    [[nodiscard]] bool drawBackBufferTexture(GLuint texture, float coveredWidth = 1.0f, float coveredHeight = 1.0f);
    // Presents a width x height back buffer straight from its framebuffer (8-bit RGBA, top row at GL row
    // 0) when the window would show it alone, texel for texel: the plane covers the whole surface at the
    // back buffer's size and the display draws nothing under or over it. The window's storage is not
    // drawn. False, nothing done, otherwise: the frame is then drawn into the window and presented.
    [[nodiscard]] bool presentStraight(IStage3DContext& context, GLuint framebuffer, int32_t width, int32_t height);
    [[nodiscard]] bool drawToBitmap(BitmapSurface& surface);
    void configure(int32_t backBufferValue);
    void bindWindowTarget();
    void setAntialias(int32_t level);

    [[nodiscard]] GLenum glTarget() const { return GL_TEXTURE_2D; }
    [[nodiscard]] bool requiresPowerOfTwo() const;
    [[nodiscard]] bool isLost() const { return lost_; }
    void markLost() { lost_ = true; }
    [[nodiscard]] bool hasExtension(const char* name) const;
    [[nodiscard]] std::array<float, 2> textureCoordinateScale() const;
    [[nodiscard]] int32_t viewportX() const;
    [[nodiscard]] int32_t viewportY() const;
    [[nodiscard]] int32_t viewportWidth() const;
    [[nodiscard]] int32_t viewportHeight() const;
    [[nodiscard]] DisplayGPULock& lock() const;
    [[nodiscard]] OpenGLDisplayContext* displayContext() const { return displayContext_; }
    [[nodiscard]] int32_t apiMajor() const;
    [[nodiscard]] int32_t backBufferValue() const { return backBufferValue_; }
    [[nodiscard]] IStage3DContext* context() const { return context_; }

    // The display context went away or lost its GL: the 3D context is disposed, may be recreated.
    void disposeContext();
    void detachFromDisplayContext() { displayContext_ = nullptr; }

private:
    [[nodiscard]] int32_t surfaceHeight() const;
    [[nodiscard]] int32_t surfaceWidth() const;
    void clearLetterboxBands();

    IStage3DContext* context_ = nullptr;
    OpenGLDisplayContext* displayContext_;
    int32_t secondary_;
    bool lost_ = false;
    bool visible_ = true;
    int32_t backBufferValue_ = 0;
    bool presentPending_ = false;
    GLuint texture_ = 0;
};

}  // namespace lumio
