#pragma once

#include <cstdint>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"

namespace lumio {

class SecurityContext;

// An object listening under a connection name for local-connection messages: its name, the character
// that marks its kind of content, its security contexts and sandbox. Nothing registers listeners or
// delivers messages to them yet; the legacy listener is made and played directly. It lives in the
// player's collected heap and is deleted explicitly by its owner; next links listeners into a list.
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
    // The character that marks the listener's kind of content beside its name.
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
