/*
 * Unpacks a native call on an XMLSocket object, converts its object arguments to plain values and
 * passes them to the runtime's socket list, which holds the connection state.
 */
#include "player/legacy/xmlsocket/LegacyXmlSocketNatives.h"

#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/xmlsocket/LegacyXmlSockets.h"

namespace lumio {

void callXmlSocketMethod(NativeCallRecord* call) {
    const ScriptAtom receiver = call->thisValue.unwrapped();
    if (receiver.tag() != ScriptAtom::kObjectTag || !receiver.hasPayload()) return;
    ScriptObject& object = *receiver.objectValue();
    LegacyRuntime& runtime = *call->runtime;
    LegacyXmlSockets& sockets = runtime.xmlSockets();
    switch (static_cast<LegacyXmlSocketMethod>(call->methodIndex)) {
        case LegacyXmlSocketMethod::kConnect:
            // With any other count connect() answers false before it reads an argument, so nothing
            // is converted; the test also guards args[1].
            if (call->argc == 2) {
                coerceObjectArgToString(runtime, &call->args[0]);
                coerceObjectArgToNumber(runtime, &call->args[1]);
            }
            call->result = ScriptAtom::boolean(sockets.connect(object, call->args, call->argc));
            return;
        case LegacyXmlSocketMethod::kSend:
            // All the arguments are converted before send() queues the first byte of the message.
            for (int32_t i = 0; i < call->argc; ++i) coerceObjectArgToString(runtime, &call->args[i]);
            sockets.send(object, call->args, call->argc);
            return;
        case LegacyXmlSocketMethod::kClose:
            sockets.close(object);
            return;
    }
}

}  // namespace lumio
