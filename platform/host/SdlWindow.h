#pragma once

#include "platform/host/Alerts.h"
#include "platform/host/CommandLine.h"
#include "platform/host/DisplayIdleTimer.h"
#include "platform/host/HostClipboard.h"
#include "platform/host/HostFullScreen.h"
#include "platform/host/HostWindow.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace host {

// The windowed back end's window: an SDL2 window showing each presented frame. The mouse is one touch
// and SDL's fingers are touches, keys are key lines, focus lost and gained are resign and active,
// minimise and restore are background and foreground, closing is terminate and quit, a new window size
// is a resize line, and F11 and F12 turn the device (anticlockwise and clockwise). While it is open it
// presents the application's alerts and keeps the clipboard's text on the desktop's clipboard. Input-script lines pass through SDL's event queue in order with the
// rest: touches on the window (but cancels) as fingers of a touch device of their own, keys SDL has as key events,
// resign, active, background and foreground as window events, the others as user events.
class SdlWindow final : public HostWindow,
                        public AlertPresenter,
                        public HostClipboard,
                        public DisplayIdleControl,
                        public FullScreenControl {
public:
    struct OpenResult;
    // Whether SDL can show a window here: a display, or an SDL video driver named in the environment.
    [[nodiscard]] static bool displayAvailable();
    [[nodiscard]] static OpenResult open(ScreenSize size);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void writeFrame(uint64_t frame, int32_t width, int32_t height, std::span<const uint8_t> rgba) override;
    void pushScriptLine(const InputEvent& line) override;
    void takeEvents(int64_t frame, std::vector<InputEvent>& events) override;
    void waitForFrame(uint64_t frame, uint32_t framesPerSecond) override;
    [[nodiscard]] bool realTime() const override { return paced_; }
    // A message box over the window; the standard error where SDL can show none (its off-screen driver).
    void present(const Alert& alert) override;
    // The desktop's clipboard text, through SDL.
    [[nodiscard]] std::optional<std::string> text() override;
    void setText(const std::string& text) override;
    void clearText() override;
    // SDL's screen saver: off while the application keeps the display awake, on otherwise (SDL's own
    // default keeps it off for any window).
    void setDisplayIdleTimerDisabled(bool disabled) override;
    // The window over the whole desktop, or back at its own size. The frames keep the stage's size,
    // letterboxed into the screen (the mouse read back in the stage's pixels), and the screen's size is
    // no resize: the stage keeps the size the window had.
    void setHostFullScreen(bool fullScreen) override;

private:
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer, ScreenSize size, bool paced);
    // Appends what the event means as input lines (none for most events).
    void translate(const SDL_Event& event, int64_t frame, std::vector<InputEvent>& events);
    void turnDevice(bool clockwise, int64_t frame, std::vector<InputEvent>& events);
    [[nodiscard]] int32_t touchIdOfFinger(int64_t finger);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    ScreenSize size_;
    // The size the lines pushed since the events were last taken leave the window at: their fingers'
    // positions are fractions of it.
    ScreenSize pushedSize_;
    ScreenSize textureSize_{0, 0};
    // The window's position on the screen, as last reported or set.
    struct Position {
        int32_t x = 0;
        int32_t y = 0;
    };
    Position position_;
    const bool paced_;
    uint32_t scriptEventType_;
    uint64_t startTicks_ = 0;  // the performance counter's reading when frame 0 was due
    bool mouseDown_ = false;
    bool focusLost_ = false;
    bool minimised_ = false;
    bool fullScreen_ = false;
    // Until this tick count (SDL's milliseconds) after full screen, size reports other than the window's
    // own size are the desktop's late ones.
    uint64_t settledAt_ = 0;
    int32_t deviceOrientation_;
    std::map<int64_t, int32_t> fingerTouchIds_;
    int32_t nextTouchId_ = kFirstFingerTouchId;

    // The touch ids of the mouse and of SDL's fingers, above those an input script is likely to use.
    static constexpr int32_t kMouseTouchId = 1'000'000;
    static constexpr int32_t kFirstFingerTouchId = 1'000'001;
    // The touch device of the input script's fingers (SDL uses -1 for the mouse's touches and device
    // numbers from 0 for real ones).
    static constexpr int64_t kScriptTouchDevice = -2;
    static constexpr uint64_t kFullScreenSettleMs = 1000;
};

struct SdlWindow::OpenResult {
    std::unique_ptr<SdlWindow> window;
    std::string error;
};

}  // namespace host
