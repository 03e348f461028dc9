/*
 * Runs a stage window on either of two OpenGL contexts and keeps video planes and media components
 * in step with it. Both kinds share one path: drawRect renders and records rectangles, present
 * shows them and forgets them, and each first publishes the planes whose picture, place or clip
 * changed. The kind decides which context is built, and whether a software plane is drawn under
 * the stage here. Loss and return of GPU resources pass through three flags, so the media
 * components hear each change once, and only while the display is announced.
 */
#include "player/view/GLViewDisplayContext.h"

#include <cstring>

#include "media/video/SoftwareStageVideoPlane.h"
#include "player/core/CorePlayer.h"

#include "render/bitmap/SBitmapCore.h"
#include "render/gpu/BitmapSurface.h"
#include "render/gpu/gl/GLRenderTextureSurface.h"
#include "render/gpu/gl/GPUSharedVideoPlane.h"
#include "render/gpu/gl/LayerGPUContext.h"
#include "render/gpu/gl/OpenGLDirectDisplayContext.h"
#include "render/gpu/gl/OpenGLGPUDisplayContext.h"
#include "render/gpu/renderer/GLRenderInterface.h"
#include "render/window/DisplayList.h"

namespace lumio {

std::unique_ptr<GLViewDisplayContext> GLViewDisplayContext::create(Kind kind, CorePlayer& player,
                                                                   DisplayList& window, GLLayerHost& layer,
                                                                   int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || !layer.makeCurrent()) return nullptr;
    // Made before the context because the context takes this object as its view by reference; the
    // heap address stays the same when the pointer is returned.
    std::unique_ptr<GLViewDisplayContext> made(new GLViewDisplayContext(kind, player, window, width, height));
    GLDisplayView& view = *made;
    auto platform = std::make_unique<LayerGPUContext>(layer);
    if (kind == Kind::Gpu) {
        auto context = std::make_unique<OpenGLGPUDisplayContext>(view, std::move(platform), width, height);
        // The stage window's frames are drawn by the GL render interface, made when first asked for.
        attachGLRenderInterface(*context);
        // The typed pointer is taken before ownership moves into context_. It only borrows:
        // context_ alone deletes the object.
        made->gpuContext_ = context.get();
        made->context_ = std::move(context);
    } else {
        auto context = std::make_unique<OpenGLDirectDisplayContext>(view, std::move(platform), width, height);
        made->directContext_ = context.get();
        made->context_ = std::move(context);
    }
    if (!made->context_->initialize()) return nullptr;
    // Set directly and not through gpuResourcesRestored, and announced_ is still false, so
    // creation tells the media components nothing. The first announceMediaGpuResources does.
    made->resourcesHeld_ = true;
    return made;
}

GLViewDisplayContext::GLViewDisplayContext(Kind kind, CorePlayer& player, DisplayList& window, int32_t width,
                                           int32_t height)
    : kind_(kind), player_(player), window_(window), width_(width), height_(height) {}

// Asks for the telemetry object anew and needs it both present and active. writeMetric relies on
// this for its own null check, while the span calls test only for presence.
bool GLViewDisplayContext::telemetryActive() const {
    const PlayerTelemetry* telemetry = player_.telemetry();
    return telemetry != nullptr && telemetry->isActive();
}

void GLViewDisplayContext::writeMetric(const char* name, const char* value) {
    if (telemetryActive()) player_.telemetry()->writeMetric(name, std::string_view(value));
}

void GLViewDisplayContext::beginTelemetrySpan(const char* key) {
    if (PlayerTelemetry* telemetry = player_.telemetry()) telemetry->beginSpan(key);
}

void GLViewDisplayContext::endTelemetrySpan(const char* key) {
    if (PlayerTelemetry* telemetry = player_.telemetry()) telemetry->endSpan(key);
}

void GLViewDisplayContext::gpuResourcesGoingAway() {
    // The flag drops before tellLost, so an announcement made from within that call finds the
    // resources gone and tells nothing.
    resourcesHeld_ = false;
    tellLost();
}

void GLViewDisplayContext::gpuResourcesRestored() {
    resourcesHeld_ = true;
    tellHeld();
}

void GLViewDisplayContext::announceMediaGpuResources() {
    // May come before or after the resources return: tellHeld acts on whichever of the two
    // conditions is met last.
    announced_ = true;
    tellHeld();
}

