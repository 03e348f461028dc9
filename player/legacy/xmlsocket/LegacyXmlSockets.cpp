#include "player/legacy/xmlsocket/LegacyXmlSockets.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContext.h"
#include "net/security/UrlCheckRequest.h"
#include "net/url/IPAddress.h"
#include "net/url/UrlResolution.h"
#include "platform/gc/SystemAlloc.h"
#include "platform/os/Legacy8BitText.h"
#include "player/core/CorePlayer.h"
#include "base/text/CText.h"
#include "player/legacy/LegacyMemberLookup.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectKind.h"
#include "player/legacy/xmlsocket/LegacyXmlSocket.h"

namespace lumio {

// An authorisation under way; cancelling it forgets its peer, so that its answer changes nothing.
struct PendingAuthorization {
    XmlSocketPeer* peer;
};

// The native data of an XMLSocket object that connected.
struct XmlSocketPeer {
    XmlSocketPeer(LegacyXmlSockets& list, ScriptObject& socketObject) : owner(&list), object(&socketObject) {}

    // Null once the sockets list went before the object.
    LegacyXmlSockets* owner;
    ScriptObject* object;
    LegacyXmlSocket* socket = nullptr;
    std::shared_ptr<PendingAuthorization> authorization;
    std::string host;
    int32_t port = 0;
    // The connect under way: its deadline on the player's clock, and whether an attempt failed already.
    bool connecting = false;
    bool failedOnce = false;
    // A second failure waits for the next service to report it.
    bool failureDue = false;
    int32_t deadline = 0;

    void cancelAuthorization() {
        if (authorization) authorization->peer = nullptr;
        authorization.reset();
    }
};

namespace {

constexpr uint8_t kXmlSocketKind = static_cast<uint8_t>(ScriptObjectKind::kXMLSocket);
constexpr uint8_t kAuthorizingKind = static_cast<uint8_t>(ScriptObjectKind::kXMLSocketPeer);

void destroyPeer(ScriptObject* /*object*/, void* data) {
    auto* peer = static_cast<XmlSocketPeer*>(data);
    if (peer->owner != nullptr) peer->owner->peerGone(*peer);
    delete peer;
}

XmlSocketPeer* peerOf(const ScriptObject& object) {
    if (object.kind() != ScriptObjectKind::kXMLSocket && object.kind() != ScriptObjectKind::kXMLSocketPeer) {
        return nullptr;
    }
    return static_cast<XmlSocketPeer*>(object.getNativeData());
}

// The text of a host value; empty for null, undefined and the empty string.
std::string hostText(LegacyRuntime& runtime, ScriptAtom value) {
    const ScriptAtom held = value.unwrapped();
    if (held.isNull() || held.isUndefined()) return {};
    char* text = atomToString(runtime, held);
    std::string host = text;
    pelgc::systemFree(text);
    return host;
}

// The host a host text names: an IP address in its normalised form (IPv6 without brackets), or a name
// of letters, digits, '-', '_' and '.' (and bytes of international names) as it is. None for anything
// else, which could make the policy and permission URLs name another host or port than the one
// connected to.
std::optional<std::string> normalizedHost(std::string_view host) {
    IPAddress address;
    if (address.parse(host, true) || address.parse(host, false)) {
        std::string text = address.toString();
        if (address.family() == IPAddress::Family::kIPv6 && text.size() > 2 && text.front() == '[') {
            text = text.substr(1, text.size() - 2);
        }
        return text;
    }
    const bool nameOnly = !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') ||
               (byte >= 'A' && byte <= 'Z') || c == '-' || c == '_' || c == '.';
    });
    if (!nameOnly) return std::nullopt;
    return std::string(host);
}

// The host as URLs write it: an IPv6 address in brackets.
std::string urlHost(const std::string& host) {
    IPAddress address;
    if (address.parse(host, false) && address.family() == IPAddress::Family::kIPv6) return "[" + host + "]";
    return host;
}

// A timeout property clamped to the range connects wait.
int32_t connectTimeout(LegacyRuntime& runtime, ScriptObject& object) {
    RCScriptAtom value;
    if (!getMember(runtime, object, runtime.internName("timeout"), value, 0, nullptr)) {
        return LegacyXmlSockets::kDefaultTimeoutMillis;
    }
    const int32_t timeout = atomToInt(runtime, value);
    if (timeout < 0 || timeout >= LegacyXmlSockets::kLongestTimeoutMillis) return LegacyXmlSockets::kLongestTimeoutMillis;
    return std::max(timeout, LegacyXmlSockets::kShortestTimeoutMillis);
}

}  // namespace

LegacyXmlSockets::LegacyXmlSockets(LegacyRuntime& runtime) : runtime_(runtime) {}

