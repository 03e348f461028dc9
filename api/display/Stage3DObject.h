#pragma once

#include <array>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "api/events/EventDispatcherObject.h"
#include "api/display3D/Stage3DViewPort.h"

namespace lumio {
class Stage3DTelemetry;
}

namespace vexcore {

class ClassClosure;
class Context3DObject;
class Toplevel;

// The native object behind lumio.display::Stage3D: one GPU plane of a stage and the context that
// renders into it. Requests only record what was asked; the view's frame step makes the context and
// announces it ("context3DCreate") or reports that none could be made (ErrorEvent 3702).
class Stage3DObject final : public EventDispatcherObject {
public:
    Stage3DObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    // The Stage3D of a stage's plane, as the stage's list of Stage3Ds builds it.
    [[nodiscard]] static Stage3DObject* create(Toplevel& toplevel, int32_t planeIndex,
                                               const lumio::Stage3DPlayerVersions& versions);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // ---- Script operations ---------------------------------------------------------------------------
    void requestContext3D(Toplevel& toplevel, String* renderMode, String* profile);
    void requestContext3DMatchingProfiles(Toplevel& toplevel, Atom profiles);
    void setX(Toplevel& toplevel, double value) { setPosition(toplevel, x_, value); }
    void setY(Toplevel& toplevel, double value) { setPosition(toplevel, y_, value); }
    [[nodiscard]] double x() const { return x_; }
    [[nodiscard]] double y() const { return y_; }
    [[nodiscard]] bool visible() const { return visible_; }
    void setVisible(bool value);
    [[nodiscard]] Context3DObject* context() const { return context_.get(); }

    // ---- Engine operations ---------------------------------------------------------------------------
    // The view's per-frame step: serves a pending request.
    void processPendingRequest(lumio::Stage3DViewPort& view);
    // The context was disposed; with recreate and a "context3DCreate" listener the last request is made
    // again on the next frame step.
    void onContextDisposed(bool recreate);
    // The context configured its back buffer: the plane takes the new size.
    void onBackBufferConfigured();
    // The context presented a frame: the view shows it.
    void onPresent(lumio::Context3DCore& core);
    // The telemetry stream the Stage3D's requests and its contexts' calls are recorded in (none: not
    // recorded). Contexts made later take it; the current one keeps what it had.
    void setTelemetry(lumio::Stage3DTelemetry* telemetry) { telemetry_ = telemetry; }
    // The compatibility switch word contexts made later get (and the plane's clipping follows).
    void setCompatibilityWord(uint64_t word) { compatibilityWord_ = word; }
    // The view of the last frame step; null before the first.
    [[nodiscard]] const lumio::Stage3DViewPort* viewPort() const { return viewPort_; }
    // The view goes away: nothing reaches it any more.
    void detachViewPort() { viewPort_ = nullptr; }
    // The plane's rectangle in stage pixels: xmin, ymin, xmax, ymax.
    [[nodiscard]] const std::array<double, 4>& bounds() const { return bounds_; }
    // A context whose back buffer is configured, not disposed, that has presented at least once.
    [[nodiscard]] bool hasPresentedContext() const;
    // Where the plane lies on the view (device pixels); empty without a view or a live context.
    [[nodiscard]] lumio::SRECT deviceRect() const;
    [[nodiscard]] bool requestPending() const { return requestPending_; }
    [[nodiscard]] int32_t requestedRenderMode() const { return requestedRenderMode_; }
    [[nodiscard]] int32_t requestedProfile() const { return requestedProfile_; }
    [[nodiscard]] uint32_t profileMask() const { return profileMask_; }
    [[nodiscard]] int32_t viewRenderMode() const { return viewRenderMode_; }
    [[nodiscard]] const lumio::Stage3DPlayerVersions& versions() const { return versions_; }

private:
    [[nodiscard]] String* createEventType();
    [[nodiscard]] bool hasCreateListener();
    void setPosition(Toplevel& toplevel, double& field, double value);
    // Disposes the current context (asking for a new one) and forgets it.
    void dropContext();
    void failRequest();
    // The rectangle follows the position, visibility and back buffer; a change is drawn again.
    void updateBounds();
    void invalidateArea();
    void updatePlane();
    // Bounds rounded to whole pixels and cut to the view; nowhere (every bound SRECT::kEmpty) when
    // nothing of them is left.
    [[nodiscard]] static std::array<double, 4> clippedToView(const std::array<double, 4>& bounds,
                                                             const lumio::SRECT& view);
    // A baselineConstrained plane must lie inside the view: 3723 otherwise.
    void checkConstrainedBounds(Toplevel& toplevel);
    [[nodiscard]] bool contextLive() const;

    pelgc::GCMember<Context3DObject> context_;
    lumio::Stage3DPlayerVersions versions_;
    // The view of the last frame step; its frame steps keep it current.
    lumio::Stage3DViewPort* viewPort_ = nullptr;
    lumio::Stage3DTelemetry* telemetry_ = nullptr;
    // Every switch is on until the player's compatibility word reaches the Stage3D.
    uint64_t compatibilityWord_ = ~uint64_t{0};
    std::array<double, 4> bounds_{0, 0, 0, 0};
    const void* requestCompatibility_ = nullptr;
    double x_ = 0;
    double y_ = 0;
    int32_t planeIndex_ = 0;
    int32_t requestedRenderMode_ = 0;
    int32_t requestedProfile_ = 1;
    uint32_t profileMask_ = 0;
    int32_t deferredCount_ = 0;
    int32_t viewRenderMode_ = lumio::viewmode::kAuto;
    bool requestPending_ = false;
    bool visible_ = true;
    // The context composites its frames into the view itself.
    bool presentsDirect_ = false;
};

}  // namespace vexcore
