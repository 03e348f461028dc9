/*
 * Ties a safepoint record to a scope: entering registers it with the group's manager, leaving
 * unregisters it.
 */
#include "vm/workers/SafepointScope.h"

namespace vexcore {

SafepointScope::SafepointScope(Aggregate* group) : group_(group) {
    if (group_) group_->safepoints().enter(record_);
}

void SafepointScope::leave() {
    if (!group_) return;
    group_->safepoints().leave(record_);
    // Dropped only after the manager is done, since this reference keeps the group alive; the
    // empty reference turns a second leave into a no-op.
    group_.reset();
}

}  // namespace vexcore
