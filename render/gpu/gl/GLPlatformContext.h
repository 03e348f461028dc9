#pragma once

#include "render/gpu/gl/GLCapabilities.h"
#include "platform/gl/GLDispatch.h"
#include "render/gpu/gl/GLSurfaceConfig.h"
#include "render/stage3d/UploadWorkerContext.h"

#include <cstdint>
#include <memory>
#include <span>

namespace lumio {

class GLFramebuffer;

// The platform side of a display context's GL: the window-system surface it draws to, and the
// capabilities of the GL implementation, detected once when the context is initialised. A platform
// subclass supplies the surface (configurations, storage, present) and its quirks.
class GLPlatformContext {
public:
    GLPlatformContext() = default;
    virtual ~GLPlatformContext() = default;
    GLPlatformContext(const GLPlatformContext&) = delete;
    GLPlatformContext& operator=(const GLPlatformContext&) = delete;

    // Set by the subclass when a surface allocation ran out of memory; reading clears it.
    [[nodiscard]] bool takeOutOfMemoryFlag();
    // Takes the host's description, attaches to the view, detects capabilities and quirks and
    // builds the anti-aliasing tables. False when any of them fails.
    [[nodiscard]] virtual bool initialize(SurfaceDescription& description);
    // Asks the host again and returns the accumulated change bits (0x80: the host failed).
    [[nodiscard]] virtual uint32_t refreshSurfaceDescription(SurfaceDescription& description);

    // The surface configurations of a kind (0 window, 1 offscreen only, 2 no window surface).
    [[nodiscard]] virtual std::span<const SurfaceConfig> configurations(int32_t kind) = 0;
    [[nodiscard]] virtual bool setDrawableProperties(int32_t kind, int32_t index) = 0;
    // Allocates the surface storage when it is missing or stale; true when it is ready.
    [[nodiscard]] virtual bool updateStorage() = 0;
    // Deletes the surface storage; when the context cannot be made current its names are only
    // forgotten (no GL call reaches whatever context is current).
    virtual void releaseStorage() = 0;
    [[nodiscard]] virtual bool makeCurrent() = 0;
    // A context in this one's share group for a thread of its own (an upload worker); null without.
    [[nodiscard]] virtual std::unique_ptr<UploadWorkerContext> createWorkerContext() { return nullptr; }
    // Whether the scene is to be rendered into an offscreen framebuffer that the window's storage
    // is attached to.
    [[nodiscard]] virtual bool wantsOffscreenTarget() const { return false; }
    [[nodiscard]] virtual bool bindTarget(GLFramebuffer& /*framebuffer*/) { return false; }
    virtual void requestSamples(int32_t /*samples*/) {}
    [[nodiscard]] virtual bool present(uint32_t flags) = 0;
    // Shows a frame drawn into another framebuffer of the context in place of the window's storage (8-bit
    // RGBA, the storage's size, its top row at GL row 0), the window's storage left as it was; false
    // when the platform cannot, and the frame must be drawn into the window's storage and presented.
    [[nodiscard]] virtual bool presentFramebuffer(GLuint /*framebuffer*/, int32_t /*width*/, int32_t /*height*/) {
        return false;
    }
    [[nodiscard]] virtual bool storageSize(int32_t& width, int32_t& height) = 0;
    [[nodiscard]] virtual bool retainedBacking() const { return false; }
    // The framebuffer whose colour is the window's storage (name 0 when the window system's own).
    [[nodiscard]] virtual GLuint windowFramebuffer() const { return 0; }

    [[nodiscard]] const GLCapabilities& caps() const { return caps_; }
    [[nodiscard]] GLCapabilities& caps() { return caps_; }
    [[nodiscard]] const SurfaceDescription& currentDescription() const { return current_; }
    // The background of a view without a display list: red, green, blue bytes.
    [[nodiscard]] virtual uint32_t defaultBackground() const { return 0x000000; }

    // Renderbuffer storage through the best entry point detected: coverage, multisample or plain.
    void renderbufferStorage(GLenum target, int32_t colourSamples, int32_t coverageSamples, GLenum format,
                             GLsizei width, GLsizei height) const;
    // The blit entry point, or null when the implementation has none.
    using BlitFunction = void(GL_APIENTRY*)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                                            GLenum);
    using DiscardFunction = void(GL_APIENTRY*)(GLenum, GLsizei, const GLenum*);
    using ResolveFunction = void(GL_APIENTRY*)();
    [[nodiscard]] BlitFunction blitFramebuffer() const { return blit_; }
    [[nodiscard]] DiscardFunction discardFramebuffer() const { return discard_; }
    [[nodiscard]] ResolveFunction resolveMultisample() const { return resolve_; }

protected:
    using StorageMultisampleFunction = void(GL_APIENTRY*)(GLenum, GLsizei, GLenum, GLsizei, GLsizei);
    using StorageCoverageFunction = void(GL_APIENTRY*)(GLenum, GLsizei, GLsizei, GLenum, GLsizei, GLsizei);

    // The host's description of the surface; false when it cannot give one.
    [[nodiscard]] virtual bool describeSurface(SurfaceDescription& description) = 0;
    virtual bool teardownAfterFailedInitialize() { return true; }
    [[nodiscard]] virtual bool attachToView() = 0;
    [[nodiscard]] virtual bool detectCapabilities();
    virtual void detectQuirks() = 0;
    // An entry point by name, or null.
    [[nodiscard]] virtual void* glProcAddress(const char* name) = 0;

    void setOutOfMemory() { outOfMemory_ = true; }
    void clearChangeBits() { changeBits_ = 0; }

private:
    void resolveEntryPoints();
    void probeMultisampleModes();

    bool outOfMemory_ = false;
    SurfaceDescription current_;
    uint32_t changeBits_ = kSurfaceChangeFailed;
    GLCapabilities caps_;
    BlitFunction blit_ = nullptr;
    StorageMultisampleFunction storageMultisample_ = nullptr;
    StorageCoverageFunction storageCoverage_ = nullptr;
    ResolveFunction resolve_ = nullptr;
    DiscardFunction discard_ = nullptr;
};

}  // namespace lumio
