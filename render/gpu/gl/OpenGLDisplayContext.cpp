/*
 * Owns the drawing side of an OpenGL ES 2 window: it picks a surface configuration and antialias
 * level, binds the window's framebuffer or an offscreen one, and puts each frame on screen. Setup
 * runs from the refreshed surface description through chooseConfigs() and selectTargetForLevel()
 * to the platform's storage, and initialize() and resize() both go that way. present() then
 * resolves the offscreen target if there is one, and a subclass draws the underlay and the stage
 * over it before the swap. Framebuffer, viewport and scissor are cached, with dirty_ bits that
 * force a cached value out to GL again. A null platform_ means that no context exists, and the
 * setup and binding methods then fail early.
 */
#include "render/gpu/gl/OpenGLDisplayContext.h"

#include "render/gpu/IGPURenderInterface.h"

#include "render/gpu/BitmapSurface.h"
#include "render/gpu/gl/GLBlitPrograms.h"
#include "render/gpu/gl/GLConfigChoice.h"
#include "render/gpu/gl/GLFramebuffer.h"
#include "render/gpu/gl/GLRenderTextureSurface.h"
#include "render/gpu/gl/GLTelemetrySpan.h"
#include "render/gpu/gl/GLVideoTextureSurface.h"
#include "render/gpu/gl/GPUSharedVideoPlane.h"
#include "render/gpu/gl/Stage3DDisplayPlane.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lumio {

// After a failed platform initialisation the object still exists with platform_ null, and
// initialize() is what reports it. The projection divides by width and height, so it is left alone
// until both are positive.
OpenGLDisplayContext::OpenGLDisplayContext(GLDisplayView& view, std::unique_ptr<GLPlatformContext> platform,
                                           int32_t width, int32_t height)
    : view_(view), platform_(std::move(platform)), width_(width), height_(height) {
    // The platform context initialises with the host's description; a failure leaves none.
    if (platform_ != nullptr && !platform_->initialize(surfaceDescription_)) platform_.reset();
    if (platform_ != nullptr) useOffscreenTarget_ = platform_->wantsOffscreenTarget();
    blitPrograms_ = std::make_unique<GLBlitPrograms>(resources_);
    if (width_ > 0 && height_ > 0) computeProjection();
}

OpenGLDisplayContext::~OpenGLDisplayContext() {
    // The render interface releases its GL objects while the context is still whole.
    gpuRenderer_.reset();
    // These objects hold GL names, which may only be deleted in the context that made them, so
    // they go while it is current and before the storage under it is released.
    if (platform_ != nullptr && makeCurrent()) {
        framebufferPool_.clear();
        offscreenFramebuffer_.reset();
        blitPrograms_.reset();
        platform_->releaseStorage();
    }
    // The plane keeps a link back to this context and outlives it, so it is told even when the
    // context could not be made current.
    if (stage3DPlane_ != nullptr) stage3DPlane_->detachFromDisplayContext();
}

bool OpenGLDisplayContext::makeCurrent() { return platform_ != nullptr && platform_->makeCurrent(); }

// A level outside the array throws from at(); -1 is the answer for a level without a usable
// configuration.
int32_t OpenGLDisplayContext::configIndexForLevel(int32_t level) const {
    return configIndexPerLevel_.at(static_cast<size_t>(level));
}

// The order matters: the antialias level and the surface description are inputs to the
// configuration choice in recreateSurface(), and the target can be bound only once storage exists.
// The level is set without recreating, because the surface is built just below in any case.
bool OpenGLDisplayContext::initialize() {
    if (platform_ == nullptr) return false;
    (void)setAntialiasLevel(view_.antialiasFactor(), false);
    if ((platform_->refreshSurfaceDescription(surfaceDescription_) & kSurfaceChangeFailed) != 0) return false;
    if (!recreateSurface(true, true) || !bindDefaultTarget(true, nullptr, true, false)) return false;
    // With all bits set, the setScissor() call below reaches GL even though the cached state
    // already says the scissor is off.
    dirty_ |= kDirtyAll;
    setScissor(nullptr);
    clearBackground();
    // The storage may have come out at another size than the one asked for; its real size replaces
    // width_ and height_ and gives the projection.
    querySurfaceSize();
    blitPrograms_->reset();
    writeGPUMetrics();
    return resources_.restoreLinks();
}

// Needs the context current, since the strings come from GL. They are all read before the first
// metric is written, and a string GL does not give is written as "unknown".
void OpenGLDisplayContext::writeGPUMetrics() {
    static constexpr std::array<std::pair<const char*, GLenum>, 4> kGpuStrings{{
        {".platform.gpu.vendor", GL_VENDOR},
        {".platform.gpu.renderer", GL_RENDERER},
        {".platform.gpu.version", GL_VERSION},
        {".platform.gpu.shadinglanguageversion", GL_SHADING_LANGUAGE_VERSION},
    }};
    std::array<std::string, 4> values;
    for (size_t at = 0; at < kGpuStrings.size(); ++at) {
        const GLubyte* text = gl().GetString(kGpuStrings[at].second);
        values[at] = text != nullptr ? reinterpret_cast<const char*>(text) : "unknown";
    }
    if (!view_.telemetryActive()) return;
    view_.writeMetric(".platform.gpu.kind", "opengles2");
    for (size_t at = 0; at < kGpuStrings.size(); ++at) {
        // Telemetry can end between two metrics, so it is asked again before each one.
        if (!view_.telemetryActive()) return;
        view_.writeMetric(kGpuStrings[at].first, values[at].c_str());
    }
}

