#pragma once

namespace lumio {

// What the player owns of its legacy script runtime. The runtime lives in the legacy layer above the
// player core, which holds it through this base and destroys it with the VM.
class LegacyRuntimeHolder {
public:
    LegacyRuntimeHolder() = default;
    virtual ~LegacyRuntimeHolder() = default;
    LegacyRuntimeHolder(const LegacyRuntimeHolder&) = delete;
    LegacyRuntimeHolder& operator=(const LegacyRuntimeHolder&) = delete;

    // The network phase of the frame loop: the runtime's connections (its sockets) report to script now.
    virtual void networkPhase() = 0;
    // The frame loop's script-abort step, after the frame's scripts: the legacy actions nobody runs are
    // dropped and an abort raised during the frame ends, so that the next frame's calls run again.
    virtual void scriptAbortStep() = 0;
    // After the frame's scripts: text fields bound to variables the frame assigned show them.
    virtual void boundFieldsStep() {}
    // The player stops: live shared objects write what changed.
    virtual void flushSharedObjects() {}
    // The content goes: live shared objects write what changed and are let go, its local connections
    // leave their channels, and the global objects and class registrations of its security contexts
    // go with it (they are found by context, and the next content's contexts are not the old ones).
    virtual void contentGone() {}
};

}  // namespace lumio
