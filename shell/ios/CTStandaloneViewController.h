#pragma once

#include "platform/host/NotificationCenter.h"
#include "platform/host/RunLoop.h"
#include "shell/ios/CTResponder.h"
#include "shell/ios/CTViewRotationContext.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_set>

namespace ios {

class CTPlayer;
class CTStageView;

// The root view controller of the application window once the stage runs: it holds the stage view as
// the next link of its responder chain, decides which interface orientations are allowed, carries out
// the rotations the device starts (with auto-orients) and those scripts ask for, tells the player with
// "orientationChanging" and "orientationChange", and keeps the full-screen state (the status bar hidden).
//
// The player's content API version selects the orientation events: up to 23 the rotation the device
// starts dispatches a cancelable "orientationChanging" first, from 25 on every rotation dispatches one
// that cannot veto it, and 24 dispatches none.
class CTStandaloneViewController final : public CTResponder {
public:
    static constexpr const char* kWillRotateNotification = "CTViewWillRotateNotification";
    static constexpr const char* kDidRotateNotification = "CTViewDidRotateNotification";

    // Observes the stage view's did-load notification; the view's next responder becomes this controller,
    // laid out for the view's frame (landscape right when wider than tall, else portrait).
    CTStandaloneViewController(CTStageView& view, host::RunLoop& loop, bool statusBarHidden);
    ~CTStandaloneViewController() override;

    [[nodiscard]] int64_t orientation() const override { return orientation_; }
    [[nodiscard]] int64_t pendingOrientation() const override { return pendingOrientation_; }
    // A script's rotation: remembered as pending until the stage is loaded and while a rotation runs.
    void setOrientation(int64_t orientation) override;
    [[nodiscard]] bool autoOrients() const override { return autoOrients_; }
    void setAutoOrients(bool autoOrients) override { autoOrients_ = autoOrients; }
    [[nodiscard]] int32_t aspectRatio() const override { return aspectRatio_; }
    void setAspectRatio(int32_t aspectRatio) override { aspectRatio_ = aspectRatio; }
    [[nodiscard]] bool isReorienting() const override { return reorienting_; }
    [[nodiscard]] bool isFullScreen() const override { return statusBarHidden_; }
    // Applied when the running rotation completes.
    void setFullScreen(bool fullScreen) override;

    // The mask (1 << orientation) of the orientations the content may take now.
    [[nodiscard]] int32_t supportedInterfaceOrientations() const;
    // Whether a rotation to the orientation may go ahead (a cancelable "orientationChanging" asks the
    // content up to version 23); the stage view takes the orientation when it may.
    bool shouldAutorotateToInterfaceOrientation(int64_t orientation);

    // The device turned: the last device orientation is kept, and the rotation the system starts runs
    // when the content auto-orients and may take the orientation.
    void deviceDidRotate(int64_t deviceOrientation);
    [[nodiscard]] static int64_t deviceOrientation();

    // The stage view has posted its did-load notification and been shown (a run-loop turn later).
    [[nodiscard]] bool isStageLoaded() const { return stageLoaded_; }

private:
    [[nodiscard]] CTPlayer* player() const;
    [[nodiscard]] int32_t apiVersion() const;
    [[nodiscard]] bool shouldAutorotateAsPerAspectRatio(int64_t orientation) const;
    // The rotation the system starts, as its three steps.
    void willRotateToInterfaceOrientation(int64_t orientation);
    void didRotateFromInterfaceOrientation(int64_t from);
    void rotationDidStop(const CTViewRotationContext& context);
    void didReorientFromOrientation(int64_t from);
    void stageLoaded();
    void unhideView();
    // Runs a step on the loop after a delay, unless the controller is gone by then.
    void after(uint64_t delayNanos, std::function<void()> step);

    CTStageView& view_;
    host::RunLoop& loop_;
    host::NotificationCenter::ObserverId didLoadObserver_;
    std::unordered_set<host::RunLoop::TimerId> timers_;  // scheduled and not yet fired
    bool stageLoaded_ = false;
    bool stageLoadCodeReady_ = false;
    int64_t orientation_ = 1;
    bool reorienting_ = false;
    bool fullScreenChangePending_ = false;
    int64_t pendingOrientation_ = 0;
    std::optional<CTViewRotationContext> context_;
    int32_t aspectRatio_ = kAspectRatioAny;
    bool autoOrients_ = false;
    bool statusBarHidden_;
    ViewTransform transform_;
};

}  // namespace ios
