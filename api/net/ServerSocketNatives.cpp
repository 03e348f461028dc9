// The natives of lumio.net::ServerSocket and of the Socket it hands accepted connections to.
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <utility>

#include "api_glue.h"
#include "platform/os/AddressText.h"
#include "platform/os/ListeningSocket.h"
#include "platform/os/ResolvedAddresses.h"
#include "player/core/ApiClassTable.h"
#include "player/core/ASyncManager.h"
#include "player/core/CorePlayer.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/core/ProcessGlobals.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/net/ServerSocketListener.h"
#include "api/net/ServerSocketObject.h"
#include "api/net/SocketObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// Does not return, and callers rely on that: they use the pointer they just tested without a
// further check.
[[noreturn]] void throwInvalidSocket(MethodEnv* env) {
    env->toplevel()->throwIOError(lumio::playerError(lumio::PlayerError::OperationAttemptedInvalidSocket));
}

// Null for a core that belongs to no player, or whose owner has none; callers must handle both.
lumio::CorePlayer* playerOfCore(VmCore* core) {
    auto* vmCore = dynamic_cast<lumio::PlayerVmCore*>(core);
    return vmCore != nullptr ? vmCore->owner().player() : nullptr;
}

// The text of a descriptor's local address, null when it has none.
String* localAddressText(MethodEnv* env, int32_t descriptor) {
    const std::optional<platform::AddressText> local = platform::socketLocalAddress(descriptor);
    return local ? env->core()->newStringUTF8(local->text.c_str()) : nullptr;
}

// 0 means the descriptor has no local address to report.
int32_t localPortOf(int32_t descriptor) {
    const std::optional<platform::AddressText> local = platform::socketLocalAddress(descriptor);
    return local ? static_cast<int32_t>(local->port) : 0;
}

}  // namespace

// ---- ServerSocket -------------------------------------------------------------------------------------

ScriptObject* ServerSocketObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) ServerSocketObject(instances, classObject->prototypePtr());
}

// The listener belongs to the registry and can outlive this object, because its accept thread may
// still be running. Unlinking it here makes a connection that arrives later find no owner and
// close itself instead of reaching a collected object.
ServerSocketObject::~ServerSocketObject() { close(false); }

lumio::PlayerVmCore* ServerSocketObject::playerCore() const { return dynamic_cast<lumio::PlayerVmCore*>(core()); }

// Moves the object from fresh to bound. A failed attempt leaves bound_ and closed_ false and
// listener_ null, so the script may try again with another address or port; after a close, closed_
// stays set and each further bind is refused.
void ServerSocketObject::bind(MethodEnv* env, int32_t port, String* address) {
    if (bound_ || closed_ || listener_ != nullptr) throwInvalidSocket(env);
    // The cast folds two checks into one: -1 becomes 4294967295 and is refused just as 65536 is.
    // Port 0 passes and lets the system pick a free port, which localPort then reports.
    if (static_cast<uint32_t>(port) >= 65536) {
        env->toplevel()->throwRangeError(lumio::playerError(lumio::PlayerError::InvalidSocketPortNumber));
    }
    // A null or empty address listens on all IPv4 interfaces.
    std::string host = "0.0.0.0";
    if (address != nullptr && address->length() > 0) {
        const StringUtf8Buffer utf8(address);
        host.assign(utf8.data(), static_cast<std::size_t>(utf8.length()));
    }
    platform::ResolvedAddresses resolved;
    const addrinfo* first =
        platform::resolvePassive(resolved, host, port, AI_NUMERICHOST, AF_UNSPEC, SOCK_STREAM, IPPROTO_TCP);
    if (first == nullptr) env->toplevel()->throwArgumentError(ErrorId::InvalidParameter);
    lumio::CorePlayer* player = playerOfCore(env->core());
    if (player == nullptr) throwInvalidSocket(env);
    // The registry owns the listener from here on and deletes it once it is closed and done.
    auto* listener = new lumio::ServerSocketListener(player->globals().asyncManager(), player, *this);
    listener_ = listener;
    closeEventPending_ = true;
    if (!listener->bind(first)) {
        // Unlinking has to come before destroy(): a listener that still knows its owner calls
        // closeFromListener() as it closes. With closeEventPending_ just set, that would dispatch
        // "close" for a bind that failed and mark the object closed for good.
        listener_ = nullptr;
        listener->unlink();
        listener->destroy();
        throwInvalidSocket(env);
    }
    bound_ = true;
}

