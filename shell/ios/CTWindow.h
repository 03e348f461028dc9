#pragma once

#include "shell/host/RunLoop.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace lumio {
class ViewClient;
}  // namespace lumio

namespace ios {

class CTPlayer;

// The settings a host window is attached with; the defaults are those of a fresh window's options.
struct CTWindowSettings {
    int32_t type = 0;          // 0 normal, 1 lightweight, 2 utility, 3 modal
    int32_t systemChrome = 0;  // 0 standard, 1 alternate, 2 utility, 3 none
    uint32_t renderMode = 0;   // 0 auto, 1 cpu, 2 gpu, 3 direct
    bool transparent = false;
    bool minimizable = true;
    bool maximizable = true;
    bool resizable = true;
    bool operator==(const CTWindowSettings&) const = default;
};

// The host window behind a player's main View: the one window of the application. Attaching takes the
// window's settings and binds the View to the stage view through the stage view's client. A close asked
// for completes on the next turn of the player's run loop (at once during the system's exit), once,
// inside a player entry; it asks the player's collector for a collection. The main window has no script
// window object, so its close dispatches no events.
class CTWindow {
public:
    explicit CTWindow(CTPlayer& player);
    ~CTWindow();
    CTWindow(const CTWindow&) = delete;
    CTWindow& operator=(const CTWindow&) = delete;

    // The settings are required: the platform player's first attach passes the defaults. The client
    // becomes the View's (null: the View's null client).
    void attach(const CTWindowSettings& settings, std::unique_ptr<lumio::ViewClient> client);
    [[nodiscard]] const CTWindowSettings& settings() const { return settings_; }

    // Ignored once closed or while a close is pending.
    void requestClose(bool systemExit);
    [[nodiscard]] bool isClosing() const { return closing_; }
    [[nodiscard]] bool isClosed() const { return closed_; }

private:
    void close();
    void finishClose();

    CTPlayer& player_;
    CTWindowSettings settings_;
    bool closing_ = false;
    bool closed_ = false;
    // The loop and timer of the close waiting for the next turn.
    host::RunLoop* closeLoop_ = nullptr;
    std::optional<host::RunLoop::TimerId> closeTimer_;
};

}  // namespace ios
