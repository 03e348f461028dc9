#pragma once

#include "platform/host/RunLoop.h"
#include "shell/ios/CTResponder.h"
#include "shell/ios/CTStageTouches.h"
#include "shell/ios/CTViewRotationContext.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace lumio {
class ProcessGlobals;
}

namespace ios {

class CTPlayer;

// A size or point of the view, in points.
struct ViewSize {
    double width = 0;
    double height = 0;
    bool operator==(const ViewSize&) const = default;
};

// The host window's position on the screen (pixels).
struct ScreenPosition {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const ScreenPosition&) const = default;
};

// The view the player draws on and its frame clock. Creating it starts the clock: the display link
// (the host's frame ticks) where there is one, else a 1/60 s timer; an inactive application moves it
// to a 0.25 s timer. Each tick asks for the player first, so the first tick takes it from the process's
// player host (which makes it) when no movie load did; the player then runs one frame when its content
// is running.
//
// "CTStageViewDidLoadNotification" is posted each time the player reports its first frame (didLoad).
// Its orientation and full-screen state are its controller's, up the responder chain.
//
// The host window hides the view when it attaches a player's first stage, and the root view controller
// shows it once that stage has loaded: until then the layer keeps the launch image and the player's
// frames do not reach it.
//
// Touches reach it through the touch handlers (CTStageTouches): touch records, the mouse touch and the
// gestures go to the player's input entries, at points in the player's coordinates (scaledPoint).
class CTStageView final : public CTResponder, private CTTouchClient {
public:
    enum class Clock : uint8_t { none, displayLink, slowTimer, fastTimer };

    static constexpr uint64_t kSlowTimerNanos = 250'000'000;
    static constexpr uint64_t kFastTimerNanos = 1'000'000'000 / 60;
    static constexpr const char* kDidLoadNotification = "CTStageViewDidLoadNotification";

    // frame: the view's size; loop: the run loop of the view's thread.
    CTStageView(ViewSize frame, host::RunLoop& loop, bool displayLinkSupported = true);
    ~CTStageView() override;
    CTStageView(const CTStageView&) = delete;
    CTStageView& operator=(const CTStageView&) = delete;

    // The process globals, made by the first call and kept for the process.
    [[nodiscard]] static lumio::ProcessGlobals& initializeGlobals();

    // ---- Frame clock -----------------------------------------------------------------------------------
    // Starts the clock unless one runs: the display link unless slow or unsupported, else a timer.
    void startAnimation(bool slow);
    void stopAnimation();
    void restartAnimation(bool slow);
    [[nodiscard]] Clock clock() const { return clock_; }
    // The display link fired (the host's frame tick): one tick while the display link runs.
    void displayLinkFired();
    // The tick of every clock: the player, then its frame.
    void tick();

    // ---- The player -------------------------------------------------------------------------------------
    // The player, taken on first use from the runtime's player host and configured inside a player
    // entry; null when the host has none.
    CTPlayer* player();
    [[nodiscard]] CTPlayer* existingPlayer() const { return player_; }
    // Has the player's stage drawn again in full at its next frame (nothing without a stage).
    void redrawStageInFull();
    // Loads the root movie, creating the player first; false when there is no player or the load failed.
    bool loadMovieWithUrl(std::string_view url);
    // Unloads the movie and has the player host close the player (the next tick takes a fresh one).
    void unloadMovie();
    void pause();
    void resume();
    // The player's first frame with this view: re-applies the frame and posts the notification.
    void didLoad();
    [[nodiscard]] bool isHidden() const { return hidden_; }
    // Showing a hidden view has its stage drawn again in full, so that the next frame fills the layer.
    void setHidden(bool hidden);

