/*
 * Holds one process-wide idle flag and mirrors it to the installed control, whichever of the two
 * is set first.
 */
#include "platform/host/DisplayIdleTimer.h"

namespace host {

namespace {

bool idleTimerDisabled = false;
DisplayIdleControl* idleControl = nullptr;

}  // namespace

void setDisplayIdleTimerDisabled(bool disabled) {
    idleTimerDisabled = disabled;
    if (idleControl != nullptr) idleControl->setDisplayIdleTimerDisabled(disabled);
}

bool displayIdleTimerDisabled() { return idleTimerDisabled; }

void setDisplayIdleControl(DisplayIdleControl* control) {
    // The replaced control gets no call here, so it keeps the setting it last received.
    idleControl = control;
    if (control != nullptr) control->setDisplayIdleTimerDisabled(idleTimerDisabled);
}

}  // namespace host
