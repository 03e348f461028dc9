// The legacy LocalConnection class. Its objects carry a LocalConnectionData that says which channel they
// use; a connected object is listened for through a LegacyLocalConnectionListener and every send is a
// queued record of the message, both held by the player's LocalConnectionManager.
#include "player/legacy/natives/LegacyLocalConnectionNatives.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "net/security/LocalConnectionDomain.h"
#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContext.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCMember.h"
#include "platform/os/AsciiCase.h"
#include "platform/system/LocalConnectionStore.h"
#include "player/core/CorePlayer.h"
#include "player/core/LocalConnectionManager.h"
#include "player/core/LocalConnectionOutgoing.h"
#include "platform/host/NetworkingModes.h"
#include "base/files/FileUrlConversion.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyLocalConnectionListener.h"
#include "player/legacy/LegacyPlayerState.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyTextVersion.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/LocalConnectionMessage.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectHandle.h"
#include "player/legacy/SecurityContextScope.h"
#include "player/legacy/amf/Amf0Writer.h"

namespace lumio {
namespace {

namespace lc = legacy_local_connection;

// The native data of a LocalConnection object.
struct LocalConnectionData {
    CorePlayer* player = nullptr;
    // false: the machine-wide channel; true: the user's own.
    bool isPerUser = false;
    // Set once connect, send or close obtained the channel: isPerUser no longer changes.
    bool locked = false;
    // Set by the first successful connect; close leaves it set.
    bool connected = false;
    // What the object's listener is registered by (its handle), once it connected.
    const void* listenerIdentity = nullptr;
};

// Method names a message may not call on its listener.
constexpr std::array<std::string_view, 7> kReservedMethods{"connect",     "send",        "close",
                                                           "domain",      "allowDomain", "allowInsecureDomain",
                                                           "onStatus"};

// One message of a LocalConnection object waiting for the channel; its sender hears the outcome through
// "onStatus" when it still lives.
class LegacyLocalConnectionOutgoing final : public LocalConnectionOutgoing {
public:
    LegacyLocalConnectionOutgoing(ScriptObject& sender, std::span<const uint8_t> bytes, int32_t formatVersion,
                                  int32_t senderSandbox, int32_t senderContentVersion)
        : LocalConnectionOutgoing(bytes, formatVersion, senderSandbox, senderContentVersion) {
        sender_ = sender.getHandle();
    }
    ~LegacyLocalConnectionOutgoing() override { sender_ = nullptr; }
    bool trace(pelgc::GC* gc, std::size_t /*cursor*/) override {
        sender_.trace(gc);
        return false;
    }