// Refreshes the stored surface description as a side effect. A failed refresh answers false, so no
// rebuild is started from it; otherwise either a changed surface or a stage of another size is
// enough.
bool OpenGLDisplayContext::needsReconfigure(int32_t width, int32_t height) {
    if (platform_ == nullptr) return false;
    const uint32_t bits = platform_->refreshSurfaceDescription(surfaceDescription_);
    if ((bits & kSurfaceChangeFailed) != 0) return false;
    if (bits != 0) return true;
    BitmapSurface* stage = stageSurface();
    return stage == nullptr || stage->width() != width || stage->height() != height;
}

bool OpenGLDisplayContext::recreateSurface(bool chooseConfigsFirst, bool releaseFirst) {
    // Done before the lock below is taken, as releaseResources() opens its own lock scope. It also
    // resets chosenConfigKind_.
    if (releaseFirst) releaseResources();
    DisplayGPULock::Scope scope(lock_, this, GPULockReason::Surface);
    if (platform_ == nullptr) return false;
    if (chooseConfigsFirst && !chooseConfigs()) return false;
    if (!selectTargetForLevel()) return false;
    // The drawable properties set by selectTargetForLevel() must be in place before the storage is
    // made. What the platform then says about retained backing replaces the value taken from the
    // configuration.
    if (platform_->updateStorage()) {
        retainedBacking_ = platform_->retainedBacking();
        return makeCurrent();
    }
    if (platform_->takeOutOfMemoryFlag()) reportOutOfMemory();
    return false;
}

// Fills the tables that selectTargetForLevel() reads: slots 0 to 3 for window levels and slot 4
// for the base of the offscreen target. A window level without a match is no failure here, as the
// selection can step down to a lower one.
bool OpenGLDisplayContext::chooseConfigs() {
    // The configuration list of the surface's kind.
    const int32_t kind = surfaceDescription_.offscreenOnly ? 1 : (surfaceDescription_.hasWindowSurface ? 0 : 2);
    const std::span<const SurfaceConfig> configs = platform_->configurations(kind);
    if (configs.empty()) {
        if (platform_->takeOutOfMemoryFlag()) reportOutOfMemory();
        return false;
    }
    // The best window configuration per level, then the offscreen base (level 2 rules).
    const GLCapabilities& caps = platform_->caps();
    const bool gpuRenders = displayListRenderMode() == DisplayListRenderMode::Gpu;
    auto wishFor = [&](bool offscreenPass) {
        ConfigWish wish{surfaceDescription_.redBits, surfaceDescription_.greenBits, surfaceDescription_.blueBits,
                        surfaceDescription_.alphaBits, 0, 0};
        // The view's own wish for depth and stencil applies to both passes. Without it, a
        // GPU-rendered display list asks for them in the window configuration only, and the
        // offscreen base goes without.
        if (view_.wantsDepthAndStencil()) {
            wish.depthBits = 24;
            wish.stencilBits = 8;
        } else if (gpuRenders && !offscreenPass) {
            wish.depthBits = 8;
            wish.stencilBits = 8;
        }
        return wish;
    };
    configIndexPerLevel_.fill(-1);
    // With a maximum level of 2 this fills slots 0, 1 and 2, and slot 3 keeps its -1. The minimum
    // with 3 keeps the index within the window slots.
    for (int32_t level = 0; level <= std::min(caps.maxAntialiasLevel, 3); ++level) {
        const int32_t index = chooseConfig(configs, level, wishFor(false), caps);
        configIndexPerLevel_[static_cast<size_t>(level)] = index;
        // The configuration is copied, so later target switches read its sample counts and
        // retained flag without asking the platform for the list again.
        if (index >= 0) configCopies_[static_cast<size_t>(level)] = configs[static_cast<size_t>(index)];
    }
    offscreenConfigIndex_ = chooseConfig(configs, 2, wishFor(true), caps);
    if (offscreenConfigIndex_ >= 0) configCopies_[4] = configs[static_cast<size_t>(offscreenConfigIndex_)];
    if (offscreenConfigIndex_ < 0 && useOffscreenTarget_) return false;
    // Set only on success: a negative kind tells selectTargetForLevel() that there is nothing to
    // select from.
    chosenConfigKind_ = kind;
    return true;
}

