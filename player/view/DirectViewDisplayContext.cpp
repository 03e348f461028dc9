/*
 * Shows a CPU-rasterised stage through an OpenGL context on the host's layer. A frame goes through
 * drawRect, which has the window render one rectangle and records it in dirty_, and then present,
 * which hands over to the context and empties the list. The context calls back into this object
 * for the size, the background colour and those rectangles, so both refer to each other: the
 * object owns the context and the context holds it as its view.
 */
#include "player/view/DirectViewDisplayContext.h"

#include "render/gpu/BitmapSurface.h"
#include "render/gpu/gl/LayerGPUContext.h"
#include "render/gpu/gl/OpenGLDirectDisplayContext.h"
#include "render/window/DisplayList.h"

namespace lumio {

std::unique_ptr<DirectViewDisplayContext> DirectViewDisplayContext::create(DisplayList& window, GLLayerHost& layer,
                                                                           int32_t width, int32_t height) {
    // The size is tested first, so an empty one is refused without touching the layer's current
    // context.
    if (width <= 0 || height <= 0 || !layer.makeCurrent()) return nullptr;
    std::unique_ptr<DirectViewDisplayContext> made(new DirectViewDisplayContext(window, width, height));
    // The view has to exist before the context that takes a reference to it, hence the two steps.
    // The object sits on the heap and only its pointer moves, so that reference stays good after
    // the return.
    made->context_ = std::make_unique<OpenGLDirectDisplayContext>(
        static_cast<GLDisplayView&>(*made), std::make_unique<LayerGPUContext>(layer), width, height);
    if (!made->context_->initialize()) return nullptr;
    return made;
}

DirectViewDisplayContext::DirectViewDisplayContext(DisplayList& window, int32_t width, int32_t height)
    : window_(window), width_(width), height_(height) {}

DirectViewDisplayContext::~DirectViewDisplayContext() = default;

DisplayContext& DirectViewDisplayContext::windowContext() { return *context_; }

OpenGLDisplayContext* DirectViewDisplayContext::glDisplay() { return context_.get(); }

bool DirectViewDisplayContext::makeCurrent() { return context_->makeCurrent(); }

bool DirectViewDisplayContext::surfaceValid() const {
    BitmapSurface* stage = context_->stageSurface();
    // Nothing in this class resets outOfMemory_, so after one such report the surface stays
    // invalid for the life of the object.
    return !outOfMemory_ && stage != nullptr && stage->isValid();
}

bool DirectViewDisplayContext::needsResize(int32_t width, int32_t height) const {
    return width != width_ || height != height_ || context_->needsReconfigure(width, height);
}

bool DirectViewDisplayContext::resize(int32_t width, int32_t height) {
    // The stored size changes only once the context has accepted the new one. After a failure
    // surfaceRect, contentRect and viewRect still give the old size, and needsResize goes on
    // answering true for the refused one.
    if (!context_->reconfigure(width, height)) return false;
    width_ = width;
    height_ = height;
    return true;
}

void DirectViewDisplayContext::drawRect(DisplayList& window, const SRECT& rect) {
    window.renderRects(&rect, 1);
    dirty_.push_back(rect);
}

void DirectViewDisplayContext::drawStageOverlay(const StageOverlay& overlay, const SRECT& place, double scale,
                                                const SRECT& clip) {
    // The stage is painted on the CPU into the stage texture, which takes the overlay as well.
    if (BitmapSurface* stage = context_->stageSurface(); stage != nullptr) {
        drawStageOverlayOn(*stage, overlay, place, scale, clip);
    }
}

void DirectViewDisplayContext::present() {
    context_->present();
    // Cleared after the context has presented, since dirtyRects hands out a span over this very
    // vector.
    dirty_.clear();
}

int32_t DirectViewDisplayContext::planeCount() const { return context_->videoPlaneCount(); }

void DirectViewDisplayContext::releaseGpuLockHolder() { context_->lock().noteHolder(nullptr, GPULockReason::Initial); }

std::unique_ptr<BitmapSurface> DirectViewDisplayContext::createSurface(int32_t width, int32_t height, uint32_t format,
                                                                       int32_t flags) {
    return context_->createSurface(width, height, format, flags);
}

std::optional<uint32_t> DirectViewDisplayContext::backgroundColour() const {
    const uint32_t colour = window_.backgroundColor();
    // The whole value is compared before the top byte is cut off: 0xff336699 would come back as
    // 0x336699.
    if (colour == DisplayList::kNoBackground) return std::nullopt;
    return colour & 0xffffffu;
}

}  // namespace lumio
