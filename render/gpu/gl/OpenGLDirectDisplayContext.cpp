#include "render/gpu/gl/OpenGLDirectDisplayContext.h"

#include <algorithm>

namespace lumio {

namespace {

bool directRectNonEmpty(const SRECT& r) { return !r.isEmpty() && r.xmin < r.xmax && r.ymin < r.ymax; }

SRECT directIntersect(const SRECT& a, const SRECT& b) {
    SRECT r{std::max(a.xmin, b.xmin), std::min(a.xmax, b.xmax), std::max(a.ymin, b.ymin), std::min(a.ymax, b.ymax)};
    if (r.xmin >= r.xmax || r.ymin >= r.ymax) r.setEmpty();
    return r;
}

}  // namespace

OpenGLDirectDisplayContext::OpenGLDirectDisplayContext(GLDisplayView& view, std::unique_ptr<GLPlatformContext> platform,
                                                       int32_t width, int32_t height)
    : OpenGLDisplayContext(view, std::move(platform), width, height),
      stageTexture_(std::make_unique<GLWritableTextureSurface>(*this, width, height, kStageTextureFlags)) {}

OpenGLDirectDisplayContext::~OpenGLDirectDisplayContext() {
    (void)makeCurrent();
    stageTexture_.reset();
}

bool OpenGLDirectDisplayContext::initialize() {
    return OpenGLDisplayContext::initialize() && stageTexture_->create();
}

bool OpenGLDirectDisplayContext::reconfigure(int32_t width, int32_t height) {
    if (!resize(width, height)) return false;
    if (stageTexture_->width() == width && stageTexture_->height() == height && !surfacesStale_) return true;
    const int32_t flags = stageTexture_->flags() | kSurfaceFlagContextWrapped;
    stageTexture_.reset();
    stageTexture_ = std::make_unique<GLWritableTextureSurface>(*this, width, height, flags);
    surfacesStale_ = false;
    return stageTexture_->create();
}

void OpenGLDirectDisplayContext::releaseResources() {
    view().gpuResourcesGoingAway();
    if (stageTexture_ != nullptr) stageTexture_->destroy();
    OpenGLDisplayContext::releaseResources();
}

std::unique_ptr<BitmapSurface> OpenGLDirectDisplayContext::createSurface(int32_t width, int32_t height,
                                                                         uint32_t format, int32_t flags) {
    // A CPU surface needs no GL call, so the factory runs on any thread without taking the context: a
    // thread that took it and kept it would leave the player's thread unable to make it current.
    if ((flags & kGLSurfaceFlagVideo) != 0 || (flags & kSurfaceFlagCpuMemory) == 0) return nullptr;
    return MemoryBitmapSurface::create(width, height, format);
}

bool OpenGLDirectDisplayContext::redrawsOnlyDirtyRects() {
    return retainedBacking() && videoPlaneCount() == 0 && stage3DPlane() == nullptr && !view().dirtyRects().empty() &&
           view().contentRect() == view().viewRect();
}

void OpenGLDirectDisplayContext::drawUnderlay() {
    setViewport(SRECT{0, width(), 0, height()}, 1.0f);
    planesDrawn_ = false;
    // The window kept its last frame and the changed rectangles are drawn without blending, which
    // replaces their pixels: nothing needs clearing.
    if (redrawsOnlyDirtyRects()) return;
    clearBackground();
    // A Stage3D plane lies under the stage even while it presents the frame itself.
    if (videoPlaneCount() > 0 || stage3DPlane() != nullptr) planesDrawn_ = drawPlanes();
}

void OpenGLDirectDisplayContext::drawStageTexture() {
    // Blended over the planes, a stage texture of transparent black alone changes no pixel.
    if (planesDrawn_ && stageTexture_->holdsNothing()) return;
    const SRECT content = view().contentRect();
    const SRECT shown = view().viewRect();
    setViewport(SRECT{0, width(), 0, height()}, 1.0f);
    // Nothing changed inside the content: the window keeps what it shows.
    const std::span<const SRECT> dirty = view().dirtyRects();
    if (!dirty.empty()) {
        const bool anyInside = std::any_of(dirty.begin(), dirty.end(), [&](const SRECT& r) {
            return directRectNonEmpty(r) && directRectNonEmpty(directIntersect(r, content));
        });
        if (!anyInside) return;
    }
    const GLProjection projection{2.0f / static_cast<float>(width()), -2.0f / static_cast<float>(height()), -1.0f,
                                  1.0f};
    // Scaled or letterboxed, no record of changes, or a window that keeps nothing between frames:
    // the whole content once.
    if (!redrawsOnlyDirtyRects()) {
        drawStageRect(planesDrawn_, projection, content, shown);
        return;
    }
    for (const SRECT& r : dirty) {
        if (!directRectNonEmpty(r)) continue;
        const SRECT part = directIntersect(r, content);
        if (directRectNonEmpty(part)) drawStageRect(planesDrawn_, projection, part, part);
    }
}

void OpenGLDirectDisplayContext::drawStageRect(bool blend, const GLProjection& projection, const SRECT& source,
                                               const SRECT& destination) {
    GLWritableTextureSurface& stage = *stageTexture_;
    if (!stage.bindTexture(0, 0)) return;
    // BGRA pixels in an RGBA texture are swapped back by the program.
    const bool swap = stage.textureFormat() != kGLBgraExt &&
                      (stage.format() == static_cast<uint32_t>(SurfaceFormat::Xrgb32) ||
                       stage.format() == static_cast<uint32_t>(SurfaceFormat::Argb32));
    const float tw = static_cast<float>(stage.textureWidth());
    const float th = static_cast<float>(stage.textureHeight());
    const auto x = [](int32_t v) { return static_cast<float>(v); };
    const BlitQuad quad{{{x(destination.xmin), x(destination.ymin), x(source.xmin) / tw, x(source.ymin) / th},
                         {x(destination.xmax), x(destination.ymin), x(source.xmax) / tw, x(source.ymin) / th},
                         {x(destination.xmin), x(destination.ymax), x(source.xmin) / tw, x(source.ymax) / th},
                         {x(destination.xmax), x(destination.ymax), x(source.xmax) / tw, x(source.ymax) / th}}};
    blitPrograms().drawQuad(swap ? BlitKind::SwapRedBlue : BlitKind::Copy, projection, quad, nullptr, blend ? 1 : 0,
                            0.0f);
}

}  // namespace lumio
