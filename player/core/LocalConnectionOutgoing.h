#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/gc/GCObject.h"

namespace lumio {

// One message a local-connection object sent, waiting in its manager's queue until the channel takes
// or refuses it: a private copy of the bytes with what the channel's write asks of the sender. It lives
// in the player's collected heap, kept alive and deleted by its manager.
class LocalConnectionOutgoing : public pelgc::GCObject {
public:
    LocalConnectionOutgoing(std::span<const uint8_t> bytes, int32_t formatVersion, int32_t senderSandbox,
                            int32_t senderContentVersion)
        : bytes_(bytes.begin(), bytes.end()),
          formatVersion_(formatVersion),
          senderSandbox_(senderSandbox),
          senderContentVersion_(senderContentVersion) {}

    [[nodiscard]] std::span<const uint8_t> bytes() const { return bytes_; }
    // The version the target listener registered, which chose the message's layout.
    [[nodiscard]] int32_t formatVersion() const { return formatVersion_; }
    [[nodiscard]] int32_t senderSandbox() const { return senderSandbox_; }
    [[nodiscard]] int32_t senderContentVersion() const { return senderContentVersion_; }
    // The channel's answer: the message went into the slot (sent), or nobody of that name and version
    // listens. Told to the sending object, when it still lives.
    virtual void status(bool sent) = 0;

private:
    std::vector<uint8_t> bytes_;
    int32_t formatVersion_;
    int32_t senderSandbox_;
    int32_t senderContentVersion_;
};

}  // namespace lumio
