#include "player/legacy/LocalConnectionMessage.h"

#include <optional>

#include "net/security/LocalConnectionDomain.h"
#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContext.h"
#include "platform/os/AsciiCase.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyTextVersion.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/amf/Amf0Writer.h"

namespace lumio {
namespace {

using vexcore::amf0::Marker;

void writeText(Amf0Writer& writer, const std::string& text) {
    ScriptAtom value;
    value.makeString(writer.runtime(), text.c_str(), kUtf8TextVersion);
    writer.writeAtomNoResult(value, false);
}

void writeNumber(Amf0Writer& writer, double number) {
    ScriptAtom value;
    value.makeNumber(writer.runtime(), number);
    writer.writeAtomNoResult(value, false);
}

// Reads the header's values one at a time, each of a type asked for.
class HeaderReader {
public:
    HeaderReader(LegacyRuntime& runtime, std::span<const uint8_t> bytes)
        : runtime_(runtime), reader_(runtime, bytes.data(), bytes.size(), 0), length_(bytes.size()) {}

    // Reads the next value: false at the end, after a value the reader could not read, or when the
    // marker names a kind no header field has. The marker is judged before the value is built, so that
    // another process's message cannot have objects made (typed objects of registered classes, large
    // arrays) before the listener allowed it.
    bool next() {
        value_.value.release();
        const std::size_t position = reader_.buffer().position();
        if (position >= length_ || reader_.buffer().failed() || !isHeaderMarker(reader_.buffer().bytes()[position])) {
            return false;
        }
        marker_ = static_cast<Marker>(reader_.serializeValue(value_, false));
        return !reader_.buffer().failed();
    }
    [[nodiscard]] bool isText() const { return marker_ == Marker::kString || marker_ == Marker::kLongString; }
    [[nodiscard]] bool isBoolean() const { return marker_ == Marker::kBoolean; }
    [[nodiscard]] bool isNumber() const { return marker_ == Marker::kNumber; }
    [[nodiscard]] std::string text() const { return atomToText(runtime_, value_.value); }
    [[nodiscard]] bool boolean() const { return value_.value.unwrapped().booleanValue(); }
    [[nodiscard]] double number() const { return atomToNumber(runtime_, value_.value); }
    [[nodiscard]] std::size_t position() { return reader_.buffer().position(); }

    // The next value as text, or false.
    bool nextText(std::string& text) {
        if (!next() || !isText()) return false;
        text = this->text();
        return true;
    }
    bool nextNumber(double& number) {
        if (!next() || !isNumber()) return false;
        number = this->number();
        return true;
    }

    ~HeaderReader() { value_.value.release(); }
    HeaderReader(const HeaderReader&) = delete;
    HeaderReader& operator=(const HeaderReader&) = delete;

private:
    static bool isHeaderMarker(uint8_t marker) {
        for (const Marker kind : {Marker::kString, Marker::kLongString, Marker::kBoolean, Marker::kNumber}) {
            if (marker == Amf0Writer::markerByte(kind)) return true;
        }
        return false;
    }

