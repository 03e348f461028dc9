#pragma once

#include <cstdint>
#include <string_view>

namespace lumio {

class LegacyRuntime;
class ScriptObject;
struct NativeCallRecord;

// The methods of the data loaders (LoadVars, and XML's loading), by method index.
enum class LegacyDataTransferMethod : int32_t {
    // load(url): the answer is loaded into this.
    kLoad = 0,
    // send(url, window, method): this's text goes to the URL, into the browser window when one is named.
    kSend = 1,
    // sendAndLoad(url, target, method): this's text goes to the URL and the answer into target.
    kSendAndLoad = 2,
    // decode(text): URL-encoded variables become properties of this.
    kDecode = 3,
};

// The dispatcher of the data loaders. A load or send answers true once its request was queued or handed
// to the sandbox check, false for a missing URL, a script-call URL or (sendAndLoad) a target that is no
// object; a decode answers nothing.
void legacyDataTransferNative(NativeCallRecord* call);

// URL-encoded variables (by the content's version and code-page switch) become string properties of
// the object, as decode does.
void decodeVariablesIntoObject(LegacyRuntime& runtime, ScriptObject& object, std::string_view text);

}  // namespace lumio
