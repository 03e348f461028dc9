#include "shell/host/HostFullScreen.h"

namespace host {

namespace {

bool fullScreenShown = false;
FullScreenControl* installedControl = nullptr;

}  // namespace

void setHostFullScreen(bool fullScreen) {
    fullScreenShown = fullScreen;
    if (installedControl != nullptr) installedControl->setHostFullScreen(fullScreen);
}

bool hostFullScreen() { return fullScreenShown; }

void setFullScreenControl(FullScreenControl* control) {
    installedControl = control;
    if (control != nullptr && fullScreenShown) control->setHostFullScreen(true);
}

}  // namespace host
