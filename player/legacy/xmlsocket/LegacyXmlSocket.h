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
    // The most bytes one service reads while more keep arriving; the rest waits for the next frame.
    static constexpr int32_t kReadBudgetBytes = 1 << 20;

    LegacyXmlSocket(LegacyXmlSockets& owner, ScriptObject& object);

    // The object the socket reports to; null once detached (closed by the script, timed out, or the
    // object gone). A detached socket reports nothing more.
    [[nodiscard]] ScriptObject* scriptObject() const { return object_; }
    void detach() { object_ = nullptr; }

    // Reads in steps while bytes wait, up to the read budget: one step is small for older contents.
    void service() override;

protected:
    void onConnectResult(bool connected) override;
    void onPeerClosed() override;
    void onData(DataKind kind, const uint8_t* data, int32_t count) override;

private:
    LegacyXmlSockets& owner_;
    ScriptObject* object_;
    XmlSocketMessageSplitter messages_;
    // The bytes received during the current service.
    int64_t receivedBytes_ = 0;
};

}  // namespace lumio
