#include "api/net/DatagramSocketCore.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/ListeningSocket.h"
#include "platform/os/ResolvedAddresses.h"
#include "player/core/CorePlayer.h"
#include "base/errors/PlayerErrorTable.h"
#include "api/events/EventDispatcherObject.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "vm/bytearray/ByteArrayClass.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

[[noreturn]] void throwDatagramInvalidSocket(MethodEnv* env) {
    env->toplevel()->throwIOError(lumio::playerError(lumio::PlayerError::OperationAttemptedInvalidSocket));
}

[[noreturn]] void throwDatagramBadPort(MethodEnv* env) {
    env->toplevel()->throwRangeError(lumio::playerError(lumio::PlayerError::InvalidSocketPortNumber));
}

[[noreturn]] void throwDatagramBadArgument(MethodEnv* env) { env->toplevel()->throwArgumentError(ErrorId::InvalidParameter); }

bool isDatagramPeerPort(int32_t port) { return port >= 1 && port <= 65535; }

std::string datagramText(String* text) {
    if (text == nullptr) return {};
    const StringUtf8Buffer utf8(text);
    return {utf8.data(), static_cast<std::size_t>(utf8.length())};
}

// A numeric address and port as UDP socket addresses, in the resolver's order; ArgumentError 2004 when the
// text is no numeric address.
const addrinfo* resolveDatagramAddress(MethodEnv* env, platform::ResolvedAddresses& holder, std::string_view host,
                                       int32_t port) {
    const addrinfo* first =
        platform::resolvePassive(holder, host, port, AI_NUMERICHOST, AF_UNSPEC, SOCK_DGRAM, IPPROTO_UDP);
    if (first == nullptr) throwDatagramBadArgument(env);
    return first;
}

lumio::PlayerVmCore* datagramVmCore(VmCore* core) { return dynamic_cast<lumio::PlayerVmCore*>(core); }

lumio::CorePlayer* datagramPlayer(VmCore* core) {
    lumio::PlayerVmCore* vmCore = datagramVmCore(core);
    return vmCore != nullptr ? vmCore->owner().player() : nullptr;
}

String* datagramAddressText(MethodEnv* env, bool known, const lumio::DatagramReceiver::Endpoint& endpoint) {
    return known ? env->core()->newStringUTF8(endpoint.address.c_str()) : nullptr;
}

}  // namespace

DatagramSocketCore::~DatagramSocketCore() { shutdown(false); }

bool DatagramSocketCore::isSupported(const lumio::CorePlayer* player) {
    return player != nullptr && platform::isListeningSupported(player->apiVersion);
}

void DatagramSocketCore::bind(MethodEnv* env, int32_t port, String* address) {
    if (bound_ || closed_ || receiver_ != nullptr) throwDatagramInvalidSocket(env);
    if (static_cast<uint32_t>(port) > 65535) throwDatagramBadPort(env);
    std::string host = datagramText(address);
    if (host.empty()) host = "0.0.0.0";
    platform::ResolvedAddresses resolved;
    bindResolved(env, resolveDatagramAddress(env, resolved, host, port));
}

void DatagramSocketCore::bindResolved(MethodEnv* env, const addrinfo* addresses) {
    if (bound_ || closed_ || receiver_ != nullptr) throwDatagramInvalidSocket(env);
    lumio::CorePlayer* player = datagramPlayer(env->core());
    // The registry owns the receiver from here on and deletes it once it is closed and its thread ended.
    lumio::DatagramReceiver* receiver = player != nullptr ? player->componentFactory().createDatagramReceiver(*player) : nullptr;
    if (receiver == nullptr) throwDatagramInvalidSocket(env);
    receiver_ = receiver;
    receiver->link(this);
    closeEventPending_ = true;
    // A receiver that did not bind stays: the socket cannot be bound again.
    if (!receiver->bind(addresses)) throwDatagramInvalidSocket(env);
    bound_ = true;
}

void DatagramSocketCore::bindWildcard(MethodEnv* env, int32_t family) {
    platform::ResolvedAddresses resolved;
    bindResolved(env, resolveDatagramAddress(env, resolved, family == AF_INET ? "0.0.0.0" : "::", 0));
}

void DatagramSocketCore::connect(MethodEnv* env, String* address, int32_t port) {
    connected_ = false;
    if (!isDatagramPeerPort(port)) throwDatagramBadPort(env);
    const std::string host = datagramText(address);
    // The wildcard addresses ("0.0.0.0", "::", "0") name no peer.
    if (host.find_first_not_of(".0:") == std::string::npos) throwDatagramBadArgument(env);
    platform::ResolvedAddresses resolved;
    const addrinfo* remote = resolveDatagramAddress(env, resolved, host, port);
    if (bound_) {
        lumio::DatagramReceiver::Endpoint local;
        if (receiver_ == nullptr || !receiver_->localAddress(local) || local.family != remote->ai_family) {
            throwDatagramInvalidSocket(env);
        }
    } else {
        bindWildcard(env, remote->ai_family);
    }
    if (receiver_ == nullptr || !receiver_->connect(remote)) throwDatagramInvalidSocket(env);
    connected_ = true;
}

void DatagramSocketCore::receive(MethodEnv* env) {
    if (!bound_) bind(env, 0, nullptr);
    if (receiver_ == nullptr || !bound_ || !receiver_->startReceiving()) throwDatagramInvalidSocket(env);
}