void GLViewDisplayContext::tellLost() {
    // Makes a second loss in a row silent, as well as a loss before any announcement. For example
    // announce, loss, loss, restore gives one restored call, one lost call and one more restored
    // call.
    if (!toldHeld_) return;
    toldHeld_ = false;
    player_.mediaComponents().gpuLostAll();
}

void GLViewDisplayContext::tellHeld() {
    if (!announced_ || !resourcesHeld_ || toldHeld_) return;
    // Recorded before the call out, so a nested tellHeld stops at the test above instead of
    // telling twice.
    toldHeld_ = true;
    player_.mediaComponents().gpuRestoredAll();
}

// Runs while context_ is still alive, which the device planes need as they leave their slots.
GLViewDisplayContext::~GLViewDisplayContext() { dropVideoPlanes(); }

DisplayContext& GLViewDisplayContext::windowContext() { return *context_; }

OpenGLDisplayContext* GLViewDisplayContext::glDisplay() { return context_.get(); }

bool GLViewDisplayContext::makeCurrent() { return context_->makeCurrent(); }

bool GLViewDisplayContext::surfaceValid() const {
    BitmapSurface* stage = context_->stageSurface();
    return !outOfMemory_ && stage != nullptr && stage->isValid();
}

bool GLViewDisplayContext::needsResize(int32_t width, int32_t height) const {
    return width != width_ || height != height_ || context_->needsReconfigure(width, height);
}

bool GLViewDisplayContext::resize(int32_t width, int32_t height) {
    // A refused size leaves width_ and height_ alone, so the rectangles answered to the device
    // keep matching the last accepted size.
    if (!context_->reconfigure(width, height)) return false;
    width_ = width;
    height_ = height;
    return true;
}

void GLViewDisplayContext::drawRect(DisplayList& window, const SRECT& rect) {
    // The "gpu" kind draws the planes as each frame begins.
    publishVideoPlanes();
    window.renderRects(&rect, 1);
    dirty_.push_back(rect);
}

void GLViewDisplayContext::drawStageOverlay(const StageOverlay& overlay, const SRECT& place, double scale,
                                            const SRECT& clip) {
    // The overlay is painted on the CPU into the stage surface, as rasterised frames are; the
    // "gpu" kind's surface is the screen, which takes the painted rows at once.
    BitmapSurface* stage = context_->stageSurface();
    if (stage == nullptr) return;
    drawStageOverlayOn(*stage, overlay, place, scale, clip);
    // The cast gives null for any other sort of surface, and then the CPU painting above is all
    // that happens.
    if (auto* screen = dynamic_cast<GLRenderTextureSurface*>(stage); screen != nullptr && kind_ == Kind::Gpu) {
        screen->drawKeptRowsIn(std::span<const SRECT>(&clip, 1));
    }
}

void GLViewDisplayContext::present() {
    // The "direct" kind draws the planes under the stage as it presents.
    publishVideoPlanes();
    context_->present();
    // The context reads these rectangles through dirtyRects, so they must last until its present
    // has returned.
    dirty_.clear();
}

int32_t GLViewDisplayContext::planeCount() const { return static_cast<int32_t>(videoPlanes_.size()); }

bool GLViewDisplayContext::attachVideoPlane(int32_t index, SoftwareStageVideoPlane* plane) {
    // With 4 slots, for example, indexes 0 to 3 pass, while -1 and 4 are refused.
    if (index < 0 || index >= planeCount()) return false;
    ShownVideoPlane& slot = videoPlanes_[static_cast<size_t>(index)];
    if (plane == nullptr) {
        // The device plane deletes its textures as it goes, through this display's context (another
        // display's may be current on the thread); it forgets them when that cannot be made current.
        slot = ShownVideoPlane{};
        // False here means that the slot shows nothing now, the same answer as for a refused
        // index.
        return false;
    }
    // The device plane is made on the first attach and kept when another source takes the slot.
    if (!slot.shown) slot.shown = context_->createVideoPlane();
    // Frame counts belong to one source. Without this, a new plane that also stands at frame 12
    // and the same place would pass for already shown, and the old picture would stay. Attaching
    // the same plane again keeps the record and costs no upload.
    if (slot.source != plane) slot.published = false;
    slot.source = plane;
    context_->setVideoPlane(slot.shown.get(), static_cast<size_t>(index));
    return true;
}

void GLViewDisplayContext::dropVideoPlanes() {
    // A null plane empties each slot, so calling this twice does no harm.
    for (int32_t index = 0; index < planeCount(); ++index) (void)attachVideoPlane(index, nullptr);
}

void GLViewDisplayContext::publishVideoPlanes() {
    for (ShownVideoPlane& slot : videoPlanes_) publishVideoPlane(slot);
}