// Walks down from the wanted level to the first one that can be had. With window indexes {3, -1,
// -1} and level 2 wanted, levels 2 and 1 are passed over and level 0 is set with configuration 3.
bool OpenGLDisplayContext::selectTargetForLevel() {
    if (chosenConfigKind_ < 0) return true;
    const GLCapabilities& caps = platform_->caps();
    for (int32_t level = antialiasLevel_; level >= 0; --level) {
        if (!useOffscreenTarget_) {
            if (configIndexPerLevel_[static_cast<size_t>(level)] >= 0) {
                selectWindowTarget(level);
                return platform_->setDrawableProperties(chosenConfigKind_,
                                                        configIndexPerLevel_[static_cast<size_t>(level)]);
            }
        } else if (caps.levelTables[1][static_cast<size_t>(level)].level == level) {
            return selectOffscreenTarget(level);
        }
    }
    // No level matched: the offscreen path falls back to level 0, and the window path does the
    // same, setting drawable properties only if level 0 has a configuration.
    if (useOffscreenTarget_) return selectOffscreenTarget(0);
    selectWindowTarget(0);
    return configIndexPerLevel_[0] < 0 || platform_->setDrawableProperties(chosenConfigKind_, configIndexPerLevel_[0]);
}

void OpenGLDisplayContext::selectWindowTarget(int32_t level) {
    // The framebuffer object stays for a later switch back; only what it holds is released.
    if (offscreenFramebuffer_ != nullptr) offscreenFramebuffer_->release();
    const SurfaceConfig& config = configCopies_[static_cast<size_t>(level)];
    retainedBacking_ = config.retained;
    // True for coverage samples without colour samples: 4 coverage and 0 colour gives true, while
    // 4 and 4 gives false.
    coverageMode_ = config.coverageSamples >= 2 && config.colourSamples == 0;
    offscreenActive_ = false;
    activeConfigLevel_ = level;
}

bool OpenGLDisplayContext::selectOffscreenTarget(int32_t wanted) {
    if (offscreenFramebuffer_ == nullptr) offscreenFramebuffer_ = std::make_unique<GLFramebuffer>(*this);
    // While samples are held the target runs at level 0, whatever is wanted. antialiasLevel_ keeps
    // the wanted level, so takeContentSamples() can go up to it later.
    const int32_t level = samplesHeld_ ? 0 : wanted;
    retainedBacking_ = configCopies_[4].retained;
    coverageMode_ = platform_->caps().levelTables[1][static_cast<size_t>(level)].coverageSampleFlag;
    offscreenFramebuffer_->setCpuRender(displayListRenderMode() == DisplayListRenderMode::Cpu);
    offscreenFramebuffer_->setLevel(level);
    offscreenFramebuffer_->setDepthStencil(view_.wantsDepthAndStencil());
    offscreenActive_ = true;
    activeConfigLevel_ = level;
    return platform_->setDrawableProperties(chosenConfigKind_, offscreenConfigIndex_);
}

// Factors 0 and 1 give level 0, 2 gives level 1, and 3 or more gives level 2, capped by what the
// platform supports: factor 4 with a maximum of 1 ends at level 1. Without recreate the level is
// only recorded, for the next target selection to use.
bool OpenGLDisplayContext::setAntialiasLevel(int32_t factor, bool recreate) {
    int32_t level = factor < 2 ? 0 : (factor == 2 ? 1 : 2);
    if (platform_ != nullptr) level = std::min(level, platform_->caps().maxAntialiasLevel);
    if (level == antialiasLevel_) return true;
    antialiasLevel_ = level;
    return !recreate || recreateSurface(false, true);
}

// Lets an offscreen target change its sample level without new window storage. When the window
// itself is the target, the new level is only recorded and the call still succeeds.
bool OpenGLDisplayContext::followRenderScale(int32_t factor) {
    const int32_t before = antialiasLevel_;
    if (!setAntialiasLevel(factor, false) || antialiasLevel_ == before || !offscreenActive_) return true;
    DisplayGPULock::Scope scope(lock_, this, GPULockReason::Surface);
    // The switch can change the framebuffer behind the cached state, so the cached bindings are
    // not relied on afterwards.
    dirty_ |= kDirtyAll;
    return selectTargetForLevel();
}

// Ends the hold on samples, once: a second call finds the flag cleared and answers false. True
// means that the target was selected again at the full level; with antialiasing off or the window
// as target there is nothing to raise.
bool OpenGLDisplayContext::takeContentSamples() {
    if (!samplesHeld_) return false;
    samplesHeld_ = false;
    if (!offscreenActive_ || antialiasLevel_ == 0) return false;
    DisplayGPULock::Scope scope(lock_, this, GPULockReason::Surface);
    dirty_ |= kDirtyAll;
    return selectTargetForLevel();
}

// Makes the frame's target current for drawing. The viewportRect argument matters only for the
// window framebuffer; the offscreen one sets its own viewport. Callers pass resize after the size
// or storage changed, so that the offscreen target takes the new size and is tied to the platform
// again.
bool OpenGLDisplayContext::bindDefaultTarget(bool resize, const SRECT* viewportRect, bool setViewportToo,
                                             bool /*discardHint*/) {
    if (platform_ == nullptr) return false;
    if (offscreenActive_) {
        GLFramebuffer& framebuffer = *offscreenFramebuffer_;
        if (resize) {
            framebuffer.setDisplayTargetSize(width_, height_);
            if (useOffscreenTarget_ && !platform_->bindTarget(framebuffer)) return false;
        }
        if (copyBackPending_) {
            // Cleared before the request, so one pending copy back is asked for once and not again
            // at the next bind.
            copyBackPending_ = false;
            framebuffer.requestCopyBack(copyBackRect_);
        }
        return framebuffer.bind(nullptr, setViewportToo);
    }
    bindFramebuffer(platform_->windowFramebuffer());
    if (setViewportToo) setViewport(viewportRect != nullptr ? *viewportRect : SRECT{0, width_, 0, height_}, 1.0f);
    return true;
}

