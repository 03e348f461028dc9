#pragma once

#include <cstdint>

#include "platform/system/ThreadedSocket.h"
#include "player/legacy/xmlsocket/XmlSocketMessages.h"

namespace lumio {

class LegacyXmlSockets;
class ScriptObject;

// The connection of one legacy XMLSocket object: a stream socket serviced on the player thread whose
// reports become the object's "onConnect", "onData" and "onClose" calls. The sockets list owns it.
class LegacyXmlSocket final : public platform::ThreadedSocket {
public:
    // How the socket was asked to connect: by host name (the policy answer named no address).
    static constexpr int32_t kConnectByName = 3;

    LegacyXmlSocket(LegacyXmlSockets& owner, ScriptObject& object);

    // The object the socket reports to; null once detached (closed by the script, timed out, or the
    // object gone). A detached socket reports nothing more.
    [[nodiscard]] ScriptObject* scriptObject() const { return object_; }
    void detach() { object_ = nullptr; }
    [[nodiscard]] int32_t connectionKind() const { return connectionKind_; }

protected:
    void onConnectResult(bool connected) override;
    void onPeerClosed() override;
    void onData(DataKind kind, const uint8_t* data, int32_t count) override;

private:
    LegacyXmlSockets& owner_;
    ScriptObject* object_;
    XmlSocketMessageSplitter messages_;
    int32_t connectionKind_ = kConnectByName;
};

}  // namespace lumio
