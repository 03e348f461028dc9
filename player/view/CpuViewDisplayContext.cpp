/*
 * Keeps the picture of a view in one memory surface that window drawing, stage overlays and the
 * video plane all write to. Drawing alone shows nothing: present locks the surface, converts its
 * pixels into a separate frame buffer and passes that to the output callback. Resizing swaps in
 * another surface, so a pointer or reference to the earlier one must not be kept across it.
 */
#include "player/view/CpuViewDisplayContext.h"

#include "player/core/CorePlayer.h"
#include "player/core/PlayerTelemetry.h"
#include "render/gpu/BitmapSurface.h"
#include "render/window/DisplayList.h"

namespace lumio {

namespace {

// The surface format of the CPU display: 32-bit premultiplied ARGB, stored little-endian.
constexpr uint32_t kCpuDisplayFormat = 2;

}  // namespace

// The surface is made before the object, so a context starts with a non-null one; most methods
// dereference it unchecked.
std::unique_ptr<CpuViewDisplayContext> CpuViewDisplayContext::create(const CorePlayer& player, int32_t width,
                                                                     int32_t height, FrameOutput output) {
    auto surface = MemoryBitmapSurface::create(width, height, kCpuDisplayFormat);
    if (!surface) return nullptr;
    return std::unique_ptr<CpuViewDisplayContext>(
        new CpuViewDisplayContext(player, std::move(surface), std::move(output)));
}

CpuViewDisplayContext::CpuViewDisplayContext(const CorePlayer& player, std::unique_ptr<MemoryBitmapSurface> surface,
                                             FrameOutput output)
    : player_(player), surface_(std::move(surface)), output_(std::move(output)) {}

CpuViewDisplayContext::~CpuViewDisplayContext() = default;

BitmapSurface& CpuViewDisplayContext::surface() const { return *surface_; }

BitmapSurface* CpuViewDisplayContext::windowSurface() { return surface_.get(); }

bool CpuViewDisplayContext::surfaceValid() const { return surface_ && surface_->isValid(); }

SRECT CpuViewDisplayContext::surfaceRect() const { return SRECT{0, surface_->width(), 0, surface_->height()}; }

bool CpuViewDisplayContext::needsResize(int32_t width, int32_t height) const {
    return surface_->width() != width || surface_->height() != height;
}

// The replacement is made first, so on failure the old surface stays in use. On success the old
// pixels are not carried over, and the stage has to be drawn again.
bool CpuViewDisplayContext::resize(int32_t width, int32_t height) {
    auto replaced = MemoryBitmapSurface::create(width, height, kCpuDisplayFormat);
    if (!replaced) return false;
    surface_ = std::move(replaced);
    return true;
}

void CpuViewDisplayContext::drawRect(DisplayList& window, const SRECT& rect) {
    window.renderRects(&rect, 1);
    window.addCompositorDirty(rect);
}

void CpuViewDisplayContext::drawStageOverlay(const StageOverlay& overlay, const SRECT& place, double scale,
                                             const SRECT& clip) {
    drawStageOverlayOn(*surface_, overlay, place, scale, clip);
}

void CpuViewDisplayContext::drawVideoPlaneUnder(SBitmapCore& picture, const SRECT& place, const SRECT& clip) {
    drawVideoPlaneUnderOn(*surface_, picture, place, clip);
}

void CpuViewDisplayContext::present() {
    const TelemetrySpan span(player_.telemetry(), ".rend.screen");
    // The output is tested first, so without a callback the surface is never locked.
    if (!output_ || !surface_->lock()) return;
    const int32_t width = surface_->width();
    const int32_t height = surface_->height();
    // The buffer is a member, so presents at an unchanged size reuse its storage.
    frame_.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const uint8_t* bits = surface_->lockedBits();
    // Stored bytes are blue, green, red, alpha (premultiplied); the frame's rows run bottom up.
    for (int32_t y = 0; y < height; ++y) {
        // Source rows are stepped by rowBytes, which need not equal width * 4; destination rows
        // are tightly packed.
        const uint8_t* from = bits + static_cast<ptrdiff_t>(y) * surface_->rowBytes();
        // With width 2 and height 3, row 0 goes to byte 16, the last row, and row 2 to byte 0.
        uint8_t* to = frame_.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4;
        for (int32_t x = 0; x < width; ++x, from += 4, to += 4) {
            // Red and blue trade places: stored 10, 20, 30, 255 becomes 30, 20, 10, 255.
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = from[3];
        }
    }
    // The callback reads the copy, so the lock can end before it runs. Its span refers to the
    // member buffer, which the next present overwrites.
    surface_->unlock();
    output_(width, height, frame_);
}

std::unique_ptr<BitmapSurface> CpuViewDisplayContext::createSurface(int32_t width, int32_t height, uint32_t format,
                                                                    int32_t flags) {
    (void)flags;
    // The caller's format is used here, not the display's own.
    return MemoryBitmapSurface::create(width, height, format);
}

}  // namespace lumio
