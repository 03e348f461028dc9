/*
 * Answers class and script lookups from two separate name tables, storing each definition as an
 * integer that the finders cast back to its pointer.
 */
#include "vm/core/BlockDomainTable.h"

#include "platform/gc/GC.h"
#include "vm/core/NameTable.h"

namespace vexcore {

BlockDomainTable::BlockDomainTable(pelgc::GC* gc) : GCRoot(gc, this, sizeof(*this), true) {
    // Made once every member is initialised: each allocation may collect, which traces this root.
    classes_ = NameTable::create(gc, 8);
    scripts_ = NameTable::create(gc, 8);
}

Traits* BlockDomainTable::findClass(const String* name, const Namespace* ns) {
    // A missing name has to come back from the table as 0, which this cast turns into the
    // interface's null.
    return reinterpret_cast<Traits*>(classes_->get(name, ns));
}

void BlockDomainTable::addClass(String* name, Namespace* ns, Traits* traits) {
    classes_->add(name, ns, reinterpret_cast<uintptr_t>(traits));
}

MethodInfo* BlockDomainTable::findScript(const String* name, const Namespace* ns) {
    return reinterpret_cast<MethodInfo*>(scripts_->get(name, ns));
}

void BlockDomainTable::addScript(String* name, Namespace* ns, MethodInfo* scriptInit) {
    scripts_->add(name, ns, reinterpret_cast<uintptr_t>(scriptInit));
}

bool BlockDomainTable::trace(pelgc::GC* gc, std::size_t) {
    gc->traceObject(classes_);
    gc->traceObject(scripts_);
    // False means no further step is due, so the cursor goes unused.
    return false;
}

}  // namespace vexcore
