#pragma once

#include <cstdint>

namespace vexcore {
class ChannelState;
class WorkerContext;
}  // namespace vexcore

namespace lumio {

class ASyncManager;
class CorePlayer;

// The news workers send each other: a worker's state changed, a channel got a message or changed its
// state. Other threads post them to the message receiver of the worker that must hear them (by the
// receiver's id, so a worker that has gone simply drops them); they are dispatched as plain events
// ("workerState", "channelMessage", "channelState") on that worker's own player thread, to the script
// object its core has for the worker or channel.
class WorkerNotifications {
public:
    // Registers the receiver of player's worker; its id, which other workers post to.
    [[nodiscard]] static int64_t openReceiver(CorePlayer& player);
    // Closes the receiver under id when it is still registered.
    static void closeReceiver(ASyncManager& manager, int64_t receiverId);

    static void postWorkerState(ASyncManager& manager, int64_t receiverId, vexcore::WorkerContext& worker);
    static void postChannelMessage(ASyncManager& manager, int64_t receiverId, vexcore::ChannelState& channel);
    static void postChannelState(ASyncManager& manager, int64_t receiverId, vexcore::ChannelState& channel);
};

}  // namespace lumio
