/*
 * Provides the two collector-managed lists a sort works with, one of values and one of field names
 * with options. Each list is a single allocation with its entries directly behind the object,
 * which is why create asks for extra bytes and the constructors build the entries in place.
 */
#include "player/legacy/natives/SortLists.h"

#include <algorithm>
#include <new>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "player/legacy/RCScriptAtom.h"

namespace lumio {

namespace {

// Traces entries [250 x step, 250 x step + 250) of a list; true while more remain.
template <typename Entry, typename TraceEntry>
bool traceStep(const Entry* entries, uint32_t count, std::size_t step, uint32_t perStep, TraceEntry traceEntry) {
    // With 600 entries, step 0 covers 0 to 249, step 1 covers 250 to 499, and step 2 covers 500 to
    // 599 and returns false. An empty list is finished at step 0.
    const std::size_t first = step * perStep;
    const std::size_t end = std::min<std::size_t>(first + perStep, count);
    for (std::size_t i = first; i < end; ++i) traceEntry(entries[i]);
    return end < count;
}

}  // namespace

SortValueList* SortValueList::create(pelgc::GC* gc, uint32_t count) {
    // The limit is checked before the byte size is computed from the count.
    if (count > kMaxCount) pelgc::GCHeap::abortObjectTooLarge();
    void* memory = gc->allocExtra(sizeof(SortValueList), std::size_t{count} * sizeof(ScriptAtom),
                                  pelgc::GCObject::kDefaultFlags);
    return ::new (memory) SortValueList(count);
}

SortValueList::SortValueList(uint32_t count) : count_(count) {
    // The memory is new and holds no earlier value, so entries are constructed directly; later
    // writes must go through set.
    for (uint32_t i = 0; i < count; ++i) ::new (&entries()[i]) ScriptAtom();
}

bool SortValueList::trace(pelgc::GC* gc, std::size_t cursor) {
    return traceStep(entries(), count_, cursor, kEntriesPerTraceStep, [gc](ScriptAtom value) { value.trace(gc); });
}

void SortValueList::set(uint32_t index, ScriptAtom value) {
    // The barrier store keeps reference counts right and lets incremental marking notice a value
    // put into an entry it has already passed.
    RCScriptAtom::storeWithBarrier(gc(), this, &entries()[index], value);
}

void SortValueList::clear() {
    for (uint32_t i = 0; i < count_; ++i) set(i, ScriptAtom::undefined());
}

SortFieldList* SortFieldList::create(pelgc::GC* gc, uint32_t count) {
    if (count > kMaxCount) pelgc::GCHeap::abortObjectTooLarge();
    void* memory =
        gc->allocExtra(sizeof(SortFieldList), std::size_t{count} * sizeof(Field), pelgc::GCObject::kDefaultFlags);
    return ::new (memory) SortFieldList(count);
}

SortFieldList::SortFieldList(uint32_t count) : count_(count) {
    for (uint32_t i = 0; i < count; ++i) ::new (&fields()[i]) Field{ScriptAtom::undefined(), 0};
}

bool SortFieldList::trace(pelgc::GC* gc, std::size_t cursor) {
    // Only the name can refer to a collected object; the options are a plain integer, which is
    // also why setOptions needs no barrier.
    return traceStep(fields(), count_, cursor, kEntriesPerTraceStep, [gc](const Field& field) { field.name.trace(gc); });
}

void SortFieldList::setName(uint32_t index, ScriptAtom name) {
    RCScriptAtom::storeWithBarrier(gc(), this, &fields()[index].name, name);
}

}  // namespace lumio