// Created on first use. If there is no factory, or it gives nothing, the result is null and the
// next call tries again.
IGPURenderInterface* OpenGLDisplayContext::gpuRenderer() {
    if (gpuRenderer_ == nullptr && gpuRendererFactory_) gpuRenderer_ = gpuRendererFactory_(*this);
    return gpuRenderer_.get();
}

// Skips the GL call when the name is already bound, unless the dirty bit says that the cached name
// can no longer be relied on.
void OpenGLDisplayContext::bindFramebuffer(GLuint name) {
    if (name != boundFramebuffer_) dirty_ |= kDirtyFramebuffer;
    if ((dirty_ & kDirtyFramebuffer) == 0) return;
    boundFramebuffer_ = name;
    gl().BindFramebuffer(GL_FRAMEBUFFER, name);
    dirty_ &= ~kDirtyFramebuffer;
}

// For a framebuffer whose binding changed behind the cache: the next bindFramebuffer() with the
// same name then goes to GL. Other names need no mark, since a different name is rebound anyway.
void OpenGLDisplayContext::markFramebufferDirty(GLuint name) {
    if (name == boundFramebuffer_) dirty_ |= kDirtyFramebuffer;
}

void OpenGLDisplayContext::setViewport(const SRECT& rect, float scale) {
    // The scale is not part of the GL viewport. It multiplies the scissor box, so this bit stays
    // set until setScissor() has sent a box with the new scale.
    if (scale != viewportScale_) dirty_ |= kDirtyViewportScale;
    if (!(rect == viewport_)) dirty_ |= kDirtyViewportRect;
    viewportScale_ = scale;
    viewport_ = rect;
    gl().Viewport(rect.xmin, rect.ymin, rect.xmax - rect.xmin, rect.ymax - rect.ymin);
    dirty_ &= ~kDirtyViewportRect;
}

// A null rectangle turns clipping off, while an empty one clips everything away. The call is
// dropped when neither the rectangle nor the viewport scale has changed.
void OpenGLDisplayContext::setScissor(const SRECT* rect) {
    const bool enabled = rect != nullptr;
    if (enabled != scissorEnabled_ || (enabled && !(*rect == scissor_))) dirty_ |= kDirtyScissor;
    if ((dirty_ & (kDirtyViewportScale | kDirtyScissor)) == 0) return;
    GLDispatch& api = gl();
    scissorEnabled_ = enabled;
    if (enabled) {
        scissorEmpty_ = rect->xmin == SRECT::kEmpty;
        scissor_ = *rect;
        SRECT scaled = *rect;
        if (!scissorEmpty_ && logicalScaling_ && logicalWidth_ != 0 && logicalHeight_ != 0) {
            // Logical coordinates are stretched to the real target: with a logical width of 400
            // and a real width of 800, edges 10 and 20 become 20 and 40. Edges are rounded rather
            // than widths, so two rectangles that share a logical edge still share it after
            // scaling.
            const double sx = static_cast<double>(width_) / logicalWidth_;
            const double sy = static_cast<double>(height_) / logicalHeight_;
            scaled = SRECT{static_cast<int32_t>(std::lround(rect->xmin * sx)),
                           static_cast<int32_t>(std::lround(rect->xmax * sx)),
                           static_cast<int32_t>(std::lround(rect->ymin * sy)),
                           static_cast<int32_t>(std::lround(rect->ymax * sy))};
        }
        api.Enable(GL_SCISSOR_TEST);
        if (scissorEmpty_) {
            // The test stays enabled with a box of no size, so nothing is drawn; turning the test
            // off would draw everything.
            api.Scissor(0, 0, 0, 0);
        } else {
            // The casts cut towards zero: a scale of 0.5 turns an xmin of 5 into 2. The rows are
            // passed on unflipped, so ymin is GL's lower edge here.
            api.Scissor(static_cast<GLint>(viewportScale_ * static_cast<float>(scaled.xmin)),
                        static_cast<GLint>(viewportScale_ * static_cast<float>(scaled.ymin)),
                        static_cast<GLsizei>(viewportScale_ * static_cast<float>(scaled.xmax - scaled.xmin)),
                        static_cast<GLsizei>(viewportScale_ * static_cast<float>(scaled.ymax - scaled.ymin)));
        }
    } else {
        api.Disable(GL_SCISSOR_TEST);
    }
    dirty_ &= ~(kDirtyViewportScale | kDirtyScissor);
}

// Only stores the values; they count from the next box that setScissor() sends to GL.
void OpenGLDisplayContext::setLogicalTarget(int32_t width, int32_t height, bool scaling) {
    logicalWidth_ = width;
    logicalHeight_ = height;
    logicalScaling_ = scaling;
}

