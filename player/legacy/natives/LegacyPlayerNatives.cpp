/*
 * Answers small player services for legacy script, each through one native function that takes the
 * call record. Calls with an unexpected method index or a caller without the needed rights return
 * early and leave call->result as it was. Rights are judged by the security context running at the
 * moment of the call, not by the object the method is called on.
 */
#include "player/legacy/natives/LegacyPlayerNatives.h"

#include <optional>

#include "net/security/SecurityContext.h"
#include "platform/gc/SystemAlloc.h"
#include "player/core/CorePlayer.h"
#include "player/legacy/LegacyActivation.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"

namespace lumio {

namespace {

constexpr int32_t kNotUserInitiatedMessage = 101;
constexpr int64_t kPageUrlAvailable = 101;

// No running context counts as not privileged.
bool callerIsPrivileged(const LegacyRuntime& runtime) {
    const SecurityContext* caller = runtime.currentSecurityContext();
    return caller != nullptr && caller->isPrivileged();
}

}  // namespace

void LegacyRuntime::reportSecurityMessage(int32_t kind, int32_t messageId) {
    player().logSecurityMessage(kind, messageId, false, {});
}

void legacyClipboardNative(NativeCallRecord* call) {
    // A wrong method or argument count ends here, before the permission test, so it reports no
    // security message.
    if (call->methodIndex != 0 || call->argc != 1) return;
    LegacyRuntime& runtime = *call->runtime;
    if (!runtime.player().isUserInitiatedContext(callerIsPrivileged(runtime))) {
        runtime.reportSecurityMessage(CorePlayer::kSecurityErrorMessageKind, kNotUserInitiatedMessage);
        return;
    }
    // The converted text belongs to this function and is freed once the clipboard call returns.
    char* text = atomToString(runtime, call->args[0]);
    runtime.setClipboardText(text);
    pelgc::systemFree(text);
}

void legacyRedrawAfterEventNative(NativeCallRecord* call) { call->runtime->player().requestUpdateAfterEvent(); }

void legacyConstructCallNative(NativeCallRecord* call) {
    const LegacyActivation* running = call->runtime->currentActivation();
    // With no script function running there is no activation, and the answer is false.
    call->result.makeBoolean(running != nullptr && running->callKind == LegacyActivation::kConstructed);
}

void legacyLibraryCacheNative(NativeCallRecord* call) {
    LegacyRuntime& runtime = *call->runtime;
    if (!callerIsPrivileged(runtime)) return;
    if (call->methodIndex == CorePlayer::kTrimLibraryCacheFunction) {
        (void)runtime.player().runLibraryCacheFunction(CorePlayer::kTrimLibraryCacheFunction, true);
    } else if (call->methodIndex == CorePlayer::kLibraryCacheSizeFunction) {
        const std::optional<double> size =
            runtime.player().runLibraryCacheFunction(CorePlayer::kLibraryCacheSizeFunction, true);
        // No size leaves the result untouched, which script can tell from a size of 0.
        if (size) call->result.makeNumber(runtime, *size);
    }
}

void legacyPageUrlNative(NativeCallRecord* call) {
    LegacyRuntime& runtime = *call->runtime;
    if (call->methodIndex != kPageUrlAvailable || !callerIsPrivileged(runtime)) return;
    call->result.makeBoolean(!runtime.pageUrlQueryFailed());
}

}  // namespace lumio
