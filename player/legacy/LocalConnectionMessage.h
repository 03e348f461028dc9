#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace lumio {

class Amf0Writer;
class LegacyRuntime;
class ScriptObject;
class SecurityContext;

// What a sender puts before the method's arguments in a local-connection message: a run of AMF0 values
// whose layout follows the version the target listener registered (1 to 4), so that older listeners
// read what they know. The arguments follow, last first.
struct LocalConnectionSender {
    std::string targetName;
    std::string exactDomain;
    std::string superDomain;
    // The sender uses its exact-domain realm (privileged, or content version 7 and later).
    bool exactRealm = false;
    // The sender's URL begins with "https:".
    bool secure = false;
    int32_t sandbox = 0;
    int32_t contentVersion = 0;
    // The local file the content came from; written only for local-with-file senders.
    std::string filePath;
};

// Writes the target name, the sender's fields that a listener of the version reads, and the method name.
void writeLocalConnectionHeader(Amf0Writer& writer, const LocalConnectionSender& sender, int32_t listenerVersion,
                                const std::string& methodName);

// A received message's header. The format is the listener version that wrote it plus 5 (6 to 9); fields
// a format lacks keep their defaults.
struct LocalConnectionMessage {
    std::string senderDomain;
    std::string methodName;
    int32_t format = 6;
    bool exactDomain = false;
    bool https = true;
    int32_t senderSandbox = 1;
    // Where the arguments begin.
    std::size_t headerLength = 0;
};

// Reads the header of a message from the channel; false when a value is missing or of the wrong type.
[[nodiscard]] bool parseLocalConnectionMessage(LegacyRuntime& runtime, std::span<const uint8_t> bytes,
                                               LocalConnectionMessage& header);

// Whether a message reaches the listening object. Between local-with-file and remote content a message
// is not delivered but would grant trust, which the player does not record: it counts as refused.
enum class LocalConnectionVerdict : uint8_t { kDeliver, kRefuse, kTrustGrant };

// Asks the object's "allowDomain" (or "allowInsecureDomain") with the sender's domain, then compares the
// sandboxes and domains of sender and receiver.
[[nodiscard]] LocalConnectionVerdict decideLocalConnectionDelivery(LegacyRuntime& runtime, ScriptObject& listening,
                                                                   const LocalConnectionMessage& header,
                                                                   const SecurityContext& receiver);

}  // namespace lumio