void OpenGLDisplayContext::querySurfaceSize() {
    int32_t w = 0;
    int32_t h = 0;
    if (platform_ == nullptr || !platform_->storageSize(w, h)) return;
    width_ = w;
    height_ = h;
    // A storage size of zero is kept as the size, but the old projection stays, as a new one would
    // divide by zero.
    if (w > 0 && h > 0) computeProjection();
}

// Maps window pixels with y down to GL's -1 to 1 with y up. At a width of 800, x 400 gives 400 *
// 2/800 - 1 = 0, and y 0 gives 1, the top edge. Both sizes must be non-zero.
void OpenGLDisplayContext::computeProjection() {
    projection_ = {2.0f / static_cast<float>(width_), -2.0f / static_cast<float>(height_), -1.0f, 1.0f};
}

// Brings GL back to a known state after another user of the context. The framebuffer binding and
// the viewport are not touched, so present() can call this after it has bound its target.
void OpenGLDisplayContext::resetGLState() {
    GLDispatch& api = gl();
    const bool cpu = displayListRenderMode() == DisplayListRenderMode::Cpu;
    const GLenum units = cpu ? 3 : 16;
    for (GLenum unit = 0; unit < units; ++unit) {
        api.ActiveTexture(GL_TEXTURE0 + unit);
        api.BindTexture(GL_TEXTURE_2D, 0);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, cpu ? GL_NEAREST : GL_LINEAR);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, cpu ? GL_NEAREST : GL_NEAREST_MIPMAP_LINEAR);
    }
    api.UseProgram(0);
    api.Disable(GL_BLEND);
    api.CullFace(GL_BACK);
    api.Disable(GL_CULL_FACE);
    api.DepthFunc(GL_LESS);
    api.DepthMask(GL_FALSE);
    api.Disable(GL_DEPTH_TEST);
    api.StencilMask(0xffffffff);
    api.Disable(GL_STENCIL_TEST);
    api.Disable(GL_SCISSOR_TEST);
    // The loop above left the last unit active; later texture calls expect unit 0.
    api.ActiveTexture(GL_TEXTURE0);
    api.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    api.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    api.BindBuffer(GL_ARRAY_BUFFER, 0);
    GLint attributes = 0;
    api.GetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
    for (GLint at = 0; at < attributes; ++at) api.DisableVertexAttribArray(static_cast<GLuint>(at));
    // Keeps the cache in step with the GL_SCISSOR_TEST disable above.
    scissorEnabled_ = false;
}

