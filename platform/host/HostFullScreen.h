#pragma once

namespace host {

// What shows the application over the whole screen: the windowed host's is its SDL window. The stage
// never hears of it: its sizes stay those the window had (and the headless host reports), the frames
// letterboxed into the screen, so that a run traces alike with and without a window.
class FullScreenControl {
public:
    virtual ~FullScreenControl() = default;
    virtual void setHostFullScreen(bool fullScreen) = 0;
};

// Takes the host's window to the whole screen or back. The setting is recorded, which is all the headless
// host does with it, and handed to the installed control.
void setHostFullScreen(bool fullScreen);
[[nodiscard]] bool hostFullScreen();
// Installs a control (null: none), which is given the recorded setting at once when that is full
// screen; it must outlive its installation.
void setFullScreenControl(FullScreenControl* control);

}  // namespace host
