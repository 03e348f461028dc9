#pragma once

#include <cstdint>
#include <string_view>

namespace lumio {

// What a view asks of the stage it shows beyond the window: the player's script side (whether it has a
// VM and a stage object, and the stage events the display raises) and the stage's layout. The player's
// stage implements it over its VM; tests record the calls.
class ViewStage {
public:
    virtual ~ViewStage() = default;

    // Whether the player has its VM instance and the stage object exists.
    [[nodiscard]] virtual bool hasScriptStage() const = 0;
    // The display list's render event, delivered before a frame is drawn.
    virtual void dispatchRenderEvent() = 0;
    // "stageVideoAvailability" at the stage, with its availability, reason and driver texts.
    virtual void dispatchStageVideoAvailability(const char* availability, const char* reason, const char* driver) = 0;
    // The display's vertical-sync availability; the stage dispatches "vSyncStateChangeAvailability" when it
    // changed.
    virtual void setVSyncAvailability(bool available) = 0;
    // Recomputes the stage layout for the view (reason 0 plain, 1 redraw, 2 invalidate).
    virtual void updateViewLayout(int32_t reason) = 0;
    // The stage's size changed with the view: "resize" at the stage and the legacy "onResize".
    virtual void dispatchResize() {}
    // A full-screen change reaches scripts: "fullScreen" at the stage and the legacy "onFullScreen".
    virtual void dispatchFullScreen(bool fullScreen, bool interactive) { (void)fullScreen, (void)interactive; }
    // "orientationChanging" (cancelable; true when a listener prevented it) and "orientationChange" at the
    // stage, with the orientations before and after the rotation.
    virtual bool dispatchOrientationChanging(const char* before, const char* after) {
        (void)before, (void)after;
        return false;
    }
    virtual void dispatchOrientationChange(const char* before, const char* after) { (void)before, (void)after; }
    // Whether the stage's window forbids GPU rendering.
    [[nodiscard]] virtual bool windowForbidsGpu() const { return false; }
    // A telemetry value of the display (".rend.display.mode" and its kin), kept while telemetry runs.
    virtual void noteTelemetry(std::string_view metric, std::string_view value) { (void)metric, (void)value; }
};

}  // namespace lumio
