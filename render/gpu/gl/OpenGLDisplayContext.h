#pragma once

#include "base/geom/SRECT.h"
#include "render/gpu/gl/DisplayGPULock.h"
#include "render/gpu/gl/GLDisplayView.h"
#include "render/gpu/gl/GLPlatformContext.h"
#include "render/gpu/gl/GPUResource.h"
#include "render/gpu/gl/VideoPlaneSlots.h"
#include "render/window/WindowView.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lumio {

class BitmapSurface;
class GLBlitPrograms;
class IGPURenderInterface;
class GLFramebuffer;
class GLVideoTextureSurface;
class GPUSharedVideoPlane;
class IVideoPlane;
class Stage3DDisplayPlane;

// The projection from surface pixels (y down) to clip space: scale x, scale y, offset x, offset y.
using GLProjection = std::array<float, 4>;

// The OpenGL ES device behind one drawable view: its platform GL context, the default render target
// (the window's storage, or an offscreen multisampled or supersampled framebuffer resolving into
// it), the cached GL state, the registry of GL resources released on context loss and restored
// after, and the present that ends every frame. The "gpu" and "direct" kinds derive from it. To the
// stage window it is the view's display context: the window paints into its stage surface.
class OpenGLDisplayContext : public DisplayContext {
public:
    // How the display list reaches the screen.
    enum class DisplayListRenderMode : int32_t { Cpu = 1, Gpu = 2 };
    // Dirty bits of the cached GL state.
    static constexpr uint32_t kDirtyFramebuffer = 1;
    static constexpr uint32_t kDirtyViewportScale = 2;
    static constexpr uint32_t kDirtyViewportRect = 4;
    static constexpr uint32_t kDirtyScissor = 8;
    static constexpr uint32_t kDirtyAll = 0xf;

    OpenGLDisplayContext(GLDisplayView& view, std::unique_ptr<GLPlatformContext> platform, int32_t width,
                         int32_t height);
    ~OpenGLDisplayContext() override;
    OpenGLDisplayContext(const OpenGLDisplayContext&) = delete;
    OpenGLDisplayContext& operator=(const OpenGLDisplayContext&) = delete;

    // Chooses the configuration, binds the default target, clears and restores every resource.
    [[nodiscard]] virtual bool initialize();
    [[nodiscard]] virtual DisplayListRenderMode displayListRenderMode() const = 0;
    [[nodiscard]] virtual BitmapSurface* stageSurface() = 0;
    [[nodiscard]] BitmapSurface* windowSurface() override { return stageSurface(); }
    // Whether the surface changed so that `reconfigure` must run.
    [[nodiscard]] bool needsReconfigure(int32_t width, int32_t height);
    [[nodiscard]] virtual bool reconfigure(int32_t width, int32_t height) = 0;
    // Ends the frame: resolves the default target, draws the underlay and stage, and presents.
    void present();
    // Every resource releases its GL objects (CPU state stays); the kind adds its own.
    virtual void releaseResources();
    // Test hook and context-loss path: releases everything, lets the host replace its GL context,
    // and initialises again so that every resource restores (the view hears of it).
    [[nodiscard]] bool loseAndRestoreContext(const std::function<bool()>& replaceContext);

    [[nodiscard]] bool makeCurrent();
    [[nodiscard]] GLPlatformContext* platformContext() const { return platform_.get(); }
    [[nodiscard]] GLDisplayView& view() const { return view_; }
    [[nodiscard]] GPUResourceOwner& resources() { return resources_; }
    [[nodiscard]] GLBlitPrograms& blitPrograms() { return *blitPrograms_; }
    [[nodiscard]] DisplayGPULock& lock() { return lock_; }
    [[nodiscard]] const GLProjection& projection() const { return projection_; }
    [[nodiscard]] int32_t width() const { return width_; }
    [[nodiscard]] int32_t height() const { return height_; }
    [[nodiscard]] int32_t antialiasLevel() const { return antialiasLevel_; }
    [[nodiscard]] bool offscreenActive() const { return offscreenActive_; }
    [[nodiscard]] GLFramebuffer* offscreenFramebuffer() const { return offscreenFramebuffer_.get(); }
    [[nodiscard]] bool retainedBacking() const { return retainedBacking_; }
    [[nodiscard]] int32_t configIndexForLevel(int32_t level) const;
    [[nodiscard]] int32_t offscreenConfigIndex() const { return offscreenConfigIndex_; }

