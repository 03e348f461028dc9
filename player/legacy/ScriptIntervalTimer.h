#pragma once

#include <cstdint>
#include <memory>

#include "player/core/IntervalTimer.h"
#include "player/legacy/RCScriptAtom.h"

namespace lumio {

class LegacyRuntime;
class ScriptObject;
class ScriptObjectHandle;

// The timer of a legacy interval or timeout: each firing calls a script function, or the named method
// of a script object, with the extra arguments it was started with. The target is held through its
// handle, so that a clip that goes stops its timers, and counted, so that a function nothing else keeps
// still fires. The timer ends itself when its target no longer resolves.
class ScriptIntervalTimer final : public IntervalTimer {
public:
    // methodName is an interned name, or undefined to call the target itself.
    ScriptIntervalTimer(LegacyRuntime& runtime, ScriptObject& target, ScriptAtom methodName, double interval,
                        bool repeat, const ScriptAtom* extras, int32_t extraCount, const void* owner,
                        SecurityContext* securityContext);
    ~ScriptIntervalTimer() override;

    void trace(pelgc::GC* gc) override;
    void fire() override;
    void checkTarget() override;
    // The call ended after the player's modal wait: the timer's next period starts from now on.
    void completeDeferredCall() override;

    [[nodiscard]] ScriptAtom methodName() const { return methodName_; }
    [[nodiscard]] int32_t argCount() const { return argCount_; }
    [[nodiscard]] ScriptAtom arg(int32_t index) const { return args_[static_cast<std::size_t>(index)]; }

private:
    // The target now, or null once it is gone.
    [[nodiscard]] ScriptObject* resolveTarget() const;
    // Calls the target (or its method) with the stored arguments.
    void callTarget(ScriptObject& target);

    LegacyRuntime& runtime_;
    RCScriptAtom methodName_;
    int32_t argCount_;
    std::unique_ptr<RCScriptAtom[]> args_;
    ScriptObjectHandle* target_;
    RCScriptAtom targetHold_;
};

// Makes a legacy interval timer (repeating) or timeout and registers it with the player's interval
// manager; answers its id, 0 when it could not be registered.
[[nodiscard]] double createScriptTimer(LegacyRuntime& runtime, ScriptObject& target, ScriptAtom methodName,
                                       int32_t interval, bool repeat, const ScriptAtom* extras, int32_t extraCount,
                                       const void* owner, SecurityContext* securityContext);

}  // namespace lumio
