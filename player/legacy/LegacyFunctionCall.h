#pragma once

#include <cstdint>

#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptVariable.h"

namespace lumio {

// The attributes of the names calls and classes define: hidden and permanent.
inline constexpr uint16_t kHiddenPermanentName = kDontEnum | kDontDelete;

// The value of an object; undefined for null.
[[nodiscard]] inline ScriptAtom objectAtom(ScriptObject* object) {
    ScriptAtom value;
    if (object != nullptr) value.makeObject(object);
    return value;
}

// What became of one legacy function call (LegacyRuntime::callFunction answers only whether a body
// was queued).
enum class LegacyCallOutcome : uint8_t {
    kAborted,   // scripts are aborted: the stack is untouched
    kDropped,   // the deferred list is full: the arguments dropped, undefined pushed
    kDeferred,  // kept until the modal dialog closes: undefined pushed
    kNotFound,  // nothing callable: the arguments dropped, undefined pushed
    kClipGone,  // the target clip went while being constructed: the arguments stay, nothing pushed
    kNative,    // a native function ran: its result pushed
    kQueued,    // a script-defined function's body was queued: nothing pushed yet
};

// LegacyRuntime::callFunction with its outcome.
LegacyCallOutcome callLegacyFunction(LegacyRuntime& runtime, ScriptObject* thisObject, ScriptThread* targetClip,
                                     ScriptAtom name, int32_t argumentCount, bool construct,
                                     ScriptObject* functionObject, uint32_t lookupFlags, LegacyCallKind callKind);

// Calls a function (the member name of self when function is null; self itself for an empty name)
// with the arguments (first first): they are pushed, the call made, a queued body handled as an
// abort, and the one result stored in result (may be null) and taken off the stack. With construct,
// the function is called as a constructor and the result is the new object.
LegacyCallOutcome callWithArguments(LegacyRuntime& runtime, ScriptObject* self, ScriptAtom name,
                                    ScriptObject* function, const ScriptAtom* arguments, int32_t count,
                                    uint32_t lookupFlags, RCScriptAtom* result, bool construct = false);

// Calls the object's method of the name as an event handler with the arguments (first first); a queued
// body is handled as an abort. Nothing happens without an action stack.
void callLegacyEvent(LegacyRuntime& runtime, ScriptObject& object, const char* name, const ScriptAtom* arguments,
                     int32_t count);

// At the end of its scope, the actions legacy calls queued meanwhile are handed on (or dropped) as
// after an abort, for content of LMV 6 and later.
class ScriptFlushGuard {
public:
    explicit ScriptFlushGuard(LegacyRuntime& runtime) : runtime_(runtime) {}
    ~ScriptFlushGuard();
    ScriptFlushGuard(const ScriptFlushGuard&) = delete;
    ScriptFlushGuard& operator=(const ScriptFlushGuard&) = delete;

private:
    LegacyRuntime& runtime_;
};

}  // namespace lumio