void GLViewDisplayContext::publishVideoPlane(ShownVideoPlane& slot) {
    if (slot.source == nullptr) return;
    const SRECT& place = slot.source->place();
    const SRECT& clip = slot.source->clip();
    const uint64_t frames = slot.source->presentedFrames();
    // Decides between three outcomes. At frame 12 and an unchanged place, the same clip does
    // nothing and a new clip only updates the clip; frame 13 or a moved place goes on to the full
    // upload below.
    if (slot.published && slot.publishedFrames == frames && slot.publishedPlace == place) {
        // The same picture at the same place: a new clip alone cuts what the plane shows, no upload.
        if (!(slot.publishedClip == clip)) {
            slot.publishedClip = clip;
            slot.shown->setClip(clip);
        }
        return;
    }
    // The record is also written when there turns out to be no picture, so an empty plane is
    // cleared once and not on each later draw.
    slot.published = true;
    slot.publishedFrames = frames;
    slot.publishedPlace = place;
    slot.publishedClip = clip;
    SBitmapCore* picture = slot.source->presentedStore();
    const uint8_t* bits = picture != nullptr ? picture->lockedBits() : nullptr;
    // Null bits also stand for a missing picture, so past this test picture can be used without a
    // check of its own.
    if (bits == nullptr || !isValidRect(place)) {
        slot.shown->clear();
        return;
    }
    const int32_t width = picture->width();
    const int32_t height = picture->height();
    slot.shown->setFrameSize(width, height);
    int32_t stride = 0;
    // The call fills in stride, the device buffer's own row length. It may differ from the
    // picture's rowBytes, so rows are copied one at a time: at width 320 each takes 1280 bytes,
    // and any padding is skipped.
    uint8_t* rows = slot.shown->writeBuffer(0, 0, stride);
    if (rows == nullptr) return;
    // The plane takes the picture's bytes as they are (blue first) and an opaque alpha.
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* from = bits + static_cast<ptrdiff_t>(y) * picture->rowBytes();
        uint8_t* to = rows + static_cast<ptrdiff_t>(y) * stride;
        std::memcpy(to, from, static_cast<size_t>(width) * 4);
        // Byte 3 of each four-byte pixel is the alpha, overwritten whatever the picture held
        // there.
        for (int32_t x = 0; x < width; ++x) to[x * 4 + 3] = 0xff;
    }
    const VideoRect source{0, 0, width, height};
    // Turns edges into origin and size: x from 10 to 330 and y from 20 to 260 give 10, 20, 320,
    // 240. The whole picture is the source, so a place of another size scales it.
    const VideoRect destination{place.xmin, place.ymin, place.xmax - place.xmin, place.ymax - place.ymin};
    slot.shown->setClip(clip);
    slot.shown->publish(&source, &destination, 1);
}

void GLViewDisplayContext::drawVideoPlaneUnder(SBitmapCore& picture, const SRECT& place, const SRECT& clip) {
    // The other kind shows software planes on its own slots, as showsSoftwareVideoPlaneItself
    // answers, so it has nothing to draw here.
    if (kind_ != Kind::Direct) return;
    if (BitmapSurface* stage = context_->stageSurface()) drawVideoPlaneUnderOn(*stage, picture, place, clip);
}

void GLViewDisplayContext::releaseMediaGpuResources() {
    // No view holds the display now: a later loss or restore of its device is not the media
    // components' concern. The device keeps its resources.
    announced_ = false;
    // resourcesHeld_ stays as it is, so a later announcement tells the components at once that the
    // resources exist, if the device still has them.
    tellLost();
}

void GLViewDisplayContext::releaseGpuLockHolder() { context_->lock().noteHolder(nullptr, GPULockReason::Initial); }

std::unique_ptr<BitmapSurface> GLViewDisplayContext::createSurface(int32_t width, int32_t height, uint32_t format,
                                                                   int32_t flags) {
    // create sets exactly one of the two pointers, so a null here means the direct one is there.
    if (gpuContext_ != nullptr) return gpuContext_->createSurface(width, height, format, flags);
    return directContext_->createSurface(width, height, format, flags);
}

std::optional<uint32_t> GLViewDisplayContext::backgroundColour() const {
    const uint32_t colour = window_.backgroundColor();
    // Tested on the full value, before the mask below removes the top byte.
    if (colour == DisplayList::kNoBackground) return std::nullopt;
    return colour & 0xffffffu;
}

}  // namespace lumio
