#pragma once

#include "vm/bytearray/FixedHeapRef.h"
#include "vm/core/ScriptObject.h"
#include "vm/workers/ChannelState.h"

namespace vexcore {

class ClassClosure;
class Toplevel;

// An instance of lumio.system::MessageChannel: a worker's view of a channel. Whether its worker is the
// channel's sender or receiver is fixed when it is bound. Each VM core has at most one live object per
// channel.
class MessageChannelObject final : public ScriptObject {
public:
    MessageChannelObject(DispatchTable* vtable, ScriptObject* delegate);
    // Leaves the core's table and lets the channel go. When the sender's or receiver's worker ends (its
    // collector is being torn down), that end is gone for good and the channel closes, waking the other
    // side. An object merely collected while its worker runs closes nothing: the worker can still reach
    // the channel through a shared property or a message and gets a new object for it.
    ~MessageChannelObject() override;

    // Null for an object made by script code.
    [[nodiscard]] ChannelState* channel() const { return channel_.get(); }
    [[nodiscard]] bool isSender() const { return isSender_; }
    [[nodiscard]] bool isReceiver() const { return isReceiver_; }

    // The toplevel's object for the channel: the one it has, or a new one bound to it (null when the core
    // has no MessageChannel class).
    [[nodiscard]] static MessageChannelObject* objectFor(Toplevel& toplevel, ChannelState& channel);
    // The creation procedure of MessageChannel: an unbound object.
    static ScriptObject* createInstance(ClassClosure* classObject);

private:
    FixedHeapRef<ChannelState> channel_;
    bool isSender_ = false;
    bool isReceiver_ = false;
};

// The native creation of MessageChannel's class object (the core remembers it).
ClassClosure* MessageChannel_createClass(DispatchTable* classTable);

}  // namespace vexcore
