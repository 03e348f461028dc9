#include "vm/core/StoredMultiname.h"

#include "platform/gc/GC.h"
#include "vm/core/Namespace.h"
#include "vm/core/String.h"

namespace vexcore {

void StoredMultiname::copyTo(Multiname& out) const {
    if (hasNamespaceSet()) {
        out.setNamespaceSet(set_);
    } else {
        out.setNamespace(ns_);
    }
    out.setName(name_);
    out.setFlags(flags_);
    out.setNextIndex(nextIndex_);
}

void StoredMultiname::assign(pelgc::GC* gc, const void* container, const Multiname& name) {
    gc->writeBarrierRC(container, &name_, name.name());
    // The slot changes kind only through null, so that a counted release never sees a set.
    if (name.hasNamespaceSet()) {
        if (!hasNamespaceSet()) dropQualification();
        flags_ = name.flags();
        gc->writeBarrier(container, &set_, name.namespaceSet());
    } else {
        if (hasNamespaceSet()) dropQualification();
        flags_ = name.flags();
        gc->writeBarrierRC(container, &ns_, name.singleNamespace());
    }
    nextIndex_ = name.nextIndex();
}

void StoredMultiname::clear() {
    pelgc::GC::clearRCSlot(&name_);
    dropQualification();
    flags_ = 0;
    nextIndex_ = 0;
}

void StoredMultiname::dropQualification() {
    if (hasNamespaceSet()) {
        set_ = nullptr;
    } else {
        pelgc::GC::clearRCSlot(&ns_);
    }
}

void StoredMultiname::trace(pelgc::GC* gc) const {
    gc->traceObject(name_);
    gc->traceObject(hasNamespaceSet() ? static_cast<const void*>(set_) : static_cast<const void*>(ns_));
}

}  // namespace vexcore
