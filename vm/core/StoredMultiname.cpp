/*
 * Copies a multiname's fields between a plain record and its stored form, the flags deciding
 * whether the single namespace or the set counts.
 */
#include "vm/core/StoredMultiname.h"

namespace vexcore {

void StoredMultiname::copyTo(Multiname& out) const {
    if (hasNamespaceSet()) {
        out.setNamespaceSet(namespaceSet());
    } else {
        out.setNamespace(singleNamespace());
    }
    out.setName(name());
    out.setFlags(flags_);
    out.setNextIndex(nextIndex_);
}

void StoredMultiname::assign(const Multiname& name) {
    name_ = name.name();
    // The field not in use gets null, so a reused record leaves no earlier namespace or set for
    // trace to report.
    ns_ = name.hasNamespaceSet() ? nullptr : name.singleNamespace();
    set_ = name.hasNamespaceSet() ? name.namespaceSet() : nullptr;
    flags_ = name.flags();
    nextIndex_ = name.nextIndex();
}

void StoredMultiname::clear() {
    name_ = nullptr;
    ns_ = nullptr;
    set_ = nullptr;
    // With zero flags, copyTo on a cleared record takes the single-namespace branch and passes
    // null.
    flags_ = 0;
    nextIndex_ = 0;
}

void StoredMultiname::trace(pelgc::GC* gc) const {
    name_.trace(gc);
    ns_.trace(gc);
    set_.trace(gc);
}

}  // namespace vexcore
