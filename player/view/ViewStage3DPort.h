#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/geom/SRECT.h"
#include "api/display3D/Stage3DViewPort.h"
#include "render/gpu/gl/Stage3DDisplayPlane.h"
#include "render/stage3d/gles/Stage3DHost.h"

namespace lumio {

class Context3DGL;
class OpenGLDisplayContext;
class View;

// The Stage3D slot of a view: its frame step serves the slot's Stage3D, whose contexts are OpenGL ES
// back ends on the GL context of the view's display. A context draws into a framebuffer object of
// its own; a present draws that frame into the display's Stage3D plane under the stage texture and
// shows the window, or, where the window would show that frame alone, hands it to the host as it is.
// A display without a GL device (the CPU display) offers no context.
class ViewStage3DPort final : public Stage3DViewPort, private Stage3DHost, private IStage3DContext {
public:
    explicit ViewStage3DPort(View& view);
    ~ViewStage3DPort() override;
    ViewStage3DPort(const ViewStage3DPort&) = delete;
    ViewStage3DPort& operator=(const ViewStage3DPort&) = delete;

    // The view's per-frame step: the slot's Stage3D serves its pending request and follows the view.
    void frameStep();
    // The plane's rectangle (device pixels) while it shows frames; false when none shows.
    [[nodiscard]] bool shownPlane(SRECT& rect) const;
    // The view is going away or drops its display: the slot's context is disposed (recreated on a
    // later frame step when asked).
    void releaseContext(bool recreate);
    // The device went away: the next present shows nothing and the context reports itself lost, so
    // the Stage3D disposes it and asks for a new one, as after a real device loss.
    void loseContextAtNextPresent() { lossPending_ = true; }

    // ---- Stage3DViewPort ----------------------------------------------------------------------------
    [[nodiscard]] int32_t renderMode() const override;
    [[nodiscard]] bool gpuAvailable() const override;
    [[nodiscard]] std::unique_ptr<Context3DCore> createContext3D(int32_t renderMode, int32_t profile, uint32_t profileMask,
                                                                 int32_t planeIndex,
                                                                 bool& deferred) override;
    [[nodiscard]] SRECT deviceRect(const std::array<double, 4>& stageBounds) const override;
    [[nodiscard]] SRECT viewRect() const override;
    [[nodiscard]] ContentsScale contentsScale() const override;
    void invalidateDeviceRect(const SRECT& rect) override;
    void placePlane(int32_t planeIndex, const SRECT& rect, int32_t sourceWidth, int32_t sourceHeight) override;

private:
    // ---- Stage3DHost: the display's GL context --------------------------------------------------------
    [[nodiscard]] bool hasContext() const override;
    [[nodiscard]] Stage3DGPULock& gpuLock() override;
    [[nodiscard]] bool makeCurrent(bool stateChanged) override;
    void endScope() override;
    [[nodiscard]] bool isContextLost() const override { return contextLost_; }
    [[nodiscard]] int32_t apiMajor() const override;
    // The plane samples the back buffer as the display's texture surfaces are sized.
    [[nodiscard]] bool requiresPowerOfTwo() const override { return plane_ != nullptr && plane_->requiresPowerOfTwo(); }
    void attachContext(Context3DGL& context) override { context_ = &context; }
    void detachContext(Context3DGL& context) override;
    [[nodiscard]] bool presentFrame(FramebufferGL& backBuffer, int32_t stage) override;
    [[nodiscard]] std::unique_ptr<UploadWorkerContext> createWorkerContext() override;
    [[nodiscard]] BackgroundThreadManager* backgroundWorkers() const override;

    // ---- IStage3DContext: the plane's view of the context -------------------------------------------------
    [[nodiscard]] int32_t backBufferWidth() const override;
    [[nodiscard]] int32_t backBufferHeight() const override;
    [[nodiscard]] bool beginReadScope() override { return true; }
    [[nodiscard]] bool readBackBuffer(uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes,
                                      bool bgraOrder) override;
    void dispose(bool allowRecreate) override { releaseContext(allowRecreate); }

    // The GL device of the view's display; null for a CPU display or none.
    [[nodiscard]] OpenGLDisplayContext* display() const;
    // The display changed since the plane was made: the plane and the context go with the old one.
    void followDisplay();
    // The display drew since the last Stage3D use: the context's GL state shadow cannot be trusted.
    void noteDisplayUse(OpenGLDisplayContext& display);

    View& view_;
    std::unique_ptr<Stage3DDisplayPlane> plane_;
    OpenGLDisplayContext* planeDisplay_ = nullptr;
    Context3DGL* context_ = nullptr;
    Stage3DGPULock lock_;
    SRECT planeRect_{0, 0, 0, 0};
    // A loss asked for, reported at the next present; reported until a new context is made.
    bool lossPending_ = false;
    bool contextLost_ = false;
};

}  // namespace lumio
