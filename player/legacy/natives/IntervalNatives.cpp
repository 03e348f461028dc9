#include "player/legacy/natives/IntervalNatives.h"

#include "net/security/SecurityContext.h"
#include "player/core/CorePlayer.h"
#include "player/core/IntervalMgr.h"
#include "player/legacy/LegacyMemberLookup.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptIntervalTimer.h"
#include "player/legacy/ScriptObject.h"

namespace lumio {

namespace {

enum IntervalMethod : int64_t { kSetInterval = 0, kClearInterval = 1, kSetTimeout = 2 };

// Content of this version and later keeps its context on the timers it makes, so that only code that
// may script it can clear them.
constexpr int32_t kFirstVersionGuardingTimers = 8;

// The object a first argument names: an object itself or a clip's object; null for anything else.
ScriptObject* targetOf(LegacyRuntime& runtime, ScriptAtom value) {
    const ScriptAtom::Kind kind = value.unwrapped().kind();
    if (kind != ScriptAtom::Kind::kObject && kind != ScriptAtom::Kind::kMovieClip) return nullptr;
    return toScriptObject(runtime, value);
}

void startTimer(NativeCallRecord& call, bool repeat) {
    LegacyRuntime& runtime = *call.runtime;
    if (call.argc < 2 || call.arg(1).isUndefined()) return;
    ScriptObject* target = targetOf(runtime, call.arg(0));
    if (target == nullptr) return;

    // The function form: (function, interval, extra...); the method form: (object, name, interval, extra...).
    ScriptAtom methodName = ScriptAtom::undefined();
    int32_t intervalIndex = 1;
    if (!target->isFunction()) {
        if (call.argc < 3 || call.arg(2).isUndefined()) return;
        methodName = toNameAtom(runtime, call.arg(1));
        intervalIndex = 2;
    }
    const int32_t interval = atomToInt(runtime, call.arg(intervalIndex));

    // The caller must be allowed to script the target's content.
    if (!canAccessScriptObject(runtime, *target, false)) return;
    SecurityContext* caller = runtime.currentSecurityContext();
    SecurityContext* timerContext =
        caller != nullptr && runtime.securityContextVersion(*caller) >= kFirstVersionGuardingTimers ? caller : nullptr;

    const int32_t firstExtra = intervalIndex + 1;
    const int32_t extraCount = call.argc > firstExtra ? call.argc - firstExtra : 0;
    const double id = createScriptTimer(runtime, *target, methodName, interval, repeat,
                                        extraCount > 0 ? call.args + firstExtra : nullptr, extraCount,
                                        runtime.codeMovie(), timerContext);
    if (id != 0) call.result = runtime.boxNumber(id);
}

// A clear is refused when the live timer of the id was made by content the caller may not script.
bool isClearRefused(LegacyRuntime& runtime, const IntervalTimer& timer) {
    const SecurityContext* owner = timer.securityContext();
    if (owner == nullptr) return false;
    const SecurityContext* caller = runtime.currentSecurityContext();
    return caller == nullptr || !runtime.canAccessContext(*caller, *owner);
}

void clearTimer(NativeCallRecord& call) {
    LegacyRuntime& runtime = *call.runtime;
    if (call.argc < 1) return;
    const int32_t id = atomToInt(runtime, call.arg(0));
    IntervalMgr& manager = runtime.player().intervals();
    const IntervalTimer* timer = manager.liveTimer(id);
    if (timer == nullptr || isClearRefused(runtime, *timer)) return;
    (void)manager.markRemoved(id);
}

}  // namespace

void intervalNativeCoerceArgs(NativeCallRecord& call) {
    LegacyRuntime& runtime = *call.runtime;
    if (call.methodIndex == kClearInterval) {
        if (call.argc >= 1) coerceObjectArgToNumber(runtime, &call.args[0]);
        return;
    }
    if (call.argc < 2) return;
    const ScriptObject* target = targetOf(runtime, call.arg(0));
    const bool methodForm = target != nullptr && !target->isFunction();
    if (methodForm) {
        if (call.argc < 3) return;
        coerceObjectArgToString(runtime, &call.args[1]);
        coerceObjectArgToNumber(runtime, &call.args[2]);
    } else {
        coerceObjectArgToNumber(runtime, &call.args[1]);
    }
}

void intervalNativeDispatch(NativeCallRecord* call) {
    switch (call->methodIndex) {
        case kSetInterval:
        case kSetTimeout:
            intervalNativeCoerceArgs(*call);
            startTimer(*call, call->methodIndex == kSetInterval);
            return;
        case kClearInterval:
            intervalNativeCoerceArgs(*call);
            clearTimer(*call);
            return;
        default:
            return;
    }
}

bool LegacyRuntime::canAccessContext(const SecurityContext& caller, const SecurityContext& target) {
    return SecurityContext::canAccess(caller, &target, false);
}

}  // namespace lumio
