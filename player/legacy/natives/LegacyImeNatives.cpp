/*
 * Answers the script's input method calls by passing them to the host that the runtime supplies.
 * The entry point rejects unknown indices, answers the conversion mode itself because that result
 * is text, and leaves the calls with boolean results to a helper that checks the argument before
 * the host is asked.
 */
#include "player/legacy/natives/LegacyImeNatives.h"

#include <string>

#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"

namespace lumio {

namespace {

enum ImeMethod : int64_t {
    kEnabled = 0,
    kSetEnabled = 1,
    kConversionMode = 2,
    kSetConversionMode = 3,
    kSetCompositionText = 4,
    kConvert = 5,
};

constexpr const char* kUnknownConversionMode = "UNKNOWN";

// Strings come in two atom kinds, and both count as text; numbers and objects are refused, not
// converted.
bool isTextValue(ScriptAtom value) {
    const ScriptAtom::Kind kind = value.unwrapped().kind();
    return kind == ScriptAtom::Kind::kString || kind == ScriptAtom::Kind::kName;
}

// The host's answer to the call; false for a call whose argument does not fit.
bool imeAnswer(NativeCallRecord& call, LegacyImeHost& host) {
    LegacyRuntime& runtime = *call.runtime;
    const ScriptAtom argument = call.arg(0);
    switch (call.methodIndex) {
        case kEnabled: return host.enabled();
        case kSetEnabled:
            // The kind test must come first, since booleanValue is meant for a boolean atom; a
            // number such as 1 is refused.
            return argument.unwrapped().kind() == ScriptAtom::Kind::kBoolean &&
                   host.setEnabled(argument.unwrapped().booleanValue());
        case kSetConversionMode: return isTextValue(argument) && host.setConversionMode(atomToText(runtime, argument));
        case kSetCompositionText:
            return isTextValue(argument) && runtime.focusedNode() != nullptr &&
                   host.setCompositionText(atomToText(runtime, argument));
        case kConvert: return host.convert();
        default: return false;
    }
}

}  // namespace

void legacyImeNative(NativeCallRecord* call) {
    // An index outside 0 to 5 leaves the result untouched, whereas a refused request answers
    // false.
    if (call->methodIndex < kEnabled || call->methodIndex > kConvert) return;
    LegacyRuntime& runtime = *call->runtime;
    LegacyImeHost* host = runtime.imeHost();
    if (call->methodIndex == kConversionMode) {
        const std::string mode = host != nullptr ? host->conversionMode() : kUnknownConversionMode;
        call->result.makeString(runtime, mode.c_str(), runtime.contentVersion());
        return;
    }
    // The null test short-circuits, so the host is dereferenced only when there is one.
    call->result.makeBoolean(host != nullptr && imeAnswer(*call, *host));
}

}  // namespace lumio