void DatagramSocketCore::close(MethodEnv* env) {
    if (receiver_ == nullptr) throwDatagramInvalidSocket(env);
    closeEventPending_ = false;
    shutdown(false);
}

void DatagramSocketCore::send(MethodEnv* env, Atom bytes, uint32_t offset, uint32_t length, String* address,
                              int32_t port) {
    ByteArrayObject* array = ByteArrayObject::fromAtom(bytes);
    if (array == nullptr) env->toplevel()->throwTypeErrorNullParameter("bytes");
    const uint32_t total = array->array().length();
    offset = std::min(offset, total);
    if (length == 0) length = total - offset;
    if (total - offset < length) env->toplevel()->throwRangeError(ErrorId::IndexOutOfBounds);
    if (length == 0) return;
    lumio::DatagramReceiver::SendResult result;
    if (connected_) {
        if (address != nullptr || port != 0) {
            env->toplevel()->throwIllegalOperationError(lumio::playerError(lumio::PlayerError::CannotSendDataLocation));
        }
        result = receiver_->send(array->array().data() + offset, length, nullptr);
    } else {
        const std::string host = datagramText(address);
        if (host.empty()) throwDatagramBadArgument(env);
        if (!isDatagramPeerPort(port)) throwDatagramBadPort(env);
        platform::ResolvedAddresses resolved;
        const addrinfo* destination = resolveDatagramAddress(env, resolved, host, port);
        if (!bound_) bindWildcard(env, destination->ai_family);
        if (receiver_ == nullptr) throwDatagramInvalidSocket(env);
        result = receiver_->send(array->array().data() + offset, length, destination);
    }
    switch (result) {
        case lumio::DatagramReceiver::SendResult::kSent:
            return;
        case lumio::DatagramReceiver::SendResult::kTooLong:
            // Told later as an "ioError", the way a platform that finds out on its own thread tells it.
            receiver_->postError(static_cast<int32_t>(lumio::PlayerError::SocketMessageTooLong));
            return;
        case lumio::DatagramReceiver::SendResult::kFailed:
            break;
    }
    if (connected_) env->toplevel()->throwIOError(lumio::playerError(lumio::PlayerError::SocketError));
    throwDatagramInvalidSocket(env);
}

String* DatagramSocketCore::localAddress(MethodEnv* env) const {
    if (receiver_ == nullptr) return nullptr;
    lumio::DatagramReceiver::Endpoint endpoint;
    return datagramAddressText(env, receiver_->localAddress(endpoint), endpoint);
}

String* DatagramSocketCore::remoteAddress(MethodEnv* env) const {
    if (receiver_ == nullptr) return nullptr;
    lumio::DatagramReceiver::Endpoint endpoint;
    return datagramAddressText(env, receiver_->remoteAddress(endpoint), endpoint);
}

void DatagramSocketCore::shutdown(bool offerEvent) {
    if (lumio::DatagramReceiver* receiver = receiver_) {
        receiver->unlink();
        receiver->destroy();
        finishShutdown(offerEvent);
    }
    receiver_ = nullptr;
    connected_ = bound_ = false;
    closed_ = true;
    closeEventPending_ = false;
}

void DatagramSocketCore::receiverClosed() { finishShutdown(true); }

void DatagramSocketCore::finishShutdown(bool offerEvent) {
    receiver_ = nullptr;
    lumio::CorePlayer* player = owner_ != nullptr ? datagramPlayer(owner_->core()) : nullptr;
    const bool playerGoing = player == nullptr || player->isClosing() || player->isTearingDown();
    if (offerEvent && closeEventPending_ && !playerGoing) {
        closeEventPending_ = false;
        if (lumio::PlayerVmCore* vmCore = datagramVmCore(owner_->core())) {
            vmCore->runEngineWork(std::nullopt, ".player.socket", owner_, [&] {
                (void)owner_->dispatchSimpleEvent(vmCore->constantString(lumio::ConstantString::Close), false, false);
            });
        }
    }
    connected_ = bound_ = false;
    closed_ = true;
    closeEventPending_ = false;
}

void DatagramSocketCore::datagramArrived(Datagram& datagram) {
    lumio::PlayerVmCore* vmCore = owner_ != nullptr ? datagramVmCore(owner_->core()) : nullptr;
    if (vmCore == nullptr) return;
    vmCore->runEngineWork(std::nullopt, ".player.socket", owner_, [&] {
        ByteArrayObject* data = ByteArrayClass::newByteArray(owner_->scriptToplevel());
        data->array().setLength(static_cast<uint32_t>(datagram.bytes.size()));
        std::copy(datagram.bytes.begin(), datagram.bytes.end(), data->array().dataForWrite());
        (void)owner_->dispatchDatagramSocketDataEvent(
            vmCore->constantString(lumio::ConstantString::Data), false, false,
            vmCore->newStringUTF8(datagram.source.address.c_str()), datagram.source.port,
            vmCore->newStringUTF8(datagram.local.address.c_str()), datagram.local.port, data);
    });
}

void DatagramSocketCore::datagramFailed(int32_t errorId) {
    lumio::PlayerVmCore* vmCore = owner_ != nullptr ? datagramVmCore(owner_->core()) : nullptr;
    if (vmCore == nullptr) return;
    vmCore->runEngineWork(std::nullopt, ".player.socket", owner_, [&] {
        (void)owner_->dispatchIOErrorEvent(vmCore->constantString(lumio::ConstantString::IoError), false, false, errorId,
                                           nullptr);
    });
}

}  // namespace vexcore
