/*
 * Fills the reference field before rooting it, as the members' declaration order dictates.
 */
#include "player/vm/RootedWeakRef.h"

#include "platform/gc/GC.h"

namespace lumio {

RootedWeakRef::RootedWeakRef(pelgc::GC& gc, const void* target)
    : reference_(target != nullptr ? gc.getWeakRef(target) : nullptr), root_(&gc, &reference_, sizeof(reference_)) {}

}  // namespace lumio