void ServerSocketObject::listen(MethodEnv* env, int32_t backlog) {
    if (!bound_) throwInvalidSocket(env);
    // A backlog of 0 is allowed; the listener replaces it with its default of 128.
    if (backlog < 0) env->toplevel()->throwRangeError(ErrorId::IndexOutOfBounds);
    if (listener_ == nullptr) throwInvalidSocket(env);
    if (!listener_->startAccepting(backlog)) throwInvalidSocket(env);
    listening_ = true;
}

// Needs a listener, so calling it before bind or a second time raises the IOError.
void ServerSocketObject::closeByScript(MethodEnv* env) {
    if (listener_ == nullptr) throwInvalidSocket(env);
    closeEventPending_ = false;
    close(false);
}

void ServerSocketObject::closeFromListener() {
    // The listener is closing: it has unlinked itself, only the object's side is left.
    listener_ = nullptr;
    lumio::CorePlayer* player = playerOfCore(core());
    // No script is run for a player that is on its way out; the object then just ends closed,
    // without an event.
    const bool playerGoing = player == nullptr || player->isClosing() || player->isTearingDown();
    if (!playerGoing && closeEventPending_) {
        // Cleared before the dispatch, so a handler that leads back here cannot cause a second
        // event.
        closeEventPending_ = false;
        if (lumio::PlayerVmCore* vmCore = playerCore()) {
            vmCore->runEngineWork(std::nullopt, ".player.socket", this, [&] {
                (void)dispatchSimpleEvent(vmCore->constantString(lumio::ConstantString::Close), false, false);
            });
        }
    }
    // These change after the dispatch. During the "close" handler listening and bound still read
    // true although the listener is gone, so localPort gives 0 there, and a call to close() or
    // bind() from the handler throws.
    listening_ = bound_ = false;
    closed_ = true;
    closeEventPending_ = false;
}

// Does nothing but reset the flags when no listener is held, so the destructor may run it after a
// script close.
void ServerSocketObject::close(bool offerEvent) {
    if (lumio::ServerSocketListener* listener = listener_) {
        // The field is emptied and the listener unlinked before destroy(), so the listener's own
        // close() does not call back into this object.
        listener_ = nullptr;
        listener->unlink();
        listener->destroy();
        if (offerEvent) closeFromListener();
    }
    listening_ = bound_ = false;
    closed_ = true;
    closeEventPending_ = false;
}

void ServerSocketObject::deliverConnection(int32_t descriptor) {
    // The descriptor stays here until a Socket adopts it; if that never happens (no player core, the
    // construction throws) it is closed on the way out.
    struct PendingDescriptor {
        int32_t descriptor;
        ~PendingDescriptor() {
            if (descriptor >= 0) ::close(descriptor);
        }
    } pending{descriptor};
    lumio::PlayerVmCore* vmCore = playerCore();
    if (vmCore == nullptr) return;
    vmCore->runEngineWork(std::nullopt, ".player.socket", this, [&] {
        ClassClosure* socketClass = vmCore->apiClasses().get(lumio::ApiClass::Socket);
        // Slot 0 carries the class itself and is not counted, hence an argument count of 0 with a
        // one-element array.
        Atom argv[1] = {socketClass->toAtom()};
        auto* socket = dynamic_cast<SocketObject*>(atomObject(socketClass->construct(0, argv)));
        if (socket == nullptr) return;
        // The exchange passes ownership on: were pending to keep the number, it would be closed
        // twice, and the second close could hit an unrelated descriptor that reused it. Adopting
        // comes before the event, so the handler already sees a connected socket with its
        // addresses.
        socket->adoptDescriptor(std::exchange(pending.descriptor, -1));
        (void)dispatchServerSocketConnectEvent(vmCore->constantString(lumio::ConstantString::Connect), false, false,
                                               socket);
    });
}

