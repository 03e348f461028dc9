/*
 * Keeps the full-screen setting apart from the control that applies it, so either may be set
 * first.
 */
#include "platform/host/HostFullScreen.h"

namespace host {

namespace {

bool fullScreenShown = false;
FullScreenControl* fullScreenControl = nullptr;

}  // namespace

void setHostFullScreen(bool fullScreen) {
    fullScreenShown = fullScreen;
    if (fullScreenControl != nullptr) fullScreenControl->setHostFullScreen(fullScreen);
}

bool hostFullScreen() { return fullScreenShown; }

void setFullScreenControl(FullScreenControl* control) {
    fullScreenControl = control;
    // Only true is replayed: a control installed while the setting is false gets no call.
    if (control != nullptr && fullScreenShown) control->setHostFullScreen(true);
}

}  // namespace host
