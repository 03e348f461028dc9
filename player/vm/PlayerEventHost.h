#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/gc/GCObserver.h"
#include "api/events/EventHost.h"
#include "api/events/BroadcastReceivers.h"

namespace lumio {

class PlayerVmCore;

// The player services the event model reaches through a player's VM core: the player's state, the
// security context and movie of running code (from its code context), the broadcast receivers of
// each display list and of the player, the "allComplete" receivers, and the reports of uncaught
// errors and console lines, which go to the core (PlayerVmCore::reportUncaughtError).
class PlayerEventHost final : public EventHost, private pelgc::GCObserver {
public:
    explicit PlayerEventHost(PlayerVmCore& core);
    ~PlayerEventHost() override;

    // ---- The player's state ----------------------------------------------------------------------------
    [[nodiscard]] bool acceptsScriptEvents() const override;
    [[nodiscard]] uint16_t maxDispatchDepth() const override { return kMaxDispatchDepth; }
    [[nodiscard]] uint32_t collectionCount() const override { return collections_; }
    void refreshTimer() override {}
    // The player's request (none without a player).
    void requestUpdateAfterEvent() override;
    void answerUpdateAfterEvent() override;
    void requestQuit() override;
    [[nodiscard]] bool samplerRunning() const override;
    [[nodiscard]] bool debuggerAttached() const override;
    // The player's (none without a player).
    [[nodiscard]] PlayerTelemetry* telemetry() const override;
    [[nodiscard]] int32_t rootContentVersion() const override;

    // ---- Code and its origin ---------------------------------------------------------------------------
    [[nodiscard]] SecurityContext* securityContextOf(const vexcore::CodeContext* context) const override;
    [[nodiscard]] ScriptPlayer* movieOf(const vexcore::CodeContext* context) const override;
    [[nodiscard]] const vexcore::CodeContext* callingCodeContext() const override;
    // Keyboard events visit the application object first and last once it exists.
    [[nodiscard]] vexcore::ScriptObject* nativeApplication() const override { return application_; }
    // The core's application object, kept alive by the core's pins.
    void setNativeApplication(vexcore::ScriptObject* application) { application_ = application; }
    [[nodiscard]] DisplayAccess* display() override { return display_; }
    // The display list's view of script objects (null until the player has a display list).
    void setDisplay(DisplayAccess* display) { display_ = display; }
    // The composition side of the main stage's view answers for every display list (null: none).
    [[nodiscard]] ImeCompositionView* imeViewOf(DisplayList* /*displayList*/) override { return imeView_; }
    void setMainImeView(ImeCompositionView* view) { imeView_ = view; }

    // ---- Registrations ---------------------------------------------------------------------------------
    void addBroadcastListener(BroadcastList list, DisplayList* displayList,
                              vexcore::EventDispatcherObject& dispatcher) override;
    void removeBroadcastListener(BroadcastList list, DisplayList* displayList,
                                 vexcore::EventDispatcherObject& dispatcher) override;
    void addRenderListener(DisplayList& displayList, vexcore::EventDispatcherObject& dispatcher,
                           SecurityContext* context) override;
    void removeRenderListener(DisplayList& displayList, vexcore::EventDispatcherObject& dispatcher) override;
    void addAllCompleteListener(vexcore::EventDispatcherObject& dispatcher) override;

    // The receivers of a display list (null: the player's own lists); made on first use.
    [[nodiscard]] BroadcastReceivers& receivers(DisplayList* displayList);
    // The display lists that have receivers, in the order they were first seen (null first when the
    // player's own lists exist).
    [[nodiscard]] std::vector<DisplayList*> displayLists() const { return displayLists_; }
    // Every display list's receivers and the player's own go (the content is reset); lists are made
    // again by the next registration.
    void dropReceivers() {
        receivers_.clear();
        displayLists_.clear();
    }
    [[nodiscard]] BroadcastReceivers::DispatcherList& allCompleteListeners() { return allComplete_->list; }

    // ---- Reports ---------------------------------------------------------------------------------------
    // The core's own reporter (PlayerVmCore::uncaughtException) takes the whole sequence.
    void uncaughtException(vexcore::ScriptException* exception, vexcore::EventDispatcherObject* dispatcher,
                           const ListenerRecord* listener) override;
    void consoleWriteLine(vexcore::String* line) override;

    // How many dispatches of one dispatcher may run at once.
    static constexpr uint16_t kMaxDispatchDepth = 256;
    // From this content version on, render registrations of one dispatcher are counted.
    static constexpr int32_t kCountedRenderRegistrationVersion = 10;

private:
    [[nodiscard]] bool countsRenderRegistrations() const;
    void printUncaughtException(vexcore::ScriptException* exception) override;
    void postsweep() override { ++collections_; }

    // The "allComplete" receivers, under a root of their own.
    struct AllCompleteList final : pelgc::GCRoot {
        explicit AllCompleteList(pelgc::GC* gc) : GCRoot(gc), list(gc) {}
        BroadcastReceivers::DispatcherList list;
    };

    PlayerVmCore& core_;
    DisplayAccess* display_ = nullptr;
    vexcore::ScriptObject* application_ = nullptr;
    ImeCompositionView* imeView_ = nullptr;
    uint32_t collections_ = 0;
    std::map<DisplayList*, std::unique_ptr<BroadcastReceivers>> receivers_;
    std::vector<DisplayList*> displayLists_;
    std::unique_ptr<AllCompleteList> allComplete_;
};

}  // namespace lumio