    [[nodiscard]] bool setAntialiasLevel(int32_t factor, bool recreate);
    // The renderer's scale changed to `factor`: the level follows it, and an offscreen default target
    // takes the new level in place (rebuilt at its next bind). A window target keeps the level it was
    // made with until the surface is made again, which would release the renderer drawing now.
    [[nodiscard]] bool followRenderScale(int32_t factor);
    // An offscreen default target stays single-sampled while the frames draw nothing (background
    // alone has no edges to smooth): its multisampled storage and resolve are made for the first
    // frame that shows content, which calls this before it draws. True when the target changed then
    // (the old storage's pixels went with it: that frame is drawn whole).
    [[nodiscard]] bool takeContentSamples();
    [[nodiscard]] bool samplesHeld() const { return samplesHeld_; }
    // Whether present brings only the rectangles drawn since the last one from the offscreen target
    // into the window: a "gpu" frame into a window that keeps its pixels, shown unscaled and without a
    // Stage3D plane.
    [[nodiscard]] bool presentsDrawnRectanglesOnly() const;
    // Whether the default target is the offscreen target's own buffers, resolved into the window at
    // present, rather than the window's storage; false while the target waits to be built.
    [[nodiscard]] bool targetApartFromWindow() const;
    // Marks that the frame drew into the default target (a drawing of the display list, kept rows
    // of a rasterised frame).
    void noteDrawingOfFrame() { drawnSincePresent_ = true; }
    // Whether this is the first drawing into the default target since the last present; marks it.
    [[nodiscard]] bool takeFirstDrawingOfFrame() {
        const bool first = !drawnSincePresent_;
        noteDrawingOfFrame();
        return first;
    }
    [[nodiscard]] bool bindDefaultTarget(bool resize, const SRECT* viewportRect, bool setViewport, bool discardHint);
    void bindFramebuffer(GLuint name);
    void forceFramebufferRebind() { dirty_ |= kDirtyFramebuffer; }
    void markFramebufferDirty(GLuint name);
    void setViewport(const SRECT& rect, float scale);
    void setScissor(const SRECT* rect);
    // The scissor set last (GL rows), null while off.
    [[nodiscard]] const SRECT* scissor() const { return scissorEnabled_ ? &scissor_ : nullptr; }
    void setLogicalTarget(int32_t width, int32_t height, bool scaling);
    void markAllDirty() { dirty_ |= kDirtyAll; }
    void querySurfaceSize();
    void resetGLState();
    void clear(uint32_t argb, bool clearDepth, float depth, bool clearStencil, int32_t stencil);
    void clearBackground();
    // Reads GL errors until none is left; reports the first out-of-memory once. The last error read.
    GLenum drainGLErrors();
    // A copy of the stage surface: read back whole from a render-target texture, else a window onto
    // the rectangle of the stage surface.
    [[nodiscard]] std::unique_ptr<BitmapSurface> captureStage(const SRECT& rect);
    // "OpenGLES2," then the renderer and version strings when the context can be made current.
    [[nodiscard]] bool appendCapabilityString(std::string& text);

    // Render-to-texture framebuffers kept between uses.
    [[nodiscard]] std::unique_ptr<GLFramebuffer> acquireFramebuffer(bool cpuRender, int32_t width, int32_t height);
    void returnFramebuffer(std::unique_ptr<GLFramebuffer> framebuffer);
    [[nodiscard]] size_t pooledFramebuffers() const { return framebufferPool_.size(); }

    // A video surface of the frame size with its textures made (flags: GLVideoTextureSurface's
    // creation flags); null when the planes or textures cannot be had.
    [[nodiscard]] std::unique_ptr<GLVideoTextureSurface> createVideoSurface(int32_t width, int32_t height,
                                                                            uint32_t flags);
    // A video plane whose frames another thread writes.
    [[nodiscard]] std::unique_ptr<GPUSharedVideoPlane> createVideoPlane();

    // Planes drawn under the stage, one of kVideoPlaneSlots per index, composited in index order (a
    // higher index over a lower one).
    void setVideoPlane(IVideoPlane* plane, size_t index);
    // Empties every slot that holds the plane (a plane going away calls it).
    void detachVideoPlane(const IVideoPlane* plane);
    // How many slots hold a plane.
    [[nodiscard]] int32_t videoPlaneCount() const { return videoPlaneCount_; }
    void attachStage3DPlane(Stage3DDisplayPlane* plane);
    void detachStage3DPlane(Stage3DDisplayPlane* plane);
    [[nodiscard]] Stage3DDisplayPlane* stage3DPlane(bool exclude = false) const;
    [[nodiscard]] int32_t attachedPlaneCount() const;
    [[nodiscard]] bool drawPlanes();
    [[nodiscard]] bool stage3DOwnsFrame() const { return stage3DOwnsFrame_; }
    void setStage3DOwnsFrame(bool owns) { stage3DOwnsFrame_ = owns; }
    void setStage3DAntialias(bool antialias) { stage3DAntialias_ = antialias; }

