/*
 * Creates the action queues and keeps them, with the top of the context stack, in contextRoot_,
 * the memory registered as a collector root. Tearing down a timeline goes through forgetThread,
 * which clears its queued actions and running contexts and then takes it off the three thread
 * lists.
 */
#include "display/list/TimelineRegistry.h"

#include "display/list/NodeTimeline.h"

namespace lumio {

TimelineRegistry::TimelineRegistry(pelgc::GC& gc) : root_(&gc, &contextRoot_, sizeof(contextRoot_)) {
    for (ActionList*& list : contextRoot_.lists) list = new (&gc) ActionList();
}

TimelineRegistry::~TimelineRegistry() {
    while (contextRoot_.top != nullptr) popActionContext();
}

void TimelineRegistry::removeThreadActions(const NodeTimeline& timeline, bool keepValid) {
    for (ActionList* list : contextRoot_.lists) list->removeThread(&timeline, keepValid);
    // The running contexts stay on the stack; only their references to the timeline go.
    for (ActionContext* context = contextRoot_.top; context != nullptr; context = context->previous) {
        if (context->target.get() == &timeline) {
            context->target = nullptr;
            context->targetFlag = 0;
        }
        if (context->secondTimeline.get() == &timeline) context->secondTimeline = nullptr;
        // Purged with false whatever keepValid says: that flag spares actions only in the
        // registry's own queues.
        if (context->actions.get() != nullptr) context->actions->removeThread(&timeline, false);
    }
}

void TimelineRegistry::removeActionsIn(const uint8_t* data, int32_t length) {
    for (ActionList* list : contextRoot_.lists) list->removeCodeIn(data, length);
}

void TimelineRegistry::disableActionQueues() {
    for (ActionList* list : contextRoot_.lists) list->disabled = true;
}

void TimelineRegistry::forgetThread(NodeTimeline& timeline, bool keepValid) {
    removeThreadActions(timeline, keepValid);
    newThreads.remove(timeline);
    loadingThreads.remove(timeline);
    streamSoundThreads.remove(timeline);
}

// The context itself is linked in, not a copy, so it must stay alive until it is popped. Contexts
// leave in reverse order of their pushes.
void TimelineRegistry::pushActionContext(ActionContext& context) {
    context.previous = contextRoot_.top;
    contextRoot_.top = &context;
    ++actionDepth_;
}

// Returning on an empty stack keeps the unsigned actionDepth_ from wrapping from 0 to 65535.
void TimelineRegistry::popActionContext() {
    if (contextRoot_.top == nullptr) return;
    contextRoot_.top = contextRoot_.top->previous;
    --actionDepth_;
}

}  // namespace lumio
