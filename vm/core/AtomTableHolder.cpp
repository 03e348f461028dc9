/*
 * Puts an AtomTable on the collected heap by forwarding creation, tracing, size and teardown to
 * it.
 */
#include "vm/core/AtomTableHolder.h"

#include "platform/gc/GC.h"
#include "platform/gc/GCPageHeader.h"

namespace vexcore {

AtomTableHolder* AtomTableHolder::create(pelgc::GC* gc, int32_t capacity) {
    auto* holder = new (gc) AtomTableHolder();
    holder->table_.init(gc, capacity);
    return holder;
}

AtomTableHolder::~AtomTableHolder() { table_.destroy(); }

// The whole table is handed over in one call, so the cursor is ignored and false ends the tracing.
bool AtomTableHolder::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    table_.trace(gc);
    return false;
}

std::size_t AtomTableHolder::bytesUsed() const {
    return table_.bytesUsed() + pelgc::GC::headerOf(this)->itemSize;
}

}  // namespace vexcore