    void status(bool sent) override {
        const ScriptObjectHandle* handle = sender_.get();
        ScriptObject* sender = handle != nullptr ? handle->resolve(ScriptObjectHandle::kSkipAccessRule) : nullptr;
        if (sender == nullptr) return;
        LegacyRuntime& runtime = sender->runtime();
        const SecurityContextScope scope(runtime, sender->getSecurityContext());
        ScriptObject* info = runtime.newPlainObject();
        (void)info->setStringVariable("level", sent ? "status" : "error");
        const ScriptAtom argument = objectAtom(info);
        callLegacyEvent(runtime, *sender, "onStatus", &argument, 1);
    }

private:
    pelgc::GCMember<ScriptObjectHandle> sender_;
};

LocalConnectionManager* channelFor(const LocalConnectionData& data, bool create) {
    LegacyPlayerState* state = data.player != nullptr ? LegacyPlayerState::existing(*data.player) : nullptr;
    return state != nullptr ? state->localConnections(data.isPerUser, create) : nullptr;
}

// The object went: its listener is unregistered (and the listeners of other gone objects with it) when
// the channel's lock can be had; otherwise the next frame's sweep finds it gone.
void destroyData(ScriptObject* object, void* native) {
    const std::unique_ptr<LocalConnectionData> data(static_cast<LocalConnectionData*>(native));
    if (!data->connected || !LegacyRuntime::isLive(&object->runtime())) return;
    LocalConnectionManager* manager = channelFor(*data, false);
    if (manager == nullptr || !manager->lock()) return;
    (void)manager->removeListener(data->listenerIdentity);
    manager->sweepGoneListeners();
    manager->unlock();
}

bool isStringValue(ScriptAtom value) {
    const ScriptAtom::Kind kind = value.unwrapped().kind();
    return kind == ScriptAtom::Kind::kString || kind == ScriptAtom::Kind::kName;
}

// The text of a string argument; empty for any other value.
std::string textArgument(NativeCallRecord& call, int32_t index) {
    const ScriptAtom value = call.arg(index);
    return isStringValue(value) ? atomToText(*call.runtime, value.unwrapped()) : std::string();
}

// Whether a receiver can read the full connection name back from a waiting message. A longer name would
// be registered, or posted, but never delivered, and its message would hold the channel's one slot for
// every player until it expired.
bool fitsTheChannel(const std::string& fullName) {
    return fullName.size() < static_cast<std::size_t>(platform::LocalConnectionStore::kTargetNameBuffer);
}

bool networkingOff(const SecurityContext& context) { return context.hostNetworkingMode() == kNetworkingNone; }

// The constructor: a plain object becomes a LocalConnection object of the machine-wide channel.
void construct(NativeCallRecord& call, ScriptObject& self) {
    if (!call.constructing || !self.isPlainGenericObject()) return;
    auto* data = new LocalConnectionData();
    data->player = &call.runtime->player();
    self.setNativeData(data);
    self.setKind(static_cast<uint8_t>(ScriptObjectKind::kLocalConnection));
    self.setNativeDataDestructor(&destroyData);
}

void connect(NativeCallRecord& call, ScriptObject& self, LocalConnectionData& data, const SecurityContext& context) {
    call.result.makeBoolean(false);
    if (call.argc < 1 || networkingOff(context) || !isStringValue(call.arg(0))) return;
    const std::string name = textArgument(call, 0);
    if (name.empty() || name.find(':') != std::string::npos) return;
    std::string fullName = name;
    if (name.front() != '_') {
        const std::optional<std::string> domain = localConnectionDomain(context, false);
        if (!domain) return;
        fullName = *domain + ":" + name;
    }
    if (!fitsTheChannel(fullName)) return;
    LocalConnectionManager* manager = channelFor(data, true);
    if (manager == nullptr) {
        call.result = ScriptAtom::undefined();
        return;
    }
    data.locked = true;
    auto* listener = new (&call.runtime->gc()) LegacyLocalConnectionListener(self, fullName.c_str());
    if (!manager->addListener(*listener)) {
        delete listener;
        return;
    }
    data.connected = true;
    data.listenerIdentity = listener->listeningIdentity();
    call.result.makeBoolean(true);
}

void send(NativeCallRecord& call, ScriptObject& self, LocalConnectionData& data, const SecurityContext& context) {
    call.result.makeBoolean(false);
    if (call.argc < 2 || networkingOff(context)) return;
    LegacyRuntime& runtime = *call.runtime;
    const std::string connection = textArgument(call, 0);
    const std::string method = textArgument(call, 1);
    const std::optional<std::string> superDomain = localConnectionDomain(context, false);
    const bool reserved = std::any_of(kReservedMethods.begin(), kReservedMethods.end(), [&method](std::string_view name) {
        return platform::asciiEqualsNoCase(method, name);
    });
    if (reserved || connection.empty() || method.empty() || !superDomain || superDomain->empty()) return;
    LocalConnectionSender sender;
    sender.targetName = connection.find(':') != std::string::npos || connection.front() == '_'
                            ? connection
                            : *superDomain + ":" + connection;
    if (!fitsTheChannel(sender.targetName)) return;
    sender.superDomain = *superDomain;
    sender.exactDomain = localConnectionDomain(context, true).value_or(std::string());
    sender.exactRealm = context.usesExactDomainRealm();
    sender.secure = localConnectionSecure(context, true);
    sender.sandbox = context.sandboxType();
    sender.contentVersion = runtime.securityContextVersion(context);
    if (sender.sandbox == kSandboxLocalWithFile) {
        sender.filePath = fileUrlToPath(context.originUrl().url.c_str()).value_or(std::string());
    }
    LocalConnectionManager* manager = channelFor(data, true);
    if (manager == nullptr) {
        call.result = ScriptAtom::undefined();
        return;
    }
    data.locked = true;
    // The listener's version chooses the layout; nobody listening reads as the oldest one.
    const int32_t version = manager->listenerVersion(sender.targetName, sender.sandbox);
    Amf0Writer writer(runtime, 0);
    writeLocalConnectionHeader(writer, sender, version, method);
    for (int32_t index = call.argc - 1; index >= 2; --index) writer.writeAtomNoResult(call.args[index], false);
    // An argument the writer could not encode (nested too deep, say) would reach the listener as
    // something else: nothing is sent.
    if (writer.buffer().failed()) return;
    auto* message = new (&runtime.gc())
        LegacyLocalConnectionOutgoing(self, writer.buffer().bytes(), version, sender.sandbox, sender.contentVersion);
    if (!manager->queue(*message)) {
        delete message;
        return;
    }
    call.result.makeBoolean(true);
}

void close(NativeCallRecord& call, LocalConnectionData& data) {
    call.result.makeBoolean(false);
    LocalConnectionManager* manager = channelFor(data, true);
    if (manager == nullptr) return;
    const bool removed = data.listenerIdentity != nullptr && manager->removeListener(data.listenerIdentity);
    data.locked = true;
    call.result.makeBoolean(removed);
}

void setPerUser(NativeCallRecord& call, LocalConnectionData& data) {
    if (call.argc < 1) return;
    const bool perUser = call.arg(0).toBoolean(*call.runtime);
    if (perUser == data.isPerUser) return;
    if (data.locked) {
        call.runtime->player().logSecurityMessage(CorePlayer::kSecurityErrorMessageKind, lc::kPerUserLockedMessage,
                                                  false, {});
        return;
    }
    data.isPerUser = perUser;
}

}  // namespace

void localConnectionNative(NativeCallRecord* call) {
    ScriptObject* self = call->thisObject();
    if (self == nullptr) return;
    if (call->methodIndex == lc::kConstructor) {
        construct(*call, *self);
        return;
    }
    if (self->kind() != ScriptObjectKind::kLocalConnection || self->getNativeData() == nullptr) return;
    auto& data = *static_cast<LocalConnectionData*>(self->getNativeData());
    // Every legacy object has a context; one made outside any content gets no channel.
    const SecurityContext* context = self->getSecurityContext();
    switch (call->methodIndex) {
        case lc::kConnect:
            if (context != nullptr) connect(*call, *self, data, *context);
            break;
        case lc::kSend:
            if (context != nullptr) send(*call, *self, data, *context);
            break;
        case lc::kClose: close(*call, data); break;
        case lc::kDomain:
            if (context == nullptr) break;
            if (const std::optional<std::string> domain =
                    localConnectionDomain(*context, context->usesExactDomainRealm())) {
                call->result.makeString(*call->runtime, domain->c_str(), kUtf8TextVersion);
            }
            break;
        case lc::kIsPerUserGet: call->result.makeBoolean(data.isPerUser); break;
        case lc::kIsPerUserSet: setPerUser(*call, data); break;
        default: call->result.makeBoolean(false); break;
    }
}

}  // namespace lumio
