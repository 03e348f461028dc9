#include "api/system/MessageChannelObject.h"

#include <atomic>

#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/system/WorkerNotifications.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"
#include "vm/workers/WorkerContext.h"
#include "vm/workers/WrapperTable.h"

namespace vexcore {

namespace {

// The key under which a core's table holds its MessageChannel class object.
const char kChannelClassKey = 0;

// The message receivers of the process of core's player, or null for a core without a player.
lumio::ASyncManager* asyncManagerOf(VmCore& core) {
    auto* playerCore = dynamic_cast<lumio::PlayerVmCore*>(&core);
    lumio::CorePlayer* player = playerCore != nullptr ? playerCore->owner().player() : nullptr;
    return player != nullptr ? &player->globals().asyncManager() : nullptr;
}

}  // namespace

// An object's ear on its channel. It runs on the threads that change the channel (with the channel's
// monitor held), so it reads only its own flags and posts the news to the object's worker by id.
class MessageChannelObject::EndListener final : public ChannelListener {
public:
    EndListener(lumio::ASyncManager& manager, WorkerContext& worker, ChannelState& channel)
        : manager_(manager), worker_(&worker), channel_(channel) {}

    void onMessage() override {
        lumio::WorkerNotifications::postChannelMessage(manager_, worker_->eventReceiverId(), channel_);
    }
    void onStateChanged(ChannelStatus /*status*/) override {
        if (!hasStateListeners.load(std::memory_order_acquire)) return;
        lumio::WorkerNotifications::postChannelState(manager_, worker_->eventReceiverId(), channel_);
    }

    std::atomic<bool> hasStateListeners{false};
    std::atomic<bool> hasMessageListeners{false};

private:
    lumio::ASyncManager& manager_;
    FixedHeapRef<WorkerContext> worker_;
    ChannelState& channel_;
};

ClassClosure* MessageChannel_createClass(DispatchTable* classTable) {
    return WrapperTable::createRegisteredClass(classTable, &MessageChannelObject::createInstance, &kChannelClassKey);
}

MessageChannelObject::MessageChannelObject(DispatchTable* vtable, ScriptObject* delegate)
    : EventDispatcherObject(vtable, delegate) {}

MessageChannelObject::~MessageChannelObject() {
    if (!channel_) return;
    if (listener_ != nullptr) channel_->removeListener(listener_.get());
    if ((isSender_ || isReceiver_) && gc()->isDestroying()) channel_->close();
    WrapperTable::remove(VmCore::getActiveCore(), channel_.get(), this);
}

void MessageChannelObject::bind(ChannelState& channel) {
    channel_.assign(&channel);
    VmCore& owner = *core();
    WorkerContext* worker = owner.workerContext();
    // The ends are fixed by the worker the object lives in.
    const int32_t workerId = worker != nullptr ? worker->id() : 0;
    isSender_ = workerId != 0 && workerId == channel.senderId();
    isReceiver_ = workerId != 0 && workerId == channel.receiverId();
    WrapperTable::add(owner, &channel, this);
    lumio::ASyncManager* manager = asyncManagerOf(owner);
    if (worker == nullptr || manager == nullptr) return;
    listener_ = std::make_unique<EndListener>(*manager, *worker, channel);
    channel.addListener(listener_.get());
    // What is queued already is announced to the first "channelMessage" listener.
    pendingMessageEvents_ = channel.queuedCount();
}

void MessageChannelObject::listenerAdded(String* type) {
    if (listener_ == nullptr) return;
    if (type == core()->internConstantStringLatin1(lumio::constantStringText(lumio::ConstantString::ChannelState))) {
        listener_->hasStateListeners.store(true, std::memory_order_release);
    } else if (type ==
               core()->internConstantStringLatin1(lumio::constantStringText(lumio::ConstantString::ChannelMessage))) {
        listener_->hasMessageListeners.store(true, std::memory_order_release);
    }
    while (listener_ != nullptr && listener_->hasMessageListeners.load(std::memory_order_acquire) &&
           pendingMessageEvents_ > 0) {
        --pendingMessageEvents_;
        dispatchChannelEvent(lumio::constantStringText(lumio::ConstantString::ChannelMessage));
    }
}

void MessageChannelObject::listenerRemoved(String* type) {
    if (listener_ == nullptr) return;
    // One removal silences the type, whether or not other listeners for it remain.
    if (type == core()->internConstantStringLatin1(lumio::constantStringText(lumio::ConstantString::ChannelState))) {
        listener_->hasStateListeners.store(false, std::memory_order_release);
    } else if (type ==
               core()->internConstantStringLatin1(lumio::constantStringText(lumio::ConstantString::ChannelMessage))) {
        listener_->hasMessageListeners.store(false, std::memory_order_release);
    }
}

void MessageChannelObject::dispatchStateChange() {
    if (!channel_) return;
    const ChannelStatus status = channel_->status();
    if (status == lastStateDispatched_) return;
    lastStateDispatched_ = status;
    dispatchChannelEvent(lumio::constantStringText(lumio::ConstantString::ChannelState));
}

void MessageChannelObject::dispatchMessageArrival() {
    if (listener_ == nullptr || !listener_->hasMessageListeners.load(std::memory_order_acquire)) {
        ++pendingMessageEvents_;
        return;
    }
    pendingMessageEvents_ = 0;
    dispatchChannelEvent(lumio::constantStringText(lumio::ConstantString::ChannelMessage));
}

void MessageChannelObject::dispatchChannelEvent(const char* type) {
    (void)dispatchSimpleEvent(core()->internConstantStringLatin1(type), false, false);
}

MessageChannelObject* MessageChannelObject::objectFor(Toplevel& toplevel, ChannelState& channel) {
    VmCore& core = *toplevel.core();
    if (ScriptObject* existing = WrapperTable::find(core, &channel)) {
        return static_cast<MessageChannelObject*>(existing);
    }
    auto* channelClass = static_cast<ClassClosure*>(WrapperTable::find(core, &kChannelClassKey));
    if (channelClass == nullptr) return nullptr;
    auto* object = static_cast<MessageChannelObject*>(createInstance(channelClass));
    object->bind(channel);
    return object;
}

ScriptObject* MessageChannelObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) MessageChannelObject(instances, classObject->prototypePtr());
}

}  // namespace vexcore
