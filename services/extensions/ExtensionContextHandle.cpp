#include "services/extensions/ExtensionContextHandle.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "player/core/NetworkASyncMessage.h"
#include "api/external/ExtensionContextObject.h"

namespace lumio {

namespace {

// Where a live handle's messages go: its receiver registry and id. A post reads this under the set's
// lock and never touches the handle itself, which the player's thread may delete at any time after it
// left the set.
struct LiveHandleAddress {
    ASyncManager* manager;
    int64_t receiverId;
    // Status events posted for the handle so far.
    uint64_t posts = 0;
};

// The process's live handles. Made on first use and never destroyed, so that a thread that posts while
// the process ends finds an empty set rather than a destroyed one.
struct LiveHandleSet {
    std::mutex lock;
    std::unordered_map<const void*, LiveHandleAddress> handles;
};

LiveHandleSet& liveHandles() {
    static auto* set = new LiveHandleSet();
    return *set;
}

// A status event on its way to the player's thread.
class ExtensionStatusMessage final : public NetworkASyncMessageImpl {
public:
    ExtensionStatusMessage(std::string code, std::string level) : code_(std::move(code)), level_(std::move(level)) {}

    void deliver(NetworkASync& receiver) override {
        if (vexcore::ExtensionContextObject* context = static_cast<ExtensionContextHandle&>(receiver).context()) {
            context->deliverStatusEvent(code_, level_);
        }
    }

private:
    std::string code_;
    std::string level_;
};

// Delivered after every status event posted before it: the context lets go of its pin.
class ExtensionStatusDrainedMessage final : public NetworkASyncMessageImpl {
public:
    void deliver(NetworkASync& receiver) override {
        if (vexcore::ExtensionContextObject* context = static_cast<ExtensionContextHandle&>(receiver).context()) {
            context->statusEventsDelivered();
        }
    }
};

void leaveLiveSet(const void* handle) {
    LiveHandleSet& set = liveHandles();
    const std::lock_guard<std::mutex> held(set.lock);
    set.handles.erase(handle);
}

}  // namespace

ExtensionContextHandle::ExtensionContextHandle(ASyncManager& manager, CorePlayer* player,
                                               vexcore::ExtensionContextObject& context)
    : NetworkASync(manager, player), context_(&context) {
    LiveHandleSet& set = liveHandles();
    const std::lock_guard<std::mutex> held(set.lock);
    set.handles[this] = LiveHandleAddress{&manager, id()};
}

void ExtensionContextHandle::retire() {
    leaveLiveSet(this);
    context_ = nullptr;
    destroy();
}

void ExtensionContextHandle::close() {
    leaveLiveSet(this);
    if (vexcore::ExtensionContextObject* context = std::exchange(context_, nullptr)) context->forgetHandle();
}

uint64_t ExtensionContextHandle::postsSoFar() const {
    LiveHandleSet& set = liveHandles();
    const std::lock_guard<std::mutex> held(set.lock);
    const auto found = set.handles.find(this);
    return found != set.handles.end() ? found->second.posts : 0;
}

void ExtensionContextHandle::postDrainedMarker() { postMessage(std::make_unique<ExtensionStatusDrainedMessage>()); }

bool ExtensionContextHandle::postStatusEvent(const void* handle, const char* code, const char* level) {
    LiveHandleSet& set = liveHandles();
    LiveHandleAddress address{};
    {
        const std::lock_guard<std::mutex> held(set.lock);
        const auto found = set.handles.find(handle);
        if (found == set.handles.end()) return false;
        address = found->second;
    }
    // A receiver closed meanwhile drops the message unread. The set's lock is not held while queuing.
    postMessageIfRegistered(*address.manager, address.receiverId, std::make_unique<ExtensionStatusMessage>(code, level));
    // Counted only once queued: a drained marker queued for a count that includes this post then
    // follows the status rather than overtaking it.
    const std::lock_guard<std::mutex> held(set.lock);
    const auto found = set.handles.find(handle);
    if (found != set.handles.end() && found->second.receiverId == address.receiverId) ++found->second.posts;
    return true;
}

}  // namespace lumio