// The colour is 0xAARRGGBB: 0x80FF0000 clears to red 1.0 with alpha 128/255, about 0.5. glClear
// obeys the write masks, so the mask of each cleared buffer is opened first. The depth and stencil
// settings made here stay in force after the call.
void OpenGLDisplayContext::clear(uint32_t argb, bool clearDepth, float depth, bool clearStencil, int32_t stencil) {
    GLDispatch& api = gl();
    api.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const auto channel = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xff) / 255.0f; };
    api.ClearColor(channel(16), channel(8), channel(0), channel(24));
    GLbitfield mask = GL_COLOR_BUFFER_BIT;
    if (clearDepth) {
        api.Enable(GL_DEPTH_TEST);
        api.DepthFunc(GL_ALWAYS);
        api.DepthMask(GL_TRUE);
        api.ClearDepthf(depth);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (clearStencil) {
        api.StencilMask(255);
        api.ClearStencil(stencil);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    api.Clear(mask);
}

void OpenGLDisplayContext::clearBackground() {
    GLDispatch& api = gl();
    // The stage colour, or the platform's when the view has no display list.
    const bool transparent = view_.renderMode() == GLDisplayView::kTransparentRenderMode;
    // A transparent view ignores the stage colour and clears to alpha 0; every other view clears
    // to an opaque colour.
    const std::optional<uint32_t> stageColour = view_.backgroundColour();
    const uint32_t rgb = stageColour.has_value() && !transparent ? *stageColour : platform_->defaultBackground();
    api.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (transparent) {
        api.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    } else {
        api.ClearColor(static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
                       static_cast<float>(rgb & 0xff) / 255.0f, 1.0f);
    }
    api.Clear(GL_COLOR_BUFFER_BIT);
    // A Stage3D plane under an unscaled CPU-rendered stage shows through where it lies.
    if (stage3DPlane_ == nullptr || !stage3DPlane_->isActive()) return;
    // The hole is cut only when stage and window pixels match one to one and the frame has a
    // record of changed rectangles.
    if (!(view_.contentRect() == view_.viewRect()) || view_.dirtyRects().empty()) return;
    if (displayListRenderMode() != DisplayListRenderMode::Cpu) return;
    BitmapSurface* stage = stageSurface();
    const int32_t surfaceHeight = stage != nullptr ? stage->height() : height_;
    const SRECT& r = stage3DPlane_->planeRect();
    api.Enable(GL_SCISSOR_TEST);
    api.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    if (r.xmax > r.xmin && r.ymax > r.ymin) {
        // The plane's rectangle counts rows from the top and GL's scissor from the bottom: with a
        // stage height of 600 and a ymax of 200, the box starts at row 400.
        api.Scissor(r.xmin, surfaceHeight - r.ymax, r.xmax - r.xmin, r.ymax - r.ymin);
        api.Clear(GL_COLOR_BUFFER_BIT);
    }
    api.Disable(GL_SCISSOR_TEST);
}

// The lock is held from making the context current through the swap, so no other holder can change
// GL state in the middle of a frame. A failure to bind or resolve leaves the window without a
// swap.
void OpenGLDisplayContext::present() {
    if (!surfaceDescription_.hasWindowSurface) return;
    const GLTelemetrySpan screenSpan(view_, ".rend.screen");
    // The Stage3D plane puts this frame on screen itself, so a swap here would come on top of its
    // own.
    if (stage3DOwnsFrame_) return;
    DisplayGPULock::Scope scope(lock_, this, GPULockReason::Present);
    if (!makeCurrent() || !bindDefaultTarget(false, nullptr, true, false)) return;
    drawnSincePresent_ = false;
    if (offscreenActive_ && !resolveFrame()) return;
    // Only when the last holder was this context, and was presenting too, is the GL state still
    // what the drawing below expects.
    if (scope.previousHolder() != this || scope.previousReason() != GPULockReason::Present) resetGLState();
    drawUnderlay();
    drawStageTexture();
    // Read before the swap, so that an out-of-memory error from this frame's drawing is reported
    // with this frame.
    drainGLErrors();
    const GLTelemetrySpan swapSpan(view_, ".rend.gl.swap");
    (void)platform_->present(0);
}

// All of these must hold for the window's old pixels to stay valid outside the changed rectangles.
// A Stage3D plane or a scaled stage can change pixels that no dirty rectangle covers.
bool OpenGLDisplayContext::presentsDrawnRectanglesOnly() const {
    return offscreenActive_ && retainedBacking_ && displayListRenderMode() == DisplayListRenderMode::Gpu &&
           stage3DPlane_ == nullptr && view_.contentRect() == view_.viewRect();
}

bool OpenGLDisplayContext::targetApartFromWindow() const {
    // A built target with resolve steps renders into buffers of its own; without steps it renders
    // into the window's storage itself.
    return offscreenActive_ && !offscreenFramebuffer_->dirty() && !offscreenFramebuffer_->steps().empty();
}

bool OpenGLDisplayContext::resolveFrame() {
    GLFramebuffer& framebuffer = *offscreenFramebuffer_;
    const std::span<const SRECT> dirty = view_.dirtyRects();
    // A "gpu" frame redraws only its dirty rectangles into the target. A window that keeps its
    // pixels between frames takes just those rectangles, each on its own (what lies between them
    // did not change), and the multisampled colour may go: the next frame redraws all it resolves.
    const bool dirtyOnly = presentsDrawnRectanglesOnly() && !dirty.empty();
    if (!dirtyOnly) {
        // A window that keeps nothing takes the whole picture every frame: the target's colour is
        // that picture, kept for the next frame's rectangles to be drawn into.
        const SRECT whole{0, framebuffer.width(), 0, framebuffer.height()};
        return framebuffer.resolve(std::span<const SRECT>(&whole, 1),
                                   displayListRenderMode() == DisplayListRenderMode::Gpu);
    }
    // The rectangles in GL's rows, bottom up, cut to the target.
    std::vector<SRECT> regions;
    regions.reserve(dirty.size());
    const int32_t h = framebuffer.height();
    for (const SRECT& r : dirty) {
        // Flips the rows: at a height of 600, a rectangle from 10 to 50 becomes 550 to 590. The
        // minimum and maximum cut off what reaches past the target.
        const SRECT region{std::max(r.xmin, 0), std::min(r.xmax, framebuffer.width()), std::max(h - r.ymax, 0),
                           std::min(h - r.ymin, h)};
        if (region.xmin < region.xmax && region.ymin < region.ymax) regions.push_back(region);
    }
    // If every rectangle fell outside the target there is nothing to resolve, which counts as
    // success, and the frame goes on to the swap.
    return regions.empty() || framebuffer.resolve(regions, false);
}

// GL can hold several error flags and gives one per call, so the loop runs until none is left. The
// last one read is returned.
GLenum OpenGLDisplayContext::drainGLErrors() {
    GLDispatch& api = gl();
    GLenum last = GL_NO_ERROR;
    for (GLenum error = api.GetError(); error != GL_NO_ERROR; error = api.GetError()) {
        if (error == GL_OUT_OF_MEMORY) reportOutOfMemory();
        last = error;
    }
    return last;
}

void OpenGLDisplayContext::reportOutOfMemory() {
    // One failure often brings more, from the platform and from GL; once the flag is set, the view
    // is not told again.
    if (outOfMemoryReported_) return;
    outOfMemoryReported_ = true;
    view_.reportGPUOutOfMemory();
}

// Follows a change of the surface, then of the size, and OpenGLDirectDisplayContext::reconfigure()
// relies on it before it replaces its stage texture. A width or height that is not positive keeps
// the current size, and the background is still cleared.
bool OpenGLDisplayContext::resize(int32_t width, int32_t height) {
    if (platform_ == nullptr) return false;
    const uint32_t bits = platform_->refreshSurfaceDescription(surfaceDescription_);
    if ((bits & kSurfaceChangeFailed) != 0) return false;
    if (bits != 0) {
        // A size change alone needs only new storage. A format change also chooses configurations
        // again, and any other change releases the GL resources first as well.
        if (!recreateSurface((bits & ~kSurfaceChangeSize) != 0, (bits & ~(kSurfaceChangeSize | kSurfaceChangeFormat)) != 0)) {
            return false;
        }
        const bool sizeOrFormatOnly = bits == kSurfaceChangeFormat || bits == kSurfaceChangeSize ||
                                      bits == (kSurfaceChangeFormat | kSurfaceChangeSize);
        // Exactly the case in which recreateSurface() released the resources, so the links are
        // restored and the view is told to rebuild its own.
        if (!sizeOrFormatOnly) {
            (void)resources_.restoreLinks();
            view_.gpuResourcesRestored();
        }
    }
    if (width > 0 && height > 0) {
        width_ = width;
        height_ = height;
        if (!bindDefaultTarget(true, nullptr, true, false)) return false;
        dirty_ |= kDirtyAll;
        setScissor(nullptr);
    }
    clearBackground();
    // Runs last, so that the storage's real size wins over the one asked for.
    querySurfaceSize();
    return true;
}

void OpenGLDisplayContext::releaseResources() {
    // A context that cannot be made current is not called: the names of its objects are
    // forgotten, so that none is deleted in, or bound to, whatever context is current now or later.
    {
        // The inner block ends this lock scope before the plane below disposes of its context.
        DisplayGPULock::Scope scope(lock_, this, GPULockReason::Surface);
        if (makeCurrent()) {
            blitPrograms_->releaseGL();
        } else {
            blitPrograms_->forget();
        }
    }
    if (stage3DPlane_ != nullptr) stage3DPlane_->disposeContext();
    stage3DOwnsFrame_ = false;
    // Asked anew, because the plane's disposal lies between and the earlier answer may no longer
    // hold.
    if (makeCurrent()) {
        resources_.releaseLinks();
    } else {
        resources_.forgetLinks();
    }
    // The configurations belong to the released storage; a negative kind keeps
    // selectTargetForLevel() from using their indexes until chooseConfigs() has run again.
    chosenConfigKind_ = -1;
    if (platform_ != nullptr) platform_->releaseStorage();
}

// GL names are released while the old context is still there, since they mean nothing in the new
// one. If replaceContext or initialize() fails, the resources stay released and the view is not
// told of a restore.
bool OpenGLDisplayContext::loseAndRestoreContext(const std::function<bool()>& replaceContext) {
    releaseResources();
    if (!replaceContext()) return false;
    dirty_ |= kDirtyAll;
    // A new context starts with framebuffer 0 bound, so the old name must not pass for the current
    // binding.
    boundFramebuffer_ = 0;
    if (!initialize()) return false;
    view_.gpuResourcesRestored();
    return true;
}

std::unique_ptr<BitmapSurface> OpenGLDisplayContext::captureStage(const SRECT& rect) {
    BitmapSurface* stage = stageSurface();
    if (stage == nullptr) return nullptr;
    // Pixels of a render texture live on the GPU and have to be read back into memory; other
    // stages skip this step.
    auto* renderTexture = dynamic_cast<GLRenderTextureSurface*>(stage);
    if (renderTexture != nullptr && stage->lock()) {
        auto copy = MemoryBitmapSurface::create(stage->width(), stage->height(),
                                                static_cast<uint32_t>(SurfaceFormat::Argb32));
        const bool read = copy != nullptr && copy->lock() &&
                          renderTexture->readPixels(copy->lockedBits(), copy->rowBytes(), 0, 0, stage->width(),
                                                    stage->height());
        // The lock count shows whether the copy was locked at all, as creating or locking it may
        // have failed before the read.
        if (copy != nullptr && copy->lockCount() > 0) copy->unlock();
        stage->unlock(kUnlockReadOnly);
        if (read) return copy;
    }
    // Also reached when the stage could not be locked or its pixels could not be read.
    return std::make_unique<BitmapSubSurface>(*stage, &rect);
}

// Replaces the text with a list such as "OpenGLES2,renderer,version". If the context cannot be
// made current, the text keeps only the first item and the result is false.
bool OpenGLDisplayContext::appendCapabilityString(std::string& text) {
    text = "OpenGLES2,";
    DisplayGPULock::Scope scope(lock_, this, GPULockReason::Capabilities);
    if (!makeCurrent()) return false;
    const GLubyte* renderer = gl().GetString(GL_RENDERER);
    const GLubyte* version = gl().GetString(GL_VERSION);
    text += renderer != nullptr ? reinterpret_cast<const char*>(renderer) : "";
    text += ",";
    text += version != nullptr ? reinterpret_cast<const char*>(version) : "";
    return true;
}

std::unique_ptr<GLFramebuffer> OpenGLDisplayContext::acquireFramebuffer(bool cpuRender, int32_t width,
                                                                        int32_t height) {
    // The pooled set that wastes least, among those built for the same path.
    size_t best = framebufferPool_.size();
    int64_t bestScore = 0xfffffff;
    for (size_t at = 0; at < framebufferPool_.size(); ++at) {
        const GLFramebuffer& candidate = *framebufferPool_[at];
        if (candidate.builtCpuRender() != cpuRender) continue;
        // On the CPU path the first match will do, without comparing sizes.
        if (cpuRender) {
            best = at;
            break;
        }
        const int64_t bw = candidate.builtWidth();
        const int64_t bh = candidate.builtHeight();
        // The score is the area beyond the request plus twice the area the built set lacks. For a
        // request of 100 by 100, a set of that size scores 30000 - 10000 - 20000 = 0; one of 200
        // by 100 scores 10000, and so does one of 50 by 100, which lacks half as much as the other
        // has to spare.
        const int64_t score = ((3 * std::max<int64_t>(bw, width) * std::max<int64_t>(bh, height)) & 0x7fffffff) -
                              int64_t{width} * height - 2 * bw * bh;
        if (score < bestScore) {
            bestScore = score;
            best = at;
        }
    }
    std::unique_ptr<GLFramebuffer> framebuffer;
    if (best < framebufferPool_.size()) {
        framebuffer = std::move(framebufferPool_[best]);
        // The last entry fills the gap, so removal shifts nothing; the pool's order carries no
        // meaning.
        framebufferPool_[best] = std::move(framebufferPool_.back());
        framebufferPool_.pop_back();
    } else {
        framebuffer = std::make_unique<GLFramebuffer>(*this);
    }
    // A pooled set still has the settings of its last use, so all four are set again for pooled
    // and new sets alike.
    framebuffer->setOffscreenSize(width, height);
    framebuffer->setCpuRender(cpuRender);
    framebuffer->setLevel(antialiasLevel_);
    framebuffer->setDepthStencil(view_.wantsDepthAndStencil());
    return framebuffer;
}

// The caller gives up ownership, and the set waits in the pool for a later acquireFramebuffer().
void OpenGLDisplayContext::returnFramebuffer(std::unique_ptr<GLFramebuffer> framebuffer) {
    if (framebuffer != nullptr) framebufferPool_.push_back(std::move(framebuffer));
}

std::unique_ptr<GLVideoTextureSurface> OpenGLDisplayContext::createVideoSurface(int32_t width, int32_t height,
                                                                                uint32_t flags) {
    auto surface = std::make_unique<GLVideoTextureSurface>(*this, width, height, flags);
    // The surface makes its GL objects in create(), which needs the context current. On failure
    // the caller gets null and the half-made surface is destroyed.
    if (!makeCurrent() || !surface->create()) return nullptr;
    return surface;
}

std::unique_ptr<GPUSharedVideoPlane> OpenGLDisplayContext::createVideoPlane() {
    return std::make_unique<GPUSharedVideoPlane>(*this);
}

// The planes are not owned. Counting the old plane out and the new one in keeps videoPlaneCount_
// right for replacing, clearing and setting a slot; an index out of range throws from at().
void OpenGLDisplayContext::setVideoPlane(IVideoPlane* plane, size_t index) {
    IVideoPlane*& slot = videoPlanes_.at(index);
    if (slot != nullptr) --videoPlaneCount_;
    slot = plane;
    if (plane != nullptr) ++videoPlaneCount_;
}

// Clears every slot that holds the plane, so one set at two indexes leaves no pointer behind.
void OpenGLDisplayContext::detachVideoPlane(const IVideoPlane* plane) {
    for (size_t index = 0; index < videoPlanes_.size(); ++index) {
        if (videoPlanes_[index] == plane) setVideoPlane(nullptr, index);
    }
}

void OpenGLDisplayContext::attachStage3DPlane(Stage3DDisplayPlane* plane) { stage3DPlane_ = plane; }

void OpenGLDisplayContext::detachStage3DPlane(Stage3DDisplayPlane* plane) {
    // A plane that has already been replaced must not detach its successor.
    if (stage3DPlane_ == plane) stage3DPlane_ = nullptr;
}

Stage3DDisplayPlane* OpenGLDisplayContext::stage3DPlane(bool exclude) const {
    return exclude ? nullptr : stage3DPlane_;
}

// A Stage3D plane that puts the frame on screen itself is left out, as present() then draws
// nothing.
int32_t OpenGLDisplayContext::attachedPlaneCount() const {
    return videoPlaneCount_ + (stage3DPlane_ != nullptr && !stage3DOwnsFrame_ ? 1 : 0);
}

bool OpenGLDisplayContext::drawPlanes() {
    bool drew = false;
    // By index: each video plane goes over those of lower indexes.
    for (IVideoPlane* plane : videoPlanes_) {
        // drawFrame() stands before the ||, so each plane is drawn even when an earlier one has
        // drawn; the other way round, the first success would skip the rest.
        if (plane != nullptr) drew = plane->drawFrame(*blitPrograms_, projection_) || drew;
    }
    if (stage3DPlane_ != nullptr && stage3DPlane_->isActive()) {
        // A plane that presents directly counts as drawn without a drawFrame() call. The result
        // tells the subclass whether its stage has to be blended over something.
        drew = stage3DPlane_->presentsDirectly() || stage3DPlane_->drawFrame(*blitPrograms_, projection_) || drew;
    }
    return drew;
}

}  // namespace lumio