LegacyXmlSockets::~LegacyXmlSockets() {
    for (XmlSocketPeer* peer : peers_) {
        peer->cancelAuthorization();
        if (peer->socket != nullptr) peer->socket->detach();
        peer->socket = nullptr;
        peer->owner = nullptr;
    }
}

bool LegacyXmlSockets::connect(ScriptObject& object, const ScriptAtom* args, int32_t argc) {
    if (argc != 2) return false;
    XmlSocketPeer* peer = peerOf(object);
    if (peer != nullptr) retireSocket(*peer);
    const int32_t port = atomToInt(runtime_, args[1]);
    if (port < 0 || port >= 65536) return false;
    std::string host = hostText(runtime_, args[0]);
    const bool socketObject = object.kind() == ScriptObjectKind::kXMLSocket && peer != nullptr;
    if (!socketObject && !object.isPlainGenericObject()) return false;
    const SecurityContext* context = object.getSecurityContext();
    if (context == nullptr) return false;
    if (host.empty()) host = context->originUrl().comparableHost().c_str();
    const std::optional<std::string> target = normalizedHost(host);
    if (!target) return false;
    if (runtime_.socketUrlPermission("http://" + urlHost(*target), context) != kUrlAllowed) return false;

    if (peer == nullptr) {
        peer = new XmlSocketPeer(*this, object);
        peers_.push_back(peer);
        object.setKind(kXmlSocketKind);
        object.setNativeData(peer);
        object.setNativeDataDestructor(&destroyPeer);
    }
    peer->host = *target;
    peer->port = port;
    // A failure still waiting for its report belongs to the attempt this connect replaces.
    peer->failureDue = false;
    std::erase(failures_, peer);
    if (!peer->connecting) {
        peer->connecting = true;
        peer->failedOnce = false;
        peer->deadline = runtime_.player().getTime() + connectTimeout(runtime_, object);
        connecting_.push_back(peer);
    }
    authorize(*peer);
    return true;
}

std::optional<int32_t> LegacyXmlSockets::connectDeadline(const ScriptObject& object) const {
    const XmlSocketPeer* peer = peerOf(object);
    if (peer == nullptr || !peer->connecting) return std::nullopt;
    return peer->deadline;
}

void LegacyXmlSockets::authorize(XmlSocketPeer& peer) {
    peer.cancelAuthorization();
    if (const std::vector<std::string>* hosts = runtime_.socketHostAllowList()) {
        const bool listed = std::any_of(hosts->begin(), hosts->end(),
                                        [&](const std::string& entry) { return equalsNoCase(entry.c_str(), peer.host.c_str()); });
        if (!listed) {
            reportFailure(peer);
            return;
        }
    }
    const SecurityContext& context = *peer.object->getSecurityContext();
    const std::string url = "xmlsocket://" + urlHost(peer.host) + ":" + std::to_string(peer.port);
    const int32_t policyMode = peer.port < 1024 || context.usesExactDomainRealm() ? 1 : 2;
    auto pending = std::make_shared<PendingAuthorization>(PendingAuthorization{&peer});
    peer.authorization = pending;
    peer.object->setKind(kAuthorizingKind);
    UrlCheckRequest request = makeUrlCheckRequest(context, url, policyMode, [this, pending](bool allowed) {
        if (pending->peer != nullptr) authorizationFinished(*pending->peer, allowed);
    });
    runtime_.checkSocketPolicy(request);
}

void LegacyXmlSockets::authorizationFinished(XmlSocketPeer& peer, bool allowed) {
    peer.authorization.reset();
    peer.object->setKind(kXmlSocketKind);
    if (!allowed) {
        reportFailure(peer);
        return;
    }
    startSocket(peer);
}

void LegacyXmlSockets::startSocket(XmlSocketPeer& peer) {
    // The read size follows the content the player shows by now.
    network_.contentVersion = runtime_.contentVersion();
    auto socket = std::make_unique<LegacyXmlSocket>(*this, *peer.object);
    LegacyXmlSocket* started = socket.get();
    peer.socket = started;
    sockets_.push_back(std::move(socket));
    if (!started->connect(peer.host, peer.port)) {
        retireSocket(peer);
        reportFailure(peer);
    }
}

void LegacyXmlSockets::connectFinished(LegacyXmlSocket& socket, bool connected) {
    ScriptObject* object = socket.scriptObject();
    XmlSocketPeer* peer = object != nullptr ? peerOf(*object) : nullptr;
    if (peer == nullptr) return;
    if (connected) {
        reportConnect(*peer, true);
        return;
    }
    retireSocket(*peer);
    reportFailure(*peer);
}

void LegacyXmlSockets::reportFailure(XmlSocketPeer& peer) {
    if (runtime_.isShuttingDown() || !peer.connecting) return;
    if (!peer.failedOnce) {
        peer.failedOnce = true;
        return;
    }
    if (peer.failureDue) return;
    peer.failureDue = true;
    failures_.push_back(&peer);
}

