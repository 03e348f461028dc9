#pragma once

#include <cstdint>

#include "platform/gc/GCRoot.h"
#include "player/core/DeferredCall.h"
#include "player/legacy/RCScriptAtom.h"

namespace lumio {

class LegacyRuntime;
class LumioScriptStack;
class ScriptObject;
class ScriptThread;

// A legacy function call that arrived while a modal dialog was open, kept in the player's deferred list
// until the dialog closes. The record lives in fixed memory and is a root of the collector while it
// waits: it keeps the function, the this-object and the target clip reachable, and holds a count on
// each argument.
class LegacyDeferredCall final : public DeferredCall, public pelgc::GCRoot {
public:
    // Takes the call's arguments off the stack (the first popped is argument 0).
    LegacyDeferredCall(LegacyRuntime& runtime, ScriptObject* thisObject, ScriptThread* targetClip, ScriptAtom name,
                 int32_t argumentCount, bool construct, ScriptObject* functionObject, uint32_t lookupFlags,
                 LumioScriptStack& stack);
    // Releases the arguments and the held values (unless the runtime went first).
    ~LegacyDeferredCall() override;
    LegacyDeferredCall(const LegacyDeferredCall&) = delete;
    LegacyDeferredCall& operator=(const LegacyDeferredCall&) = delete;

    // Makes the call as it was asked for, its result dropped.
    void run(int32_t index) override;
    // Puts the arguments back on the stack as the caller pushed them (the first argument on top).
    void pushArguments(LumioScriptStack& stack) const;

    [[nodiscard]] ScriptObject* thisObject() const;
    [[nodiscard]] ScriptObject* functionObject() const;
    [[nodiscard]] ScriptThread* targetClip() const { return targetClip_; }
    [[nodiscard]] ScriptAtom name() const { return name_; }
    [[nodiscard]] int32_t argumentCount() const { return argumentCount_; }
    [[nodiscard]] bool construct() const { return construct_; }
    [[nodiscard]] uint32_t lookupFlags() const { return lookupFlags_; }
    [[nodiscard]] ScriptAtom argument(int32_t index) const { return arguments_[index]; }

private:
    LegacyRuntime* runtime_;
    RCScriptAtom thisObject_;
    RCScriptAtom functionObject_;
    ScriptThread* targetClip_;
    RCScriptAtom name_;
    int32_t argumentCount_;
    bool construct_;
    uint32_t lookupFlags_;
    // Counted values in system memory, with a root of their own (null when there are none).
    RCScriptAtom* arguments_ = nullptr;
    pelgc::GCRoot* argumentsRoot_ = nullptr;
};

}  // namespace lumio
