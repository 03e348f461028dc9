#pragma once

#include <cstdint>

#include "player/core/EngineHost.h"
#include "vm/core/CodeContext.h"
#include "vm/core/VmCore.h"

namespace lumio::lsrun {

// The core lsrun runs blocks on: every block at the newest API version, deep recursion and
// interrupts delivered as script errors.
class LsrunCore final : public vexcore::VmCore {
public:
    explicit LsrunCore(pelgc::GC* gc);

    int32_t defaultApiVersion() override;
    void interrupt(vexcore::Toplevel* toplevel, int32_t reason) override;
    // Throws the stack-overflow error: the limit is lowered into the margin while the error is made
    // (its constructor is script code), and less while it propagates; an overflow while making it
    // stops the process. A catch back above the normal limit restores the limit.
    void stackOverflow(vexcore::Toplevel* toplevel) override;
    void checkStackRecovery(int32_t reason) override;
    // Messages with their texts, as with a debugger attached: lsrun is a development tool.
    [[nodiscard]] vexcore::String* getErrorMessage(int32_t id) override;
    // The calling thread's stack, less a margin for the native code below a failed check.
    void setStackBaseFromThread() override;

    // What the engine's natives find through this core (the API classes, once the API block loaded).
    [[nodiscard]] lumio::EngineHost& engineHost() { return engineHost_; }

private:
    lumio::EngineHost engineHost_{*this};
    uintptr_t normalLimit_ = 0;
    int32_t overflowCount_ = 0;
    bool makingOverflowError_ = false;
};

// The code context of every block lsrun loads.
class LsrunCodeContext final : public vexcore::CodeContext {
public:
    explicit LsrunCodeContext(const vexcore::CompatibilityFlags* flags) : CodeContext(flags) {}
    [[nodiscard]] int32_t apiVersion() const override;
};

}  // namespace lumio::lsrun
