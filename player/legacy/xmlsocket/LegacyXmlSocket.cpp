#include "player/legacy/xmlsocket/LegacyXmlSocket.h"

#include <string>
#include <vector>

#include "player/core/CorePlayer.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/xmlsocket/LegacyXmlSockets.h"

namespace lumio {

LegacyXmlSocket::LegacyXmlSocket(LegacyXmlSockets& owner, ScriptObject& object)
    : ThreadedSocket(owner.networkSettings()), owner_(owner), object_(&object) {}

void LegacyXmlSocket::service() {
    receivedBytes_ = 0;
    int64_t before = -1;
    // Each step reads one chunk; a step that received nothing, a handler that let the socket go, or a
    // closed connection ends the service.
    while (receivedBytes_ > before && receivedBytes_ < kReadBudgetBytes && object_ != nullptr) {
        before = receivedBytes_;
        ThreadedSocket::service();
        if (state() != State::connected) return;
    }
}

void LegacyXmlSocket::onConnectResult(bool connected) {
    if (object_ != nullptr) owner_.connectFinished(*this, connected);
}

void LegacyXmlSocket::onPeerClosed() {
    if (object_ != nullptr) owner_.callHandler(*object_, "onClose", nullptr, 0);
}

void LegacyXmlSocket::onData(DataKind kind, const uint8_t* data, int32_t count) {
    if (object_ == nullptr || kind == DataKind::error) return;
    receivedBytes_ += count;
    LegacyRuntime& runtime = owner_.runtime();
    const int32_t version = runtime.contentVersion();
    const std::vector<std::string> messages = messages_.receive(data, static_cast<std::size_t>(count));
    for (const std::string& message : messages) {
        // A handler may close the socket or let the object go.
        if (object_ == nullptr) return;
        RCScriptAtom text;
        if (version < 6) {
            text.setCString(runtime, message.c_str(), version);
        } else {
            text.setCString(runtime, xmlSocketMessageText(message, runtime.player().useCodePage).c_str(), version);
        }
        owner_.callHandler(*object_, "onData", &text, 1);
    }
}

}  // namespace lumio