    // The render interface that draws the display list on the GPU, made on first use by the factory
    // the layer above installs; null without one. It lives as long as the context: its GPU objects
    // go with the kind's GPU resources and come back on demand.
    using GpuRendererFactory = std::function<std::unique_ptr<IGPURenderInterface>(OpenGLDisplayContext&)>;
    void setGpuRendererFactory(GpuRendererFactory factory) { gpuRendererFactory_ = std::move(factory); }
    [[nodiscard]] IGPURenderInterface* gpuRenderer();
    [[nodiscard]] bool hasGpuRenderer() const { return gpuRenderer_ != nullptr; }

    // The shared copy texture grown to at least width x height; 0 for a kind without one.
    [[nodiscard]] virtual GLuint scratchTextureFor(int32_t /*width*/, int32_t /*height*/) { return 0; }

    // Draws the attached planes into the frame the GPU render interface has begun, under what the
    // display list draws next; false when nothing was drawn (the kinds without one draw none).
    virtual bool compositePlanes() { return false; }
    // Whether the window would show the Stage3D plane and nothing else: no video plane under it and no
    // stage drawn over it (a kind that cannot tell says no).
    [[nodiscard]] virtual bool showsPlaneAlone() { return false; }
    virtual void drawUnderlay() {}
    virtual void drawStageTexture() {}

protected:
    // Recreates the surface: chooses configurations when asked and selects the default target.
    [[nodiscard]] bool recreateSurface(bool chooseConfigs, bool releaseFirst);
    // The common part of reconfigure.
    [[nodiscard]] bool resize(int32_t width, int32_t height);

private:
    [[nodiscard]] bool chooseConfigs();
    // Resolves the frame drawn into the offscreen target into the window.
    [[nodiscard]] bool resolveFrame();
    [[nodiscard]] bool selectTargetForLevel();
    void selectWindowTarget(int32_t level);
    [[nodiscard]] bool selectOffscreenTarget(int32_t level);
    void computeProjection();
    void reportOutOfMemory();
    void writeGPUMetrics();

    GLDisplayView& view_;
    GPUResourceOwner resources_;
    DisplayGPULock lock_;
    std::unique_ptr<GLPlatformContext> platform_;
    SurfaceDescription surfaceDescription_;
    bool useOffscreenTarget_ = false;
    bool offscreenActive_ = false;
    int32_t chosenConfigKind_ = -1;
    std::array<int32_t, 4> configIndexPerLevel_{-1, -1, -1, -1};
    int32_t offscreenConfigIndex_ = -1;
    std::array<SurfaceConfig, 5> configCopies_{};
    std::unique_ptr<GLFramebuffer> offscreenFramebuffer_;
    int32_t antialiasLevel_ = 0;
    int32_t activeConfigLevel_ = 0;
    // No frame has shown content yet: an offscreen target is built at level 0 whatever the level.
    bool samplesHeld_ = true;
    bool drawnSincePresent_ = false;
    bool retainedBacking_ = false;
    bool coverageMode_ = false;
    GLProjection projection_{};
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t logicalWidth_ = 0;
    int32_t logicalHeight_ = 0;
    bool logicalScaling_ = false;
    bool copyBackPending_ = false;
    SRECT copyBackRect_;
    uint32_t dirty_ = kDirtyAll;
    GLuint boundFramebuffer_ = 0;
    float viewportScale_ = 1.0f;
    SRECT viewport_{0, 0, 0, 0};
    SRECT scissor_{0, 0, 0, 0};
    bool scissorEnabled_ = false;
    bool scissorEmpty_ = false;
    std::vector<std::unique_ptr<GLFramebuffer>> framebufferPool_;
    std::array<IVideoPlane*, kVideoPlaneSlots> videoPlanes_{};
    int32_t videoPlaneCount_ = 0;
    Stage3DDisplayPlane* stage3DPlane_ = nullptr;
    std::unique_ptr<GLBlitPrograms> blitPrograms_;
    bool stage3DOwnsFrame_ = false;
    bool stage3DAntialias_ = false;
    bool outOfMemoryReported_ = false;
    GpuRendererFactory gpuRendererFactory_;
    std::unique_ptr<IGPURenderInterface> gpuRenderer_;
};

}  // namespace lumio
