#pragma once

#include <cstdint>

#include "platform/gc/GCObserver.h"
#include "api/events/EventHost.h"
#include "api/events/PlayerSecurityContexts.h"

namespace lumio::lsrun {

// The player services that lsrun's events see: one security context for all code (the application
// context of a table of its own), a dispatch depth of 256, no display list and no broadcasts; unhandled
// error and status events are printed on standard error like the player's console lines, and a
// listener's exception like an uncaught error while the program goes on (lsrun then ends with status 1).
class LsrunEventHost final : public EventHost, private pelgc::GCObserver {
public:
    explicit LsrunEventHost(vexcore::VmCore& core);

    // Whether a listener's exception was printed.
    [[nodiscard]] bool reportedUncaught() const { return reportedUncaught_; }

    [[nodiscard]] bool acceptsScriptEvents() const override { return true; }
    [[nodiscard]] uint16_t maxDispatchDepth() const override { return 256; }
    [[nodiscard]] uint32_t collectionCount() const override { return collections_; }
    void refreshTimer() override {}
    void requestUpdateAfterEvent() override {}
    void answerUpdateAfterEvent() override {}
    void requestQuit() override {}
    [[nodiscard]] bool samplerRunning() const override { return false; }
    [[nodiscard]] bool debuggerAttached() const override { return false; }
    [[nodiscard]] SecurityContext* securityContextOf(const vexcore::CodeContext* context) const override;
    [[nodiscard]] ScriptPlayer* movieOf(const vexcore::CodeContext* /*context*/) const override { return nullptr; }
    [[nodiscard]] vexcore::ScriptObject* nativeApplication() const override { return nullptr; }
    [[nodiscard]] DisplayAccess* display() override { return nullptr; }
    void addBroadcastListener(BroadcastList, DisplayList*, vexcore::EventDispatcherObject&) override {}
    void removeBroadcastListener(BroadcastList, DisplayList*, vexcore::EventDispatcherObject&) override {}
    void addRenderListener(DisplayList&, vexcore::EventDispatcherObject&, SecurityContext*) override {}
    void removeRenderListener(DisplayList&, vexcore::EventDispatcherObject&) override {}
    void addAllCompleteListener(vexcore::EventDispatcherObject&) override {}
    void consoleWriteLine(vexcore::String* line) override;

private:
    void printUncaughtException(vexcore::ScriptException* exception) override;
    void postsweep() override { ++collections_; }

    mutable PlayerSecurityContexts securityContexts_;
    uint32_t collections_ = 0;
    bool reportedUncaught_ = false;
};

}  // namespace lumio::lsrun
