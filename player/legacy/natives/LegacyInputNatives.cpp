/*
 * Lets scripts query the keyboard and show or hide the mouse pointer, using state held by the
 * player and the runtime. Key answers depend on one access check against the context that received
 * the last key.
 */
#include "player/legacy/natives/LegacyInputNatives.h"

#include "net/security/SecurityContext.h"
#include "player/core/CorePlayer.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"

namespace lumio {

namespace {

enum KeyMethod : int64_t { kCharacterCode = 0, kKeyCode = 1, kIsDown = 2, kIsToggled = 3, kAccessible = 4 };

// Whether the caller may read the last key: always for a key of native input, else only a caller
// that may access the context of the content that received it.
bool mayReadLastKey(const LegacyRuntime& runtime, const LumioKey& key) {
    if (key.securityContext == nullptr) return true;
    const SecurityContext* caller = runtime.currentSecurityContext();
    return caller != nullptr && SecurityContext::canAccess(*caller, key.securityContext, false);
}

}  // namespace

void legacyKeyNative(NativeCallRecord* call) {
    LegacyRuntime& runtime = *call->runtime;
    int32_t keyCode = 0;
    // Runs for every method index and ahead of the access check, so an argument is converted even
    // where it is not used. Without one the key code stays 0.
    if (call->argc > 0) {
        coerceObjectArgToNumber(runtime, &call->args[0]);
        keyCode = atomToInt(runtime, call->args[0]);
    }
    LumioKey& key = runtime.player().keyState;
    // Computed after the conversion, and it governs the down and toggled queries too: the last
    // key's context decides, whichever key is asked about.
    const bool allowed = mayReadLastKey(runtime, key);
    switch (call->methodIndex) {
        case kCharacterCode: {
            const int32_t code = allowed ? key.charCode() : 0;
            call->result.makeInt(code, runtime);
            break;
        }
        case kKeyCode: call->result.makeInt(allowed ? key.keyCode() : 0, runtime); break;
        case kIsDown: call->result.makeBoolean(allowed && runtime.isKeyDown(keyCode)); break;
        case kIsToggled: call->result.makeBoolean(allowed && runtime.isKeyToggled(keyCode)); break;
        // Reports the check itself, so it is false exactly when the other queries are withheld.
        case kAccessible: call->result.makeBoolean(allowed); break;
        default: break;
    }
}

void legacyMouseNative(NativeCallRecord* call) {
    // Other indices must leave here, because the comparison below would treat 2 as a request to
    // hide the pointer.
    if (call->methodIndex != 0 && call->methodIndex != 1) return;
    const bool wasShown = call->runtime->player().showMouse(call->methodIndex == 0);
    call->result.makeInt(wasShown ? 1 : 0, *call->runtime);
}

}  // namespace lumio
