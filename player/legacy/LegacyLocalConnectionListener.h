#pragma once

#include <cstdint>

#include "platform/gc/GCMember.h"
#include "player/core/LocalConnectionListener.h"
#include "base/text/LumioString.h"

namespace lumio {

class ScriptObject;
class ScriptObjectHandle;

// The listener a legacy LocalConnection object becomes when it connects: it names its object through
// the object's handle, so the connection does not keep the object alive, and plays a message's body as
// a call of the message's method on the object.
class LegacyLocalConnectionListener final : public LocalConnectionListener {
public:
    // The character that marks a legacy listener's content beside its name: '3'.
    static constexpr int32_t kVersionCharacter = '3';
    // The listener of the connecting object under the full connection name.
    LegacyLocalConnectionListener(ScriptObject& connection, const char* fullName);
    ~LegacyLocalConnectionListener() override;
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // The listening object; null once it is gone.
    [[nodiscard]] ScriptObject* targetObject() const;
    [[nodiscard]] const char* connectionName() const override { return name_.c_str(); }
    [[nodiscard]] int32_t versionCharacter() const override { return kVersionCharacter; }
    [[nodiscard]] SecurityContext* inheritedSecurityContext() const override;
    [[nodiscard]] SecurityContext* securityContext() const override;
    [[nodiscard]] const void* listeningIdentity() const override { return targetHandle_.get(); }
    [[nodiscard]] bool listeningObjectGone() const override { return targetObject() == nullptr; }
    // In the object's inherited security context: the header read, the object's allowDomain and the
    // sandboxes asked, and the body played; a malformed or refused message is dropped.
    void deliver(std::span<const uint8_t> message) override;

    // Calls the method of the name on the listening object with the AMF0 values of the body as its
    // arguments, which the body holds last first (as senders write them); the call's result is dropped,
    // and a call whose script body was queued is handled as an abort. The action stack ends as deep as it
    // started.
    void invoke(const char* methodName, const uint8_t* body, int32_t length);

private:
    pelgc::GCMember<ScriptObjectHandle> targetHandle_;
    LumioString name_;
};

}  // namespace lumio
