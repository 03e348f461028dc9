/*
 * Makes a collector current for a scope, then leaves or abandons it with the previous one.
 */
#include "platform/gc/GCOwnerScope.h"

#include "platform/gc/GC.h"

namespace pelgc {

// gc_ stays null if gc is already current or enter fails, so nothing is left later.
GCOwnerScope::GCOwnerScope(GC* gc, bool tryOnly) {
    if (gc == nullptr || GC::current() == gc) return;
    previous_ = GC::current();
    if (gc->enter(this, true, tryOnly)) gc_ = gc;
}

GCOwnerScope::~GCOwnerScope() {
    if (gc_ != nullptr) gc_->leave(true, previous_);
}

void GCOwnerScope::unwind() {
    GC* gc = gc_;
    gc_ = nullptr;
    if (gc != nullptr) gc->abandonOwnership(previous_);
}

}  // namespace pelgc
