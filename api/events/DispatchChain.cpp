/*
 * Stores an event's path as weak references, with a root made on the first add to keep them
 * traced.
 */
#include "api/events/DispatchChain.h"

#include "platform/gc/GC.h"
#include "platform/gc/GCWeakRef.h"
#include "vm/core/ScriptObject.h"

namespace lumio {

DispatchChain::Root::Root(pelgc::GC* gc, const DispatchChain& chain)
    : GCRoot(gc, &chain, sizeof(DispatchChain), true), chain_(chain) {}

bool DispatchChain::Root::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    // Only the reference objects are traced, so an entry's display object can still be collected
    // during the dispatch.
    for (pelgc::GCWeakRef* entry : chain_.entries_) gc->traceObject(entry);
    return false;
}

void DispatchChain::add(vexcore::ScriptObject* object) {
    if (!root_) {
        entries_.reserve(kReserved);
        root_.emplace(gc_, *this);
    }
    // Order of adding is the index order that at reads back.
    entries_.push_back(gc_->getWeakRef(object));
}

vexcore::ScriptObject* DispatchChain::at(std::size_t index) const {
    return entries_[index]->get<vexcore::ScriptObject>();
}

}  // namespace lumio
