/*
 * Allocates the handler table as one collector cell, record first and entries behind it, and
 * reports the traits those entries refer to.
 */
#include "vm/core/ExceptionHandlerTable.h"

#include <new>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"

namespace vexcore {

ExceptionHandlerTable* ExceptionHandlerTable::create(pelgc::GC* gc, uint32_t count) {
    // The handler count comes from the block: its size is computed in 64 bits.
    const uint64_t extra = uint64_t{count} * sizeof(Handler);
    // The limit is on bytes and inclusive: at 32 bytes an entry, 67108864 handlers make exactly
    // 2^31 and still pass.
    if (extra > (uint64_t{1} << 31)) pelgc::GCHeap::abortObjectTooLarge();
    void* memory = gc->allocExtra(sizeof(ExceptionHandlerTable), static_cast<std::size_t>(extra),
                                  GCObject::kDefaultFlags & ~pelgc::GC::kFinalize);
    return ::new (memory) ExceptionHandlerTable(count);
}

bool ExceptionHandlerTable::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    // All entries are visited in one call, so the cursor is unused.
    for (uint32_t i = 0; i < count_; ++i) {
        if (entries()[i].exceptionType != nullptr) gc->traceObject(entries()[i].exceptionType);
        if (entries()[i].scopeTraits != nullptr) gc->traceObject(entries()[i].scopeTraits);
    }
    return false;
}

}  // namespace vexcore
