/*
 * Builds the lists of scope types, each stored as tagged words directly behind the list object.
 * The factories work out two counts, size and full size, and get their memory from one allocator;
 * fromTypes only prepares entries and hands them to create. After filling, the words are only
 * read, so a list can be shared, and a change of owner makes a copy.
 */
#include "vm/core/ScopeTypeList.h"

#include <new>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"

namespace vexcore {

namespace {

// Relies on traits being aligned so that bit 0 of their address is free for the flag.
[[nodiscard]] uintptr_t entryWord(Traits* type, bool isWith) {
    return reinterpret_cast<uintptr_t>(type) | (isWith ? 1 : 0);
}

}  // namespace

ScopeTypeList* ScopeTypeList::allocate(pelgc::GC* gc, Traits* owner, int32_t size, int32_t fullSize) {
    // Checked before the cast below, which would turn a negative count into a huge size.
    if (size < 0 || fullSize < size) pelgc::GCHeap::abortObjectTooLarge();
    // Finalizing is switched off because the entries are plain words with nothing to release.
    void* memory = gc->allocExtra(sizeof(ScopeTypeList), static_cast<std::size_t>(fullSize) * sizeof(uintptr_t),
                                  GCObject::kDefaultFlags & ~pelgc::GC::kFinalize);
    return ::new (memory) ScopeTypeList(owner, size, fullSize);
}

ScopeTypeList* ScopeTypeList::fromList(pelgc::GC* gc, Traits* owner, Traits* const* types) {
    int32_t count = 0;
    while (types[count] != nullptr) ++count;
    // Three types give size 2 and full size 3; an empty list gives 0 and 0, not a size of -1.
    ScopeTypeList* list = allocate(gc, owner, count > 0 ? count - 1 : 0, count);
    for (int32_t i = 0; i < count; ++i) list->entries()[i] = entryWord(types[i], false);
    return list;
}

ScopeTypeList* ScopeTypeList::create(pelgc::GC* gc, Traits* owner, const ScopeTypeList* outer, const Entry* entries,
                                     int32_t count, Traits* append, Traits* appendFull) {
    // Takes the outer size, not its full size, so the scope the outer owner added for itself is
    // not inherited. An outer size of 2, one entry and both appended types give size 4 and full
    // size 5.
    const int32_t outerSize = outer != nullptr ? outer->size() : 0;
    const int32_t size = outerSize + count + (append != nullptr ? 1 : 0);
    const int32_t fullSize = size + (appendFull != nullptr ? 1 : 0);
    ScopeTypeList* list = allocate(gc, owner, size, fullSize);
    uintptr_t* to = list->entries();
    // Outer scopes first, then the given ones, then what the owner adds.
    for (int32_t i = 0; i < outerSize; ++i) *to++ = outer->entries()[i];
    for (int32_t i = 0; i < count; ++i) *to++ = entryWord(entries[i].type, entries[i].isWith);
    if (append != nullptr) *to++ = entryWord(append, false);
    if (appendFull != nullptr) *to++ = entryWord(appendFull, false);
    return list;
}

ScopeTypeList* ScopeTypeList::fromTypes(pelgc::GC* gc, Traits* owner, const ScopeTypeList* outer,
                                        Traits* const* types, int32_t count, int32_t withCount, Traits* append,
                                        Traits* appendFull) {
    // The temporary entries live on the stack when few, else in scratch memory released on return.
    Entry onStack[kStackEntries];
    // Must outlive the create call, which reads the entries; create copies them into the list, so
    // they can go on return.
    pelgc::ScratchGuard guard;
    Entry* entries = onStack;
    if (count > kStackEntries) {
        entries = static_cast<Entry*>(gc->stackAllocPush(static_cast<std::size_t>(count) * sizeof(Entry), guard));
    }
    // With count 5 and withCount 2, entries 3 and 4 are marked as `with` scopes.
    for (int32_t i = 0; i < count; ++i) entries[i] = Entry{types[i], i >= count - withCount};
    return create(gc, owner, outer, entries, count, append, appendFull);
}

ScopeTypeList* ScopeTypeList::withOwner(pelgc::GC* gc, Traits* owner) {
    if (owner == owner_) return this;
    ScopeTypeList* copy = allocate(gc, owner, size_, fullSize_);
    // Copies whole words, so the `with` flags come along.
    for (int32_t i = 0; i < fullSize_; ++i) copy->entries()[i] = entries()[i];
    return copy;
}

bool ScopeTypeList::equals(const ScopeTypeList* a, const ScopeTypeList* b) {
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    if (a->size_ != b->size_ || a->fullSize_ != b->fullSize_ || a->owner_ != b->owner_) return false;
    for (int32_t i = 0; i < a->fullSize_; ++i) {
        // Compares whole words, so the same type with a different `with` flag is unequal.
        if (a->entries()[i] != b->entries()[i]) return false;
    }
    return true;
}

bool ScopeTypeList::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    gc->traceObject(owner_);
    // Goes through type(), which clears the flag bit, so the collector gets the real pointer.
    for (int32_t i = 0; i < fullSize_; ++i) gc->traceObject(type(i));
    return false;
}

}  // namespace vexcore
