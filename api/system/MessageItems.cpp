#include "api/system/MessageItems.h"

#include "api/system/MessageChannelObject.h"
#include "vm/workers/SharedStateItem.h"
#include "vm/workers/SharedValues.h"
#include "api/system/WorkerObject.h"

namespace vexcore {

namespace {

using WorkerItem = SharedStateItem<WorkerContext, &WorkerObject::objectFor>;
using ChannelItem = SharedStateItem<ChannelState, &MessageChannelObject::objectFor>;

}  // namespace

std::unique_ptr<SharedItem> MessageItems::makeItem(Toplevel& toplevel, Atom value) {
    if (isObjectAtom(value)) {
        ScriptObject* object = atomObject(value);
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