    // ---- Geometry ----------------------------------------------------------------------------------------
    [[nodiscard]] ViewSize frame() const { return frame_; }
    void setFrame(ViewSize frame);
    // Where the host window showing the view is on the screen: the origin until it moves. The view keeps
    // it for every window the player's stages attach, so a rebuilt stage's window starts there too.
    [[nodiscard]] ScreenPosition screenPosition() const { return screenPosition_; }
    void setScreenPosition(ScreenPosition position) { screenPosition_ = position; }
    [[nodiscard]] ViewSize contentSize() const { return contentSize_; }
    void setContentSize(ViewSize size);
    [[nodiscard]] bool autoScalesContent() const { return autoScalesContent_; }
    void setAutoScalesContent(bool scales) { autoScalesContent_ = scales; }
    // The layer's bounds (the content size), its centre in the view and its scale to the view's bounds.
    [[nodiscard]] ViewSize layerBounds() const { return layerBounds_; }
    [[nodiscard]] ViewSize layerPosition() const { return layerPosition_; }
    [[nodiscard]] ViewSize layerScale() const { return layerScale_; }
    void updateOrientation(int64_t orientation) { currentOrientation_ = orientation; }
    // The view's letterboxed frame in the window (points) while the stage is full screen with a source
    // rectangle: the source's aspect, centred; null otherwise, when the view fills its frame.
    [[nodiscard]] const std::optional<ViewRect>& fullScreenFrame() const { return fullScreenFrame_; }
    // Computes the full-screen frame again (the frame, the full-screen state or the source changed); a
    // change has the stage drawn again in full at its new size.
    void updateFullScreenRect();
    [[nodiscard]] int64_t currentOrientation() const { return currentOrientation_; }
    // A window point in the player's pixels: from the corner of the letterboxed frame when there is one,
    // times the screen scale, into the full-screen source rectangle's coordinates when one is shown in
    // full screen, then over the content's scale to the shown bounds (1 while there is no content size).
    [[nodiscard]] host::ViewPoint scaledPoint(host::ViewPoint windowPoint) override;

    // ---- Touches ---------------------------------------------------------------------------------------
    void touchesBegan(CTStageTouches::Touches touches) { touches_.touchesBegan(touches); }
    void touchesMoved(CTStageTouches::Touches touches) { touches_.touchesMoved(touches); }
    void touchesEnded(CTStageTouches::Touches touches) { touches_.touchesEnded(touches); }
    void touchesCancelled(CTStageTouches::Touches touches) { touches_.touchesCancelled(touches); }

private:
    void sizeLayerToFit();
    // The layout of the view's container: the player's content is the size the view shows (whole
    // points), so that the player's pixels are the view's.
    void layOut();
    [[nodiscard]] host::ViewPoint convertPointToPlayerPoint(host::ViewPoint pixels) const;

    // The touch handlers' way into the player.
    void enterPlayer(const std::function<void()>& body) override;
    [[nodiscard]] double boundsHeight() const override { return shownRect().height; }
    // The rectangle the view shows in the window: its letterboxed frame, else its whole frame.
    [[nodiscard]] ViewRect shownRect() const { return fullScreenFrame_.value_or(ViewRect{0, 0, frame_.width, frame_.height}); }
    void onTouch(lumio::TouchRecord& record) override;
    void onMouseEvent(MouseAction action, host::ViewPoint playerPoint) override;
    void onDoubleClick(host::ViewPoint playerPoint) override;
    void onGesture(const char* type, lumio::GestureRecord& record) override;

    // Has the player host close the player the view took (nothing without one).
    void closePlayer();

    host::RunLoop& loop_;
    CTPlayer* player_ = nullptr;
    ViewSize frame_;
    ScreenPosition screenPosition_;
    ViewSize contentSize_;
    ViewSize layerBounds_;
    ViewSize layerPosition_;
    ViewSize layerScale_{1, 1};
    bool autoScalesContent_ = true;
    bool hidden_ = false;
    const bool displayLinkSupported_;
    Clock clock_ = Clock::none;
    std::optional<host::RunLoop::TimerId> animationTimer_;
    int64_t currentOrientation_ = 0;
    std::optional<ViewRect> fullScreenFrame_;
    CTStageTouches touches_{*this, loop_};
};

}  // namespace ios
