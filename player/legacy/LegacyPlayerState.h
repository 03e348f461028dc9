#pragma once

#include <array>
#include <memory>

#include "player/core/LegacyRuntimeHolder.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LumioScriptStack.h"

namespace platform {
struct LocalConnectionNames;
}

namespace lumio {

class CorePlayer;
class LocalConnectionManager;

// A player's legacy script runtime with the four value stacks its calls use: two action stacks (call
// arguments and results), the register stack and the local-variable stack. The player owns it and
// destroys it after its content and VM.
//
// Legacy objects point at their runtime, so the runtime must not go while one of them may still be
// finalized: on teardown the stacks are emptied and the heap collected without scanning the thread's
// stack, so that every legacy object nothing outside the player holds dies while the runtime is still
// there. Objects that survive it (held from outside the player, or a collection the teardown could not
// run) no longer call their runtime once it is gone (LegacyRuntime::isLive).
class LegacyPlayerState final : public LegacyRuntimeHolder {
public:
    // The player's state, made on first use by the player's runtime maker, else with a runtime of the
    // defaults.
    [[nodiscard]] static LegacyPlayerState& of(CorePlayer& player);
    // A state around a runtime, for a runtime maker.
    [[nodiscard]] static std::unique_ptr<LegacyPlayerState> make(std::unique_ptr<LegacyRuntime> runtime);
    // The player's state when it has one; none is made.
    [[nodiscard]] static LegacyPlayerState* existing(CorePlayer& player);
    ~LegacyPlayerState() override;
    // Services the runtime's XML sockets, once it has made them, then the local-connection managers (the
    // machine-wide one first).
    void networkPhase() override;
    // Runs the runtime's abort handling, then clears its aborted state.
    void scriptAbortStep() override;
    void boundFieldsStep() override;
    void flushSharedObjects() override;
    void contentGone() override;

    [[nodiscard]] LegacyRuntime& runtime() const { return *runtime_; }
    [[nodiscard]] LumioScriptStack& actionStack() { return actionStack_; }
    [[nodiscard]] LumioScriptStack& secondActionStack() { return secondActionStack_; }
    [[nodiscard]] LumioScriptStack& registerStack() { return registerStack_; }
    [[nodiscard]] LumioScriptStack& localVariableStack() { return localVariableStack_; }

    // The local-connection manager of the machine-wide or the per-user channel, made on first use when
    // create is set; null when there is none.
    [[nodiscard]] LocalConnectionManager* localConnections(bool perUser, bool create);
    // The names of the channels' shared areas by mode; the standard ones unless set (tests give names of
    // their own, so that they meet no other player of the machine).
    using LocalConnectionNamesOf = platform::LocalConnectionNames (*)(bool perUser);
    void setLocalConnectionNames(LocalConnectionNamesOf names) { localConnectionNames_ = names; }

private:
    explicit LegacyPlayerState(std::unique_ptr<LegacyRuntime> runtime);
    // Destroys both local-connection managers: every listening name leaves its channel and the queued
    // messages are dropped. Objects that connect or send later get new managers.
    void closeLocalConnections();

    // Declared before the stacks: the stacks go first.
    std::unique_ptr<LegacyRuntime> runtime_;
    LumioScriptStack actionStack_;
    LumioScriptStack secondActionStack_;
    LumioScriptStack registerStack_;
    LumioScriptStack localVariableStack_;
    // Machine-wide, then per user. Destroyed first on teardown, while the heap still holds their records.
    std::array<std::unique_ptr<LocalConnectionManager>, 2> localConnections_;
    LocalConnectionNamesOf localConnectionNames_ = nullptr;
};

}  // namespace lumio
