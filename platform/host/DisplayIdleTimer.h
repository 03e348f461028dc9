#pragma once

namespace host {

// What lets the display sleep (dim, blank or start its screen saver) after a while without input:
// the windowed host's is SDL's screen saver.
class DisplayIdleControl {
public:
    virtual ~DisplayIdleControl() = default;
    virtual void setDisplayIdleTimerDisabled(bool disabled) = 0;
};

// Keeps the display awake (disabled) or lets it sleep (the default). The setting is recorded, which is
// all the headless host does with it, and handed to the installed control.
void setDisplayIdleTimerDisabled(bool disabled);
[[nodiscard]] bool displayIdleTimerDisabled();
// Installs a control (null: none), which is given the recorded setting at once; it must outlive its
// installation.
void setDisplayIdleControl(DisplayIdleControl* control);

}  // namespace host
