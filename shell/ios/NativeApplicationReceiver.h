#pragma once

#include "shell/ios/NativeApplicationEvents.h"

namespace ios {

class CTStageView;

// The application delegate's events delivered to the script side: on the player's NativeApplication
// object (lumio.desktop::NativeApplication.nativeApplication, made on first use). Nothing is raised
// while the stage view's player has no VM. Callers are inside a player entry.
class NativeApplicationReceiver final : public NativeApplicationEvents {
public:
    explicit NativeApplicationReceiver(CTStageView& view) : view_(view) {}

    void dispatchPrimaryStatus() override;
    bool dispatchInvoke(const LaunchInvoke& invoke) override;
    bool dispatchExiting(bool cancelable) override;
    void dispatchSuspend() override;

private:
    CTStageView& view_;
};

}  // namespace ios
