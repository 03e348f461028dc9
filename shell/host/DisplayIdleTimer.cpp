#include "shell/host/DisplayIdleTimer.h"

namespace host {

namespace {

bool idleTimerDisabled = false;
DisplayIdleControl* installedControl = nullptr;

}  // namespace

void setDisplayIdleTimerDisabled(bool disabled) {
    idleTimerDisabled = disabled;
    if (installedControl != nullptr) installedControl->setDisplayIdleTimerDisabled(disabled);
}

bool displayIdleTimerDisabled() { return idleTimerDisabled; }

void setDisplayIdleControl(DisplayIdleControl* control) {
    installedControl = control;
    if (control != nullptr) control->setDisplayIdleTimerDisabled(idleTimerDisabled);
}

}  // namespace host
