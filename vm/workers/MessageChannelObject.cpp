/*
 * Binds script objects to shared channels, with the core's table as the link between the two.
 * objectFor looks there first; otherwise it creates an object, works out which ends its worker
 * holds and registers it. The destructor removes that entry again.
 */
#include "vm/workers/MessageChannelObject.h"

#include "vm/core/ClassClosure.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"
#include "vm/workers/WorkerContext.h"
#include "vm/workers/WrapperTable.h"

namespace vexcore {

namespace {

// The key under which a core's table holds its MessageChannel class object.
const char kChannelClassKey = 0;

}  // namespace

ClassClosure* MessageChannel_createClass(DispatchTable* classTable) {
    // The key's address, not its value, identifies the class; objectFor looks it up by the same
    // address.
    return WrapperTable::createRegisteredClass(classTable, &MessageChannelObject::createInstance, &kChannelClassKey);
}

MessageChannelObject::MessageChannelObject(DispatchTable* vtable, ScriptObject* delegate)
    : ScriptObject(vtable, delegate) {}

MessageChannelObject::~MessageChannelObject() {
    if (!channel_) return;
    // An object that is neither end leaves the channel open even when its heap is torn down.
    if ((isSender_ || isReceiver_) && gc()->isDestroying()) channel_->close();
    WrapperTable::remove(VmCore::getActiveCore(), channel_.get(), this);
}

MessageChannelObject* MessageChannelObject::objectFor(Toplevel& toplevel, ChannelState& channel) {
    VmCore& core = *toplevel.core();
    if (ScriptObject* existing = WrapperTable::find(core, &channel)) {
        return static_cast<MessageChannelObject*>(existing);
    }
    auto* channelClass = static_cast<ClassClosure*>(WrapperTable::find(core, &kChannelClassKey));
    if (channelClass == nullptr) return nullptr;
    auto* object = static_cast<MessageChannelObject*>(createInstance(channelClass));
    object->channel_.assign(&channel);
    // The ends are fixed by the worker the object lives in.
    const int32_t workerId = core.workerContext() != nullptr ? core.workerContext()->id() : 0;
    // Worker id 0 means no worker, so an object made there is neither end. For a channel from
    // worker 1 to worker 2, the object in worker 2 gets false here and true below.
    object->isSender_ = workerId != 0 && workerId == channel.senderId();
    object->isReceiver_ = workerId != 0 && workerId == channel.receiverId();
    WrapperTable::add(core, &channel, object);
    return object;
}

ScriptObject* MessageChannelObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) MessageChannelObject(instances, classObject->prototypePtr());
}

}  // namespace vexcore
