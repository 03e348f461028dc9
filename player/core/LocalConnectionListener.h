#pragma once

#include <cstdint>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"

namespace lumio {

class SecurityContext;

// An object listening under a connection name for the messages other players post through the shared
// local-connection store. It lives in the player's collected heap and is deleted explicitly when its
// connection closes; the listeners of a player are linked through next.
class LocalConnectionListener : public pelgc::GCObject {
public:
    explicit LocalConnectionListener(int32_t sandboxType) : sandboxType_(sandboxType) {}
    bool trace(pelgc::GC* gc, std::size_t cursor) override {
        next.trace(gc);
        (void)cursor;
        return false;
    }

    // The full name the listener is registered under.
    [[nodiscard]] virtual const char* connectionName() const = 0;
    // The character the store keeps beside the name for the listener's kind of content.
    [[nodiscard]] virtual int32_t versionCharacter() const = 0;
    // The security context the listening object inherits from its movie, and the one it acts with.
    [[nodiscard]] virtual SecurityContext* inheritedSecurityContext() const = 0;
    [[nodiscard]] virtual SecurityContext* securityContext() const = 0;
    // The sandbox type of the listening object's context when it connected.
    [[nodiscard]] int32_t sandboxType() const { return sandboxType_; }

    pelgc::GCMember<LocalConnectionListener> next;

private:
    int32_t sandboxType_;
};

}  // namespace lumio
