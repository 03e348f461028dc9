#pragma once

#include <memory>

#include "player/core/LegacyRuntimeHolder.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LumioScriptStack.h"

namespace lumio {

class CorePlayer;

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
    ~LegacyPlayerState() override;
    // Services the runtime's XML sockets, once it has made them.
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

private:
    explicit LegacyPlayerState(std::unique_ptr<LegacyRuntime> runtime);

    // Declared before the stacks: the stacks go first.
    std::unique_ptr<LegacyRuntime> runtime_;
    LumioScriptStack actionStack_;
    LumioScriptStack secondActionStack_;
    LumioScriptStack registerStack_;
    LumioScriptStack localVariableStack_;
};

}  // namespace lumio
