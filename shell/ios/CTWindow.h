#pragma once

#include "player/core/PlatformWindow.h"
#include "platform/host/RunLoop.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lumio {
enum class ConstantString : int32_t;
class ViewClient;
}  // namespace lumio

namespace vexcore {
class EventDispatcherObject;
}  // namespace vexcore

namespace ios {

class CTPlayer;

using CTWindowSettings = lumio::WindowSettings;

// The host window behind a player's main View: the one window of the application. Attaching takes the
// window's settings and binds the View to the stage view through the stage view's client; the
// application's NativeWindow binds to it at start-up (its script window). A close asked for completes
// on the next turn of the player's run loop (at once during the system's exit), once, inside a player
// entry: the script window hears a plain "closing", then "close", and the closed callback runs; the
// player's collector is asked for a collection. Its bounds are the stage view's frame at the host
// window's screen position, which the stage view keeps (empty at the origin without a stage view); the
// title and the bounds cannot be set on this host.
class CTWindow : public lumio::PlatformWindow {
public:
    using ClosedCallback = std::function<void(CTWindow&)>;

    CTWindow(CTPlayer& player, ClosedCallback closed);
    ~CTWindow() override;
    CTWindow(const CTWindow&) = delete;
    CTWindow& operator=(const CTWindow&) = delete;

    // The settings are required: the platform player's first attach passes the defaults. The client
    // becomes the View's (null: the View's null client). Until the player's first frame the stage view
    // is hidden.
    void attach(const CTWindowSettings& settings, std::unique_ptr<lumio::ViewClient> client);
    [[nodiscard]] const CTWindowSettings& settings() const { return settings_; }
    // The application's NativeWindow, kept alive by its core; null until it binds.
    void setScriptWindow(vexcore::EventDispatcherObject* window) { scriptWindow_ = window; }
    [[nodiscard]] vexcore::EventDispatcherObject* scriptWindow() const { return scriptWindow_; }

    // Ignored once closed or while a close is pending.
    void requestClose(bool systemExit);
    [[nodiscard]] bool isClosing() const { return closing_; }

    // The application became active or resigned: the script window hears "activate" or "deactivate"
    // when its active state changes. A closed window stays inactive.
    void didBecomeActive();
    void didResignActive();
    // The stage view's frame changed from before: the script window hears "resize" with both bounds,
    // unless it is closed.
    void boundsChanged(const lumio::WindowEdges& before);
    // The host window moved from before (the stage view has its new position): while move tracking is
    // on the script window hears "move" with both bounds, unless it is closed.
    void moved(const lumio::WindowEdges& before);
    [[nodiscard]] bool moveTracking() const { return moveTracking_; }

    void activate() override;
    [[nodiscard]] bool isActive() const override { return active_; }
    [[nodiscard]] bool isVisible() const override { return visible_; }
    [[nodiscard]] std::u16string title() const override { return u"NULL"; }
    void setTitle(std::u16string_view /*title*/) override {}
    [[nodiscard]] bool isClosed() const override { return closed_; }
    bool mayClose() override;
    // Closes at once while the application delegate runs the system's exit sequence, else on the next
    // turn.
    void close() override;
    [[nodiscard]] lumio::WindowEdges bounds() const override;
    void setBounds(const lumio::WindowEdges& /*bounds*/) override {}
    void setMoveTracking(bool wanted) override { moveTracking_ = wanted; }

protected:
    [[nodiscard]] CTPlayer& player() const { return player_; }

private:
    void closeDeferred();
    void finishClose();
    void setActive(bool active);
    // Runs dispatch on the script window, when there is one and the player is not closing, as one
    // entry into script; a listener's error is reported as uncaught. Answers what dispatch answered
    // (false when nothing ran).
    bool toScriptWindow(const std::function<bool(vexcore::EventDispatcherObject&)>& dispatch);
    // A NativeWindowBoundsEvent of the type, from before to the bounds now, to a script window that
    // listens for it (not bubbling, not cancelable).
    void dispatchBoundsEvent(lumio::ConstantString type, const lumio::WindowEdges& before);

    CTPlayer& player_;
    ClosedCallback closedCallback_;
    CTWindowSettings settings_;
    vexcore::EventDispatcherObject* scriptWindow_ = nullptr;
    bool closing_ = false;
    bool closed_ = false;
    bool active_ = false;
    bool visible_ = false;
    bool moveTracking_ = false;
    // The loop and timer of the close waiting for the next turn.
    host::RunLoop* closeLoop_ = nullptr;
    std::optional<host::RunLoop::TimerId> closeTimer_;
};

}  // namespace ios
