/*
 * Keeps the collector's weak reference to a node, so that tracing marks that reference and not the
 * node.
 */
#include "player/view/WeakNode.h"

#include "display/list/SObject.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCWeakRef.h"

namespace lumio {

SObject* WeakNode::get() const { return ref_ != nullptr ? ref_->get<SObject>() : nullptr; }

void WeakNode::set(pelgc::GC& gc, SObject* node) {
    if (node == nullptr) {
        ref_ = nullptr;
        return;
    }
    // The barrier tells a collection under way about the new reference.
    pelgc::GC::writeBarrierNoContainer(&ref_, gc.getWeakRef(node));
}

void WeakNode::trace(pelgc::GC& gc) const {
    if (ref_ != nullptr) gc.traceObject(ref_);
}

}  // namespace lumio
