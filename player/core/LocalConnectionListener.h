#pragma once

#include <cstdint>
#include <span>

#include "platform/gc/GCObject.h"

namespace lumio {

class SecurityContext;

// An object listening under a connection name for local-connection messages: its name, the character
// that marks its kind of content, its security contexts and sandbox, and how a message reaches it. It
// lives in the player's collected heap; its manager (LocalConnectionManager) keeps it alive while it is
// registered and deletes it explicitly.
class LocalConnectionListener : public pelgc::GCObject {
public:
    explicit LocalConnectionListener(int32_t sandboxType) : sandboxType_(sandboxType) {}

    // The full name the listener is registered under.
    [[nodiscard]] virtual const char* connectionName() const = 0;
    // The character that marks the listener's kind of content beside its name.
    [[nodiscard]] virtual int32_t versionCharacter() const = 0;
    // The security context the listening object inherits from its movie, and the one it acts with.
    [[nodiscard]] virtual SecurityContext* inheritedSecurityContext() const = 0;
    [[nodiscard]] virtual SecurityContext* securityContext() const = 0;
    // What names the listening object for as long as the listener lives, also once the object is gone:
    // one object has at most one listener.
    [[nodiscard]] virtual const void* listeningIdentity() const = 0;
    [[nodiscard]] virtual bool listeningObjectGone() const = 0;
    // A message taken from the channel for this listener (at most the channel's message capacity; the
    // bytes are the manager's and stay only for the call): parsed, checked and played on the object.
    virtual void deliver(std::span<const uint8_t> message) = 0;
    // The sandbox type of the listening object's context when it connected.
    [[nodiscard]] int32_t sandboxType() const { return sandboxType_; }

private:
    int32_t sandboxType_;
};

}  // namespace lumio
