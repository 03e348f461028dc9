#pragma once

#include <cstdint>
#include <memory>

#include "api/events/EventDispatcherObject.h"
#include "vm/bytearray/FixedHeapRef.h"
#include "vm/workers/ChannelState.h"

namespace vexcore {

class ClassClosure;
class Toplevel;

// An instance of lumio.system::MessageChannel: a worker's view of a channel. Whether its worker is the
// channel's sender or receiver is fixed when it is bound. Each VM core has at most one live object per
// channel. A bound object hears of the channel's messages and state changes on the thread that made
// them and has them posted to its own worker's thread, where they become "channelMessage" and
// "channelState" events.
class MessageChannelObject final : public EventDispatcherObject {
public:
    MessageChannelObject(DispatchTable* vtable, ScriptObject* delegate);
    // Stops listening to the channel, leaves the core's table and lets the channel go. When the sender's
    // or receiver's worker ends (its collector is being torn down), that end is gone for good and the
    // channel closes, waking the other side. An object merely collected while its worker runs closes
    // nothing: the worker can still reach the channel through a shared property or a message and gets a
    // new object for it.
    ~MessageChannelObject() override;

    // Null for an object made by script code.
    [[nodiscard]] ChannelState* channel() const { return channel_.get(); }
    [[nodiscard]] bool isSender() const { return isSender_; }
    [[nodiscard]] bool isReceiver() const { return isReceiver_; }

    void listenerAdded(String* type) override;
    void listenerRemoved(String* type) override;

    // On the object's own thread, for news posted from other threads: a "channelState" event when the
    // channel's state differs from the one last dispatched; a "channelMessage" event when someone
    // listens for it, else the message is counted for the first listener to come.
    void dispatchStateChange();
    void dispatchMessageArrival();

    // The toplevel's object for the channel: the one it has, or a new one bound to it (null when the core
    // has no MessageChannel class).
    [[nodiscard]] static MessageChannelObject* objectFor(Toplevel& toplevel, ChannelState& channel);
    // The creation procedure of MessageChannel: an unbound object.
    static ScriptObject* createInstance(ClassClosure* classObject);

private:
    class EndListener;

    void bind(ChannelState& channel);
    void dispatchChannelEvent(const char* type);

    FixedHeapRef<ChannelState> channel_;
    bool isSender_ = false;
    bool isReceiver_ = false;
    std::unique_ptr<EndListener> listener_;
    ChannelStatus lastStateDispatched_ = ChannelStatus::kOpen;
    // Messages announced while nobody listened for "channelMessage".
    int32_t pendingMessageEvents_ = 0;
};

// The native creation of MessageChannel's class object (the core remembers it).
ClassClosure* MessageChannel_createClass(DispatchTable* classTable);

}  // namespace vexcore