    LegacyRuntime& runtime_;
    Amf0Writer reader_;
    std::size_t length_;
    Amf0Value value_;
    Marker marker_ = Marker::kUndefined;
};

// A number read from the message as a small integer (a value out of range reads as -1).
int32_t smallInteger(double number) { return number >= 0 && number <= 1000 ? static_cast<int32_t>(number) : -1; }

// The handler a receiver asks, and how it compares the sender's domain.
struct Handler {
    const char* name = "allowDomain";
    bool exact = false;
    bool insecure = false;
};

// The answer of the sandboxes when the handler accepted the sender (messages of format 8 and 9).
LocalConnectionVerdict acceptedAcrossSandboxes(int32_t sender, int32_t receiver) {
    const bool fileAndNetwork = (sender == kSandboxLocalWithFile && receiver == kSandboxLocalWithNetwork) ||
                                (sender == kSandboxLocalWithNetwork && receiver == kSandboxLocalWithFile);
    if (fileAndNetwork) return LocalConnectionVerdict::kRefuse;
    const bool fileAndRemote = (sender == kSandboxLocalWithFile && receiver == kSandboxRemote) ||
                               (sender == kSandboxRemote && receiver == kSandboxLocalWithFile);
    return fileAndRemote ? LocalConnectionVerdict::kTrustGrant : LocalConnectionVerdict::kDeliver;
}

LocalConnectionVerdict verdict(bool deliver) {
    return deliver ? LocalConnectionVerdict::kDeliver : LocalConnectionVerdict::kRefuse;
}

}  // namespace

void writeLocalConnectionHeader(Amf0Writer& writer, const LocalConnectionSender& sender, int32_t listenerVersion,
                                const std::string& methodName) {
    writeText(writer, sender.targetName);
    writeText(writer, listenerVersion >= 2 ? sender.exactDomain : sender.superDomain);
    if (listenerVersion >= 2) {
        writer.writeAtomNoResult(ScriptAtom::boolean(sender.exactRealm), false);
        writer.writeAtomNoResult(ScriptAtom::boolean(sender.secure), false);
    }
    if (listenerVersion >= 3) {
        writeNumber(writer, sender.sandbox);
        writeNumber(writer, sender.contentVersion);
        if (sender.sandbox == kSandboxLocalWithFile) writeText(writer, sender.filePath);
    }
    if (listenerVersion >= 4) writeNumber(writer, 0);
    writeText(writer, methodName);
}

bool parseLocalConnectionMessage(LegacyRuntime& runtime, std::span<const uint8_t> bytes,
                                 LocalConnectionMessage& header) {
    HeaderReader reader(runtime, bytes);
    std::string targetName;
    if (!reader.nextText(targetName) || !reader.nextText(header.senderDomain) || !reader.next()) return false;
    if (reader.isText()) {
        header.format = 6;
        header.methodName = reader.text();
        header.headerLength = reader.position();
        return true;
    }
    // Two flags, then the method name (format 7) or the sender's sandbox and version.
    if (!reader.isBoolean()) return false;
    header.exactDomain = reader.boolean();
    if (!reader.next() || !reader.isBoolean()) return false;
    header.https = reader.boolean();
    if (!reader.next()) return false;
    if (reader.isText()) {
        header.format = 7;
        header.methodName = reader.text();
        header.headerLength = reader.position();
        return true;
    }
    if (!reader.isNumber()) return false;
    const double sandbox = reader.number();
    double senderVersion = 0;
    if (!reader.nextNumber(senderVersion)) return false;
    header.format = 8;
    header.senderSandbox = smallInteger(sandbox);
    // The application's domain names its sandbox, whatever number came with it.
    if (header.senderDomain.starts_with("app#")) header.senderSandbox = kSandboxApplication;
    // The sender's version and file path decide no delivery: they are only read past.
    std::string filePath;
    if (header.senderSandbox == kSandboxLocalWithFile && !reader.nextText(filePath)) return false;
    if (!reader.next()) return false;
    if (reader.isText()) {
        header.methodName = reader.text();
    } else {
        // A number stands before the method name from format 9 on.
        if (!reader.isNumber() || !reader.nextText(header.methodName)) return false;
        header.format = 9;
    }
    header.headerLength = reader.position();
    return true;
}

LocalConnectionVerdict decideLocalConnectionDelivery(LegacyRuntime& runtime, ScriptObject& listening,
                                                     const LocalConnectionMessage& header,
                                                     const SecurityContext& receiver) {
    const bool local = platform::asciiEqualsNoCase(header.senderDomain, kLocalConnectionFileDomain);
    const bool receiverExactRealm = receiver.usesExactDomainRealm();
    const bool receiverSecure = localConnectionSecure(receiver, false);
    std::string domain = header.senderDomain;
    // Choose the handler and how the domains compare.
    Handler handler;
    if (!header.exactDomain && !receiverExactRealm) {
        if (!local && header.format >= 7) domain = localConnectionSuperDomain(domain);
    } else if (!receiverSecure || header.https || (receiver.version() < 8 && local)) {
        handler.exact = true;
    } else {
        handler = {receiverExactRealm ? "allowInsecureDomain" : "allowDomain", true, true};
    }

    // Ask the listening object's handler with the sender's domain.
    ScriptAtom argument;
    argument.makeString(runtime, domain.c_str(), kUtf8TextVersion);
    ScopedRCScriptAtom answer;
    const LegacyCallOutcome outcome =
        callWithArguments(runtime, &listening, runtime.internName(handler.name), nullptr, &argument, 1, 0, &answer);
    const int32_t receiverSandbox = receiver.sandboxType();
    if (outcome != LegacyCallOutcome::kNotFound) {
        if (!answer.unwrapped().toBoolean(runtime)) return LocalConnectionVerdict::kRefuse;
        if (header.format < 8) return LocalConnectionVerdict::kDeliver;
        return acceptedAcrossSandboxes(header.senderSandbox, receiverSandbox);
    }

    // Without a handler the sandboxes and domains decide.
    int32_t senderSandbox = header.senderSandbox;
    if (local || header.format >= 8) {
        if (handler.insecure || header.format < 8) return verdict(header.format < 8);
    } else {
        senderSandbox = kSandboxRemote;
        if (handler.insecure) return LocalConnectionVerdict::kRefuse;
    }
    if (handler.exact && header.format == 6) return LocalConnectionVerdict::kRefuse;
    if (senderSandbox == kSandboxLocalTrusted && header.format >= 8) return LocalConnectionVerdict::kDeliver;
    if (senderSandbox != receiverSandbox) return LocalConnectionVerdict::kRefuse;
    if (senderSandbox != kSandboxRemote) return LocalConnectionVerdict::kDeliver;
    const std::optional<std::string> own = localConnectionDomain(receiver, handler.exact);
    return verdict(own && platform::asciiEqualsNoCase(*own, domain));
}

}  // namespace lumio
