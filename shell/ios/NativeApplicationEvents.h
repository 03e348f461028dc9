#pragma once

#include "shell/ios/LaunchInvoke.h"

namespace ios {

// The events the application delegate raises on the script side's native application object. Until
// that object exists the shell raises them through this seam; without a receiver nothing is raised.
class NativeApplicationEvents {
public:
    virtual ~NativeApplicationEvents() = default;
    // The status event "status" with code "primary" and level "status" that precedes the launch invoke.
    virtual void dispatchPrimaryStatus() = 0;
    // An "invoke" event; answers whether a listener cancelled it.
    virtual bool dispatchInvoke(const LaunchInvoke& invoke) = 0;
    // An "exiting" event; answers whether a listener prevented its default (only a cancelable one can be).
    virtual bool dispatchExiting(bool cancelable) = 0;
    // A "suspend" event (not bubbling, not cancelable): the application is about to be paused.
    virtual void dispatchSuspend() = 0;
};

}  // namespace ios