void LegacyXmlSockets::deliverFailures() {
    const std::vector<XmlSocketPeer*> due = std::move(failures_);
    failures_.clear();
    for (XmlSocketPeer* peer : due) {
        // Peers that went or connected again during an earlier handler of this walk are passed over.
        if (std::find(peers_.begin(), peers_.end(), peer) == peers_.end() || !peer->failureDue) continue;
        reportConnect(*peer, false);
    }
}

void LegacyXmlSockets::reportConnect(XmlSocketPeer& peer, bool success) {
    if (runtime_.isShuttingDown() || !peer.connecting) return;
    peer.connecting = false;
    peer.failedOnce = false;
    peer.failureDue = false;
    std::erase(connecting_, &peer);
    std::erase(failures_, &peer);
    const ScriptAtom argument = ScriptAtom::boolean(success);
    callHandler(*peer.object, "onConnect", &argument, 1);
}

void LegacyXmlSockets::send(ScriptObject& object, const ScriptAtom* args, int32_t argc) {
    XmlSocketPeer* peer = peerOf(object);
    LegacyXmlSocket* socket = peer != nullptr ? peer->socket : nullptr;
    if (socket == nullptr || socket->state() == platform::SocketConnection::State::closed) return;
    const bool toCodePage = runtime_.contentVersion() >= 6 && runtime_.player().useCodePage;
    for (int32_t i = 0; i < argc; ++i) {
        char* text = atomToString(runtime_, args[i]);
        std::string bytes = toCodePage ? platform::utf8ToSystemCodePage(text, true) : std::string(text);
        pelgc::systemFree(text);
        socket->queueOutgoing(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    const uint8_t zero = 0;
    socket->queueOutgoing(&zero, 1);
    socket->flushOutgoing();
}

void LegacyXmlSockets::close(ScriptObject& object) {
    XmlSocketPeer* peer = peerOf(object);
    if (peer == nullptr || peer->socket == nullptr) return;
    // A connect still under way fails on the way (its report waits for the next service). Only this
    // socket goes: the peer may hold another one by the time the state change is over.
    LegacyXmlSocket* socket = peer->socket;
    socket->setState(platform::SocketConnection::State::closed, true);
    if (peer->socket == socket) retireSocket(*peer);
}

void LegacyXmlSockets::retireSocket(XmlSocketPeer& peer) {
    LegacyXmlSocket* socket = peer.socket;
    if (socket == nullptr) return;
    peer.socket = nullptr;
    socket->detach();
    socket->closeSocket();
    const auto held = std::find_if(sockets_.begin(), sockets_.end(), [&](const auto& entry) { return entry.get() == socket; });
    if (held == sockets_.end()) return;
    retired_.push_back(std::move(*held));
    sockets_.erase(held);
}

void LegacyXmlSockets::freeIdleSockets() {
    std::erase_if(retired_, [](const std::unique_ptr<LegacyXmlSocket>& socket) { return socket->isIdle(); });
}

void LegacyXmlSockets::peerGone(XmlSocketPeer& peer) {
    peer.cancelAuthorization();
    retireSocket(peer);
    std::erase(connecting_, &peer);
    std::erase(failures_, &peer);
    std::erase(peers_, &peer);
}

void LegacyXmlSockets::service() {
    // Handlers may connect, close and collect: the walk goes over the sockets there were at its start,
    // skipping those let go of since, which stay parked until their I/O thread is idle.
    std::vector<LegacyXmlSocket*> walk;
    walk.reserve(sockets_.size());
    for (const auto& socket : sockets_) walk.push_back(socket.get());
    for (LegacyXmlSocket* socket : walk) {
        if (socket->scriptObject() != nullptr) socket->service();
    }
    deliverFailures();
    walkDeadlines();
    freeIdleSockets();
}

void LegacyXmlSockets::walkDeadlines() {
    const int32_t now = runtime_.player().getTime();
    const std::vector<XmlSocketPeer*> walk = connecting_;
    for (XmlSocketPeer* peer : walk) {
        // Peers that went or connected during an earlier handler of this walk are passed over.
        if (std::find(connecting_.begin(), connecting_.end(), peer) == connecting_.end()) continue;
        if (static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(peer->deadline)) <= 0) continue;
        if (peer->authorization) {
            peer->cancelAuthorization();
            peer->object->setKind(kXmlSocketKind);
        }
        retireSocket(*peer);
        reportConnect(*peer, false);
    }
}

void LegacyXmlSockets::callHandler(ScriptObject& object, const char* name, const ScriptAtom* args, int32_t argc) {
    if (runtime_.isShuttingDown()) return;
    callLegacyEvent(runtime_, object, name, args, argc);
}

}  // namespace lumio