// False as well when the calling core has no player, since support depends on that player's API
// version.
bool ServerSocket_static_get_isSupported(MethodEnv* env, ClassClosure* /*cls*/) {
    lumio::CorePlayer* player = playerOfCore(env->core());
    return player != nullptr && platform::isListeningSupported(player->apiVersion);
}

// Application content only.
void ServerSocket_checkSandbox(MethodEnv* env, ServerSocketObject* /*self*/) {
    lumio::native::checkApplicationContent(*env->toplevel());
}

void ServerSocket_internalBind(MethodEnv* env, ServerSocketObject* self, int32_t port, String* address) {
    self->bind(env, port, address);
}

void ServerSocket_internalListen(MethodEnv* env, ServerSocketObject* self, int32_t backlog) { self->listen(env, backlog); }

void ServerSocket_internalClose(MethodEnv* env, ServerSocketObject* self) { self->closeByScript(env); }

bool ServerSocket_get_internalListening(MethodEnv* /*env*/, ServerSocketObject* self) { return self->listening(); }

bool ServerSocket_get_internalBound(MethodEnv* /*env*/, ServerSocketObject* self) { return self->bound(); }

// Asks the system on each call, so it shows the address really bound; null before bind and after
// close.
String* ServerSocket_get_localAddress(MethodEnv* env, ServerSocketObject* self) {
    return self->listener() != nullptr ? localAddressText(env, self->listener()->descriptor()) : nullptr;
}

// After bind(0) this is where a script learns the port the system chose, for instance 49152
// instead of 0.
int32_t ServerSocket_get_localPort(MethodEnv* /*env*/, ServerSocketObject* self) {
    return self->listener() != nullptr ? localPortOf(self->listener()->descriptor()) : 0;
}

// ---- Socket -------------------------------------------------------------------------------------------

ScriptObject* SocketObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) SocketObject(instances, classObject->prototypePtr());
}

// A script that drops its Socket without closing it still gives the descriptor back, once the
// object is collected.
SocketObject::~SocketObject() { (void)closeDescriptor(); }

// Takes ownership: the caller must not close the descriptor afterwards. One held before is closed
// first, so it does not leak.
void SocketObject::adoptDescriptor(int32_t descriptor) {
    (void)closeDescriptor();
    descriptor_ = descriptor;
}

// Tells whether there was a descriptor to close. Resetting the field to -1 makes a repeated call
// harmless, which lets the destructor follow a script's close().
bool SocketObject::closeDescriptor() {
    if (descriptor_ < 0) return false;
    ::close(descriptor_);
    descriptor_ = -1;
    return true;
}

// Says that a descriptor is held, not that the peer is still there: a remote hang-up leaves this
// true until the socket is closed on this side.
bool Socket_get_connected(MethodEnv* /*env*/, SocketObject* self) { return self->descriptor() >= 0; }

String* Socket_get_localAddress(MethodEnv* env, SocketObject* self) { return localAddressText(env, self->descriptor()); }

int32_t Socket_get_localPort(MethodEnv* /*env*/, SocketObject* self) { return localPortOf(self->descriptor()); }

// Read from the descriptor on each call rather than kept from the accept; null when the system
// reports no peer.
String* Socket_get_remoteAddress(MethodEnv* env, SocketObject* self) {
    const std::optional<platform::AddressText> remote = platform::socketRemoteAddress(self->descriptor());
    return remote ? env->core()->newStringUTF8(remote->text.c_str()) : nullptr;
}

int32_t Socket_get_remotePort(MethodEnv* /*env*/, SocketObject* self) {
    const std::optional<platform::AddressText> remote = platform::socketRemoteAddress(self->descriptor());
    return remote ? static_cast<int32_t>(remote->port) : 0;
}

// Closing a socket that is already closed, or that was never given a connection, raises the
// IOError; the destructor ignores the same result.
void Socket_close(MethodEnv* env, SocketObject* self) {
    if (!self->closeDescriptor()) throwInvalidSocket(env);
}

}  // namespace vexcore
