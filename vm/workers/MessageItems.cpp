/*
 * Turns a script value into an item that another worker can read. Channels and workers travel as
 * references to their shared state, and toAtom then asks the receiving toplevel for its own object
 * over that state. Other values are left to SharedValues.
 */
#include "vm/workers/MessageItems.h"

#include "vm/bytearray/FixedHeapRef.h"
#include "vm/workers/MessageChannelObject.h"
#include "vm/workers/SharedValues.h"
#include "vm/workers/WorkerObject.h"

namespace vexcore {

namespace {

class WorkerItem final : public SharedItem {
public:
    explicit WorkerItem(WorkerContext* context) : context_(context) {}
    Atom toAtom(Toplevel& toplevel) override {
        WorkerObject* object = WorkerObject::objectFor(toplevel, *context_);
        return object != nullptr ? object->toAtom() : kNullObjectAtom;
    }

private:
    // Keeps the context referenced while the item is queued, whatever becomes of the sender's
    // script object.
    FixedHeapRef<WorkerContext> context_;
};

class ChannelItem final : public SharedItem {
public:
    explicit ChannelItem(ChannelState* channel) : channel_(channel) {}
    Atom toAtom(Toplevel& toplevel) override {
        MessageChannelObject* object = MessageChannelObject::objectFor(toplevel, *channel_);
        // A receiving core without a MessageChannel class gets null instead of an object.
        return object != nullptr ? object->toAtom() : kNullObjectAtom;
    }

private:
    FixedHeapRef<ChannelState> channel_;
};

}  // namespace

std::unique_ptr<SharedItem> MessageItems::makeItem(Toplevel& toplevel, Atom value) {
    if (isObjectAtom(value)) {
        ScriptObject* object = atomObject(value);
        // A channel object made by script code has no state to share, so it falls through to the
        // general conversion below.
        if (auto* channel = dynamic_cast<MessageChannelObject*>(object); channel != nullptr && channel->channel()) {
            return std::make_unique<ChannelItem>(channel->channel());
        }
        if (auto* worker = dynamic_cast<WorkerObject*>(object); worker != nullptr && worker->context()) {
            return std::make_unique<WorkerItem>(worker->context());
        }
    }
    return SharedValues::makeItem(toplevel, value);
}

}  // namespace vexcore
