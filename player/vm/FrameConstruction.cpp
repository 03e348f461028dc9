#include "player/vm/FrameConstruction.h"

#include "platform/gc/GC.h"

namespace lumio {

bool FrameConstruction::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    // Null entries (taken by a running queue) trace as nothing.
    for (const std::vector<SObject*>* queue : {&frameScriptQueue, &exitFrameQueue, &orderRoots}) {
        for (SObject* node : *queue) gc->traceObject(node);
    }
    gc->traceObject(constructingNode);
    for (const std::vector<DeferredInit>* list : {&deferredInits, &runningInits}) {
        for (const DeferredInit& init : *list) gc->traceObject(init.script);
    }
    return false;
}

}  // namespace lumio
