#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "player/view/ViewDisplayContext.h"
#include "render/gpu/gl/GLDisplayView.h"
#include "render/gpu/gl/VideoPlaneSlots.h"

namespace lumio {

class CorePlayer;
class GLLayerHost;
class GPUSharedVideoPlane;
class OpenGLDirectDisplayContext;
class OpenGLDisplayContext;
class OpenGLGPUDisplayContext;

// A GPU display of a view over the host's layer, of one of the GL device's two kinds. "gpu": the
// stage window's frames are drawn by the GL render interface into the stage texture (trees the
// render interface cannot draw are rasterised into it). "direct": the stage window is rasterised
// on the CPU into the context's writable stage texture. Present draws the changed rectangles into
// the layer. To the GL device this object is the display's view: it answers the stage's colour and
// the rectangles repainted since the last present, and passes its spans and metrics on to the
// player's telemetry.
class GLViewDisplayContext final : public ViewDisplayContext, private GLDisplayView {
public:
    enum class Kind : uint32_t { Gpu = 2, Direct = 3 };  // as the view's draw modes number them

    // Null when the context cannot be initialised on the host's layer at that size.
    // The player is the one whose stage window this shows; its telemetry hears the device's reports.
    [[nodiscard]] static std::unique_ptr<GLViewDisplayContext> create(Kind kind, CorePlayer& player,
                                                                      DisplayList& window, GLLayerHost& layer,
                                                                      int32_t width, int32_t height);
    ~GLViewDisplayContext() override;

    [[nodiscard]] DisplayContext& windowContext() override;
    [[nodiscard]] bool isGpu() const override { return true; }
    [[nodiscard]] OpenGLDisplayContext* glDisplay() override;
    [[nodiscard]] uint32_t drawMode() const override { return static_cast<uint32_t>(kind_); }
    bool makeCurrent() override;
    [[nodiscard]] bool surfaceValid() const override;
    [[nodiscard]] SRECT surfaceRect() const override { return SRECT{0, width_, 0, height_}; }
    [[nodiscard]] bool needsResize(int32_t width, int32_t height) const override;
    [[nodiscard]] bool resize(int32_t width, int32_t height) override;
    void drawRect(DisplayList& window, const SRECT& rect) override;
    void drawStageOverlay(const StageOverlay& overlay, const SRECT& place, double scale, const SRECT& clip) override;
    void present() override;
    [[nodiscard]] bool retainsBackBuffer() const override { return true; }
    // The device's plane slots.
    [[nodiscard]] int32_t planeCount() const override;
    // The device's plane slot of the index takes a video plane (an index past the slots is refused):
    // its picture goes up as the frame of a plane the device draws under the stage, over the planes
    // of lower indexes and only inside the plane's clip, again whenever a new frame was presented or
    // the plane moved or changed its clip.
    [[nodiscard]] bool attachVideoPlane(int32_t index, SoftwareStageVideoPlane* plane) override;
    // The "gpu" kind, whose frames are drawn on the GPU over their background, shows even a software
    // plane on its slot; the "direct" kind draws that one's picture under the rasterised stage.
    [[nodiscard]] bool showsSoftwareVideoPlaneItself() const override { return kind_ == Kind::Gpu; }
    void drawVideoPlaneUnder(SBitmapCore& picture, const SRECT& place, const SRECT& clip) override;
    void announceMediaGpuResources() override;
    void releaseMediaGpuResources() override;
    void releaseGpuLockHolder() override;
    [[nodiscard]] std::unique_ptr<BitmapSurface> createSurface(int32_t width, int32_t height, uint32_t format,
                                                               int32_t flags) override;

private:
    GLViewDisplayContext(Kind kind, CorePlayer& player, DisplayList& window, int32_t width, int32_t height);
    struct ShownVideoPlane;
    // Hands each attached plane's picture to its device plane when it, its place or its clip changed.
    void publishVideoPlanes();
    static void publishVideoPlane(ShownVideoPlane& slot);
    // Takes the planes away from the device's slots (each device plane goes with its textures).
    void dropVideoPlanes();

    // ---- GLDisplayView ----------------------------------------------------------------------------------
    [[nodiscard]] std::optional<uint32_t> backgroundColour() const override;
    [[nodiscard]] int32_t renderMode() const override { return static_cast<int32_t>(kind_); }
    [[nodiscard]] SRECT contentRect() const override { return SRECT{0, width_, 0, height_}; }
    [[nodiscard]] SRECT viewRect() const override { return SRECT{0, width_, 0, height_}; }
    [[nodiscard]] std::span<const SRECT> dirtyRects() const override { return dirty_; }
    void reportGPUOutOfMemory() override { outOfMemory_ = true; }
    // Once a view took the display, the player's media components hear when its GPU resources go and
    // when they come back, once each; what happened before is not told.
    void gpuResourcesGoingAway() override;
    void gpuResourcesRestored() override;
    // Tells the media components that the resources exist, when the display was announced and they
    // were not told so since the last loss.
    void tellHeld();
    // Tells the media components that the resources are gone, when they were told they exist.
    void tellLost();
    // The player's telemetry object is looked up at each report: the telemetry service may install
    // or replace it while the display lives.
    [[nodiscard]] bool telemetryActive() const override;
    void writeMetric(const char* name, const char* value) override;
    void beginTelemetrySpan(const char* key) override;
    void endTelemetrySpan(const char* key) override;

    Kind kind_;
    CorePlayer& player_;
    DisplayList& window_;
    std::unique_ptr<OpenGLDisplayContext> context_;
    // A video plane in a device slot and the device plane that shows it (this leaves the slot as it
    // goes, before the device).
    struct ShownVideoPlane {
        SoftwareStageVideoPlane* source = nullptr;
        std::unique_ptr<GPUSharedVideoPlane> shown;
        // What the device's plane shows: none yet, or the picture of that frame count at that place,
        // inside that clip.
        bool published = false;
        uint64_t publishedFrames = 0;
        SRECT publishedPlace;
        SRECT publishedClip;
    };
    std::array<ShownVideoPlane, kVideoPlaneSlots> videoPlanes_;
    // The same context as its kind (one of the two set), for what only that kind offers.
    OpenGLGPUDisplayContext* gpuContext_ = nullptr;
    OpenGLDirectDisplayContext* directContext_ = nullptr;
    int32_t width_;
    int32_t height_;
    std::vector<SRECT> dirty_;
    bool outOfMemory_ = false;
    // The device's resources exist: set once made, cleared while lost.
    bool resourcesHeld_ = false;
    // A view holds the display (announced, not released): meanwhile the media components hear of
    // its resources.
    bool announced_ = false;
    // The media components were told the resources exist, and not of a loss since.
    bool toldHeld_ = false;
};

}  // namespace lumio
