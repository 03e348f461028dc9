#include "api/system/WorkerNotifications.h"

#include <memory>

#include "player/core/ASyncManager.h"
#include "player/core/CorePlayer.h"
#include "player/core/NetworkASync.h"
#include "player/core/ProcessGlobals.h"
#include "api/system/MessageChannelObject.h"
#include "player/vm/PlayerVmCore.h"
#include "api/system/WorkerObject.h"
#include "vm/bytearray/FixedHeapRef.h"
#include "vm/workers/ChannelState.h"
#include "vm/workers/WorkerContext.h"
#include "vm/workers/WrapperTable.h"

namespace lumio {

namespace {

// The receiver of one worker's notifications; it has no work of its own, so it may go once closed.
class WorkerEventReceiver final : public NetworkASync {
public:
    using NetworkASync::NetworkASync;
};

// The core that a delivery on receiver's player thread dispatches in, or null while that player closes.
PlayerVmCore* deliveringCore(NetworkASync& receiver) {
    CorePlayer* player = receiver.player();
    if (player == nullptr || player->isClosing() || player->isClosed()) return nullptr;
    return dynamic_cast<PlayerVmCore*>(player->vm());
}

// The script object a core has for a shared state, when it still has one.
template <typename Object, typename State>
Object* workerWrapperIn(PlayerVmCore& core, State& state) {
    return dynamic_cast<Object*>(vexcore::WrapperTable::find(core, &state));
}

class WorkerStateNotification final : public NetworkASyncMessageImpl {
public:
    explicit WorkerStateNotification(vexcore::WorkerContext& worker) : worker_(&worker) {}

    void deliver(NetworkASync& receiver) override {
        PlayerVmCore* core = deliveringCore(receiver);
        if (core == nullptr) return;
        if (auto* object = workerWrapperIn<vexcore::WorkerObject>(*core, *worker_)) object->dispatchStateChange();
    }

private:
    vexcore::FixedHeapRef<vexcore::WorkerContext> worker_;
};

class ChannelNotification final : public NetworkASyncMessageImpl {
public:
    ChannelNotification(vexcore::ChannelState& channel, bool stateChange)
        : channel_(&channel), stateChange_(stateChange) {}

    void deliver(NetworkASync& receiver) override {
        PlayerVmCore* core = deliveringCore(receiver);
        if (core == nullptr) return;
        auto* object = workerWrapperIn<vexcore::MessageChannelObject>(*core, *channel_);
        if (object == nullptr) return;
        if (stateChange_) {
            object->dispatchStateChange();
        } else {
            object->dispatchMessageArrival();
        }
    }

private:
    vexcore::FixedHeapRef<vexcore::ChannelState> channel_;
    const bool stateChange_;
};

void postWorkerNotification(ASyncManager& manager, int64_t receiverId, std::unique_ptr<NetworkASyncMessageImpl> message) {
    if (receiverId < 0) return;
    NetworkASync::postMessageIfRegistered(manager, receiverId, std::move(message));
}

}  // namespace

int64_t WorkerNotifications::openReceiver(CorePlayer& player) {
    // The registry owns the receiver from here on and deletes it once it is closed.
    auto* receiver = new WorkerEventReceiver(player.globals().asyncManager(), &player);
    return receiver->id();
}

void WorkerNotifications::closeReceiver(ASyncManager& manager, int64_t receiverId) {
    if (receiverId < 0) return;
    if (NetworkASync* receiver = manager.find(receiverId)) receiver->destroy();
}

void WorkerNotifications::postWorkerState(ASyncManager& manager, int64_t receiverId, vexcore::WorkerContext& worker) {
    postWorkerNotification(manager, receiverId, std::make_unique<WorkerStateNotification>(worker));
}

void WorkerNotifications::postChannelMessage(ASyncManager& manager, int64_t receiverId, vexcore::ChannelState& channel) {
    postWorkerNotification(manager, receiverId, std::make_unique<ChannelNotification>(channel, false));
}

void WorkerNotifications::postChannelState(ASyncManager& manager, int64_t receiverId, vexcore::ChannelState& channel) {
    postWorkerNotification(manager, receiverId, std::make_unique<ChannelNotification>(channel, true));
}

}  // namespace lumio
