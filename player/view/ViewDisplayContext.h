#pragma once

#include <cstdint>
#include <memory>

#include "base/geom/SRECT.h"
#include "media/video/VideoFrameTarget.h"

namespace lumio {

class BitmapSurface;
class DisplayContext;
class DisplayList;
class OpenGLDisplayContext;
class SBitmapCore;
class SoftwareStageVideoPlane;
class StageOverlay;

// The display of a view: the window context the stage window paints through (its surface), and what
// the view's rendering pass asks of it: validity, GPU or CPU, mode switches, resizing, the frame
// bracket, drawing a rectangle of the stage window, presenting, and the refresh and clear requests.
// The CPU kind keeps a bitmap surface; the GPU kinds wrap the GL device's display contexts.
class ViewDisplayContext {
public:
    // Frame reasons, passed to the GPU lock holder.
    static constexpr int32_t kFrameForPresent = 4;
    static constexpr int32_t kFrameForPlanes = 20;

    virtual ~ViewDisplayContext() = default;

    // The context the stage window binds to its main render target.
    [[nodiscard]] virtual DisplayContext& windowContext() = 0;
    [[nodiscard]] virtual bool isGpu() const = 0;
    // The GL device the context draws with, which Stage3D contexts share; null for a CPU display.
    [[nodiscard]] virtual OpenGLDisplayContext* glDisplay() { return nullptr; }
    // The render mode the context draws in (1 cpu, 2 gpu, 3 direct).
    [[nodiscard]] virtual uint32_t drawMode() const = 0;
    // Switches to the render mode; false when the context cannot.
    [[nodiscard]] virtual bool switchToMode(uint32_t mode) {
        return mode == drawMode();
    }
    // Makes the context's rendering context current on the calling thread.
    virtual bool makeCurrent() { return true; }
    [[nodiscard]] virtual bool surfaceValid() const = 0;
    // The surface rectangle in device pixels.
    [[nodiscard]] virtual SRECT surfaceRect() const = 0;
    [[nodiscard]] virtual bool needsResize(int32_t width, int32_t height) const = 0;
    [[nodiscard]] virtual bool resize(int32_t width, int32_t height) = 0;

    // The frame bracket around plane layout and presenting.
    [[nodiscard]] virtual bool hasFrameToOpen() const { return false; }
    virtual void openFrame(int32_t reason) { (void)reason; }
    virtual void closeFrame() {}
    // Draws a rectangle (device pixels) of the stage window into the surface.
    virtual void drawRect(DisplayList& window, const SRECT& rect) = 0;
    // Draws an overlay placed at a rectangle (device pixels) over the part of it inside clip, just
    // drawn; scale is device pixels per stage pixel. A display that cannot shows no overlays.
    virtual void drawStageOverlay(const StageOverlay& overlay, const SRECT& place, double scale, const SRECT& clip) {
        (void)overlay, (void)place, (void)scale, (void)clip;
    }
    // Shows what was drawn.
    virtual void present() = 0;
    [[nodiscard]] virtual bool retainsBackBuffer() const { return true; }
    [[nodiscard]] virtual bool needsClear() const { return false; }
    virtual void clear() {}

    // Hardware planes: how many the context offers, and offering a video plane at an index (true
    // when the context shows it under the stage itself; null takes the plane at the index away).
    [[nodiscard]] virtual int32_t planeCount() const { return 0; }
    [[nodiscard]] virtual bool attachVideoPlane(int32_t index, SoftwareStageVideoPlane* plane) {
        return (void)index, (void)plane, false;
    }
    // A display that cannot draw a picture into the stage's pixels takes the planes even while
    // hardware planes are disabled, and shows their pictures under the stage itself.
    [[nodiscard]] virtual bool showsSoftwareVideoPlaneItself() const { return false; }
    // Draws a video picture placed at a rectangle (device pixels) under what the stage drew inside
    // clip, just drawn with its background left out there. A display that cannot shows no video
    // drawn in software.
    virtual void drawVideoPlaneUnder(SBitmapCore& picture, const SRECT& place, const SRECT& clip) {
        (void)picture, (void)place, (void)clip;
    }
    // A texture of the context that a video decoder draws its frames into (see VideoFrameTarget's
    // surfaces); null when the context makes none.
    [[nodiscard]] virtual std::unique_ptr<VideoSurface> createVideoTexture(int32_t width, int32_t height,
                                                                          uint32_t textureFlags) {
        return (void)width, (void)height, (void)textureFlags, nullptr;
    }
    // Releases the holder of the context's GPU lock, if any.
    virtual void releaseGpuLockHolder() {}
    // The player's media components hear of the GPU resources of a GPU display from the display
    // alone, each change once: that they exist as the view takes the display (unless they are lost
    // then), that they are lost or back as the display's context goes and returns, and that they go
    // with the display, unless they were already told of a loss the display did not come back from.
    virtual void announceMediaGpuResources() {}
    virtual void releaseMediaGpuResources() {}

    // Refresh requests: a context that needs a refresh gets both flags set by the view.
    [[nodiscard]] virtual bool needsRefresh() const { return false; }
    void requestRefresh() { refreshWhole = refreshPlanes = true; }
    // Whether the display's vertical sync is available.
    [[nodiscard]] virtual bool vsyncAvailable() const { return false; }
    // A name for the driver ("software", "hardware" or the GL renderer's).
    [[nodiscard]] virtual const char* driverName() const { return isGpu() ? "hardware" : "software"; }
    // The one query of the context the view forwards (0 when it has none).
    [[nodiscard]] virtual int32_t query() const { return 0; }
    // A surface made by the context (null when it cannot).
    [[nodiscard]] virtual std::unique_ptr<BitmapSurface> createSurface(int32_t width, int32_t height, uint32_t format,
                                                                       int32_t flags) = 0;

    bool refreshWhole = false;
    bool refreshPlanes = false;

protected:
    // Draws an overlay over a CPU surface of premultiplied ARGB words (the stage's pixels).
    static void drawStageOverlayOn(BitmapSurface& surface, const StageOverlay& overlay, const SRECT& place,
                                   double scale, const SRECT& clip);
    // Draws the picture (opaque 32-bit pixels) scaled to the place, nearest pixel, under the surface's
    // premultiplied pixels inside clip.
    static void drawVideoPlaneUnderOn(BitmapSurface& surface, SBitmapCore& picture, const SRECT& place,
                                      const SRECT& clip);
};

}  // namespace lumio
