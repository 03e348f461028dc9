#include "render/gpu/gl/GpuWindowRenderer.h"

#include "render/gpu/BitmapSurface.h"
#include "render/gpu/gl/GLPlatformContext.h"
#include "render/gpu/gl/GLRenderTextureSurface.h"
#include "render/gpu/gl/OpenGLDisplayContext.h"

namespace lumio {

int32_t GLScreenTarget::width() const { return device_.width(); }
int32_t GLScreenTarget::height() const { return device_.height(); }

bool GLScreenTarget::begin(bool /*keep*/) { return device_.bindDefaultTarget(false, nullptr, true, false); }

void GpuWindowRenderer::beginGpuWork() {
    if (IGPURenderInterface* renderer = device_.gpuRenderer()) renderer->makeCurrent();
}

bool GpuWindowRenderer::beginDrawing(BitmapSurface& surface, const SRECT* rects, int32_t count, uint32_t background,
                                     int32_t factor) {
    IGPURenderInterface* renderer = device_.gpuRenderer();
    if (renderer == nullptr || drawing_ != nullptr || rects == nullptr || count <= 0) return false;
    if (factor >= 1 && renderer->renderScale() != factor) renderer->setRenderScale(factor);
    // Where present takes only the drawn rectangles from a target of its own into the window, the
    // target's other pixels are never shown before they are drawn again: the frame's first drawing
    // clears the whole target, which costs the device less than clearing the rectangles. A later
    // drawing of the same frame clears its own rectangles only, keeping what the first drew.
    const SRECT whole{0, screen_.width(), 0, screen_.height()};
    const bool clearsWhole = device_.takeFirstDrawingOfFrame() && device_.presentsDrawnRectanglesOnly() &&
                             device_.targetApartFromWindow();
    if (!renderer->beginTargetClear(screen_, clearsWhole ? &whole : rects, clearsWhole ? 1 : count, background)) {
        return false;
    }
    drawing_ = renderer;
    rasterised_ = surface.lockCount() > 0;
    rects_.assign(rects, rects + count);
    // Video and Stage3D planes lie under the display list.
    (void)device_.compositePlanes();
    return true;
}

void GpuWindowRenderer::endDrawing(BitmapSurface& surface) {
    if (drawing_ == nullptr) return;
    drawing_->endTarget();
    drawing_ = nullptr;
    // A rasterised frame's pixels were kept when the stage surface was unlocked: they go onto the
    // cleared rectangles of the screen.
    if (auto* stage = dynamic_cast<GLRenderTextureSurface*>(&surface); rasterised_ && stage != nullptr) {
        stage->drawKeptRowsIn(rects_);
    }
}

IGPURenderInterface* GpuWindowRenderer::displayListRenderer() { return device_.gpuRenderer(); }

void GpuWindowRenderer::endGlyphFrame() {
    if (IGPURenderInterface* renderer = device_.gpuRenderer()) renderer->endGlyphFrame();
}

bool GpuWindowRenderer::holdsSamples() const { return device_.samplesHeld(); }

bool GpuWindowRenderer::takeContentSamples(bool treeShowsContent) {
    // Planes are composited under the tree: scaled, their edges want the samples too.
    const bool planes = device_.attachedPlaneCount() > 0;
    if (!treeShowsContent && !planes) return false;
    if (shadesEdges() && !planes && !wantsContentSamples()) return false;
    return device_.takeContentSamples();
}

bool GpuWindowRenderer::wantsContentSamples() {
    IGPURenderInterface* renderer = device_.gpuRenderer();
    return shadesEdges() && renderer != nullptr && renderer->drewUnshadedEdges();
}

bool GpuWindowRenderer::shadesEdges() const {
    const GLPlatformContext* platform = device_.platformContext();
    return platform != nullptr && platform->caps().shadedEdgeCoverage;
}

bool GpuWindowRenderer::applyFilters(const std::vector<const BitmapFilter*>& filters, BitmapSurface& source,
                                     const SRECT& sourceRect, BitmapSurface& destination, const SRECT& destinationRect,
                                     int32_t reachX, int32_t reachY) {
    IGPURenderInterface* renderer = device_.gpuRenderer();
    return renderer != nullptr &&
           renderer->filterSurface(filters, source, sourceRect, destination, destinationRect, reachX, reachY);
}

}  // namespace lumio
